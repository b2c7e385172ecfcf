#include "exposurealignment.h"
#include "hdrmerge.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "mergequality.h"
#include "responsecheck.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(cv::Point)

namespace {

QStringList roomFiles(const QList<int> &indices)
{
    const QStringList all = bracketFiles("room");
    QStringList files;
    for (int i : indices)
        files.append(all.at(i));
    return files;
}

struct EngineRun
{
    int code = -100;
    cv::Mat hdr;
    cv::Mat picture; // tone-mapped, B, G, R
    QStringList notes;
    QStringList warnings;
};

EngineRun runEngine(const QStringList &files)
{
    EngineRun run;
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setNoteObserver(
        [&](const QString &line, bool warning) { (warning ? run.warnings : run.notes).append(line); });
    engine->setFiles(files);
    run.code = engine->createHDR();
    if (run.code == 0) {
        run.hdr = engine->hdr().clone();
        run.picture = qImageToMat(engine->toneMap(1.5f, 0.0f, 0.0f, 0.0f), true);
    }
    engine->clear();
    engine->setNoteObserver(nullptr);
    return run;
}

// A textured scene: a window of a real photo, scaled in brightness as an exposure would be.
cv::Mat exposed(const cv::Mat &scene, double scale)
{
    cv::Mat out;
    scene.convertTo(out, -1, scale);
    return out;
}

} // namespace

class TestSoundMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realBracketsMergeSoundly_data();
    void realBracketsMergeSoundly();
    void soundSetsKeepTheirBytes_data();
    void soundSetsKeepTheirBytes();
    void syntheticBrackets_data();
    void syntheticBrackets();
    void handheldShiftAgreesWithPhaseCorrelation();
    void thinPictures_data();
    void thinPictures();
    void responseCheck_data();
    void responseCheck();
    void sampledCalibrationRecoversKnownCurve();
    void clippedPhotosDoNotDecide_data();
    void clippedPhotosDoNotDecide();

private:
    cv::Mat m_scene;
};

void TestSoundMerge::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    // A well-exposed textured window of the hall, 400 x 300.
    m_scene =
        loadBgr(testDataDir().filePath("brackets/ghost/IMG_0959.JPG"))(cv::Rect(250, 150, 400, 300)).clone();
}

void TestSoundMerge::realBracketsMergeSoundly_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("tripod");
    QTest::addColumn<bool>("linearWarning"); // the calibration cannot be trusted on this set
    QTest::addColumn<double>("maxCast");

    // The 1/4000 s and 1/1000 s frames are nearly black; the 2 s frame is the reference. The
    // library's curve falls; the resampled one, shared by the channels, is sound.
    QTest::newRow("room, all seven") << bracketFiles("room") << true << false << 0.12;
    // Frames five stops apart: the library's curve falls, the resampled one holds.
    QTest::newRow("room, three (1/1000, 1/30, 1/2 s)") << roomFiles({1, 3, 5}) << true << false << 0.12;
    // The library's three curves part in the shadows and highlights and turned the greys cyan
    // (cast 0.08); one curve for the three channels keeps the photos' colour.
    QTest::newRow("ghost, three") << bracketFiles("ghost") << true << false << 0.03;
}

void TestSoundMerge::realBracketsMergeSoundly()
{
    QFETCH(QStringList, files);
    QFETCH(bool, tripod);
    QFETCH(bool, linearWarning);
    QFETCH(double, maxCast);

    const EngineRun run = runEngine(files);
    QCOMPARE(run.code, 0);
    const MergeQuality quality = measureMerge(run.picture, loadBgr(files));
    const QString figures = QString("structure %1, cast %2, crop %3 x %4; %5")
                                .arg(quality.structure)
                                .arg(quality.cast)
                                .arg(quality.crop.width)
                                .arg(quality.crop.height)
                                .arg(run.notes.join("; "));
    QVERIFY2(quality.structure >= 0.95, qPrintable(figures));
    QVERIFY2(quality.cast <= maxCast, qPrintable(figures));
    if (tripod)
        QVERIFY2(quality.crop.width <= 4 && quality.crop.height <= 4, qPrintable(figures));

    // One diagnostic line per photo, and the warning exactly where the curve was not trusted.
    QCOMPARE(run.notes.filter("Shift of photo").size(), files.size());
    QCOMPARE(run.warnings.filter("merging with a linear response").size(), linearWarning ? 1 : 0);
}

void TestSoundMerge::soundSetsKeepTheirBytes_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("room 0, 1, 2 (2 s, 1/2 s, 1/8 s)") << roomFiles({0, 1, 2});
    QTest::newRow("room 1 to 4") << roomFiles({1, 2, 3, 4});
}

// Photos with no byte near black or white (here the room's, held within 48 ... 232) merge to the
// library's bytes: the merge trusts clipped bytes less, and nothing else.
void TestSoundMerge::soundSetsKeepTheirBytes()
{
    QFETCH(QStringList, files);
    std::vector<cv::Mat> images = loadBgr(files);
    for (cv::Mat &image : images)
        cv::min(cv::max(image, cv::Scalar::all(48)), cv::Scalar::all(232), image);
    std::vector<float> times;
    for (size_t i = 0; i < images.size(); ++i)
        times.push_back(std::ldexp(1.0f, -2 * int(i)));
    cv::Mat response;
    QVERIFY(calibrateDebevec(images, times, response));
    cv::Mat library, ours;
    cv::createMergeDebevec()->process(images, library, times, response);
    mergeDebevecFused(images, times, response, ours, ClippedPhotos::Distrusted);
    QVERIFY(sameBytes(ours, library));
}

void TestSoundMerge::syntheticBrackets_data()
{
    QTest::addColumn<QList<double>>("scales"); // brightness of each frame; 0 black, 100 white
    QTest::addColumn<int>("shifted");          // the frame displaced by `shift`, or -1
    QTest::addColumn<cv::Point>("shift");

    QTest::newRow("tripod, three exposures") << QList<double>{0.5, 1.0, 1.6} << -1 << cv::Point();
    QTest::newRow("two frames") << QList<double>{0.6, 1.2} << -1 << cv::Point();
    QTest::newRow("an all-black frame") << QList<double>{0.0, 0.6, 1.0, 1.5} << -1 << cv::Point();
    QTest::newRow("an all-white frame") << QList<double>{0.6, 1.0, 1.5, 100.0} << -1 << cv::Point();
    QTest::newRow("frame 0 displaced by (7, -4)") << QList<double>{0.6, 1.0, 1.5} << 0 << cv::Point(7, -4);
    QTest::newRow("frame 2 displaced by (-3, 5)") << QList<double>{0.6, 1.0, 1.5} << 2 << cv::Point(-3, 5);
    QTest::newRow("black frame beside a displaced one")
        << QList<double>{0.0, 0.6, 1.0, 1.5} << 1 << cv::Point(4, 2);
}

void TestSoundMerge::syntheticBrackets()
{
    QFETCH(QList<double>, scales);
    QFETCH(int, shifted);
    QFETCH(cv::Point, shift);

    // Frames cut from one scene: the displaced one is cut `shift` further on, so its content sits
    // -shift away and aligning it means moving it by shift.
    const cv::Rect window(20, 20, 360, 260);
    std::vector<cv::Mat> frames;
    for (int i = 0; i < scales.size(); ++i) {
        const cv::Rect cut = i == shifted ? window + shift : window;
        frames.push_back(exposed(m_scene(cut), scales.at(i)));
    }
    std::vector<cv::Mat> aligned;
    std::vector<FrameShift> shifts;
    QVERIFY(alignExposures(frames, -1, aligned, shifts));
    QCOMPARE(int(aligned.size()), scales.size());
    for (int i = 0; i < scales.size(); ++i) {
        // A frame without content may follow its neighbour or stay; the crop below covers it.
        if (scales.at(i) == 0.0 || scales.at(i) >= 100.0)
            continue;
        const cv::Point expected = i == shifted ? shift : cv::Point(0, 0);
        const cv::Point error = shifts[size_t(i)].applied - expected;
        QVERIFY2(std::abs(error.x) <= 1 && std::abs(error.y) <= 1,
                 qPrintable(QString("frame %1: applied (%2, %3), %4")
                                .arg(i)
                                .arg(shifts[size_t(i)].applied.x)
                                .arg(shifts[size_t(i)].applied.y)
                                .arg(shiftVerdictName(shifts[size_t(i)].verdict))));
    }
    // The crop is what the shifts need and no more.
    const cv::Size expectedCrop(std::abs(shifted >= 0 ? shift.x : 0), std::abs(shifted >= 0 ? shift.y : 0));
    const cv::Size crop = frames[0].size() - aligned[0].size();
    QVERIFY(std::abs(crop.width - expectedCrop.width) <= 1 &&
            std::abs(crop.height - expectedCrop.height) <= 1);

    // A merge of the aligned frames shows the scene once.
    std::vector<float> times;
    for (double scale : scales)
        times.push_back(float(std::max(scale, 0.01)));
    cv::Mat hdr;
    mergeDebevecFused(aligned, times, cv::Mat(), hdr);
    cv::Mat merged;
    cv::normalize(hdr, merged, 0, 255, cv::NORM_MINMAX, CV_8UC3);
    std::vector<cv::Mat> photos;
    for (const cv::Mat &frame : aligned)
        photos.push_back(frame);
    const MergeQuality quality = measureMerge(merged, photos, nullptr);
    QVERIFY2(quality.structure >= 0.95, qPrintable(QString::number(quality.structure)));
}

void TestSoundMerge::handheldShiftAgreesWithPhaseCorrelation()
{
    // A hand-held pair of the scene half a stop apart, 6 and 3 pixels apart: the shift applied
    // agrees within a pixel with phase correlation of the two frames.
    const cv::Rect window(30, 30, 340, 240);
    const std::vector<cv::Mat> frames{exposed(m_scene(window), 0.7),
                                      exposed(m_scene(window + cv::Point(6, -3)), 1.0),
                                      exposed(m_scene(window), 1.4)};
    std::vector<cv::Mat> aligned;
    std::vector<FrameShift> shifts;
    QVERIFY(alignExposures(frames, 0, aligned, shifts));

    cv::Mat a, b;
    cv::cvtColor(frames[0], a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(frames[1], b, cv::COLOR_BGR2GRAY);
    a.convertTo(a, CV_32F);
    b.convertTo(b, CV_32F);
    // phaseCorrelate gives how far b's content is displaced against a's; the alignment moves it back.
    const cv::Point2d displaced = cv::phaseCorrelate(a, b);
    const cv::Point applied = shifts[1].applied;
    QVERIFY2(std::fabs(applied.x + displaced.x) <= 1.0 && std::fabs(applied.y + displaced.y) <= 1.0,
             qPrintable(QString("applied (%1, %2), phase correlation (%3, %4)")
                            .arg(applied.x)
                            .arg(applied.y)
                            .arg(displaced.x)
                            .arg(displaced.y)));
}

void TestSoundMerge::thinPictures_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<bool>("room"); // a window of the room photos (EXIF times, calibrated), else grey ramps

    QTest::newRow("1 x 50") << cv::Size(1, 50) << false;
    QTest::newRow("100 x 1") << cv::Size(100, 1) << false;
    QTest::newRow("2 x 2") << cv::Size(2, 2) << false;
    QTest::newRow("3 x 4000") << cv::Size(3, 4000) << false;
    for (int rows : {1, 2, 63, 64, 65})
        QTest::newRow(qPrintable(QString("room 640 x %1").arg(rows))) << cv::Size(640, rows) << true;
}

void TestSoundMerge::thinPictures()
{
    QFETCH(cv::Size, size);
    QFETCH(bool, room);

    IQExposureSet set;
    if (room) {
        const std::vector<cv::Mat> photos = loadBgr(roomFiles({1, 3, 5}));
        for (const cv::Mat &photo : photos)
            set.images.push_back(photo(cv::Rect(cv::Point(0, 100), size)).clone());
        set.times = {0.5f, 1.0f / 30, 0.001f};
        std::reverse(set.images.begin(), set.images.end());
        std::reverse(set.times.begin(), set.times.end());
    } else {
        // Grey 20 %, 50 % and 80 % with a little texture, as three exposures of a flat scene.
        for (int level : {51, 128, 204}) {
            cv::Mat picture(size, CV_8UC3);
            cv::randu(picture, cv::Scalar::all(level - 8), cv::Scalar::all(level + 8));
            set.images.push_back(picture);
        }
        set.times = {0.01f, 0.04f, 0.16f};
    }
    set.estimateMode = !room;

    IQHDREngine ownEngine;

    IQHDREngine *engine = &ownEngine;
    QCOMPARE(engine->mergeExposureSet(set), 0);
    const cv::Mat &hdr = engine->hdr();
    QCOMPARE(hdr.type(), CV_32FC3);
    // Nothing to align in so few rows or columns: nothing is cut. Taller strips may be shifted by
    // what their shorter side allows, never so far that the crop empties.
    if (std::min(size.width, size.height) < 8)
        QCOMPARE(hdr.size(), size);
    QVERIFY(hdr.cols > size.width / 2 && hdr.rows > size.height / 2);
    QVERIFY(cv::checkRange(hdr));
    engine->clear();
}

void TestSoundMerge::responseCheck_data()
{
    QTest::addColumn<double>("fallAt250"); // log fall of the red curve from byte 250 on
    QTest::addColumn<double>("redLift");   // log lift of the red curve round mid-grey
    QTest::addColumn<double>("redTilt");   // log lift of the red curve growing away from mid-grey
    QTest::addColumn<bool>("sound");

    QTest::newRow("a gamma curve") << 0.0 << 0.0 << 0.0 << true;
    QTest::newRow("a rounding-sized dip") << 0.01 << 0.0 << 0.0 << true;
    QTest::newRow("red falls at the top") << 0.3 << 0.0 << 0.0 << false;
    QTest::newRow("red a little apart") << 0.0 << 0.1 << 0.0 << true;
    QTest::newRow("red tinted round mid-grey") << 0.0 << 0.35 << 0.0 << false;
    QTest::newRow("red a little apart in shadows and highlights") << 0.0 << 0.0 << 0.3 << true;
    QTest::newRow("red tinted in shadows and highlights") << 0.0 << 0.0 << 0.6 << false;
}

void TestSoundMerge::responseCheck()
{
    QFETCH(double, fallAt250);
    QFETCH(double, redLift);
    QFETCH(double, redTilt);
    QFETCH(bool, sound);

    cv::Mat response(256, 1, CV_32FC3);
    for (int z = 0; z < 256; ++z) {
        const double g = 2.2 * std::log(std::max(z, 1) / 128.0);
        // The lift fades out away from mid-grey, where the curves are anchored anyway.
        const double lift =
            z == 128 ? 0.0 : redLift * std::exp(-std::pow((z - 128) / 40.0, 2)) * ((z > 128) ? 1 : -1);
        // The tilt reaches its full size at bytes 32 and 224 and keeps the curve rising.
        const double tilt = redTilt * (z - 128) / 96.0;
        const double red = g + lift + tilt - (z >= 250 ? fallAt250 : 0.0);
        response.at<cv::Vec3f>(z) = cv::Vec3f(float(std::exp(g)), float(std::exp(g)), float(std::exp(red)));
    }
    const ResponseCheck check = checkResponse(response);
    QCOMPARE(check.sound, sound);
    QCOMPARE(check.reason.empty(), sound);

    // One curve for the three: no parting, and it rises wherever all three rise.
    const cv::Mat shared = sharedResponse(response);
    const ResponseCheck sharedCheck = checkResponse(shared);
    QCOMPARE(sharedCheck.channelSpread, 0.0);
    QCOMPARE(sharedCheck.wideSpread, 0.0);
    if (fallAt250 == 0.0)
        QVERIFY(sharedCheck.sound);
}

void TestSoundMerge::clippedPhotosDoNotDecide_data()
{
    // One pixel per photo, times 1, 2 and 4 s, a linear response: its blue, green and red bytes in
    // the three photos, and the radiance expected (all 0: the library's bytes).
    QTest::addColumn<QVector<int>>("blue");
    QTest::addColumn<QVector<int>>("green");
    QTest::addColumn<QVector<int>>("red");
    QTest::addColumn<QVector<double>>("expected");
    QTest::addColumn<double>("tolerance"); // relative

    const QVector<double> library{0.0, 0.0, 0.0};
    QTest::newRow("well exposed: the library's weights")
        << QVector<int>{50, 100, 200} << QVector<int>{50, 100, 200} << QVector<int>{50, 100, 200} << library
        << 0.0;
    QTest::newRow("white in the longest: the others decide")
        << QVector<int>{100, 200, 255} << QVector<int>{100, 200, 255} << QVector<int>{100, 200, 255}
        << QVector<double>{100, 100, 100} << 1e-4;
    QTest::newRow("nearly white in the longer two: the shortest decides")
        << QVector<int>{200, 254, 255} << QVector<int>{200, 254, 255} << QVector<int>{200, 254, 255}
        << QVector<double>{200, 200, 200} << 1e-4;
    // A red light: its red clipped in the longest exposure, nearly so in the middle one. The two
    // shorter photos agree on 120; the longest's 255 / 4 must not pull it down (the library's
    // weights give 88), and blue and green keep their own value.
    QTest::newRow("a red light keeps its colour")
        << QVector<int>{15, 30, 60} << QVector<int>{30, 60, 120} << QVector<int>{120, 240, 255}
        << QVector<double>{15, 30, 120} << 1e-3;
    // All white: the shortest exposure is the best there is, 255 / 1 s.
    QTest::newRow("white in every photo")
        << QVector<int>{255, 255, 255} << QVector<int>{255, 255, 255} << QVector<int>{255, 255, 255}
        << QVector<double>{255, 255, 255} << 1e-4;
    // All black: the longest exposure decides, 3 / 4 s.
    QTest::newRow("black in every photo")
        << QVector<int>{1, 2, 3} << QVector<int>{1, 2, 3} << QVector<int>{1, 2, 3}
        << QVector<double>{0.75, 0.75, 0.75} << 1e-4;
    // Dark in the two shorter photos: the longest exposure sees that light better, 100 / 4 s.
    QTest::newRow("dark photos beside a well-exposed one")
        << QVector<int>{6, 12, 100} << QVector<int>{6, 12, 100} << QVector<int>{6, 12, 100}
        << QVector<double>{25, 25, 25} << 1e-4;
}

// A clipped byte (white in a longer exposure than the shortest, dark in a shorter one than the
// longest) carries no weight, channel by channel. Pixels without one keep the library's bytes.
void TestSoundMerge::clippedPhotosDoNotDecide()
{
    QFETCH(QVector<int>, blue);
    QFETCH(QVector<int>, green);
    QFETCH(QVector<int>, red);
    QFETCH(QVector<double>, expected);
    QFETCH(double, tolerance);

    const std::vector<float> times{1.0f, 2.0f, 4.0f};
    std::vector<cv::Mat> images;
    for (int i = 0; i < 3; ++i)
        images.push_back(cv::Mat(4, 4, CV_8UC3, cv::Scalar(blue[i], green[i], red[i])));
    cv::Mat weighted, trusted;
    mergeDebevecFused(images, times, cv::Mat(), weighted, ClippedPhotos::Weighted);
    mergeDebevecFused(images, times, cv::Mat(), trusted, ClippedPhotos::Distrusted);
    if (expected == QVector<double>{0.0, 0.0, 0.0}) {
        QVERIFY(sameBytes(trusted, weighted));
        return;
    }
    const cv::Vec3f value = trusted.at<cv::Vec3f>(3, 2);
    for (int c = 0; c < 3; ++c) {
        QVERIFY2(std::fabs(value[c] - expected[c]) <= tolerance * expected[c],
                 qPrintable(QString("channel %1: %2, the library's weights give %3")
                                .arg(c)
                                .arg(value[c])
                                .arg(weighted.at<cv::Vec3f>(3, 2)[c])));
    }
}

void TestSoundMerge::sampledCalibrationRecoversKnownCurve()
{
    // Three exposures a stop apart of a smooth radiance ramp through a gamma-2.2 camera: the
    // recovered curve passes the checks and follows the camera's within a tenth (in log) between
    // bytes 32 and 224.
    const cv::Size size(320, 240);
    const std::vector<float> times{0.5f, 1.0f, 2.0f};
    std::vector<cv::Mat> images;
    for (float time : times) {
        cv::Mat picture(size, CV_8UC3);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const double radiance = 0.02 + 0.9 * double(x) / size.width + 0.05 * double(y) / size.height;
                const double value = 255.0 * std::pow(std::min(1.0, radiance * time), 1.0 / 2.2);
                picture.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(value));
            }
        }
        images.push_back(picture);
    }
    cv::Mat response;
    QVERIFY(calibrateDebevecSampled(images, times, response));
    const ResponseCheck check = checkResponse(response);
    QVERIFY2(check.sound, check.reason.c_str());
    for (int z = 32; z <= 224; z += 8) {
        const double expected = 2.2 * std::log(z / 128.0);
        for (int c = 0; c < 3; ++c) {
            const double actual = std::log(double(response.at<cv::Vec3f>(z)[c]));
            QVERIFY2(
                std::fabs(actual - expected) <= 0.1,
                qPrintable(
                    QString("byte %1 channel %2: %3, camera %4").arg(z).arg(c).arg(actual).arg(expected)));
        }
    }
}

QTEST_GUILESS_MAIN(TestSoundMerge)
#include "tst_soundmerge.moc"
