#include "alignindexmtbimpl.h"
#include "hdrmerge.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "mergereference.h"
#include "tonemapreinhard.h"

#include <QRegularExpression>
#include <QtTest>
#include <opencv2/photo.hpp>

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(cv::Scalar)

namespace {

// What our forms may differ from the library by.
constexpr double MergeTolerance = 1e-5; // relative, every value of the radiance map
constexpr double EqualBytesAtLeast = 0.999;

struct MergeCase
{
    std::vector<cv::Mat> images;
    std::vector<float> times;
    cv::Mat response;
};

cv::Mat randomPictures(int rows, int cols, uint64_t seed)
{
    cv::Mat m(rows, cols, CV_8UC3);
    cv::RNG(seed).fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}

// A rising response with some noise, as a calibration gives.
cv::Mat randomResponse(uint64_t seed)
{
    cv::Mat response(256, 1, CV_32FC3);
    cv::RNG rng(seed);
    for (int i = 0; i < 256; ++i)
        response.at<cv::Vec3f>(i) = cv::Vec3f(float(0.01 + i / 64.0 + rng.uniform(0.0, 0.01)),
                                              float(0.02 + i / 60.0), float(0.005 + i / 70.0));
    return response;
}

// The engine's aligned pictures of a real set (cropped when the set needed shifting).
std::vector<cv::Mat> alignedSet(const QString &set)
{
    std::vector<cv::Mat> aligned;
    cv::createAlignIndexMTB(6, 4, true, -1)->process(loadBgr(bracketFiles(set)), aligned);
    return aligned;
}

// A real set as the engine hands it to the merge: its own exposure values, aligned pictures and,
// in EXIF mode, the calibrated response unless a linear one is asked for.
MergeCase engineCase(const QString &set, bool linear)
{
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setFiles(bracketFiles(set));
    IQExposureSet exposures;
    MergeCase merge;
    if (engine->readExposureSet(exposures) == 0) {
        cv::createAlignIndexMTB(6, 4, true, exposures.referenceIndex)
            ->process(exposures.images, merge.images);
        merge.times = exposures.times;
        if (!exposures.estimateMode && !linear)
            calibrateDebevec(merge.images, merge.times, merge.response);
    }
    engine->clear();
    return merge;
}

MergeCase randomCase(cv::Size size, int count, bool linear)
{
    MergeCase merge;
    for (int i = 0; i < count; ++i) {
        merge.images.push_back(randomPictures(size.height, size.width, uint64_t(i + 1)));
        merge.times.push_back(0.002f * std::pow(8.0f, float(i)));
    }
    if (!linear)
        merge.response = randomResponse(7);
    return merge;
}

cv::Mat libraryMerge(const MergeCase &merge)
{
    cv::Mat hdr;
    mergeDebevecReference(merge.images, merge.times, merge.response, hdr);
    return hdr;
}

// The steps as they read: the library's operator, a scaled copy, a rounding conversion.
cv::Mat libraryToneMap(const cv::Mat &hdr, float gamma = 1.5f, float intensity = 0.0f,
                       float lightAdapt = 0.0f, float colorAdapt = 0.0f)
{
    cv::Mat ldr;
    cv::createTonemapReinhard(gamma, intensity, lightAdapt, colorAdapt)->process(hdr, ldr);
    const cv::Mat scaled = ldr * 255.0;
    cv::Mat bytes;
    scaled.convertTo(bytes, CV_8UC3, 1.0, 0.0);
    return bytes;
}

cv::Mat randomMap(cv::Size size, double low, double high, uint64_t seed, bool logUniform = false)
{
    cv::Mat map(size, CV_32FC3);
    cv::RNG(seed).fill(map, cv::RNG::UNIFORM, logUniform ? std::log(low) : low,
                       logUniform ? std::log(high) : high);
    if (logUniform)
        cv::exp(map, map);
    return map;
}

// Runs the engine on a real set with a merge stage that hands back `map`, then tone-maps it.
QImage engineToneMap(const cv::Mat &map)
{
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setMergeStage([map](const std::vector<cv::Mat> &, const std::vector<float> &, const cv::Mat &,
                                cv::Mat &hdr) { hdr = map.clone(); });
    engine->setFiles(bracketFiles("ghost"));
    const int code = engine->createHDR();
    const QImage image = code == 0 ? engine->toneMap(1.5f, 0.0f, 0.0f, 0.0f) : QImage();
    engine->clear();
    engine->setMergeStage(nullptr);
    return image;
}

cv::Mat imageBytes(const QImage &image)
{
    return qImageToMat(image, true);
}

template <class Fn> auto withOneThread(Fn &&fn)
{
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    auto result = fn();
    cv::setNumThreads(threads);
    return result;
}

} // namespace

class TestHdrMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bandedMergeIsBitIdentical_data();
    void bandedMergeIsBitIdentical();
    void fusedMergeMatchesLibrary_data();
    void fusedMergeMatchesLibrary();
    void mergeRaisesLikeOneCall();
    void calibrationErrorIsCaught();
    void toneMappingMatchesPlainSteps_data();
    void toneMappingMatchesPlainSteps();
    void fusedToneMapMatchesLibrary_data();
    void fusedToneMapMatchesLibrary();
    void uniformMapGivesOneColour_data();
    void uniformMapGivesOneColour();
    void resultBytesAreRgb();
    void croppedMapKeepsItsSize();
};

void TestHdrMerge::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
}

void TestHdrMerge::bandedMergeIsBitIdentical_data()
{
    QTest::addColumn<QString>("set");     // a real set, or empty for random pictures
    QTest::addColumn<cv::Size>("size");   // of the random pictures
    QTest::addColumn<bool>("calibrated"); // calibrated (real) or random (synthetic) response

    QTest::newRow("ghost, calibrated") << "ghost" << cv::Size() << true;
    QTest::newRow("ghost, linear") << "ghost" << cv::Size() << false;
    QTest::newRow("memorial, cropped, calibrated") << "memorial" << cv::Size() << true;
    QTest::newRow("memorial, cropped, linear") << "memorial" << cv::Size() << false;
    QTest::newRow("room, 7 pictures, calibrated") << "room" << cv::Size() << true;
    QTest::newRow("1x1") << QString() << cv::Size(1, 1) << true;
    QTest::newRow("one column of 200") << QString() << cv::Size(1, 200) << false;
    QTest::newRow("one row of 301") << QString() << cv::Size(301, 1) << true;
    QTest::newRow("67x129, three bands") << QString() << cv::Size(67, 129) << false;
    QTest::newRow("333x257") << QString() << cv::Size(333, 257) << true;
    QTest::newRow("64x64, one band") << QString() << cv::Size(64, 64) << true;
}

void TestHdrMerge::bandedMergeIsBitIdentical()
{
    QFETCH(QString, set);
    QFETCH(cv::Size, size);
    QFETCH(bool, calibrated);

    std::vector<cv::Mat> images;
    std::vector<float> times;
    cv::Mat response;
    if (!set.isEmpty()) {
        images = alignedSet(set);
        for (size_t i = 0; i < images.size(); ++i)
            times.push_back(0.01f * float(1 << (2 * i)));
        if (calibrated)
            QVERIFY(calibrateDebevec(images, times, response));
    } else {
        for (uint64_t seed = 1; seed <= 3; ++seed)
            images.push_back(randomPictures(size.height, size.width, seed));
        times = {0.002f, 0.03f, 0.5f};
        if (calibrated)
            response = randomResponse(7);
    }

    cv::Mat expected, actual, oneThread;
    mergeDebevecReference(images, times, response, expected);
    mergeDebevecBanded(images, times, response, actual);
    QCOMPARE(actual.type(), CV_32FC3);
    QVERIFY(sameBytes(actual, expected));

    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    mergeDebevecBanded(images, times, response, oneThread);
    cv::setNumThreads(threads);
    QVERIFY(sameBytes(oneThread, expected));
}

void TestHdrMerge::fusedMergeMatchesLibrary_data()
{
    QTest::addColumn<QString>("set");   // a real set through the engine's own reading, or random pictures
    QTest::addColumn<bool>("linear");   // an empty response even where the engine would calibrate
    QTest::addColumn<cv::Size>("size"); // of the random pictures
    QTest::addColumn<int>("count");     // of the random pictures

    QTest::newRow("room, EXIF mode, calibrated, 7 pictures") << "room" << false << cv::Size() << 0;
    QTest::newRow("ghost, EXIF mode, calibrated") << "ghost" << false << cv::Size() << 0;
    QTest::newRow("ghost, EXIF times, linear") << "ghost" << true << cv::Size() << 0;
    QTest::newRow("memorial, estimate mode, linear, cropped") << "memorial" << true << cv::Size() << 0;
    QTest::newRow("random 333x257, calibrated") << QString() << false << cv::Size(333, 257) << 3;
    QTest::newRow("random 67x129, linear") << QString() << true << cv::Size(67, 129) << 3;
    QTest::newRow("random 40x30, 5 pictures") << QString() << false << cv::Size(40, 30) << 5;
    QTest::newRow("1 pixel wide") << QString() << false << cv::Size(1, 200) << 3;
    QTest::newRow("1 pixel tall, linear") << QString() << true << cv::Size(301, 1) << 3;
    QTest::newRow("1x1") << QString() << false << cv::Size(1, 1) << 3;
}

void TestHdrMerge::fusedMergeMatchesLibrary()
{
    QFETCH(QString, set);
    QFETCH(bool, linear);
    QFETCH(cv::Size, size);
    QFETCH(int, count);

    const MergeCase merge = set.isEmpty() ? randomCase(size, count, linear) : engineCase(set, linear);
    QVERIFY(merge.images.size() >= 3);
    QCOMPARE(merge.response.empty(), linear);
    const cv::Mat expected = libraryMerge(merge);

    cv::Mat fused;
    mergeDebevecFused(merge.images, merge.times, merge.response, fused);
    QCOMPARE(fused.type(), CV_32FC3);
    QCOMPARE(fused.size(), expected.size());
    const double difference = maxRelativeDifference(fused, expected);
    QVERIFY2(difference <= MergeTolerance, qPrintable(QString::number(difference)));

    const cv::Mat oneThread = withOneThread([&] {
        cv::Mat hdr;
        mergeDebevecFused(merge.images, merge.times, merge.response, hdr);
        return hdr;
    });
    QVERIFY(sameBytes(oneThread, fused));
}

void TestHdrMerge::mergeRaisesLikeOneCall()
{
    // Both forms hand what the library refuses to the library, which raises its own error.
    const std::vector<cv::Mat> images{randomPictures(70, 30, 1), randomPictures(70, 30, 2)};
    const cv::Mat shortResponse(100, 1, CV_32FC3, cv::Scalar::all(1));
    cv::Mat hdr;
    QVERIFY_EXCEPTION_THROWN(mergeDebevecBanded(images, std::vector<float>{0.1f}, cv::Mat(), hdr),
                             cv::Exception);
    QVERIFY_EXCEPTION_THROWN(mergeDebevecBanded(images, std::vector<float>{0.1f, 1.0f}, shortResponse, hdr),
                             cv::Exception);
    QVERIFY_EXCEPTION_THROWN(mergeDebevecFused(images, std::vector<float>{0.1f}, cv::Mat(), hdr),
                             cv::Exception);
    QVERIFY_EXCEPTION_THROWN(mergeDebevecFused(images, std::vector<float>{0.1f, 1.0f}, shortResponse, hdr),
                             cv::Exception);
    const std::vector<cv::Mat> unequal{randomPictures(70, 30, 1), randomPictures(70, 31, 2)};
    QVERIFY_EXCEPTION_THROWN(mergeDebevecFused(unequal, std::vector<float>{0.1f, 1.0f}, cv::Mat(), hdr),
                             cv::Exception);
}

void TestHdrMerge::calibrationErrorIsCaught()
{
    const std::vector<cv::Mat> images{randomPictures(40, 40, 1), randomPictures(40, 40, 2)};
    cv::Mat response;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Assertion failed"));
    QVERIFY(!calibrateDebevec(images, std::vector<float>{0.1f, 0.2f, 0.3f}, response));
    QVERIFY(response.empty());
}

void TestHdrMerge::toneMappingMatchesPlainSteps_data()
{
    QTest::addColumn<cv::Mat>("hdr");
    const std::vector<cv::Mat> ghost = alignedSet("ghost");
    cv::Mat map;
    mergeDebevecReference(ghost, {0.04f, 0.01f, 0.16f}, cv::Mat(), map);
    QTest::newRow("ghost radiance map") << map;
    QTest::newRow("random 53x37") << randomMap(cv::Size(53, 37), 0.001, 40.0, 3);
    cv::Mat bright(20, 20, CV_32FC3, cv::Scalar(0.2, 0.3, 0.4));
    bright.at<cv::Vec3f>(7, 9) = cv::Vec3f(5000, 4000, 6000);
    QTest::newRow("one very bright pixel") << bright;
}

void TestHdrMerge::toneMappingMatchesPlainSteps()
{
    // The library form keeps to the steps; the engine gives the fused form's bytes.
    QFETCH(cv::Mat, hdr);
    const cv::Mat before = hdr.clone();
    const cv::Mat expected = libraryToneMap(hdr);
    const cv::Mat bytes = toneMapReinhard(hdr, 1.5f, 0.0f, 0.0f, 0.0f);
    QVERIFY(sameBytes(hdr, before));
    QVERIFY(sameBytes(expected, bytes));
    QVERIFY(sameBytes(imageBytes(engineToneMap(hdr)), toneMapReinhardFused(hdr, 1.5f, 0.0f, 0.0f, 0.0f)));
}

void TestHdrMerge::fusedToneMapMatchesLibrary_data()
{
    QTest::addColumn<cv::Mat>("hdr");
    QTest::addColumn<float>("gamma");
    QTest::addColumn<float>("intensity");
    QTest::addColumn<float>("lightAdapt");
    QTest::addColumn<float>("colorAdapt");

    QTest::newRow("room, EXIF mode, calibrated")
        << libraryMerge(engineCase("room", false)) << 1.5f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("ghost, EXIF mode, calibrated")
        << libraryMerge(engineCase("ghost", false)) << 1.5f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("memorial, estimate mode, linear")
        << libraryMerge(engineCase("memorial", true)) << 1.5f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("random uniform 0.001 to 40, 211x157")
        << randomMap(cv::Size(211, 157), 0.001, 40.0, 3) << 1.5f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("random over 7 decades, 300x200")
        << randomMap(cv::Size(300, 200), 1e-3, 1e4, 4, true) << 1.5f << 0.0f << 0.0f << 0.0f;
    cv::Mat bright = randomMap(cv::Size(64, 48), 0.1, 2.0, 5);
    bright.at<cv::Vec3f>(17, 33) = cv::Vec3f(3e6f, 2e6f, 4e6f);
    QTest::newRow("one very bright pixel") << bright << 1.5f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("1 pixel wide") << randomMap(cv::Size(1, 300), 0.01, 10.0, 6) << 1.5f << 0.0f << 0.0f
                                  << 0.0f;
    QTest::newRow("1 pixel tall") << randomMap(cv::Size(300, 1), 0.01, 10.0, 7) << 1.5f << 0.0f << 0.0f
                                  << 0.0f;
    QTest::newRow("gamma 2.2, intensity 1")
        << randomMap(cv::Size(90, 70), 1e-2, 1e3, 8, true) << 2.2f << 1.0f << 0.0f << 0.0f;
    QTest::newRow("light 0.5, colour 0.3")
        << randomMap(cv::Size(90, 70), 1e-2, 1e3, 9, true) << 1.5f << 0.0f << 0.5f << 0.3f;
    QTest::newRow("light 1, colour 1")
        << randomMap(cv::Size(77, 31), 0.001, 40.0, 10) << 1.5f << -0.5f << 1.0f << 1.0f;
    QTest::newRow("gamma 1, a whole power")
        << randomMap(cv::Size(60, 40), 1e-2, 1e3, 12, true) << 1.0f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("gamma 2, a square root")
        << randomMap(cv::Size(60, 40), 1e-2, 1e3, 13, true) << 2.0f << 0.0f << 0.0f << 0.0f;
    QTest::newRow("light 0, colour 0.6")
        << randomMap(cv::Size(77, 31), 0.001, 40.0, 11) << 1.5f << 0.0f << 0.0f << 0.6f;
}

void TestHdrMerge::fusedToneMapMatchesLibrary()
{
    QFETCH(cv::Mat, hdr);
    QFETCH(float, gamma);
    QFETCH(float, intensity);
    QFETCH(float, lightAdapt);
    QFETCH(float, colorAdapt);

    const cv::Mat before = hdr.clone();
    const cv::Mat expected = libraryToneMap(hdr, gamma, intensity, lightAdapt, colorAdapt);
    const cv::Mat fused = toneMapReinhardFused(hdr, gamma, intensity, lightAdapt, colorAdapt);
    QVERIFY(sameBytes(hdr, before));
    QCOMPARE(fused.type(), CV_8UC3);
    const ByteAgreement agreement = compareBytes(fused, expected);
    QVERIFY2(agreement.equalShare >= EqualBytesAtLeast && agreement.maxDifference <= 1,
             qPrintable(QString("%1 % equal, largest difference %2")
                            .arg(100 * agreement.equalShare)
                            .arg(agreement.maxDifference)));

    const cv::Mat oneThread =
        withOneThread([&] { return toneMapReinhardFused(hdr, gamma, intensity, lightAdapt, colorAdapt); });
    QVERIFY(sameBytes(oneThread, fused));
}

void TestHdrMerge::uniformMapGivesOneColour_data()
{
    // Flat maps get the closing gamma step alone: values normalised by the map's minimum and
    // maximum over all channels where they differ, raised to 1 / 1.5.
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<cv::Scalar>("value"); // B, G, R
    QTest::addColumn<QRgb>("colour");
    const int grey = qRound(255 * std::pow(0.7, 1 / 1.5));
    QTest::newRow("grey 0.7, 45x31") << cv::Size(45, 31) << cv::Scalar(0.7, 0.7, 0.7)
                                     << qRgb(grey, grey, grey);
    QTest::newRow("grey 5.0, clamped white") << cv::Size(16, 9) << cv::Scalar(5, 5, 5) << qRgb(255, 255, 255);
    QTest::newRow("one pixel") << cv::Size(1, 1) << cv::Scalar(0.7, 0.7, 0.7) << qRgb(grey, grey, grey);
    // B 0.2, G 0.4, R 0.6 normalise to 0, 0.5, 1.
    const int half = qRound(255 * std::pow(0.5, 1 / 1.5));
    QTest::newRow("one colour") << cv::Size(20, 70) << cv::Scalar(0.2, 0.4, 0.6) << qRgb(255, half, 0);
}

void TestHdrMerge::uniformMapGivesOneColour()
{
    QFETCH(cv::Size, size);
    QFETCH(cv::Scalar, value);
    QFETCH(QRgb, colour);
    const cv::Mat map(size, CV_32FC3, value);
    const QImage image = engineToneMap(map);
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(size.width, size.height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(qRed(colour), qGreen(colour), qBlue(colour)));
    // The library form takes the same way round the undefined key.
    QVERIFY(sameBytes(toneMapReinhard(map, 1.5f, 0.0f, 0.0f, 0.0f), imageBytes(image)));
}

void TestHdrMerge::resultBytesAreRgb()
{
    // Left half pure blue, right half pure red, in the map's B, G, R order.
    cv::Mat map(8, 16, CV_32FC3, cv::Scalar(1.0, 0.0, 0.0));
    map.colRange(8, 16).setTo(cv::Scalar(0.0, 0.0, 0.5));
    const QImage image = engineToneMap(map);
    QCOMPARE(image.format(), QImage::Format_RGB888);
    const uchar *blue = image.constScanLine(3);
    const uchar *red = image.constScanLine(3) + 3 * 12;
    QCOMPARE(int(blue[0]), 0);
    QCOMPARE(int(blue[1]), 0);
    QVERIFY(blue[2] > 0);
    QVERIFY(red[0] > 0);
    QCOMPARE(int(red[1]), 0);
    QCOMPARE(int(red[2]), 0);
    QCOMPARE(compareBytes(imageBytes(image), libraryToneMap(map)).maxDifference, 0);
}

void TestHdrMerge::croppedMapKeepsItsSize()
{
    // The room set is cropped by its alignment (its 1/30 s frame sits a row off); the picture has
    // the map's size.
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setFiles(bracketFiles("room"));
    QCOMPARE(engine->createHDR(), 0);
    const cv::Size mapSize = engine->hdr().size();
    QVERIFY(mapSize.width <= 640 && mapSize.height < 427);
    const QImage image = engine->toneMap(1.5f, 0.0f, 0.0f, 0.0f);
    QCOMPARE(image.size(), QSize(mapSize.width, mapSize.height));
    const ByteAgreement agreement = compareBytes(imageBytes(image), libraryToneMap(engine->hdr()));
    QVERIFY(agreement.equalShare >= EqualBytesAtLeast && agreement.maxDifference <= 1);
    engine->clear();
}

QTEST_GUILESS_MAIN(TestHdrMerge)
#include "tst_hdrmerge.moc"
