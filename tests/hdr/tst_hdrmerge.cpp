#include "alignindexmtbimpl.h"
#include "hdrmerge.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "tonemapping.h"

#include <QRegularExpression>
#include <QtTest>
#include <opencv2/photo.hpp>

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(cv::Scalar)

namespace {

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

// The result as the steps read: the library's operator, a scaled copy, a rounding conversion.
QImage plainToneMap(const cv::Mat &hdr)
{
    cv::Mat ldr;
    cv::createTonemapReinhard(1.5f, 0.0f, 0.0f, 0.0f)->process(hdr, ldr);
    const cv::Mat scaled = ldr * 255.0;
    cv::Mat bytes;
    scaled.convertTo(bytes, CV_8UC3, 1.0, 0.0);
    return matToQImage(bytes);
}

// Runs the engine on a real set with a merge stage that hands back `map`, then tone-maps it.
QImage engineToneMap(const cv::Mat &map)
{
    IQHDREngine *engine = IQHDREngine::instance();
    engine->setMergeStage([map](const std::vector<cv::Mat> &, const std::vector<float> &, const cv::Mat &,
                                cv::Mat &hdr) { hdr = map.clone(); });
    engine->setFiles(bracketFiles("ghost"));
    const int code = engine->createHDR();
    const QImage image = code == 0 ? engine->toneMap(1.5f, 0.0f, 0.0f, 0.0f) : QImage();
    engine->clear();
    engine->setMergeStage(nullptr);
    return image;
}

} // namespace

class TestHdrMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bandedMergeIsBitIdentical_data();
    void bandedMergeIsBitIdentical();
    void bandedMergeRaisesLikeOneCall();
    void calibrationErrorIsCaught();
    void toneMappingMatchesPlainSteps_data();
    void toneMappingMatchesPlainSteps();
    void uniformMapGivesOneColour_data();
    void uniformMapGivesOneColour();
    void resultBytesAreRgb();
    void croppedMapKeepsItsSize();
};

void TestHdrMerge::initTestCase()
{
    QVERIFY2(testDataDir().exists("brackets"), "set TELLVOX_TESTDATA to the sample photo folder");
    IQHDREngine::instance()->clear();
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

void TestHdrMerge::bandedMergeRaisesLikeOneCall()
{
    const std::vector<cv::Mat> images{randomPictures(70, 30, 1), randomPictures(70, 30, 2)};
    cv::Mat hdr;
    QVERIFY_EXCEPTION_THROWN(mergeDebevecBanded(images, std::vector<float>{0.1f}, cv::Mat(), hdr),
                             cv::Exception);
    const cv::Mat shortResponse(100, 1, CV_32FC3, cv::Scalar::all(1));
    QVERIFY_EXCEPTION_THROWN(mergeDebevecBanded(images, std::vector<float>{0.1f, 1.0f}, shortResponse, hdr),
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
    mergeDebevecBanded(ghost, {0.04f, 0.01f, 0.16f}, cv::Mat(), map);
    QTest::newRow("ghost radiance map") << map;
    cv::Mat random(37, 53, CV_32FC3);
    cv::RNG(3).fill(random, cv::RNG::UNIFORM, 0.001, 40.0);
    QTest::newRow("random 53x37") << random;
    cv::Mat bright(20, 20, CV_32FC3, cv::Scalar(0.2, 0.3, 0.4));
    bright.at<cv::Vec3f>(7, 9) = cv::Vec3f(5000, 4000, 6000);
    QTest::newRow("one very bright pixel") << bright;
}

void TestHdrMerge::toneMappingMatchesPlainSteps()
{
    QFETCH(cv::Mat, hdr);
    const cv::Mat before = hdr.clone();
    const QImage expected = plainToneMap(hdr);
    const cv::Mat bytes = toneMapReinhard(hdr, 1.5f, 0.0f, 0.0f, 0.0f);
    QVERIFY(sameBytes(hdr, before));
    QVERIFY(sameBytes(qImageToMat(expected, true), bytes));
    QCOMPARE(engineToneMap(hdr), expected);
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
    const QImage image = engineToneMap(cv::Mat(size, CV_32FC3, value));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(size.width, size.height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(qRed(colour), qGreen(colour), qBlue(colour)));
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
    QCOMPARE(image, plainToneMap(map));
}

void TestHdrMerge::croppedMapKeepsItsSize()
{
    // The memorial set is cropped by its alignment; the picture has the map's size.
    IQHDREngine *engine = IQHDREngine::instance();
    engine->setFiles(bracketFiles("memorial"));
    QCOMPARE(engine->createHDR(), 0);
    const cv::Size mapSize = engine->hdr().size();
    QVERIFY(mapSize.width < 512 && mapSize.height < 768);
    const QImage image = engine->toneMap(1.5f, 0.0f, 0.0f, 0.0f);
    QCOMPARE(image.size(), QSize(mapSize.width, mapSize.height));
    QCOMPARE(image, plainToneMap(engine->hdr()));
    engine->clear();
}

QTEST_GUILESS_MAIN(TestHdrMerge)
#include "tst_hdrmerge.moc"
