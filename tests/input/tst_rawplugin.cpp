/*
 * Tests the RAW image plug-in and its handler, both through Qt's image reader and directly. It
 * checks which format keys and file contents the plug-in claims, which options it answers, the
 * sizes it reports, and how it reads. Each read also expects either the "Using thumbnail" or the
 * "Decoding raw data" debug line, so every test pins down which path the handler took. Sample
 * files come from the test-data folder set in initTestCase. Broken copies are written to a scratch
 * folder or built in memory, and withPreview splices a synthetic JPEG into a DNG to test
 * orientation. Threaded reads are compared with sequential ones.
 */
#include "imagereading.h"
#include "qrawplugin.h"
#include "rawiohandler.h"
#include "testdata.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPluginLoader>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <future>
#include <thread>

namespace {

// A QBuffer that reports itself sequential, so the plug-in sees a device it may not seek even
// though the bytes are all in memory.
class SequentialBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    bool isSequential() const override { return true; }
};

// Rewrites IFD0 of a TIFF-based RAW file so that its preview is the given JPEG, appended to the
// file, and its orientation the given EXIF value.
QByteArray withPreview(QByteArray file, const QByteArray &jpeg, QSize size, int orientation)
{
    // Only entries already present in IFD0 are overwritten, because the loop below never adds one.
    // StripOffsets is the old file size because the JPEG is appended right at the end: for a
    // 1000-byte file it is 1000.
    const QMap<quint16, quint32> values = {
        {256, quint32(size.width())},  // ImageWidth
        {257, quint32(size.height())}, // ImageLength
        {273, quint32(file.size())},   // StripOffsets
        {274, quint32(orientation)},   // Orientation
        {278, quint32(size.height())}, // RowsPerStrip
        {279, quint32(jpeg.size())},   // StripByteCounts
    };
    // TIFF byte-order mark: "MM" means big-endian, and anything else is read as little-endian.
    const bool big = file.startsWith("MM");
    uchar *bytes = reinterpret_cast<uchar *>(file.data());
    auto get16 = [&](int at) {
        return big ? qFromBigEndian<quint16>(bytes + at) : qFromLittleEndian<quint16>(bytes + at);
    };
    auto get32 = [&](int at) {
        return big ? qFromBigEndian<quint32>(bytes + at) : qFromLittleEndian<quint32>(bytes + at);
    };
    auto put16 = [&](int at, quint16 v) {
        big ? qToBigEndian(v, bytes + at) : qToLittleEndian(v, bytes + at);
    };
    auto put32 = [&](int at, quint32 v) {
        big ? qToBigEndian(v, bytes + at) : qToLittleEndian(v, bytes + at);
    };

    // The first IFD's offset sits at byte 4 of the TIFF header. At that offset, a 16-bit entry
    // count is followed by 12-byte entries of tag (2 bytes), type (2), count (4) and value or
    // offset (4).
    const int ifd0 = int(get32(4));
    for (int k = 0; k < get16(ifd0); ++k) {
        // Entries start after the 2-byte count. With IFD0 at 8, entry 3 begins at 8 + 2 + 36 = 46
        // and its value field at 54.
        const int entry = ifd0 + 2 + 12 * k;
        const auto value = values.constFind(get16(entry));
        if (value == values.constEnd())
            continue;
        if (get16(entry + 2) == 3) // SHORT: the value sits in the field's first two bytes
            put16(entry + 8, quint16(*value));
        else
            put32(entry + 8, *value);
    }
    // Appending leaves every earlier offset in the file valid.
    return file + jpeg;
}

// Left half red, right half blue.
QByteArray twoColourJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // For 64 x 48, columns 0 to 31 are red and columns 32 to 63 stay blue.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // High quality keeps both halves near pure red and blue, so the isRed and isBlue thresholds
    // still hold after compression and smooth scaling.
    writer.setQuality(95);
    writer.write(image);
    return jpeg;
}

// The loose thresholds absorb JPEG and scaling error. A pixel mixed at the seam fails both this
// test and isBlue.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qBlue(pixel) < 60;
}
bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60;
}

// An invalid scaledSize leaves the reader unscaled, which in these tests means a full decode of
// the raw data.
QImage readRaw(const QString &path, QSize scaledSize = QSize())
{
    QImageReader reader(path);
    if (scaledSize.isValid())
        reader.setScaledSize(scaledSize);
    return reader.read();
}

// Pearson correlation of two series of equal length, between -1 and 1. A constant series makes aa
// or bb zero, so the result is NaN and fails any comparison with a threshold.
double correlation(const QVector<double> &a, const QVector<double> &b)
{
    const int n = a.size();
    double meanA = 0, meanB = 0;
    for (int i = 0; i < n; ++i) {
        meanA += a[i] / n;
        meanB += b[i] / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (int i = 0; i < n; ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return ab / std::sqrt(aa * bb);
}

// One read in concurrentReadsMatchSequential. An invalid scaledSize asks for a full decode.
struct Job
{
    QString file;
    QSize scaledSize;
};

} // namespace

class TestRawPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registeredAsStaticPlugin();
    void capabilitiesByKey_data();
    void capabilitiesByKey();
    void capabilitiesByContent_data();
    void capabilitiesByContent();
    void handlerOptions();
    void size_data();
    void size();
    void thumbnailRead_data();
    void thumbnailRead();
    void previewFollowsOrientation_data();
    void previewFollowsOrientation();
    void fullRead();
    void fullReadOfRotatedFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void sequentialDeviceRefused();
    void concurrentReadsMatchSequential();

private:
    // Valid only after initTestCase has set m_testData.
    QString rawFile(const QString &name) const { return m_testData.filePath("raw/" + name); }
    QByteArray rawBytes(const QString &name) const;

    QDir m_testData;
    // Holds the generated broken files for unreadableFiles and is removed with the test object.
    QTemporaryDir m_scratch;
};

void TestRawPlugin::initTestCase()
{
    m_testData = testDataDir();
    TVX_REQUIRE_TESTDATA("raw");
    QVERIFY(m_scratch.isValid());
}

QByteArray TestRawPlugin::rawBytes(const QString &name) const
{
    QFile file(rawFile(name));
    // A missing file gives an empty array rather than a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestRawPlugin::registeredAsStaticPlugin()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Only lower-case keys are expected here; capabilitiesByKey shows that upper case is refused.
    for (const char *key : {"crw", "cr2", "arw", "sr2", "srf", "nef", "dng"})
        QVERIFY2(formats.contains(key), key);
    const QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    for (const char *type : {"image/x-adobe-dng", "image/x-canon-cr2", "image/x-canon-crw",
                             "image/x-nikon-nef", "image/x-sony-arw", "image/x-sony-sr2", "image/x-sony-srf"})
        QVERIFY2(mimeTypes.contains(type), type);

    // Finds the plug-in among the statically linked ones by the className in its metadata.
    bool found = false;
    for (const QStaticPlugin &plugin : QPluginLoader::staticPlugins())
        found |= plugin.metaData().value("className").toString() == "QRawPlugin";
    QVERIFY(found);

    QImageReader reader(rawFile("canon_eos_d30.crw"));
    // Only this plug-in's handler names its format "raw".
    QCOMPARE(reader.format(), QByteArray("raw"));
    reader.setScaledSize(QSize(180, 120));
    // ignoreMessage both silences the debug line and fails the test if the line never arrives, so
    // it proves that the 180 x 120 read was served from the preview.
    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(180, 120));
}

void TestRawPlugin::capabilitiesByKey_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("canRead");

    for (const char *key : {"crw", "cr2", "arw", "sr2", "srf", "nef", "dng", "tif", "tiff"})
        QTest::newRow(key) << QByteArray(key) << true;
    // The row expects the key to count only up to the embedded zero, so "nef" followed by junk is
    // still accepted.
    QTest::newRow("nef, zero, junk") << QByteArray("nef\0junk", 8) << true;
    QTest::newRow("NEF") << QByteArray("NEF") << false;
    QTest::newRow("jpg") << QByteArray("jpg") << false;
    // "raw" is refused as a key even though the handler's format() returns it.
    QTest::newRow("raw") << QByteArray("raw") << false;
}

void TestRawPlugin::capabilitiesByKey()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, canRead);

    // Answered from the name alone: neither the text in the device nor its position matter.
    QByteArray text("plain text, not a camera file");
    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QRawPlugin plugin;
    QCOMPARE(plugin.capabilities(&device, format) == QImageIOPlugin::CanRead, canRead);
    QCOMPARE(plugin.capabilities(nullptr, format) == QImageIOPlugin::CanRead, canRead);
    // Answering from the key must not move the device.
    QCOMPARE(device.pos(), qint64(0));
}

void TestRawPlugin::capabilitiesByContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("canRead");

    QTest::newRow("CRW") << "raw/canon_eos_d30.crw" << true;
    QTest::newRow("NEF") << "raw/nikon_d7100_preview_only.nef" << true;
    QTest::newRow("ARW") << "raw/sony_slt_a55_preview_only.arw" << true;
    QTest::newRow("DNG") << "raw/iphone12pro_no_image_data_flip6.dng" << true;
    QTest::newRow("CR2 LibRaw refuses") << "raw/canon_350d_metadata_only.cr2" << false;
    QTest::newRow("JPEG") << "exif/canon_40d_le.jpg" << false;
    QTest::newRow("PNG") << "brackets/memorial/memorial0065.png" << false;
}

void TestRawPlugin::capabilitiesByContent()
{
    QFETCH(QString, file);
    QFETCH(bool, canRead);

    QFile device(m_testData.filePath(file));
    QRawPlugin plugin;
    // A device that is not open yields no capabilities. It is then opened and moved to 10 to check
    // that content sniffing leaves a refused device where it was.
    QCOMPARE(plugin.capabilities(&device, QByteArray()), QImageIOPlugin::Capabilities());
    QVERIFY(device.open(QIODevice::ReadOnly));
    QVERIFY(device.seek(10));
    QCOMPARE(plugin.capabilities(&device, QByteArray()) == QImageIOPlugin::CanRead, canRead);
    if (!canRead)
        QCOMPARE(device.pos(), qint64(10));
    // With neither a device nor a key, there is nothing to judge by.
    QCOMPARE(plugin.capabilities(nullptr, QByteArray()), QImageIOPlugin::Capabilities());

    // Rewound, so the handler's canRead starts from a known position.
    QVERIFY(device.seek(0));
    RawIOHandler handler;
    handler.setDevice(&device);
    QCOMPARE(handler.canRead(), canRead);
    if (canRead)
        QCOMPARE(handler.format(), QByteArray("raw"));
}

void TestRawPlugin::handlerOptions()
{
    RawIOHandler handler;
    const QList<QImageIOHandler::ImageOption> supported = {QImageIOHandler::Size, QImageIOHandler::ScaledSize,
                                                           QImageIOHandler::ImageFormat};
    // Walks every ImageOption from Size to ImageTransformation, relying on the enumerators being
    // contiguous.
    for (int option = QImageIOHandler::Size; option <= QImageIOHandler::ImageTransformation; ++option) {
        const auto imageOption = QImageIOHandler::ImageOption(option);
        QCOMPARE(handler.supportsOption(imageOption), supported.contains(imageOption));
        if (!supported.contains(imageOption))
            QVERIFY(!handler.option(imageOption).isValid());
    }
    // Defaults before any device is set: RGB32 output and no sizes. QSize(-1, -1) is the invalid
    // default size.
    QCOMPARE(handler.option(QImageIOHandler::ImageFormat).toInt(), int(QImage::Format_RGB32));
    QCOMPARE(handler.option(QImageIOHandler::ScaledSize).toSize(), QSize(-1, -1));
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(-1, -1));
    handler.setOption(QImageIOHandler::ScaledSize, QSize(30, 20));
    QCOMPARE(handler.option(QImageIOHandler::ScaledSize).toSize(), QSize(30, 20));
}

void TestRawPlugin::size_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");

    QTest::newRow("CRW") << "canon_eos_d30.crw" << QSize(2176, 1448);
    QTest::newRow("NEF") << "nikon_d7100_preview_only.nef" << QSize(6036, 4020);
    QTest::newRow("ARW") << "sony_slt_a55_preview_only.arw" << QSize(4928, 3280);
    // The reported size has width and height swapped against the stored frame, as
    // previewFollowsOrientation shows for orientation 6.
    QTest::newRow("DNG flip 6") << "iphone12pro_no_image_data_flip6.dng" << QSize(3024, 4032);
    // A file LibRaw refuses reports the invalid size.
    QTest::newRow("CR2 LibRaw refuses") << "canon_350d_metadata_only.cr2" << QSize(-1, -1);
}

void TestRawPlugin::size()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);

    QFile device(rawFile(file));
    QVERIFY(device.open(QIODevice::ReadOnly));
    RawIOHandler handler;
    handler.setDevice(&device);
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), size);
    // The cross-check through QImageReader runs only for readable files.
    if (size.isValid())
        QCOMPARE(QImageReader(rawFile(file)).size(), size);
}

void TestRawPlugin::thumbnailRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("scaledSize");

    QTest::newRow("CRW 120x80") << "canon_eos_d30.crw" << QSize(120, 80);
    // A request just under the preview's size must still use the thumbnail and come out at exactly
    // the requested size.
    QTest::newRow("CRW one column short of the preview") << "canon_eos_d30.crw" << QSize(1439, 960);
    // A square request on a 3:2 frame: the result must be exactly 100 x 100, so the aspect ratio
    // is not kept.
    QTest::newRow("CRW other aspect") << "canon_eos_d30.crw" << QSize(100, 100);
    QTest::newRow("NEF") << "nikon_d7100_preview_only.nef" << QSize(120, 80);
    QTest::newRow("NEF one row short of the preview") << "nikon_d7100_preview_only.nef" << QSize(6000, 3999);
    QTest::newRow("ARW") << "sony_slt_a55_preview_only.arw" << QSize(120, 80);
}

void TestRawPlugin::thumbnailRead()
{
    QFETCH(QString, file);
    QFETCH(QSize, scaledSize);

    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    const QImage image = readRaw(rawFile(file), scaledSize);
    QCOMPARE(image.size(), scaledSize);
    // Not an empty frame: a photo has more than one colour in its middle row.
    QSet<QRgb> colours;
    // One middle row is enough to tell a photo from a flat fill.
    for (int x = 0; x < image.width(); ++x)
        colours.insert(image.pixel(x, image.height() / 2));
    QVERIFY(colours.size() > 10);
}

void TestRawPlugin::previewFollowsOrientation_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("layout");

    // The stored preview is red on the left, blue on the right.
    QTest::newRow("upright") << 1 << QSize(4032, 3024) << "red left";
    // EXIF orientation 3 turns the frame by 180 degrees. Values 6 and 8 turn it a quarter, which
    // also swaps the reported size.
    QTest::newRow("180 degrees") << 3 << QSize(4032, 3024) << "red right";
    QTest::newRow("90 degrees clockwise") << 6 << QSize(3024, 4032) << "red top";
    QTest::newRow("90 degrees anticlockwise") << 8 << QSize(3024, 4032) << "red bottom";
}

void TestRawPlugin::previewFollowsOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QString, layout);

    const QSize previewSize(64, 48);
    // The DNG sample holds no image data; its IFD0 is rewritten so that its preview is a 64 x 48
    // JPEG with the row's orientation.
    QByteArray file = withPreview(rawBytes("iphone12pro_no_image_data_flip6.dng"), twoColourJpeg(previewSize),
                                  previewSize, orientation);
    QBuffer device(&file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QImageReader reader(&device, "dng");
    // The size is that of the rotated sensor frame, not the 64 x 48 preview.
    QCOMPARE(reader.size(), size);

    // For example, 4032 x 3024 fitted into 40 x 40 gives 40 x 30, and 3024 x 4032 gives 30 x 40.
    const QSize target = size.scaled(40, 40, Qt::KeepAspectRatio);
    reader.setScaledSize(target);
    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    const QImage image = reader.read();
    QCOMPARE(image.size(), target);

    const int w = target.width(), h = target.height();
    // Samples are taken an eighth in from each edge, away from the blurred seam. At 40 x 30, left
    // is (5, 15) and right is (34, 15).
    const QRgb left = image.pixel(w / 8, h / 2), right = image.pixel(w - 1 - w / 8, h / 2);
    const QRgb top = image.pixel(w / 2, h / 8), bottom = image.pixel(w / 2, h - 1 - h / 8);
    if (layout == "red left")
        QVERIFY(isRed(left) && isBlue(right));
    else if (layout == "red right")
        QVERIFY(isBlue(left) && isRed(right));
    else if (layout == "red top")
        QVERIFY(isRed(top) && isBlue(bottom));
    else
        QVERIFY(isBlue(top) && isRed(bottom));
}

void TestRawPlugin::fullRead()
{
    const QString path = rawFile("canon_eos_d30.crw");
    QTest::ignoreMessage(QtDebugMsg, "Decoding raw data");
    const QImage full = readRaw(path);
    QCOMPARE(full.format(), QImage::Format_RGB32);
    QCOMPARE(full.size(), QSize(2176, 1448));

    // The decoded raw data shows the same scene as the camera's own preview, though in other tones:
    // compared through correlations over a 16 x 16 grid of block averages. Garbage or a turned
    // frame lowers the brightness correlation; red and blue exchanged turns the colour one negative.
    QTest::ignoreMessage(QtDebugMsg, "Using thumbnail");
    // 1088 x 724 is exactly half the full frame, small enough that the preview is used.
    const QImage preview = readRaw(path, QSize(1088, 724));
    // Smooth scaling to 16 x 16 averages blocks. Ignoring the aspect ratio puts both images on the
    // same grid.
    const QImage a = full.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = preview.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVector<double> brightnessA, brightnessB, warmthA, warmthB;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            brightnessA.append(qGray(p));
            brightnessB.append(qGray(q));
            // Red minus blue ranges from -255 to 255. It changes sign where the channels are
            // exchanged, which is what lets the correlation go negative.
            warmthA.append(qRed(p) - qBlue(p));
            warmthB.append(qRed(q) - qBlue(q));
        }
    }
    const double brightness = correlation(brightnessA, brightnessB);
    const double warmth = correlation(warmthA, warmthB);
    QVERIFY2(brightness > 0.95, qPrintable(QString::number(brightness)));
    QVERIFY2(warmth > 0.6, qPrintable(QString::number(warmth)));
}

void TestRawPlugin::fullReadOfRotatedFile()
{
    // The file holds no image data, so LibRaw decodes black; its flip 6 turns the frame upright.
    QTest::ignoreMessage(QtDebugMsg, "Decoding raw data");
    const QImage image = readRaw(rawFile("iphone12pro_no_image_data_flip6.dng"));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(3024, 4032));
    // Strides of 97 and 89 sample 42 rows and 34 columns of the 3024 x 4032 frame.
    for (int y = 0; y < image.height(); y += 97) {
        for (int x = 0; x < image.width(); x += 89)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
    }
}

void TestRawPlugin::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("scaledSize");
    QTest::addColumn<QString>("message");

    const QByteArray crw = rawBytes("canon_eos_d30.crw");
    const QByteArray nef = rawBytes("nikon_d7100_preview_only.nef");
    const QByteArray dng = rawBytes("iphone12pro_no_image_data_flip6.dng");

    QTest::newRow("text named x.cr2")
        << "x.cr2" << QByteArray("This is a text file.\n") << QSize() << QString();
    // An empty message means the row expects no debug line at all.
    QTest::newRow("empty x.nef") << "x.nef" << QByteArray() << QSize() << QString();
    QTest::newRow("CR2 LibRaw refuses")
        << "x.cr2" << rawBytes("canon_350d_metadata_only.cr2") << QSize() << QString();
    QTest::newRow("CRW cut in half") << "x.crw" << crw.left(crw.size() / 2) << QSize() << QString();
    // The first 26 bytes only, read at a scaled size.
    QTest::newRow("CRW header only") << "x.crw" << crw.left(26) << QSize(100, 100) << QString();
    // This sample holds only a preview, so a full decode starts and then fails.
    QTest::newRow("NEF raw data cut off") << "x.nef" << nef << QSize() << "Decoding raw data";
    QTest::newRow("NEF cut, preview") << "x.nef" << nef.left(1000000) << QSize(100, 100) << "Using thumbnail";
    QTest::newRow("NEF cut, full") << "x.nef" << nef.left(1000000) << QSize() << "Decoding raw data";
    QTest::newRow("DNG preview missing") << "x.dng" << dng << QSize(100, 100) << "Using thumbnail";
    // The preview is replaced by 5000 'j' bytes with orientation 6, so the preview path starts and
    // must fail at decoding.
    QTest::newRow("DNG preview not a JPEG")
        << "x.dng" << withPreview(dng, QByteArray(5000, 'j'), QSize(64, 48), 6) << QSize(20, 20)
        << "Using thumbnail";
}

void TestRawPlugin::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, scaledSize);
    QFETCH(QString, message);

    // Written under the row's name, since QImageReader is given only the path.
    QFile file(m_scratch.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();

    // Through Qt's reader, as the rest of the program reads photos...
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    QImageReader reader(file.fileName());
    if (scaledSize.isValid())
        reader.setScaledSize(scaledSize);
    QImage image;
    QVERIFY(!reader.read(&image));
    // readImage takes the path alone, so it is checked only for rows without a scaled size.
    if (!scaledSize.isValid()) {
        if (!message.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
        QVERIFY(readImage(file.fileName()).isNull());
    }

    // ...and through the handler alone, which Qt's reader does not reach when canRead() fails.
    if (!message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    // setDevice followed by read without canRead: read itself must fail and leave the image null.
    QBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    RawIOHandler handler;
    handler.setDevice(&device);
    if (scaledSize.isValid())
        handler.setOption(QImageIOHandler::ScaledSize, scaledSize);
    QImage direct;
    QVERIFY(!handler.read(&direct));
    QVERIFY(direct.isNull());
}

void TestRawPlugin::sequentialDeviceRefused()
{
    QByteArray bytes = rawBytes("canon_eos_d30.crw");
    SequentialBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));

    QRawPlugin plugin;
    // A sequential device is refused at every step, and the checks below require that nothing is
    // consumed from it.
    QCOMPARE(plugin.capabilities(&device, QByteArray()), QImageIOPlugin::Capabilities());
    RawIOHandler handler;
    handler.setDevice(&device);
    QVERIFY(!handler.canRead());
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(-1, -1));
    QImage image;
    QVERIFY(!handler.read(&image));
    QVERIFY(image.isNull());
    QCOMPARE(device.pos(), qint64(0));
}

void TestRawPlugin::concurrentReadsMatchSequential()
{
    // A full decode mixed with scaled reads of three files.
    const QVector<Job> jobs = {
        {rawFile("canon_eos_d30.crw"), QSize()},
        {rawFile("canon_eos_d30.crw"), QSize(360, 240)},
        {rawFile("nikon_d7100_preview_only.nef"), QSize(600, 400)},
        {rawFile("sony_slt_a55_preview_only.arw"), QSize(404, 270)},
    };

    // The reference results, read one by one on this thread before any other thread starts.
    QVector<QImage> sequential;
    for (const Job &job : jobs)
        sequential.append(readRaw(job.file, job.scaledSize));

    // A one-shot gate. Every thread blocks on go.wait() until set_value, so the reads start
    // together and overlap.
    std::promise<void> start;
    std::shared_future<void> go = start.get_future().share();
    // Pre-sized so that each thread writes only its own slot, with join as the only
    // synchronisation.
    QVector<QImage> concurrent(jobs.size());
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs.size(); ++i) {
        // Captures by reference, except the index i, which is copied so each thread keeps its own.
        threads.emplace_back([&, i] {
            go.wait();
            concurrent[i] = readRaw(jobs[i].file, jobs[i].scaledSize);
        });
    }
    start.set_value();
    for (std::thread &thread : threads)
        thread.join();

    for (int i = 0; i < jobs.size(); ++i) {
        QVERIFY(!sequential[i].isNull());
        // Pixel-exact equality: a concurrent read must not differ in any pixel.
        QVERIFY2(concurrent[i] == sequential[i], qPrintable(QString("job %1").arg(i)));
    }
}

// Runs the tests with a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestRawPlugin)
#include "tst_rawplugin.moc"
