#include "exposurefixtures.h"
#include "hdrtestdata.h"
#include "imagereading.h"
#include "iqhdrengine.h"
#include "memoryestimate.h"
#include "syntheticraw.h"

#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 RoomPixels = 640 * 427;

QString room(int i)
{
    return testDataDir().filePath(QString("brackets/room/stack_room_exp_%1.jpg").arg(i));
}

QStringList roomSet()
{
    QStringList files;
    for (int i = 0; i < 7; ++i)
        files << room(i);
    return files;
}

// An 8-bit RGB TIFF of a few hundred bytes that states width × height, its one strip said to
// lie where the file ends.
bool writeTiffStating(const QString &path, quint32 width, quint32 height)
{
    QByteArray tiff("II*\0\0\0\0\0", 8);
    const quint32 ifd =
        appendIfd(tiff, {longEntry(256, width), longEntry(257, height), shortEntry(258, {8, 8, 8}),
                         shortEntry(259, {1}), shortEntry(262, {2}), longEntry(273, 0), shortEntry(277, {3}),
                         longEntry(278, height), longEntry(279, width * height * 3)});
    qToLittleEndian(ifd, tiff.data() + 4);
    qToLittleEndian(quint32(tiff.size()), tiff.data() + ifd + 2 + 5 * 12 + 8);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(tiff) == tiff.size();
}

} // namespace

class TestMemoryEstimate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void estimate_data();
    void estimate();
    void availableMemory();
    void libraryScratchUnderAddressLimit();
    void engineChecksBeforeDecoding_data();
    void engineChecksBeforeDecoding();
    void engineNamesUnreadableFile_data();
    void engineNamesUnreadableFile();
    void engineRefusesFromHeadersFirst_data();
    void engineRefusesFromHeadersFirst();
    void rawFramesOverTheLimitRefusedFirst_data();
    void rawFramesOverTheLimitRefusedFirst();
#ifdef TVX_ALLOCATIONS_FAIL_QUIETLY
    void decodingShortOfMemoryIsNotEnoughMemory();
#endif

private:
    QTemporaryDir m_dir;
};

void TestMemoryEstimate::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestMemoryEstimate::cleanup()
{
    setAvailableMemorySource(nullptr);
    setMaxMegapixels(DefaultMaxMegapixels);
}

void TestMemoryEstimate::estimate_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("raw");

    // Per frame 3 bytes decoded + 3 aligned; once 12 radiance + 12 + 3 + 3 for tone mapping and 2
    // for the ghost regions; the largest stage's working memory; 256 MB of the libraries' own.
    const qint64 scratch = qint64(256) << 20;
    // The room: the ghost search's 9 bytes a frame and 24 more a pixel outweigh feature
    // alignment's 3 a frame, 2 x (1 + 12) and 512 KB a frame.
    QTest::newRow("room set") << 7 << QSize(640, 427) << RoomPixels * (7 * 6 + 32 + 7 * 9 + 24) + scratch
                              << false;
    QTest::newRow("one frame") << 1 << QSize(640, 427) << RoomPixels * (6 + 32 + 9 + 24) + scratch << false;
    // Above 4 GB: no 32-bit overflow anywhere. The ghost search works on one megapixel; feature
    // alignment's warped copies and grey pictures are the largest, its detector at 2000 x 800.
    QTest::newRow("nine 250 MP frames")
        << 9 << QSize(25000, 10000)
        << qint64(250000000) * (9 * 6 + 32 + 9 * 3 + 2) + 2 * 12 * 2000 * 800 + 9 * (512 << 10) + scratch
        << false;
    QTest::newRow("no frames") << 0 << QSize(640, 427) << qint64(0) << false;
    QTest::newRow("no size") << 7 << QSize() << qint64(0) << false;
    QTest::newRow("negative size") << 7 << QSize(-5, 10) << qint64(0) << false;
    // RAW frames: 16-bit frames, their shifted copies, 8-bit proxies and clip peaks (19 bytes a
    // frame), the map, tone mapping and ghost regions (32), and two frames being developed (32,
    // more than the alignment's or the ghost search's working memory). Five 24 MP frames must go
    // in 4 GB.
    QTest::newRow("five 24 MP RAW frames")
        << 5 << QSize(6000, 4000) << qint64(24000000) * (5 * 19 + 64) + scratch << true;
}

void TestMemoryEstimate::estimate()
{
    QFETCH(int, frames);
    QFETCH(QSize, size);
    QFETCH(qint64, bytes);
    QFETCH(bool, raw);
    QCOMPARE(estimateMergeBytes(frames, size, raw), bytes);
    if (raw)
        QVERIFY(bytes < qint64(4) << 30);
}

void TestMemoryEstimate::availableMemory()
{
    const qint64 system = availableMemoryBytes();
#ifdef Q_OS_LINUX
    QVERIFY2(system > 0, qPrintable(QString::number(system)));
#endif
    setAvailableMemorySource([] { return qint64(12345); });
    QCOMPARE(availableMemoryBytes(), qint64(12345));
    const qint64 justEnough = estimateMergeBytes(1, QSize(19, 18));
    setAvailableMemorySource([justEnough] { return justEnough; });
    QVERIFY(mergeFitsInMemory(1, QSize(19, 18)));
    QVERIFY(!mergeFitsInMemory(1, QSize(19, 19)));
    QVERIFY(!mergeFitsInMemory(2, QSize(19, 18)));
    setAvailableMemorySource([] { return qint64(-1); });
    QVERIFY(mergeFitsInMemory(100, QSize(100000, 100000))); // unknown: no refusal
    setAvailableMemorySource(nullptr);
    QVERIFY(availableMemoryBytes() > 0 || system <= 0);
}

// The room for the libraries' scratch is tried against the address-space limit itself: half of it
// left under the limit is refused, twice of it is taken.
void TestMemoryEstimate::libraryScratchUnderAddressLimit()
{
    QVERIFY(libraryScratchFits());
#ifdef Q_OS_LINUX
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    QFile statm("/proc/self/statm");
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const qint64 used = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    QVERIFY(used > 0);
    const auto fitsUnder = [&](qint64 room) {
        struct rlimit limit = saved;
        limit.rlim_cur = rlim_t(used + room);
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return -1;
        const bool fits = libraryScratchFits();
        setrlimit(RLIMIT_AS, &saved);
        return fits ? 1 : 0;
    };
    QCOMPARE(fitsUnder(BlasScratchBytes / 2), 0);
    QCOMPARE(fitsUnder(BlasScratchBytes * 2), 1);
#endif
}

void TestMemoryEstimate::engineChecksBeforeDecoding_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<int>("code");

    const qint64 needed = estimateMergeBytes(7, QSize(640, 427));
    QTest::newRow("1 MB") << qint64(1 << 20) << int(IQHDREngine::NotEnoughMemory);
    QTest::newRow("one byte short") << needed - 1 << int(IQHDREngine::NotEnoughMemory);
    QTest::newRow("just enough") << needed << int(IQHDREngine::Success);
    QTest::newRow("unknown") << qint64(-1) << int(IQHDREngine::Success);
}

void TestMemoryEstimate::engineChecksBeforeDecoding()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    QFETCH(qint64, available);
    QFETCH(int, code);

    setAvailableMemorySource([available] { return available; });
    IQHDREngine engine;
    int decoded = 0;
    engine.setProgressObserver([&decoded](IQHDREngine::Stage stage, int, int) {
        if (stage == IQHDREngine::Stage::Reading)
            ++decoded;
    });
    engine.setFiles(roomSet());
    IQExposureSet set;
    QCOMPARE(engine.readExposureSet(set), code);
    if (code == IQHDREngine::NotEnoughMemory) {
        QCOMPARE(decoded, 0); // refused from the first header, nothing decoded
        QVERIFY(set.images.empty());
        QVERIFY2(engine.readError().startsWith("7 photos of 640 \u00d7 427 pixels need about 297 MB"),
                 qPrintable(engine.readError()));
    } else {
        QCOMPARE(decoded, 7);
        QCOMPARE(int(set.images.size()), 7);
        QVERIFY(engine.readError().isEmpty());
    }
}

void TestMemoryEstimate::engineNamesUnreadableFile_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("message");

    QFile source(room(3));
    QByteArray bytes;
    if (source.open(QIODevice::ReadOnly))
        bytes = source.readAll();
    const QString cut = m_dir.filePath("cut.jpg");
    QFile out(cut);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes.left(bytes.size() * 3 / 4));
    out.close();
    QTest::newRow("JPEG cut short") << cut << cut + " is damaged: the picture data ends early";

    const QString fifo = m_dir.filePath("pipe.jpg");
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    QTest::newRow("FIFO") << fifo << fifo + " is not a regular file";
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "/dev/zero is not a regular file";
}

void TestMemoryEstimate::engineNamesUnreadableFile()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    QFETCH(QString, bad);
    QFETCH(QString, message);

    auto run = std::async(std::launch::async, [bad] {
        IQHDREngine engine;
        engine.setFiles({room(0), room(1), bad, room(2)});
        IQExposureSet set;
        const int code = engine.readExposureSet(set);
        return qMakePair(code, engine.readError());
    });
    if (run.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        const int fd = ::open(QFile::encodeName(bad).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        run.wait();
        QFAIL("the engine blocked on the file");
    }
    const auto result = run.get();
    QCOMPARE(result.first, int(IQHDREngine::ReadFailed));
    QCOMPARE(result.second, message);
}

// A photo that the reader refuses from its header is refused before any photo is decoded and
// before the memory estimate, whatever the other photos are: a TIFF stating 12000 x 12000 (under
// the limit) without the data to hold it, one stating 900 megapixels (over it).
void TestMemoryEstimate::engineRefusesFromHeadersFirst_data()
{
    QTest::addColumn<QStringList>("files"); // "empty" and "huge" stand for the two TIFFs
    QTest::addColumn<int>("refused");       // the photo named, in list order

    QTest::newRow("three empty TIFFs") << QStringList{"empty", "empty", "empty"} << 0;
    QTest::newRow("three TIFFs over the limit") << QStringList{"huge", "huge", "huge"} << 0;
    QTest::newRow("only the third over the limit") << QStringList{room(0), room(1), "huge"} << 2;
    QTest::newRow("only the third empty") << QStringList{room(0), room(1), "empty"} << 2;
    QTest::newRow("empty before over the limit") << QStringList{room(0), "empty", "huge"} << 1;
}

void TestMemoryEstimate::engineRefusesFromHeadersFirst()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    QFETCH(QStringList, files);
    QFETCH(int, refused);
    for (int i = 0; i < files.size(); ++i) {
        if (files[i] != "empty" && files[i] != "huge")
            continue;
        const bool huge = files[i] == "huge";
        files[i] = m_dir.filePath(QString("%1_%2.tif").arg(files[i]).arg(i));
        QVERIFY(writeTiffStating(files[i], huge ? 30000 : 12000, huge ? 30000 : 12000));
    }
    // Three 144-megapixel photos would need 6.9 GB: the estimate must not speak first.
    setAvailableMemorySource([] { return qint64(1) << 30; });

    IQHDREngine engine;
    QList<int> read;
    engine.setProgressObserver([&read](IQHDREngine::Stage stage, int index, int) {
        if (stage == IQHDREngine::Stage::Reading)
            read.append(index);
    });
    engine.setFiles(files);
    IQExposureSet set;
    QCOMPARE(engine.readExposureSet(set), int(IQHDREngine::ReadFailed));
    // Only the refused photo is reported: no other was decoded.
    QCOMPARE(read, QList<int>{refused});
    QVERIFY(set.images.empty());
    const QString expected =
        files[refused].contains("huge")
            ? files[refused] + ": 30000 \u00d7 30000 pixels (900 megapixels) is larger than "
                               "the limit of 250 megapixels"
            : files[refused] + " is damaged: its picture data is missing or lies beyond the "
                               "end of the file";
    QCOMPARE(engine.readError(), expected);
}

// A bracket of camera RAW files keeps to the size limit too, each frame checked before any is
// developed.
void TestMemoryEstimate::rawFramesOverTheLimitRefusedFirst_data()
{
    QTest::addColumn<QList<bool>>("large"); // per frame: 96 x 64 (over the limit) or 48 x 32
    QTest::addColumn<int>("refused");

    QTest::newRow("the third frame") << QList<bool>{false, false, true} << 2;
    QTest::newRow("the first frame") << QList<bool>{true, false, false} << 0;
}

void TestMemoryEstimate::rawFramesOverTheLimitRefusedFirst()
{
    QFETCH(QList<bool>, large);
    QFETCH(int, refused);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList frames;
    for (int i = 0; i < large.size(); ++i) {
        const QString folder = dir.filePath(QString::number(i));
        QVERIFY(QDir().mkpath(folder));
        const cv::Mat scene(large[i] ? 64 : 32, large[i] ? 96 : 48, CV_32FC3, cv::Scalar::all(0.2 * (i + 1)));
        QString error;
        const QStringList written = writeSyntheticBracket(folder, scene, {1.0 / (60 << (2 * i))}, {100},
                                                          SensorModel(), uint64_t(i), DngMetadata(), &error);
        QVERIFY2(written.size() == 1, qPrintable(error));
        frames << written.first();
    }
    setMaxMegapixels(0.005); // 48 x 32 is 0.0015 megapixels, 96 x 64 0.0061

    IQHDREngine engine;
    QList<int> read;
    engine.setProgressObserver([&read](IQHDREngine::Stage stage, int index, int) {
        if (stage == IQHDREngine::Stage::Reading)
            read.append(index);
    });
    engine.setFiles(frames);
    IQExposureSet set;
    QCOMPARE(engine.readExposureSet(set), int(IQHDREngine::ReadFailed));
    QCOMPARE(read, QList<int>{refused});
    QVERIFY(set.images.empty());
    QCOMPARE(engine.readError(), tooLargeMessage(frames[refused], QSize(96, 64)));
}

#ifdef TVX_ALLOCATIONS_FAIL_QUIETLY
// A photo the decoder has no memory for is a merge short of memory (exit 5 in the tool), not an
// unreadable photo: the estimate can pass and decoding still find the address space taken.
void TestMemoryEstimate::decodingShortOfMemoryIsNotEnoughMemory()
{
#ifdef Q_OS_LINUX
    // A 5000 x 4000 picture: a small file, 80 MB of decoded pixels.
    QImage big(5000, 4000, QImage::Format_RGB888);
    big.fill(QColor(90, 120, 150));
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << m_dir.filePath(QStringLiteral("big%1.png").arg(i));
        QVERIFY(big.save(files.back()));
    }
    big = QImage();
    setAvailableMemorySource([] { return qint64(1) << 40; }); // the estimate lets it through
    IQHDREngine engine;
    engine.setFiles(files);

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    QFile statm("/proc/self/statm");
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const qint64 used = statm.readAll().split(' ').value(0).toLongLong() * sysconf(_SC_PAGESIZE);
    struct rlimit limit = saved;
    limit.rlim_cur = rlim_t(used + (40 << 20));
    QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
    const int result = engine.createHDR();
    setrlimit(RLIMIT_AS, &saved);

    QCOMPARE(result, int(IQHDREngine::NotEnoughMemory));
    QVERIFY2(engine.readError().contains("not enough memory") && engine.readError().contains("big0.png"),
             qPrintable(engine.readError()));
    // With the address space back, the same photo is read: it was the memory, not the file.
    QVERIFY(!readImage(files.front()).isNull());
#endif
}
#endif

QTEST_GUILESS_MAIN(TestMemoryEstimate)
#include "tst_memoryestimate.moc"
