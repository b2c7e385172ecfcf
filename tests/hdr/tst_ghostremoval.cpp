#include "ghostremoval.h"
#include "hdrmerge.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>

namespace {

const cv::Size SceneSize(320, 200);
const cv::Size SquareSize(40, 40);
const std::vector<float> Times = {0.5f, 1.0f, 2.0f};
const std::vector<cv::Point> SquareAt = {{30, 30}, {140, 80}, {250, 130}};
const cv::Vec3b SquareColour(34, 36, 40); // at time 1: well exposed in every photo

// Radiance at time 1 of a textured wall: 80 to 120 in every channel, so that every exposure of
// 0.5, 1 and 2 is well exposed.
cv::Mat texture()
{
    cv::Mat noise(SceneSize, CV_32FC3);
    cv::RNG rng(15);
    rng.fill(noise, cv::RNG::UNIFORM, 0.0, 1.0);
    cv::GaussianBlur(noise, noise, cv::Size(0, 0), 2.0);
    cv::normalize(noise, noise, 80.0, 120.0, cv::NORM_MINMAX);
    return noise;
}

// Three exposures of the wall (a linear camera) with a square that moves between them.
std::vector<cv::Mat> movingSquare(bool move = true)
{
    const cv::Mat scene = texture();
    std::vector<cv::Mat> frames;
    for (size_t i = 0; i < Times.size(); ++i) {
        cv::Mat radiance = scene.clone();
        if (move)
            radiance(cv::Rect(SquareAt[i], SquareSize)).setTo(cv::Scalar(SquareColour));
        cv::Mat bytes;
        radiance.convertTo(bytes, CV_8UC3, Times[i]);
        frames.push_back(bytes);
    }
    return frames;
}

// Mean relative difference between the merged radiance and the expected one over a rectangle.
double relativeError(const cv::Mat &hdr, const cv::Mat &expected, const cv::Rect &area)
{
    cv::Mat a = hdr(area), b = expected(area);
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    cv::divide(difference, b, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

// The merged radiance of a pixel is in the library's units (byte / time for a linear response);
// the reference's own bytes divided by its time.
cv::Mat referenceRadiance(const cv::Mat &reference, float time)
{
    cv::Mat radiance;
    reference.convertTo(radiance, CV_32FC3, 1.0 / time);
    // The linear curve has 1 in place of 0.
    cv::max(radiance, 1.0 / time, radiance);
    return radiance;
}

bool sameBytes(const cv::Mat &a, const cv::Mat &b, const cv::Mat &where)
{
    for (int y = 0; y < a.rows; ++y) {
        const float *p = a.ptr<float>(y);
        const float *q = b.ptr<float>(y);
        const uchar *m = where.ptr<uchar>(y);
        for (int x = 0; x < a.cols; ++x) {
            if (m[x] && std::memcmp(p + 3 * x, q + 3 * x, 3 * sizeof(float)) != 0)
                return false;
        }
    }
    return true;
}

// A bracket two stops apart (0.25, 1 and 4) of a scene given as its radiance at time 1, through a
// linear camera that clips at 255, with a grey square at SquareAt[i] in photo i.
const std::vector<float> StopTimes = {0.25f, 1.0f, 4.0f};

std::vector<cv::Mat> exposeWithSquare(const cv::Mat &scene, float squareRadiance, bool move = true)
{
    std::vector<cv::Mat> frames;
    for (size_t i = 0; i < StopTimes.size(); ++i) {
        cv::Mat radiance = scene.clone();
        if (move)
            radiance(cv::Rect(SquareAt[i], SquareSize)).setTo(cv::Scalar::all(squareRadiance));
        cv::Mat bytes;
        radiance.convertTo(bytes, CV_8UC3, StopTimes[i]);
        frames.push_back(bytes);
    }
    return frames;
}

// A street at night: the reference records the wall at 8 to 12 (at dusk 12 to 18), below or about
// what counts as well exposed, the short photo near black; the square is mid-grey in the reference
// and white in the long photo.
cv::Mat nightStreet(double light)
{
    return texture() * light;
}

// Daylight with a bright right side (from x = 200) that the reference clips and the short photo
// records; the square stands in the shade on the left in the short photo and the reference, on the
// bright side in the long one.
cv::Mat brightSide()
{
    cv::Mat scene = texture();
    cv::Mat right = scene(cv::Rect(200, 0, SceneSize.width - 200, SceneSize.height));
    right *= 4.0;
    return scene;
}

// Mean |log a - log b| over a rectangle, a and b radiance maps of three channels.
double meanLogError(const cv::Mat &a, const cv::Mat &b, const cv::Rect &area)
{
    cv::Mat la, lb;
    cv::log(cv::max(a(area), 1e-6), la);
    cv::log(cv::max(b(area), 1e-6), lb);
    cv::Mat difference;
    cv::absdiff(la, lb, difference);
    const cv::Scalar mean = cv::mean(difference);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

struct EngineResult
{
    int code = -100;
    cv::Mat hdr;
    QStringList notes;
};

EngineResult runEngine(const QStringList &files, GhostStrength strength)
{
    IQHDREngine engine;
    EngineResult result;
    engine.setGhostRemoval(strength);
    engine.setNoteObserver([&](const QString &line, bool) { result.notes.append(line); });
    engine.setFiles(files);
    result.code = engine.createHDR();
    result.hdr = engine.hdr().clone();
    return result;
}

} // namespace

class TestGhostRemoval : public QObject
{
    Q_OBJECT

private slots:
    void movingSquareOnceWholeAndOpaque_data();
    void movingSquareOnceWholeAndOpaque();
    void movingSquareOnceWhereTheReferenceHasIt_data();
    void movingSquareOnceWhereTheReferenceHasIt();
    void movingSquareWithoutRemovalAsBefore();
    void emptyChoiceKeepsTheMerge();
    void staticSceneFindsNothing();
    void staticBracketUnchanged();
    void ghostSetPeople();
    void strengthNames();
};

void TestGhostRemoval::movingSquareOnceWholeAndOpaque_data()
{
    QTest::addColumn<int>("strength");
    QTest::newRow("low") << int(GhostStrength::Low);
    QTest::newRow("medium") << int(GhostStrength::Medium);
    QTest::newRow("high") << int(GhostStrength::High);
}

void TestGhostRemoval::movingSquareOnceWholeAndOpaque()
{
    QFETCH(int, strength);
    const std::vector<cv::Mat> frames = movingSquare();
    const int reference = 1;
    FrameChoice choice;
    std::vector<GhostRegion> regions;
    QVERIFY(findGhosts(frames, Times, cv::Mat(), reference, GhostStrength(strength), choice, &regions));
    QVERIFY(!regions.empty());

    cv::Mat plain, cleaned;
    mergeDebevecFused(frames, Times, cv::Mat(), plain);
    mergeDebevecFused(frames, Times, cv::Mat(), cleaned, ClippedPhotos::Weighted, &choice);

    // Where the reference is well exposed the regions come from it: its square whole and opaque,
    // the wall where the other photos had the square.
    const cv::Mat expected = referenceRadiance(frames[reference], Times[reference]);
    for (size_t i = 0; i < SquareAt.size(); ++i) {
        const cv::Rect square(SquareAt[i], SquareSize);
        const double error = relativeError(cleaned, expected, square);
        QVERIFY2(error < 0.02, qPrintable(QString("square %1: %2").arg(i).arg(error)));
        // The share is whole over every square and its edge.
        double lowest = 0;
        cv::minMaxLoc(choice.share(square + cv::Size(4, 4) - cv::Point(2, 2)), &lowest);
        QCOMPARE(lowest, 255.0);
    }
    // Away from the regions the merge keeps its bytes.
    QVERIFY(sameBytes(plain, cleaned, choice.share == 0));
    // The wall is not taken for motion: the regions stay within a widening's reach of the squares.
    cv::Mat near = cv::Mat::zeros(SceneSize, CV_8U);
    for (const cv::Point &at : SquareAt)
        near(cv::Rect(at - cv::Point(16, 16), SquareSize + cv::Size(32, 32)) &
             cv::Rect(cv::Point(), SceneSize))
            .setTo(255);
    QCOMPARE(cv::countNonZero(choice.share & ~near), 0);
    QCOMPARE(int(regions.size()), 3);
}

void TestGhostRemoval::movingSquareOnceWhereTheReferenceHasIt_data()
{
    QTest::addColumn<double>("light"); // of the night street; 0: the bright side
    QTest::addColumn<int>("strength");
    // The photo that decides most of the region around the square of photo i.
    QTest::addColumn<QVector<int>>("regionFrames");
    const struct
    {
        const char *name;
        GhostStrength strength;
    } strengths[] = {
        {"low", GhostStrength::Low}, {"medium", GhostStrength::Medium}, {"high", GhostStrength::High}};
    for (const auto &s : strengths) {
        // The reference is nowhere clipped: it decides every region.
        QTest::addRow("night street, %s", s.name) << 0.1 << int(s.strength) << QVector<int>{1, 1, 1};
        QTest::addRow("dusk street, %s", s.name) << 0.15 << int(s.strength) << QVector<int>{1, 1, 1};
        // Where the reference is white (around the long photo's square) the short photo decides.
        QTest::addRow("bright side, %s", s.name) << 0.0 << int(s.strength) << QVector<int>{1, 1, 0};
    }
}

void TestGhostRemoval::movingSquareOnceWhereTheReferenceHasIt()
{
    QFETCH(double, light);
    QFETCH(int, strength);
    QFETCH(QVector<int>, regionFrames);
    const cv::Mat scene = light > 0 ? nightStreet(light) : brightSide();
    const float squareRadiance = light > 0 ? 100.0f : 25.0f;
    const std::vector<cv::Mat> frames = exposeWithSquare(scene, squareRadiance);
    const int reference = 1;
    FrameChoice choice;
    std::vector<GhostRegion> regions;
    QVERIFY(findGhosts(frames, StopTimes, cv::Mat(), reference, GhostStrength(strength), choice, &regions));

    cv::Mat plain, cleaned;
    mergeDebevecFused(frames, StopTimes, cv::Mat(), plain);
    mergeDebevecFused(frames, StopTimes, cv::Mat(), cleaned, ClippedPhotos::Weighted, &choice);

    // Byte rounding of a wall at 8 to 12 alone is up to 0.06.
    const double limit = 0.08;
    cv::Mat expected = scene.clone();
    expected(cv::Rect(SquareAt[size_t(reference)], SquareSize)).setTo(cv::Scalar::all(squareRadiance));
    double worstPlain = 0;
    for (size_t i = 0; i < SquareAt.size(); ++i) {
        const cv::Rect square(SquareAt[i], SquareSize);
        const double error = meanLogError(cleaned, expected, square);
        QVERIFY2(error < limit, qPrintable(QString("square of photo %1: %2").arg(i).arg(error)));
        worstPlain = std::max(worstPlain, meanLogError(plain, expected, square));

        const cv::Point centre = SquareAt[i] + cv::Point(SquareSize.width / 2, SquareSize.height / 2);
        const auto around = std::find_if(regions.begin(), regions.end(),
                                         [&](const GhostRegion &r) { return r.bounds.contains(centre); });
        QVERIFY2(around != regions.end(), qPrintable(QString("no region at photo %1's square").arg(i)));
        QCOMPARE(around->frame, regionFrames[int(i)]);
    }
    // Without the choice the square shows where it does not belong: the scene is a fair test.
    QVERIFY2(worstPlain > 2 * limit, qPrintable(QString::number(worstPlain)));
    // The wall around the squares stays as merged.
    QVERIFY(sameBytes(plain, cleaned, choice.share == 0));
}

void TestGhostRemoval::movingSquareWithoutRemovalAsBefore()
{
    // Without removal every square is a mixture of square and wall in all three places.
    const std::vector<cv::Mat> frames = movingSquare();
    cv::Mat plain;
    mergeDebevecFused(frames, Times, cv::Mat(), plain);
    const cv::Mat expected = referenceRadiance(frames[1], Times[1]);
    for (size_t i = 0; i < SquareAt.size(); ++i) {
        const double error = relativeError(plain, expected, cv::Rect(SquareAt[i], SquareSize));
        QVERIFY2(error > 0.05, qPrintable(QString("square %1: %2").arg(i).arg(error)));
    }
}

void TestGhostRemoval::emptyChoiceKeepsTheMerge()
{
    const std::vector<cv::Mat> frames = movingSquare();
    FrameChoice none{cv::Mat(SceneSize, CV_8U, cv::Scalar(2)), cv::Mat::zeros(SceneSize, CV_8U)};
    cv::Mat plain, chosen;
    mergeDebevecFused(frames, Times, cv::Mat(), plain, ClippedPhotos::Distrusted);
    mergeDebevecFused(frames, Times, cv::Mat(), chosen, ClippedPhotos::Distrusted, &none);
    QVERIFY(sameBytes(plain, chosen, cv::Mat(SceneSize, CV_8U, cv::Scalar(255))));
}

void TestGhostRemoval::staticSceneFindsNothing()
{
    const std::vector<cv::Mat> frames = movingSquare(false);
    FrameChoice choice;
    QVERIFY(!findGhosts(frames, Times, cv::Mat(), 1, GhostStrength::High, choice));
    QVERIFY(choice.frame.empty() && choice.share.empty());
}

void TestGhostRemoval::staticBracketUnchanged()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    const QStringList files = bracketFiles("room");
    const EngineResult off = runEngine(files, GhostStrength::Off);
    QCOMPARE(off.code, int(IQHDREngine::Success));
    for (GhostStrength strength : {GhostStrength::Low, GhostStrength::Medium}) {
        const EngineResult on = runEngine(files, strength);
        QCOMPARE(on.code, int(IQHDREngine::Success));
        QVERIFY2(on.notes.filter("Ghost: region").isEmpty(), qPrintable(on.notes.join('\n')));
        QCOMPARE(on.hdr.size(), off.hdr.size());
        QVERIFY(sameBytes(on.hdr, off.hdr, cv::Mat(on.hdr.size(), CV_8U, cv::Scalar(255))));
    }
}

void TestGhostRemoval::ghostSetPeople()
{
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    const QStringList files = bracketFiles("ghost");
    const EngineResult off = runEngine(files, GhostStrength::Off);
    const EngineResult on = runEngine(files, GhostStrength::Medium);
    QCOMPARE(on.code, int(IQHDREngine::Success));
    QVERIFY(off.notes.filter("Ghost:").isEmpty());
    const QStringList regions = on.notes.filter("Ghost: region");
    QVERIFY2(!regions.isEmpty(), qPrintable(on.notes.join('\n')));
    // The walkers are small in the frame: the change stays local.
    cv::Mat differs;
    cv::compare(on.hdr, off.hdr, differs, cv::CMP_NE);
    differs = differs.reshape(1, int(differs.total()));
    cv::reduce(differs, differs, 1, cv::REDUCE_MAX);
    const double share = cv::countNonZero(differs) / double(on.hdr.total());
    QVERIFY2(share > 0.001 && share < 0.05, qPrintable(QString::number(share)));
}

void TestGhostRemoval::strengthNames()
{
    for (GhostStrength s :
         {GhostStrength::Off, GhostStrength::Low, GhostStrength::Medium, GhostStrength::High}) {
        GhostStrength parsed = GhostStrength::Off;
        QVERIFY(parseGhostStrength(ghostStrengthName(s), &parsed));
        QCOMPARE(int(parsed), int(s));
    }
    GhostStrength parsed = GhostStrength::Low;
    QVERIFY(!parseGhostStrength("strong", &parsed));
    QCOMPARE(int(parsed), int(GhostStrength::Low));
}

QTEST_GUILESS_MAIN(TestGhostRemoval)
#include "tst_ghostremoval.moc"
