/*
 * Tests IQExifRecord and readPhotoExposure on JPEG, TIFF and raw inputs, both built in memory and
 * read from the sample folder. ExifFixture writes a fixed-layout Exif JPEG whose fields single
 * rows damage. TiffBuilder lays out arbitrary IFD0 and Exif IFD entries. Each case goes through
 * parse(), which copies the bytes into a buffer of exactly their size, and is checked against an
 * expected return code and exposure time. Some cases also compare parseJpegFile on a QFile or a
 * counting QBuffer with parsing the whole data, and check how many bytes it reads.
 */
#include "exposurefixtures.h"
#include "iqexifrecord.h"
#include "photoexposure.h"
#include "testdata.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Builds a TIFF structure in either byte order: header, IFD0 with pointers to an Exif IFD and a
// GPS IFD, the Exif IFD with ExposureTime, its RATIONAL value, and a one-entry GPS IFD. The
// positions of every field are fixed, so rows can damage exactly one of them.
class ExifFixture
{
public:
    // TIFF offsets of the parts.
    enum : int
    {
        // With these sums the fields sit at fixed TIFF offsets: Exif pointer entry 10, GPS pointer
        // entry 22, Exif IFD 38, ExposureTime entry 40, its rational 56, GPS IFD 64, and a total
        // size of 82 bytes. Each IFD is a 2-byte count, 12-byte entries and a 4-byte next-IFD
        // offset.
        Ifd0 = 8,
        ExifPointerEntry = Ifd0 + 2,
        GpsPointerEntry = Ifd0 + 2 + 12,
        ExifIfd = Ifd0 + 2 + 2 * 12 + 4,
        ExposureEntry = ExifIfd + 2,
        ExposureValue = ExifIfd + 2 + 12 + 4,
        GpsIfd = ExposureValue + 8,
        TiffSize = GpsIfd + 2 + 12 + 4
    };

    // The constructor writes every field in the chosen byte order into a zero-filled buffer. IFD0
    // declares two entries and the Exif IFD one, so a row can break the structure by rewriting a
    // single count, type or offset afterwards.
    ExifFixture(bool bigEndian, quint32 numerator, quint32 denominator) : m_bigEndian(bigEndian)
    {
        m_tiff.fill('\0', TiffSize);
        // The byte-order mark is "MM" for big-endian and "II" for little-endian, followed by the
        // TIFF magic 42 and the IFD0 offset 8.
        m_tiff[0] = m_tiff[1] = bigEndian ? 'M' : 'I';
        put16(2, 42);
        put32(4, Ifd0);
        put16(Ifd0, 2);
        putEntry(ExifPointerEntry, 0x8769, 4, 1, ExifIfd);
        putEntry(GpsPointerEntry, 0x8825, 4, 1, GpsIfd);
        put16(ExifIfd, 1);
        // Type 5 is the TIFF RATIONAL type, and a count of 1 needs 8 bytes, which do not fit in
        // the entry. So the entry holds the offset 56, where numerator and denominator follow as
        // two 32-bit words.
        putEntry(ExposureEntry, 0x829A, 5, 1, ExposureValue);
        put32(ExposureValue, numerator);
        put32(ExposureValue + 4, denominator);
        put16(GpsIfd, 1);
        // This BYTE entry has count 4, so its value fits in the entry's own 4 value bytes and
        // points nowhere.
        putEntry(GpsIfd + 2, 0x0000, 1, 4, 0x02020000);
    }

    // Values are swapped into the fixture's byte order before being copied, so rows can overwrite
    // a field with a host-order number. The offset is not bounds-checked against the 82-byte
    // buffer.
    void put16(int offset, quint16 value)
    {
        const quint16 v = m_bigEndian ? qToBigEndian(value) : qToLittleEndian(value);
        std::memcpy(m_tiff.data() + offset, &v, 2);
    }
    void put32(int offset, quint32 value)
    {
        const quint32 v = m_bigEndian ? qToBigEndian(value) : qToLittleEndian(value);
        std::memcpy(m_tiff.data() + offset, &v, 4);
    }
    // Writes one 12-byte IFD entry: tag, type, count, then the value or offset word at offset + 8.
    // That is why rows damage the pointer or offset with put32(entry + 8, ...) and the count with
    // put32(entry + 4, ...).
    void putEntry(int offset, quint16 tag, quint16 type, quint32 count, quint32 value)
    {
        put16(offset, tag);
        put16(offset + 2, type);
        put32(offset + 4, count);
        put32(offset + 8, value);
    }
    QByteArray &tiff() { return m_tiff; }

    // The 6-byte "Exif\0\0" header comes before the TIFF data. In jpeg() this segment starts at
    // byte 6, so the TIFF starts at byte 12 of the JPEG.
    QByteArray segment() const { return QByteArray("Exif\0\0", 6) + m_tiff; }

    // SOI, optional segments, the APP1, a token scan, EOI, optional trailing bytes.
    QByteArray jpeg(const QByteArray &before = QByteArray(), const QByteArray &after = QByteArray()) const
    {
        // Layout: bytes 0-1 SOI, 2-3 FF E1, 4-5 the length, 6-11 "Exif\0\0", then the TIFF. The
        // rows that patch exof[8], byteOrder[13] and longSegment[4] rely on these positions when
        // `before` is empty.
        return soi() + before + app1(segment()) + scan() + after;
    }

    static QByteArray soi() { return QByteArray("\xFF\xD8", 2); }
    static QByteArray app1(const QByteArray &body) { return marker(0xE1, body); }
    // The length field is big-endian, as JPEG requires, whatever the TIFF byte order. It counts
    // itself plus the body, so an 88-byte Exif segment gets 0x005A. Bodies above 65533 bytes would
    // not fit in its 16 bits.
    static QByteArray marker(int type, const QByteArray &body)
    {
        QByteArray m("\xFF", 1);
        m.append(char(type));
        m.append(char((body.size() + 2) >> 8));
        m.append(char((body.size() + 2) & 0xFF));
        return m + body;
    }
    // SOS with length 4 (covering 01 02), two bytes of scan data, then EOI FF D9. Chopping 2 bytes
    // therefore removes exactly the end marker.
    static QByteArray scan() { return QByteArray("\xFF\xDA\x00\x04\x01\x02\x33\x44\xFF\xD9", 10); }

private:
    bool m_bigEndian;
    QByteArray m_tiff;
};

// Always starts from a 1/160 little- or big-endian fixture, so any difference in the expected
// result comes from the one damage applied.
QByteArray damaged(bool bigEndian, void (*damage)(ExifFixture &))
{
    ExifFixture fixture(bigEndian, 1, 160);
    damage(fixture);
    return fixture.jpeg();
}

// Counts what is read from it, not what is skipped.
class CountingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 bytesRead = 0;

protected:
    // Only bytes actually delivered through readData are counted, and an error return of -1 adds
    // nothing. Seeks do not pass through here, so a reader that skips the middle of the data is
    // not charged for it.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QBuffer::readData(data, maxSize);
        bytesRead += qMax<qint64>(0, got);
        return got;
    }
};

// The parser gets exactly the bytes of the case, so that AddressSanitizer sees a read past them.
int parse(IQExifRecord &record, const QByteArray &bytes, bool wholeFile)
{
    // Allocates at least one byte so an empty case still passes a valid pointer, while the size
    // handed to the parser stays 0. memcpy with size 0 copies nothing.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size_t(qMax(1, bytes.size()))]);
    std::memcpy(copy.get(), bytes.constData(), size_t(bytes.size()));
    return wholeFile ? record.parseJpeg(copy.get(), unsigned(bytes.size()))
                     : record.parseExifSegment(copy.get(), unsigned(bytes.size()));
}

// A TIFF structure of free layout: IFD0 (its own entries plus a pointer to the Exif IFD when that
// has entries), then the Exif IFD, then the values that do not fit in their entries.
class TiffBuilder
{
public:
    // An entry with no values writes valueOverride straight into the value word. This lets rows
    // put arbitrary offsets that point outside the data.
    struct Entry
    {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray values; // already in the file's byte order; empty: valueOverride is used
        quint32 valueOverride = 0;
    };

    explicit TiffBuilder(bool bigEndian) : m_bigEndian(bigEndian) {}

    // The returned bytes are already in the file's byte order and can be passed as Entry::values
    // unchanged.
    QByteArray u16(quint16 v) const { return bytes(m_bigEndian ? qToBigEndian(v) : qToLittleEndian(v)); }
    QByteArray u32(quint32 v) const { return bytes(m_bigEndian ? qToBigEndian(v) : qToLittleEndian(v)); }
    QByteArray rational(quint32 n, quint32 d) const { return u32(n) + u32(d); }

    void addIfd0(Entry e) { m_ifd0.push_back(std::move(e)); }
    void addExif(Entry e) { m_exif.push_back(std::move(e)); }

    // Works on a copy of IFD0 so the Exif pointer can be appended without changing the builder,
    // and tiff() stays const and repeatable.
    QByteArray tiff() const
    {
        std::vector<Entry> ifd0 = m_ifd0;
        // IFD0 is sized before the pointer entry is added, so the pointer is counted ahead.
        // Example: one own entry plus the pointer gives 2 + 24 + 4 = 30, so the Exif IFD starts at
        // 38.
        const int ifd0Size = 2 + 12 * (int(ifd0.size()) + (m_exif.empty() ? 0 : 1)) + 4;
        const int exifStart = 8 + ifd0Size;
        if (!m_exif.empty())
            ifd0.push_back({0x8769, 4, 1, QByteArray(), quint32(exifStart)});
        // Out-of-line values follow both IFDs. For the example above with one Exif entry, exifSize
        // is 18 and extraStart is 56.
        const int exifSize = m_exif.empty() ? 0 : 2 + 12 * int(m_exif.size()) + 4;
        QByteArray extra;
        const int extraStart = exifStart + exifSize;
        // IFD0 is encoded before the Exif IFD and both append to the same `extra`. Each offset is
        // extraStart plus what earlier entries already stored, so values land in entry order.
        auto ifd = [&](const std::vector<Entry> &entries) {
            QByteArray out = u16(quint16(entries.size()));
            for (const Entry &e : entries) {
                out += u16(e.tag) + u16(e.type) + u32(e.count);
                if (e.values.isEmpty()) {
                    out += u32(e.valueOverride);
                } else if (e.values.size() <= 4) {
                    out += e.values + QByteArray(4 - e.values.size(), '\0');
                } else {
                    out += u32(quint32(extraStart + extra.size()));
                    extra += e.values;
                }
            }
            // A next-IFD offset of 0 ends the chain after each IFD.
            return out + u32(0);
        };
        // The header places IFD0 right after itself at offset 8, which is what the size
        // computations above assume.
        QByteArray head = QByteArray(m_bigEndian ? "MM" : "II") + u16(42) + u32(8);
        QByteArray body = ifd(ifd0);
        if (!m_exif.empty())
            body += ifd(m_exif);
        return head + body + extra;
    }
    QByteArray jpeg() const
    {
        return ExifFixture::soi() + ExifFixture::app1(QByteArray("Exif\0\0", 6) + tiff()) +
               ExifFixture::scan();
    }

private:
    // Copies the value's bytes as they lie in memory. Callers swap first, so the result has the
    // file's byte order.
    template <class T> static QByteArray bytes(T v)
    {
        return QByteArray(reinterpret_cast<const char *>(&v), sizeof v);
    }

    bool m_bigEndian;
    std::vector<Entry> m_ifd0;
    std::vector<Entry> m_exif;
};

// The expected readings for an exposureData row. The defaults mean nothing found. hasBias is
// separate because a bias of 0 is a valid reading.
struct ExposureData
{
    double time = 0.0;
    quint32 iso = 0;
    double fNumber = 0.0;
    bool hasBias = false;
    double bias = 0.0;
    QString date;
    QString subSec;
    QString offset;
};

// A photo whose only exposure value is its ISO.
ExposureData isoOnly(quint32 iso)
{
    ExposureData data;
    data.iso = iso;
    return data;
}

} // namespace

// Lets ExposureData be used as a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(ExposureData)

class TestExifRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void nullData();
    void recordStartsFreshOnEveryParse();
    void sampleFiles_data();
    void sampleFiles();
    void exposureData_data();
    void exposureData();
    void tiffFiles_data();
    void tiffFiles();
    void sampleExposureData();
    void photoExposureByContent_data();
    void photoExposureByContent();
    void cutShortSamples_data();
    void cutShortSamples();
    void fileParseMatchesWholeData_data();
    void fileParseMatchesWholeData();

private:
    // Set in initTestCase before any test resolves sample paths against it.
    QDir m_testData;
};

void TestExifRecord::initTestCase()
{
    // Must run before the data functions, because sampleFiles and the other file-based tests build
    // paths from m_testData.
    m_testData = testDataDir();
    TVX_REQUIRE_TESTDATA("exif");
}

void TestExifRecord::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("wholeFile");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("exposure");

    // An APP1 whose body starts with the XMP namespace instead of "Exif\0\0". jpeg(xmp) places it
    // ahead of the real Exif APP1.
    const QByteArray xmp = ExifFixture::app1("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
    const QByteArray jfif = ExifFixture::marker(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

    // Rows expecting 0 parse successfully. The exposure is numerator / denominator, for example
    // 1/125 = 0.008.
    QTest::newRow("II 1/160") << ExifFixture(false, 1, 160).jpeg() << true << 0 << 1.0 / 160;
    QTest::newRow("MM 1/125") << ExifFixture(true, 1, 125).jpeg() << true << 0 << 0.008;
    QTest::newRow("MM 4/1") << ExifFixture(true, 4, 1).jpeg() << true << 0 << 4.0;
    // Both terms are read as unsigned 32-bit numbers, so 0xFFFFFFFF / 2 gives 2147483647.5 rather
    // than a negative value.
    QTest::newRow("II unsigned terms")
        << ExifFixture(false, 0xFFFFFFFFu, 2).jpeg() << true << 0 << 4294967295.0 / 2;
    // A zero denominator still returns 0 but yields an exposure of 0 instead of dividing.
    QTest::newRow("zero denominator") << ExifFixture(false, 1, 0).jpeg() << true << 0 << 0.0;
    QTest::newRow("JFIF APP0 first") << ExifFixture(true, 1, 30).jpeg(jfif) << true << 0 << 1.0 / 30;
    QTest::newRow("trailing bytes after EOI")
        << ExifFixture(false, 1, 60).jpeg(QByteArray(), QByteArray("\0\x01trailing\xFF", 12)) << true << 0
        << 1.0 / 60;

    // Inputs that do not begin as a JPEG (empty, truncated SOI, missing SOI, PNG signature) are
    // expected to give 1982.
    QTest::newRow("empty") << QByteArray() << true << 1982 << 0.0;
    QTest::newRow("three bytes") << QByteArray("\xFF\xD8\xFF", 3) << true << 1982 << 0.0;
    QTest::newRow("no SOI") << ExifFixture(false, 1, 160).jpeg().mid(2) << true << 1982 << 0.0;
    // Cut short: the Exif segment comes before the picture data and is whole.
    QTest::newRow("no EOI") << ExifFixture(false, 1, 160).jpeg().chopped(2) << true << 0 << 1.0 / 160;
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) << true << 1982
                                   << 0.0;

    // These rows are well-formed JPEGs whose first APP1, if any, is not an Exif segment; they are
    // expected to give 1983. The XMP row shows that a later Exif APP1 is not searched for.
    QTest::newRow("SOI and EOI only") << QByteArray("\xFF\xD8\xFF\xD9", 4) << true << 1983 << 0.0;
    QTest::newRow("JFIF without APP1")
        << ExifFixture::soi() + jfif + ExifFixture::scan() << true << 1983 << 0.0;
    QTest::newRow("XMP APP1 before Exif") << ExifFixture(true, 1, 125).jpeg(xmp) << true << 1983 << 0.0;
    QByteArray exof = ExifFixture(false, 1, 160).jpeg();
    // Byte 8 is the 'i' of "Exif", so the header reads "Exof".
    exof[8] = 'o';
    QTest::newRow("APP1 body not Exif") << exof << true << 1983 << 0.0;

    QByteArray byteOrder = ExifFixture(false, 1, 160).jpeg();
    // Byte 13 is the second byte-order character, so the mark becomes "IM", which is neither valid
    // order.
    byteOrder[13] = 'M';
    QTest::newRow("byte order IM") << byteOrder << true << 1984 << 0.0;

    // Structural damage inside the Exif data, such as a bad magic number, a segment length beyond
    // the data, or an IFD count or offset beyond the TIFF, is expected to give 1985.
    QTest::newRow("TIFF magic 43") << damaged(false, [](ExifFixture &f) { f.put16(2, 43); }) << true << 1985
                                   << 0.0;
    QByteArray longSegment = ExifFixture(false, 1, 160).jpeg();
    // Byte 4 is the high byte of the APP1 length, so 0x005A becomes 0x7F5A, far past the end of
    // the data.
    longSegment[4] = char(0x7F);
    QTest::newRow("APP1 length past the end") << longSegment << true << 1985 << 0.0;
    QTest::newRow("APP1 marker without body")
        << ExifFixture::soi() + QByteArray("\xFF\xE1\xFF\xD9", 4) << true << 1985 << 0.0;
    // A length of 15 leaves 13 body bytes, which are not an Exif header.
    QTest::newRow("APP1 length 15") << ExifFixture::soi() + QByteArray("\xFF\xE1\x00\x0F", 4) +
                                           QByteArray(13, 'x') + ExifFixture::scan()
                                    << true << 1985 << 0.0;
    QTest::newRow("IFD0 offset past the end")
        << damaged(false, [](ExifFixture &f) { f.put32(4, ExifFixture::TiffSize + 100); }) << true << 1985
        << 0.0;
    QTest::newRow("IFD0 count past the end")
        << damaged(true, [](ExifFixture &f) { f.put16(ExifFixture::Ifd0, 40); }) << true << 1985 << 0.0;
    QTest::newRow("Exif IFD count past the end")
        << damaged(false, [](ExifFixture &f) { f.put16(ExifFixture::ExifIfd, 9); }) << true << 1985 << 0.0;
    // The time has been read when the GPS IFD turns out damaged; the code still reports it.
    QTest::newRow("GPS IFD count past the end")
        << damaged(true, [](ExifFixture &f) { f.put16(ExifFixture::GpsIfd, 300); }) << true << 1985
        << 1.0 / 160;

    // Damage inside the Exif IFD or its values is expected to still return 0 with no exposure
    // time. Only IFD0 and the GPS IFD count rows above return 1985.
    QTest::newRow("Exif IFD offset past the end")
        << damaged(false, [](ExifFixture &f) { f.put32(ExifFixture::ExifPointerEntry + 8, 5000); }) << true
        << 0 << 0.0;
    // Type 8 replaces the LONG type 4 the pointer needs, so the pointer is not followed.
    QTest::newRow("Exif pointer of unknown type")
        << damaged(true, [](ExifFixture &f) { f.put16(ExifFixture::ExifPointerEntry + 2, 8); }) << true << 0
        << 0.0;
    // Lowering IFD0's count to 1 hides the GPS pointer; its tag and type words are zeroed as well.
    // The time is still found.
    QTest::newRow("no GPS IFD") << damaged(false, [](ExifFixture &f) {
        f.put16(ExifFixture::Ifd0, 1);
        f.put32(ExifFixture::GpsPointerEntry, 0);
    }) << true << 0 << 1.0 / 160;
    // Type 10 is SRATIONAL, not the RATIONAL that ExposureTime is read as, so no time is reported.
    QTest::newRow("ExposureTime as SRATIONAL")
        << damaged(false, [](ExifFixture &f) { f.put16(ExifFixture::ExposureEntry + 2, 10); }) << true << 0
        << 0.0;
    QTest::newRow("ExposureTime count 0")
        << damaged(true, [](ExifFixture &f) { f.put32(ExifFixture::ExposureEntry + 4, 0); }) << true << 0
        << 0.0;
    // A count of 20 rationals needs 160 bytes from offset 56, far beyond the 82-byte TIFF.
    QTest::newRow("ExposureTime values past the end")
        << damaged(false, [](ExifFixture &f) { f.put32(ExifFixture::ExposureEntry + 4, 20); }) << true << 0
        << 0.0;

    // Offsets and counts whose sums overflow 32 bits. Computed in 32 bits they would land back
    // inside the buffer (or read far outside it); these files must be treated as pointing past the end.
    QTest::newRow("IFD0 offset wraps")
        << damaged(false, [](ExifFixture &f) { f.put32(4, 0xFFFFFFFEu); }) << true << 1985 << 0.0;
    QTest::newRow("Exif IFD offset wraps")
        << damaged(true, [](ExifFixture &f) { f.put32(ExifFixture::ExifPointerEntry + 8, 0xFFFFFFFAu); })
        << true << 0 << 0.0;
    QTest::newRow("GPS IFD offset wraps")
        << damaged(false, [](ExifFixture &f) { f.put32(ExifFixture::GpsPointerEntry + 8, 0xFFFFFFFBu); })
        << true << 0 << 1.0 / 160;
    // 0xFFFFFFF8 + 8 bytes of the rational wraps to 0, and 0x20000000 rationals times 8 bytes
    // wraps to 0 as well.
    QTest::newRow("ExposureTime offset wraps")
        << damaged(false, [](ExifFixture &f) { f.put32(ExifFixture::ExposureEntry + 8, 0xFFFFFFF8u); })
        << true << 0 << 0.0;
    QTest::newRow("ExposureTime count wraps")
        << damaged(true, [](ExifFixture &f) { f.put32(ExifFixture::ExposureEntry + 4, 0x20000000u); }) << true
        << 0 << 0.0;

    // parseExifSegment gets the segment without any JPEG markers. 1/8 gives the exact value 0.125.
    const QByteArray segment = ExifFixture(false, 1, 8).segment();
    QTest::newRow("segment") << segment << false << 0 << 0.125;
    // 5 bytes cannot hold the 6-byte Exif header. 13 bytes hold it plus 7 TIFF bytes, which is
    // less than the 8-byte header. 14 bytes hold the whole TIFF header, but IFD0 at offset 8 lies
    // beyond them.
    QTest::newRow("segment of 5 bytes") << segment.left(5) << false << 1983 << 0.0;
    QTest::newRow("segment of 13 bytes") << segment.left(13) << false << 1985 << 0.0;
    QTest::newRow("segment header only") << segment.left(14) << false << 1985 << 0.0;
}

void TestExifRecord::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wholeFile);
    QFETCH(int, code);
    QFETCH(double, exposure);

    IQExifRecord record;
    // The scope operator selects the namespace helper, since the slot parse() hides it inside the
    // class.
    QCOMPARE(::parse(record, bytes, wholeFile), code);
    QCOMPARE(record.exposureTime(), exposure);
}

void TestExifRecord::nullData()
{
    IQExifRecord record;
    // A null pointer with a nonzero size gives the same codes as an empty JPEG and a non-Exif
    // segment, respectively.
    QCOMPARE(record.parseJpeg(nullptr, 100), 1982);
    QCOMPARE(record.parseExifSegment(nullptr, 100), 1983);
}

// A single record is reused across four parses. Each parse must clear the exposure and byte order
// left by the one before, even when it fails or finds the time in the wrong type.
void TestExifRecord::recordStartsFreshOnEveryParse()
{
    IQExifRecord record;
    QCOMPARE(::parse(record, ExifFixture(true, 1, 4).jpeg(), true), 0);
    QCOMPARE(record.exposureTime(), 0.25);
    QCOMPARE(::parse(record, QByteArray("not a jpeg"), true), 1982);
    QCOMPARE(record.exposureTime(), 0.0);
    QCOMPARE(::parse(record, ExifFixture(false, 1, 4).jpeg(), true), 0);
    QCOMPARE(record.exposureTime(), 0.25);
    QVERIFY(record.isLittleEndian());
    QCOMPARE(::parse(record,
                     damaged(true, [](ExifFixture &f) { f.put16(ExifFixture::ExposureEntry + 2, 3); }), true),
             0);
    QCOMPARE(record.exposureTime(), 0.0);
    QVERIFY(!record.isLittleEndian());
}

void TestExifRecord::sampleFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("exposure");

    QTest::newRow("canon_40d_le") << "exif/canon_40d_le.jpg" << 0 << 1.0 / 160;
    QTest::newRow("minolta_z3_be") << "exif/minolta_z3_be.jpg" << 0 << 1.0 / 40;
    QTest::newRow("odd_rational_be") << "exif/odd_rational_be.jpg" << 0 << 10000.0 / 1140250;
    QTest::newRow("large_rational_le") << "exif/large_rational_le.jpg" << 0 << 2147484.0 / 1073741824;
    QTest::newRow("long_4s_le") << "exif/long_4s_le.jpg" << 0 << 4.0;
    QTest::newRow("orientation6_le") << "exif/orientation6_le.jpg" << 0 << 1.0 / 60;
    QTest::newRow("no_exposure_time_be") << "exif/no_exposure_time_be.jpg" << 0 << 0.0;
    QTest::newRow("xmp_app1_before_exif") << "exif/xmp_app1_before_exif.jpg" << 1983 << 0.0;
    QTest::newRow("no_exif_jfif_only") << "exif/no_exif_jfif_only.jpg" << 1983 << 0.0;
    QTest::newRow("no_app1_vendor_app12") << "exif/no_app1_vendor_app12.jpg" << 1983 << 0.0;
    QTest::newRow("no_app_segments") << "exif/no_app_segments.jpg" << 1983 << 0.0;
    QTest::newRow("room 0 (MM, 2 s)") << "brackets/room/stack_room_exp_0.jpg" << 0 << 2.0;
    QTest::newRow("room 6 (MM, 1/4000)") << "brackets/room/stack_room_exp_6.jpg" << 0 << 1.0 / 4000;
    QTest::newRow("ghost 0959 (II, 1/25)") << "brackets/ghost/IMG_0959.JPG" << 0 << 1.0 / 25;
    QTest::newRow("PNG") << "brackets/memorial/memorial0062.png" << 1982 << 0.0;
    QTest::newRow("CRW") << "raw/canon_eos_d30.crw" << 1982 << 0.0;
    QTest::newRow("NEF") << "raw/nikon_d7100_preview_only.nef" << 1982 << 0.0;
}

void TestExifRecord::sampleFiles()
{
    QFETCH(QString, file);
    QFETCH(int, code);
    QFETCH(double, exposure);

    QFile in(m_testData.filePath(file));
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    IQExifRecord record;
    // readAll leaves the file at its end, so the parseJpegFile check below agrees only if that
    // method does not depend on the current position.
    QCOMPARE(::parse(record, in.readAll(), true), code);
    QCOMPARE(record.exposureTime(), exposure);

    // The engine's way: the file itself, its head and tail where they settle it.
    IQExifRecord fromFile;
    QCOMPARE(fromFile.parseJpegFile(in), code);
    QCOMPARE(fromFile.exposureTime(), exposure);
}

void TestExifRecord::cutShortSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("keep"); // the part of the file left
    QTest::addColumn<double>("exposure");

    // Camera JPEGs carry a thumbnail in their Exif segment: its end marker is the last one left.
    QTest::newRow("canon_40d_le, half") << "exif/canon_40d_le.jpg" << 0.5 << 1.0 / 160;
    // Its Exif segment (with a large thumbnail) fills 96 % of the file.
    QTest::newRow("minolta_z3_be, 98 %") << "exif/minolta_z3_be.jpg" << 0.98 << 1.0 / 40;
    QTest::newRow("orientation6_le, 30 %") << "exif/orientation6_le.jpg" << 0.3 << 1.0 / 60;
    QTest::newRow("room 0, 80 %") << "brackets/room/stack_room_exp_0.jpg" << 0.8 << 2.0;
    QTest::newRow("ghost 0959, 40 %") << "brackets/ghost/IMG_0959.JPG" << 0.4 << 1.0 / 25;
    QTest::newRow("no_exif_jfif_only, half") << "exif/no_exif_jfif_only.jpg" << 0.5 << 0.0;
}

void TestExifRecord::cutShortSamples()
{
    QFETCH(QString, file);
    QFETCH(double, keep);
    QFETCH(double, exposure);

    QFile in(m_testData.filePath(file));
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
    const QByteArray whole = in.readAll();
    // The fraction is truncated toward zero. For example, keep 0.5 of a 10001-byte file keeps 5000
    // bytes.
    const QByteArray cut = whole.left(int(whole.size() * keep));
    // Guards the row: if the cut happened to end on an end marker, the file would not be cut short
    // in the sense tested.
    QVERIFY(!cut.endsWith("\xFF\xD9"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cut.jpg"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(cut), qint64(cut.size()));
    out.close();

    // As the tiles and the merge read it.
    const PhotoExposure read = readPhotoExposure(path);
    // hasTime must follow the expected time, so the JFIF-only row expects no time at all rather
    // than a zero one.
    QCOMPARE(read.hasTime(), exposure > 0.0);
    QCOMPARE(read.time, exposure);
}

void TestExifRecord::fileParseMatchesWholeData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("exposure");
    QTest::addColumn<qint64>("maxRead");

    const ExifFixture fixture(false, 1, 250);
    const QByteArray filler(300000, 'x');
    // A photo-sized file: Exif at the start, picture data, the end marker at the end.
    const auto photo = [&filler](const ExifFixture &exif) {
        return ExifFixture::soi() + ExifFixture::app1(exif.segment()) + filler + ExifFixture::scan();
    };
    // 192 KiB is 196608 bytes. The 300000-byte filler makes the large photos longer than that, so
    // passing shows parseJpegFile did not read the whole file. A maxRead of -1 leaves reading
    // unbounded.
    const qint64 headAndTail = 192 * 1024;
    QTest::newRow("large photo") << photo(fixture) << 0 << 1.0 / 250 << headAndTail;
    QTest::newRow("large photo, big endian") << photo(ExifFixture(true, 1, 8)) << 0 << 1.0 / 8 << headAndTail;
    QTest::newRow("small file, read whole") << fixture.jpeg() << 0 << 1.0 / 250 << qint64(1000);
    // Bytes after the scan's end marker push it out of any fixed-size tail, and with the end
    // marker chopped off it is missing entirely. Both rows must still give the whole-data result.
    QTest::newRow("trailer longer than the tail") << fixture.jpeg() + filler << 0 << 1.0 / 250 << qint64(-1);
    QTest::newRow("no end marker") << fixture.jpeg().chopped(2) + filler << 0 << 1.0 / 250 << qint64(-1);
    // The end marker lies in the tail, but the first FF E1 sits beyond the head.
    const QByteArray app2(65000, 'a');
    // Each APP2 takes 65004 bytes, so the Exif APP1 starts at byte 130010.
    const QByteArray late = ExifFixture::soi() + ExifFixture::marker(0xE2, app2) +
                            ExifFixture::marker(0xE2, app2) + ExifFixture::app1(fixture.segment()) + filler +
                            ExifFixture::scan();
    QTest::newRow("Exif beyond the head") << late << 0 << 1.0 / 250 << qint64(-1);
    // The exposure value points past the head, into the picture data: found in the whole file.
    ExifFixture far(false, 1, 30);
    const quint32 farValue = 150000;
    // The exposure entry's offset is moved to TIFF offset 150000, which lies inside the filler
    // because the filler runs from JPEG byte 94 to 300093.
    far.put32(ExifFixture::ExposureEntry + 8, farValue);
    QByteArray farJpeg = photo(far);
    const int tiffStart = farJpeg.indexOf("Exif") + 6;
    // Writes the little-endian rational 1/30 (0x1e is 30) at that offset, matching the fixture's
    // II order and the expected 1/30.
    farJpeg.replace(tiffStart + int(farValue), 8, QByteArray("\x01\x00\x00\x00\x1e\x00\x00\x00", 8));
    QTest::newRow("exposure value past the head") << farJpeg << 0 << 1.0 / 30 << qint64(-1);
}

void TestExifRecord::fileParseMatchesWholeData()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    QFETCH(double, exposure);
    QFETCH(qint64, maxRead);

    IQExifRecord whole;
    QCOMPARE(::parse(whole, bytes, true), code);
    QCOMPARE(whole.exposureTime(), exposure);

    CountingBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    IQExifRecord fromFile;
    QCOMPARE(fromFile.parseJpegFile(buffer), code);
    QCOMPARE(fromFile.exposureTime(), exposure);
    // Only rows with a nonnegative bound check the read count. The failure message shows the
    // actual count.
    if (maxRead >= 0)
        QVERIFY2(buffer.bytesRead <= maxRead, qPrintable(QString::number(buffer.bytesRead)));
}

void TestExifRecord::exposureData_data()
{
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<ExposureData>("expected");

    // Every row is built in both byte orders. `b` only encodes values and must have the same order
    // as the builder it feeds.
    for (bool bigEndian : {false, true}) {
        const TiffBuilder b(bigEndian);
        const QString order = bigEndian ? "MM " : "II ";
        // ASCII values keep their terminating NUL, so the count matches the TIFF count.
        // "2024:05:01 10:11:12" is 19 characters plus the NUL, which gives 20.
        const auto ascii = [](const char *text) { return QByteArray(text, int(qstrlen(text)) + 1); };

        TiffBuilder full(bigEndian);
        full.addExif({0x829A, 5, 1, b.rational(1, 250)});
        full.addExif({0x829D, 5, 1, b.rational(28, 10)});
        full.addExif({0x8827, 3, 1, b.u16(400)});
        full.addExif({0x9003, 2, 20, ascii("2024:05:01 10:11:12")});
        full.addExif({0x9011, 2, 7, ascii("+02:00")});
        // quint32(-2) stores -2 in two's complement. As SRATIONAL (type 10) the pair reads -2/3.
        full.addExif({0x9204, 10, 1, b.u32(quint32(-2)) + b.u32(3)});
        full.addExif({0x9291, 2, 3, ascii("45")});
        // The expected reading is time 1/250 = 0.004 and f-number 28/10 = 2.8.
        QTest::newRow(qPrintable(order + "every tag"))
            << full.jpeg()
            << ExposureData{0.004, 400, 2.8, true, -2.0 / 3, "2024:05:01 10:11:12", "45", "+02:00"};

        // The four ISO 65535 rows show which tag replaces a saturated ISO. 0x8832 wins over 0x8831
        // when both are present, 0x8831 or 0x8833 is used alone, and 65535 stays when neither is
        // present.
        TiffBuilder newer(bigEndian);
        newer.addExif({0x8827, 3, 1, b.u16(65535)});
        newer.addExif({0x8831, 4, 1, b.u32(25600)});
        newer.addExif({0x8832, 4, 1, b.u32(51200)});
        QTest::newRow(qPrintable(order + "ISO 65535: recommended exposure index"))
            << newer.jpeg() << isoOnly(51200);

        TiffBuilder sos(bigEndian);
        sos.addExif({0x8827, 3, 1, b.u16(65535)});
        sos.addExif({0x8831, 4, 1, b.u32(25600)});
        QTest::newRow(qPrintable(order + "ISO 65535: standard output sensitivity"))
            << sos.jpeg() << isoOnly(25600);

        TiffBuilder speed(bigEndian);
        speed.addExif({0x8827, 3, 1, b.u16(65535)});
        speed.addExif({0x8833, 4, 1, b.u32(102400)});
        QTest::newRow(qPrintable(order + "ISO 65535: ISO speed tag")) << speed.jpeg() << isoOnly(102400);

        TiffBuilder saturated(bigEndian);
        saturated.addExif({0x8827, 3, 1, b.u16(65535)});
        QTest::newRow(qPrintable(order + "ISO 65535 without the newer tags"))
            << saturated.jpeg() << isoOnly(65535);

        TiffBuilder two(bigEndian);
        // Two SHORTs still fit in the entry, and only the first value, 800, is taken.
        two.addExif({0x8827, 3, 2, b.u16(800) + b.u16(0)});
        QTest::newRow(qPrintable(order + "ISO with two values")) << two.jpeg() << isoOnly(800);

        TiffBuilder longIso(bigEndian);
        // Three SHORTs are 6 bytes, so they move out of line and the first one, 100, is read
        // through the offset.
        longIso.addExif({0x8827, 3, 3, b.u16(100) + b.u16(200) + b.u16(300)});
        QTest::newRow(qPrintable(order + "ISO values at an offset")) << longIso.jpeg() << isoOnly(100);

        TiffBuilder outside(bigEndian);
        // Each of these offsets or counts reaches past the data, and a count of 0xFFFFFFFF
        // overflows any size computation. The parse still returns 0 with all fields at their
        // defaults.
        outside.addExif({0x8827, 3, 3, QByteArray(), 0xFFFFFFF0u});
        outside.addExif({0x829D, 5, 1, QByteArray(), 0xFFFFFFFCu});
        outside.addExif({0x9003, 2, 0xFFFFFFFFu, QByteArray(), 8});
        outside.addExif({0x9204, 10, 1, QByteArray(), 0x7FFFFFFFu});
        QTest::newRow(qPrintable(order + "values outside the data")) << outside.jpeg() << ExposureData{};

        TiffBuilder zero(bigEndian);
        // An f-number of 28/0 reads as 0, and a bias of 1/0 leaves hasExposureBias false, so only
        // the ISO given as LONG survives.
        zero.addExif({0x829D, 5, 1, b.rational(28, 0)});
        zero.addExif({0x9204, 10, 1, b.u32(1) + b.u32(0)});
        zero.addExif({0x8827, 4, 1, b.u32(3200)}); // LONG where SHORT is usual
        QTest::newRow(qPrintable(order + "zero denominators, ISO as LONG")) << zero.jpeg() << isoOnly(3200);

        TiffBuilder wrongType(bigEndian);
        // The f-number given as SRATIONAL and the date given as UNDEFINED (type 7) are both
        // ignored.
        wrongType.addExif({0x829D, 10, 1, b.rational(28, 10)});
        wrongType.addExif({0x9003, 7, 20, ascii("2024:05:01 10:11:12")});
        QTest::newRow(qPrintable(order + "f-number and date of the wrong types"))
            << wrongType.jpeg() << ExposureData{};
    }
}

void TestExifRecord::exposureData()
{
    QFETCH(QByteArray, jpeg);
    QFETCH(ExposureData, expected);

    IQExifRecord record;
    // Every row is expected to parse with code 0. The rows differ only in which fields come out
    // filled.
    QCOMPARE(::parse(record, jpeg, true), 0);
    QCOMPARE(record.exposureTime(), expected.time);
    QCOMPARE(record.iso(), expected.iso);
    QCOMPARE(record.fNumber(), expected.fNumber);
    QCOMPARE(record.hasExposureBias(), expected.hasBias);
    QCOMPARE(record.exposureBias(), expected.bias);
    QCOMPARE(QString::fromStdString(record.dateTimeOriginal()), expected.date);
    QCOMPARE(QString::fromStdString(record.subSecTimeOriginal()), expected.subSec);
    QCOMPARE(QString::fromStdString(record.offsetTimeOriginal()), expected.offset);
}

void TestExifRecord::tiffFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("time");
    QTest::addColumn<quint32>("iso");

    for (bool bigEndian : {false, true}) {
        const TiffBuilder b(bigEndian);
        const QString order = bigEndian ? "MM " : "II ";
        TiffBuilder inIfd0(bigEndian);
        // The first row puts ExposureTime and ISO directly in IFD0, with no Exif IFD, and both are
        // read there.
        inIfd0.addIfd0({0x0100, 3, 1, b.u16(16)});
        inIfd0.addIfd0({0x829A, 5, 1, b.rational(1, 60)});
        inIfd0.addIfd0({0x8827, 3, 1, b.u16(1600)});
        QTest::newRow(qPrintable(order + "tags in IFD0")) << inIfd0.tiff() << 0 << 1.0 / 60 << 1600u;

        TiffBuilder inExif(bigEndian);
        inExif.addIfd0({0x0100, 3, 1, b.u16(16)});
        inExif.addExif({0x829A, 5, 1, b.rational(1, 8)});
        QTest::newRow(qPrintable(order + "tags in the Exif IFD")) << inExif.tiff() << 0 << 0.125 << 0u;

        // 12 bytes keep the header and only 4 bytes of IFD0, which needs 2 + 36 + 4.
        QTest::newRow(qPrintable(order + "IFD0 past the end")) << inExif.tiff().left(12) << 1985 << 0.0 << 0u;
    }
    // parseTiff gives 1982 for data without a TIFF header: a JPEG, fewer than 8 bytes, or the
    // BigTIFF magic 43. In the JPEG path, magic 43 inside Exif gives 1985 instead.
    QTest::newRow("JPEG is no TIFF") << ExifFixture(false, 1, 160).jpeg() << 1982 << 0.0 << 0u;
    QTest::newRow("seven bytes") << QByteArray("II*\0\x08\0\0", 7) << 1982 << 0.0 << 0u;
    QTest::newRow("BigTIFF") << QByteArray("II+\0\x08\0\0\0\0\0\0\0", 12) << 1982 << 0.0 << 0u;
}

void TestExifRecord::tiffFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    QFETCH(double, time);
    QFETCH(quint32, iso);

    // Same exact-size copy as parse(), because parseTiff is not wrapped by that helper.
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size_t(qMax(1, file.size()))]);
    std::memcpy(copy.get(), file.constData(), size_t(file.size()));
    IQExifRecord record;
    QCOMPARE(record.parseTiff(copy.get(), unsigned(file.size())), code);
    QCOMPARE(record.exposureTime(), time);
    QCOMPARE(record.iso(), iso);
}

// The camera files agree with what exiv2 lists for them.
void TestExifRecord::sampleExposureData()
{
    struct Sample
    {
        const char *file;
        quint32 iso;
        double fNumber;
        const char *date;
        const char *subSec;
    };
    const Sample samples[] = {
        {"exif/canon_40d_le.jpg", 100, 7.1, "2008:05:30 15:56:01", "00"},
        {"exif/minolta_z3_be.jpg", 200, 2.8, "2005:03:10 15:10:48", ""},
        {"brackets/room/stack_room_exp_0.jpg", 200, 4.5, "2015:08:21 09:11:58", "93"},
        {"brackets/ghost/IMG_0959.JPG", 100, 5.6, "2011:12:13 03:09:10", "32"},
    };
    for (const Sample &sample : samples) {
        QFile in(m_testData.filePath(sample.file));
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(in.fileName()));
        IQExifRecord record;
        QCOMPARE(::parse(record, in.readAll(), true), 0);
        QCOMPARE(record.iso(), sample.iso);
        // The f-number comes from a rational division, so it is compared within 0.01 instead of
        // exactly.
        QVERIFY2(qAbs(record.fNumber() - sample.fNumber) < 0.01, sample.file);
        // The bias must be present with the value 0; an absent tag would fail this check.
        QVERIFY(record.hasExposureBias());
        QCOMPARE(record.exposureBias(), 0.0);
        QCOMPARE(QString::fromStdString(record.dateTimeOriginal()), QString(sample.date));
        QCOMPARE(QString::fromStdString(record.subSecTimeOriginal()), QString(sample.subSec));
    }
}

// The one reading that the merge, batch and the exif command share: by content, whatever the name.
void TestExifRecord::photoExposureByContent_data()
{
    // When sample is empty, the row's bytes are written to the temporary directory under `name`.
    // This checks that the content, not the extension, decides how the file is read.
    QTest::addColumn<QString>("sample"); // in the sample folder; empty: bytes below
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name"); // what the bytes are called
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("tolerance"); // relative
    QTest::addColumn<quint32>("iso");

    QImage picture(24, 16, QImage::Format_RGB888);
    picture.fill(QColor(90, 120, 60));
    // The rows using this TIFF expect 1/125 and ISO 400.
    const QByteArray tiff = tiffWithExposure(picture, {1, 125, 400, 80});
    const QByteArray text("not a picture\n");
    QTest::newRow("JPEG") << "exif/canon_40d_le.jpg" << QByteArray() << QString() << 0 << 1.0 / 160 << 0.0
                          << 100u;
    QTest::newRow("TIFF, tags after the pixels")
        << QString() << tiff << "shot.tif" << 0 << 1.0 / 125 << 0.0 << 400u;
    QTest::newRow("TIFF named .jpg") << QString() << tiff << "shot.jpg" << 0 << 1.0 / 125 << 0.0 << 400u;
    // Camera RAW files built on TIFF: their IFD0 leads to the Exif IFD.
    QTest::newRow("NEF") << "raw/nikon_d7100_preview_only.nef" << QByteArray() << QString() << 0 << 1.0 / 30
                         << 0.0 << 100u;
    QTest::newRow("ARW") << "raw/sony_slt_a55_preview_only.arw" << QByteArray() << QString() << 0 << 1.0 / 100
                         << 0.0 << 100u;
    QTest::newRow("DNG") << "raw/iphone12pro_no_image_data_flip6.dng" << QByteArray() << QString() << 0
                         << 1.0 / 5556 << 0.0 << 32u;
    // No TIFF: LibRaw's parser, whose time comes from the APEX value (5 s as the camera states it).
    QTest::newRow("CRW") << "raw/canon_eos_d30.crw" << QByteArray() << QString() << 0 << 5.0 << 0.01 << 0u;
    QTest::newRow("PNG") << "brackets/memorial/memorial0062.png" << QByteArray() << QString() << 1982 << 0.0
                         << 0.0 << 0u;
    QTest::newRow("text named .cr2") << QString() << text << "fake.cr2" << 1982 << 0.0 << 0.0 << 0u;
    QTest::newRow("text named .jpg") << QString() << text << "fake.jpg" << 1982 << 0.0 << 0.0 << 0u;
    QTest::newRow("empty .nef") << QString() << QByteArray() << "empty.nef" << 1982 << 0.0 << 0.0 << 0u;
}

void TestExifRecord::photoExposureByContent()
{
    QFETCH(QString, sample);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(double, time);
    QFETCH(double, tolerance);
    QFETCH(quint32, iso);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // With an empty sample this names the folder itself, and the branch below replaces it.
    QString path = m_testData.filePath(sample);
    if (sample.isEmpty()) {
        path = dir.filePath(name);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    }
    const PhotoExposure exposure = readPhotoExposure(path);
    QCOMPARE(exposure.result, code);
    // The tolerance is relative, so 0.01 allows 0.05 s around the 5 s CRW time. With a tolerance
    // or expected time of 0, the time must match exactly.
    QVERIFY2(qAbs(exposure.time - time) <= tolerance * time,
             qPrintable(QString::number(exposure.time, 'g', 17)));
    QCOMPARE(exposure.hasTime(), time > 0.0);
    // An ISO of 0 in a row means the ISO is not checked.
    if (iso != 0)
        QCOMPARE(exposure.iso, iso);
}

// Runs every slot under a QCoreApplication. The moc include follows because TestExifRecord
// declares Q_OBJECT in this .cpp file.
QTEST_GUILESS_MAIN(TestExifRecord)
#include "tst_exifrecord.moc"
