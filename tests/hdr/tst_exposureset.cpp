#include "alignindexmtbimpl.h"
#include "exposureestimate.h"
#include "exposureestimatereference.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "mtbreference.h"
#include "responsecheck.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <opencv2/photo.hpp>

#include <algorithm>

Q_DECLARE_METATYPE(AlignMode)

namespace {

QString room(int i)
{
    return testDataDir().filePath(QString("brackets/room/stack_room_exp_%1.jpg").arg(i));
}
QString ghost(int i)
{
    return testDataDir().filePath(QString("brackets/ghost/IMG_09%1.JPG").arg(59 + i));
}

// BT.601 limited-range luma as libyuv's ARGBToYUY2 documents it.
int luma(QRgb pixel)
{
    return (66 * qRed(pixel) + 129 * qGreen(pixel) + 25 * qBlue(pixel) + 4224) >> 8;
}

double estimateByFormula(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    long long sum = 0;
    for (int y = 0; y < rgb.height(); y += 8)
        for (int x = 0; x < rgb.width(); x += 8)
            sum += exposureWeights()[size_t(luma(rgb.pixel(x, y)))];
    const double brightness = double(sum) * 64.0 / (double(rgb.width()) * rgb.height());
    return 880.64 / brightness;
}

QImage randomImage(int width, int height, QImage::Format format, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    return image.convertToFormat(format);
}

// Radiance map of a set the straightforward way: the library's alignment where the reference
// is the middle picture (the plain form elsewhere), calibration in EXIF mode, one merge call.
cv::Mat plainMerge(const IQExposureSet &set)
{
    std::vector<cv::Mat> aligned;
    if (set.referenceIndex < 0)
        cv::createAlignMTB(6, 4, true)->process(set.images, aligned);
    else
        mtbReferenceAlign(set.images, aligned, set.referenceIndex, 6, 4, true);
    cv::Mat response;
    if (!set.estimateMode)
        if (calibrateDebevecSampled(aligned, set.times, response))
            response = sharedResponse(response);
    cv::Mat hdr;
    cv::createMergeDebevec()->process(aligned, hdr, set.times, response);
    // Where some photo's byte is nearly black or white the merge trusts it less than the library's
    // weights do; elsewhere the two agree.
    cv::Mat trusted(hdr.size(), CV_8U, cv::Scalar(255));
    for (const cv::Mat &picture : aligned) {
        cv::Mat inRange;
        cv::inRange(picture, cv::Scalar::all(48), cv::Scalar::all(232), inRange);
        trusted &= inRange;
    }
    hdr.setTo(cv::Scalar::all(0), ~trusted);
    return hdr;
}

} // namespace

class TestExposureSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exifMode_data();
    void exifMode();
    void estimateMode_data();
    void estimateMode();
    void failures_data();
    void failures();
    void orientationBeforeSizeCheck_data();
    void orientationBeforeSizeCheck();
    void estimateMatchesWholePicture_data();
    void estimateMatchesWholePicture();
    void blackPicture_data();
    void blackPicture();
    void weightTable();
    void engineMatchesPlainPipeline_data();
    void engineMatchesPlainPipeline();
    void computedMapIsKept();
    void setsWithoutPhotosAreRefused_data();
    void setsWithoutPhotosAreRefused();
    void setsWithoutLightAreRefused_data();
    void setsWithoutLightAreRefused();

private:
    QTemporaryDir m_folder;
    QString m_textFile;
    QString m_png;
    QString m_roomCopy;
};

void TestExposureSet::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    QVERIFY(m_folder.isValid());
    m_textFile = m_folder.filePath("notes.jpg");
    QFile text(m_textFile);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture, whatever the suffix says\n");
    text.close();
    m_png = m_folder.filePath("IMG_0961.png");
    QVERIFY(QImageWriter(m_png).write(readImage(ghost(2))));
    m_roomCopy = m_folder.filePath("copy_of_room_1.jpg");
    QVERIFY(QFile::copy(room(1), m_roomCopy));
}

void TestExposureSet::exifMode_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<double>>("times"); // EXIF times in list order
    QTest::addColumn<QList<int>>("order");    // list positions in ascending exposure
    QTest::addColumn<int>("referenceIndex");

    QTest::newRow("ghost: middle frame")
        << QStringList{ghost(0), ghost(1), ghost(2)} << QList<double>{1.0 / 25, 1.0 / 100, 1.0 / 6}
        << QList<int>{1, 0, 2} << -1;
    QTest::newRow("room: the 2 s frame")
        << QStringList{room(0), room(1), room(2), room(3), room(4), room(5), room(6)}
        << QList<double>{2, 0.5, 1.0 / 8, 1.0 / 30, 1.0 / 125, 1.0 / 1000, 1.0 / 4000}
        << QList<int>{6, 5, 4, 3, 2, 1, 0} << 6;
    QTest::newRow("0.5 s, 2 s, 1/8 s: the first at or above 1")
        << QStringList{room(1), room(0), room(2)} << QList<double>{0.5, 2, 1.0 / 8} << QList<int>{2, 0, 1}
        << 2;
}

void TestExposureSet::exifMode()
{
    QFETCH(QStringList, files);
    QFETCH(QList<double>, times);
    QFETCH(QList<int>, order);
    QFETCH(int, referenceIndex);

    IQHDREngine ownEngine;

    IQHDREngine *engine = &ownEngine;
    engine->setFiles(files);
    IQExposureSet set;
    QCOMPARE(engine->readExposureSet(set), 0);

    QVERIFY(!set.estimateMode);
    QCOMPARE(set.referenceIndex, referenceIndex);
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(engine->items().at(i).path, files.at(i));
        QCOMPARE(engine->items().at(i).exposure, times.at(i));
    }
    QCOMPARE(int(set.images.size()), files.size());
    for (int k = 0; k < order.size(); ++k) {
        QCOMPARE(set.paths.at(k), files.at(order.at(k)));
        QCOMPARE(set.times[size_t(k)], float(times.at(order.at(k))));
        QCOMPARE(set.images[size_t(k)].type(), CV_8UC3);
        QVERIFY(sameBytes(set.images[size_t(k)], loadBgr(files.at(order.at(k)))));
    }
}

void TestExposureSet::estimateMode_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expectedOrder"); // empty: not known beforehand

    // The copy and its original tie; they keep their list order.
    QTest::newRow("two equal EXIF times")
        << QStringList{m_roomCopy, room(0), room(1)} << QStringList{m_roomCopy, room(1), room(0)};
    QTest::newRow("one PNG") << QStringList{ghost(0), ghost(1), m_png} << QStringList{};
    const QStringList memorial = bracketFiles("memorial");
    QTest::newRow("memorial PNGs, darkest first")
        << memorial << QStringList{memorial[4], memorial[3], memorial[2], memorial[1], memorial[0]};
}

void TestExposureSet::estimateMode()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expectedOrder);

    IQHDREngine ownEngine;

    IQHDREngine *engine = &ownEngine;
    engine->setFiles(files);
    IQExposureSet set;
    QCOMPARE(engine->readExposureSet(set), 0);
    QVERIFY(set.estimateMode);

    QList<double> exposures;
    for (int i = 0; i < files.size(); ++i) {
        const double expected = 1.0 / estimateExposureReference(readImage(files.at(i)));
        QCOMPARE(engine->items().at(i).exposure, expected);
        exposures.append(expected);
    }
    // Ascending, equal values in list order; the reference is the first at or above 1.
    QList<int> order;
    for (int i = 0; i < files.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return exposures[a] < exposures[b]; });
    int referenceIndex = -1;
    for (int k = 0; k < order.size(); ++k) {
        QCOMPARE(set.paths.at(k), files.at(order.at(k)));
        QCOMPARE(set.times[size_t(k)], float(exposures[order.at(k)]));
        if (referenceIndex < 0 && exposures[order.at(k)] >= 1.0)
            referenceIndex = k;
    }
    QCOMPARE(set.referenceIndex, referenceIndex);
    if (!expectedOrder.isEmpty())
        QCOMPARE(set.paths, expectedOrder);
}

void TestExposureSet::failures_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("code");

    QTest::newRow("not a picture") << QStringList{room(0), m_textFile, room(1)} << -1;
    QTest::newRow("missing file") << QStringList{room(0), room(1), m_folder.filePath("gone.jpg")} << -1;
    QTest::newRow("first file unreadable") << QStringList{m_textFile, room(0), ghost(0)} << -1;
    QTest::newRow("sizes differ") << QStringList{room(0), ghost(0), room(1)} << -2;
    QTest::newRow("size mismatch comes first in list order")
        << QStringList{room(0), ghost(0), m_textFile} << -2;
    QTest::newRow("unreadable file comes first in list order")
        << QStringList{room(0), m_textFile, ghost(0)} << -1;
}

void TestExposureSet::failures()
{
    QFETCH(QStringList, files);
    QFETCH(int, code);
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setFiles(files);
    QCOMPARE(engine->createHDR(), code);
    QVERIFY(!engine->isComputed());
    QVERIFY(engine->hdr().empty());
    QCOMPARE(engine->items().size(), files.size());
}

void TestExposureSet::orientationBeforeSizeCheck_data()
{
    // orientation6_le.jpg is stored 2048 x 1536 and shown 1536 x 2048.
    QTest::addColumn<QSize>("companionSize");
    QTest::addColumn<int>("code");
    QTest::newRow("upright companions: accepted") << QSize(1536, 2048) << 0;
    QTest::newRow("companions as stored: sizes differ") << QSize(2048, 1536) << -2;
}

void TestExposureSet::orientationBeforeSizeCheck()
{
    QFETCH(QSize, companionSize);
    QFETCH(int, code);
    QImage companion(companionSize, QImage::Format_RGB32);
    companion.fill(qRgb(90, 120, 150));
    const QString companionFile = m_folder.filePath("companion.jpg");
    QVERIFY(QImageWriter(companionFile).write(companion));

    IQHDREngine ownEngine;

    IQHDREngine *engine = &ownEngine;
    engine->setFiles({testDataDir().filePath("exif/orientation6_le.jpg"), companionFile, companionFile});
    IQExposureSet set;
    QCOMPARE(engine->readExposureSet(set), code);
    if (code == 0) {
        for (const cv::Mat &image : set.images)
            QCOMPARE(image.size(), cv::Size(1536, 2048));
    }
}

void TestExposureSet::estimateMatchesWholePicture_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("photo") << readImage(ghost(0));
    QTest::newRow("RGB32 13x7") << randomImage(13, 7, QImage::Format_RGB32, 1);
    QTest::newRow("RGB32 1x1") << randomImage(1, 1, QImage::Format_RGB32, 2);
    QTest::newRow("RGB32 9x17") << randomImage(9, 17, QImage::Format_RGB32, 3);
    QTest::newRow("RGB32 257x64") << randomImage(257, 64, QImage::Format_RGB32, 4);
    QTest::newRow("RGB888, converted first") << randomImage(31, 30, QImage::Format_RGB888, 5);
    QTest::newRow("ARGB32 with alpha, converted first") << randomImage(40, 24, QImage::Format_ARGB32, 6);
    QTest::newRow("Grayscale8, converted first") << randomImage(33, 9, QImage::Format_Grayscale8, 7);
}

void TestExposureSet::estimateMatchesWholePicture()
{
    QFETCH(QImage, image);
    const double estimate = estimateExposure(image);
    QCOMPARE(estimate, estimateExposureReference(image));
    QCOMPARE(estimate, estimateByFormula(image));
}

void TestExposureSet::blackPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("brightness"); // mean weight x 64 / pixel count
    // Luma 16 everywhere, weight 21.
    QTest::newRow("64x48") << QSize(64, 48) << 21.0;
    QTest::newRow("8x8") << QSize(8, 8) << 21.0;
    // Four samples (columns 0, 8, rows 0, 8) over 90 pixels.
    QTest::newRow("10x9") << QSize(10, 9) << 4 * 21.0 * 64 / 90;
}

void TestExposureSet::blackPicture()
{
    QFETCH(QSize, size);
    QFETCH(double, brightness);
    QImage black(size, QImage::Format_RGB32);
    black.fill(Qt::black);
    QCOMPARE(estimateExposure(black), 880.64 / brightness);
    QVERIFY(qFuzzyCompare(1.0 / estimateExposure(black), brightness / 880.64));
}

void TestExposureSet::weightTable()
{
    const std::array<int, 256> &weights = exposureWeights();
    QCOMPARE(weights[0], 0);
    QCOMPARE(weights[16], 21);
    QCOMPARE(weights[126], 854);
    QCOMPARE(weights[127], 869);
    QCOMPARE(weights[128], 884);
    QCOMPARE(weights[255], 4095);
    QVERIFY(std::is_sorted(weights.begin(), weights.end()));
    // 880.64 lies between the weights of 127 and 128.
    QVERIFY(weights[127] < 880.64 && 880.64 < weights[128]);
}

void TestExposureSet::engineMatchesPlainPipeline_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("calibrated");
    // Two sets whose shifts and response pass the merge's checks, so the engine gives what the
    // plain steps give; the full room set, the ghost set (whose library curves tint) and the
    // memorial (whose MTB shifts are wrong) do not, and are covered by tst_soundmerge.
    QTest::newRow("room 1, 2, 3, EXIF mode, middle reference")
        << QStringList(bracketFiles("room").mid(1, 3)) << true;
    QTest::newRow("room 0, 1, 2, EXIF mode, reference 0")
        << QStringList(bracketFiles("room").mid(0, 3)) << true;
}

void TestExposureSet::engineMatchesPlainPipeline()
{
    QFETCH(QStringList, files);
    QFETCH(bool, calibrated);
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;

    engine->setFiles(files);
    IQExposureSet set;
    QCOMPARE(engine->readExposureSet(set), 0);
    const cv::Mat expected = plainMerge(set);

    QList<IQHDREngine::Stage> stages;
    QList<int> indices;
    engine->setProgressObserver([&](IQHDREngine::Stage stage, int index, int count) {
        stages.append(stage);
        indices.append(index);
        QCOMPARE(count, files.size());
    });
    engine->setFiles(files);
    QCOMPARE(engine->createHDR(), 0);
    QVERIFY(engine->isComputed());
    QCOMPARE(engine->hdr().type(), CV_32FC3);
    // Our fused merge stands for the library's within a relative 1e-5 wherever no photo's byte is
    // near black or white (the pixels the plain merge leaves at 0).
    cv::Mat merged = engine->hdr().clone();
    cv::Mat firstChannel;
    cv::extractChannel(expected, firstChannel, 0);
    merged.setTo(cv::Scalar::all(0), firstChannel == 0);
    // The room is dark: few of its pixels are mid-grey in all three photos (105 and 252 of these two
    // sets). tst_soundmerge compares the two merges over whole pictures.
    QVERIFY2(cv::countNonZero(firstChannel) > 50,
             qPrintable(QString::number(cv::countNonZero(firstChannel))));
    QVERIFY(maxRelativeDifference(merged, expected) <= 1e-5);

    QList<IQHDREngine::Stage> expectedStages;
    QList<int> expectedIndices;
    for (int i = 0; i < files.size(); ++i) {
        expectedStages.append(IQHDREngine::Stage::Reading);
        expectedIndices.append(i);
    }
    expectedStages.append(IQHDREngine::Stage::Aligning);
    if (calibrated)
        expectedStages.append(IQHDREngine::Stage::Calibrating);
    expectedStages.append(IQHDREngine::Stage::Merging);
    while (expectedIndices.size() < expectedStages.size())
        expectedIndices.append(0);
    QCOMPARE(stages, expectedStages);
    QCOMPARE(indices, expectedIndices);
}

void TestExposureSet::setsWithoutPhotosAreRefused_data()
{
    QTest::addColumn<AlignMode>("align");
    QTest::newRow("aligned") << AlignMode::Auto;
    QTest::newRow("not aligned") << AlignMode::None;
}

// Refused at the entry with a result, never an exception from the alignment or a read of a first
// picture that is not there.
void TestExposureSet::setsWithoutPhotosAreRefused()
{
    QFETCH(AlignMode, align);
    IQHDREngine engine;
    engine.setAlignment(align);
    engine.setFiles({});
    QCOMPARE(engine.createHDR(), int(IQHDREngine::ReadFailed));
    QVERIFY(!engine.readError().isEmpty());
    QVERIFY(engine.hdr().empty());

    IQExposureSet empty;
    QCOMPARE(engine.mergeExposureSet(empty), int(IQHDREngine::ReadFailed));
    IQExposureSet mixed;
    mixed.images = {cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(90)), cv::Mat(8, 9, CV_8UC3, cv::Scalar::all(90))};
    mixed.times = {0.5f, 2.0f};
    QCOMPARE(engine.mergeExposureSet(mixed), int(IQHDREngine::SizeMismatch));
}

void TestExposureSet::computedMapIsKept()
{
    // A computed map is not worked out again, even when its files have gone.
    const QString copy = m_folder.filePath("copy");
    QVERIFY(QDir().mkpath(copy));
    QStringList files;
    for (const QString &file : bracketFiles("ghost")) {
        files.append(QDir(copy).filePath(QFileInfo(file).fileName()));
        QVERIFY(QFile::copy(file, files.last()));
    }
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setFiles(files);
    QCOMPARE(engine->createHDR(), 0);
    const cv::Mat first = engine->hdr();
    QVERIFY(QDir(copy).removeRecursively());
    QCOMPARE(engine->createHDR(), 0);
    QCOMPARE(engine->hdr().data, first.data);

    engine->clear();
    QVERIFY(!engine->isComputed());
    QVERIFY(engine->items().isEmpty());
    QVERIFY(engine->hdr().empty());
}

// Frames of nothing but 0 and 255 hold no light to merge: the weights are never 0, so they would
// merge into one flat value, a white or grey picture. One value in between is enough to merge.
void TestExposureSet::setsWithoutLightAreRefused_data()
{
    QTest::addColumn<QStringList>(
        "frames"); // black, white, primaries (0 and 255), speck (black, one grey pixel)
    QTest::addColumn<QVector<double>>("times"); // empty: estimated
    QTest::addColumn<int>("code");

    const QVector<double> times{1.0 / 250, 1.0 / 60, 1.0 / 15};
    QTest::newRow("three black frames, estimated")
        << QStringList{"black", "black", "black"} << QVector<double>() << int(IQHDREngine::Unusable);
    QTest::newRow("three black frames, times given")
        << QStringList{"black", "black", "black"} << times << int(IQHDREngine::Unusable);
    QTest::newRow("three clipped frames")
        << QStringList{"white", "white", "white"} << times << int(IQHDREngine::Unusable);
    QTest::newRow("black, saturated primaries, white")
        << QStringList{"black", "primaries", "white"} << times << int(IQHDREngine::Unusable);
    QTest::newRow("one grey pixel in black frames")
        << QStringList{"black", "speck", "black"} << times << int(IQHDREngine::Success);
}

void TestExposureSet::setsWithoutLightAreRefused()
{
    QFETCH(QStringList, frames);
    QFETCH(QVector<double>, times);
    QFETCH(int, code);
    QStringList files;
    for (int i = 0; i < frames.size(); ++i) {
        QImage frame(48, 32, QImage::Format_RGB888);
        frame.fill(frames[i] == "white" ? Qt::white : Qt::black);
        if (frames[i] == "primaries") {
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    frame.setPixelColor(x, y,
                                        (x + y) % 3 == 0   ? Qt::red
                                        : (x + y) % 3 == 1 ? Qt::blue
                                                           : Qt::yellow);
        }
        if (frames[i] == "speck")
            frame.setPixelColor(20, 10, QColor(128, 128, 128));
        files << m_folder.filePath(
            QString("%1_%2_%3.png").arg(QTest::currentDataTag()).arg(i).arg(frames[i]));
        QVERIFY(frame.save(files.last()));
    }

    IQHDREngine engine;
    QStringList warnings;
    engine.setNoteObserver([&warnings](const QString &line, bool warning) {
        if (warning)
            warnings << line;
    });
    engine.setFiles(files);
    engine.setExposureTimes(times);
    QCOMPARE(engine.createHDR(), code);
    if (code == IQHDREngine::Success) {
        QVERIFY(engine.isComputed());
        return;
    }
    QVERIFY(engine.hdr().empty());
    QVERIFY(!engine.isComputed());
    const QString message =
        "None of the 3 photos has a pixel between black and clipped white (each value is 0 "
        "or 255): there is no light to merge";
    QCOMPARE(engine.readError(), message);
    QCOMPARE(warnings, QStringList{message});
}

QTEST_GUILESS_MAIN(TestExposureSet)
#include "tst_exposureset.moc"
