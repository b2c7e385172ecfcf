// Brackets made from scenes whose light is known: the radiance map of a real scene (and maps merged
// from the real brackets, taken as scenes in their own right) exposed at known times, with shot and
// read noise, through a known S-shaped camera curve, saved as JPEG (or PNG) and read back. The
// engine's merge of such a bracket must give the scene back up to one global scale, highlights
// included.

#include "hdrmerge.h"
#include "hdrtestdata.h"
#include "iqexposureset.h"
#include "iqhdrengine.h"
#include "responsecheck.h"

#include <QtTest>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// The camera: a gamma of 2.2 followed by an S-shaped contrast curve, both known exactly.
constexpr double Contrast = 1.6;

double cameraByte(double light)
{
    const double y = std::pow(std::clamp(light, 0.0, 1.0), 1.0 / 2.2);
    const double s = 0.5 + 0.5 * std::tanh(Contrast * (y - 0.5)) / std::tanh(0.5 * Contrast);
    return 255.0 * s;
}

// The light a byte stands for (the camera's curve inverted).
double cameraLight(double byte)
{
    const double s = std::clamp(byte / 255.0, 0.0, 1.0);
    const double y = 0.5 + std::atanh((s - 0.5) * 2.0 * std::tanh(0.5 * Contrast)) / Contrast;
    return std::pow(std::clamp(y, 0.0, 1.0), 2.2);
}

// The true response as the merge takes one; byte 0 stands for half a byte's light.
cv::Mat trueResponse()
{
    cv::Mat response(256, 1, CV_32FC3);
    for (int z = 0; z < 256; ++z)
        response.at<cv::Vec3f>(z) = cv::Vec3f::all(float(cameraLight(std::max(0.5, double(z)))));
    return response;
}

double luminanceOf(const cv::Vec3f &v)
{
    return 0.0722 * v[0] + 0.7152 * v[1] + 0.2126 * v[2];
}

// Exposures two stops apart (five, or three as a phone brackets), as a photographer brackets a
// scene: the shortest holds the highlights (the scene's brightest channel values, all but a
// ten-thousandth, at 80 % of the sensor's range), the longer ones reach into the shadows. Noise:
// shot noise of a sensor of 80,000 electrons and a read noise of 2.
struct Bracket
{
    std::vector<cv::Mat> images;
    std::vector<float> times;
    // The scene's light that the longest exposure puts at byte 32: darker pixels lie below what the
    // bracket can tell apart from noise, and are not scored.
    double seenFrom = 0.0;
};

Bracket exposeScene(const cv::Mat &scene, int frames, const std::string &extension, int quality, quint64 seed)
{
    std::vector<float> values(scene.ptr<float>(0), scene.ptr<float>(0) + scene.total() * 3);
    const size_t highest = values.size() - values.size() / 10000;
    std::nth_element(values.begin(), values.begin() + long(highest), values.end());
    const int longestStop = frames - 1;
    const double gain = 0.8 / double(values[highest]) * std::ldexp(1.0, longestStop);

    constexpr double FullWell = 80000.0, ReadNoise = 2.0;
    cv::RNG rng(seed);
    Bracket bracket;
    for (int stop = -longestStop; stop <= longestStop; stop += 2) {
        const double time = std::ldexp(1.0, stop);
        cv::Mat picture(scene.size(), CV_8UC3);
        for (int y = 0; y < scene.rows; ++y) {
            const cv::Vec3f *in = scene.ptr<cv::Vec3f>(y);
            cv::Vec3b *out = picture.ptr<cv::Vec3b>(y);
            for (int x = 0; x < scene.cols; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const double electrons = std::max(0.0, double(in[x][c]) * gain * time * FullWell);
                    const double noisy =
                        electrons + rng.gaussian(std::sqrt(electrons + ReadNoise * ReadNoise));
                    out[x][c] = cv::saturate_cast<uchar>(cameraByte(noisy / FullWell));
                }
            }
        }
        std::vector<uchar> file;
        std::vector<int> parameters;
        if (extension == ".jpg")
            parameters = {cv::IMWRITE_JPEG_QUALITY, quality};
        cv::imencode(extension, picture, file, parameters);
        bracket.images.push_back(cv::imdecode(file, cv::IMREAD_COLOR));
        bracket.times.push_back(float(time));
        bracket.seenFrom = cameraLight(32.0) / (gain * time);
    }
    return bracket;
}

struct Score
{
    double median = 0.0;          // |log2 error| over all pixels and channels, in stops
    double brightMedian = 0.0;    // the same over the brightest 1 % of the scene
    double brightBias = 0.0;      // the mean signed error there (negative: too dark)
    double luminanceMedian = 0.0; // |log2 error| of the pixels' luminance, after its own scale
};

// Errors after the one global scale that best fits (the median log ratio), over the pixels the
// bracket sees (every channel's light at least seenFrom).
Score score(const cv::Mat &merged, const cv::Mat &scene, double seenFrom)
{
    std::vector<double> logRatios, luminanceRatios;
    std::vector<double> luminances;
    logRatios.reserve(size_t(scene.total()) * 3);
    for (int y = 0; y < scene.rows; ++y) {
        for (int x = 0; x < scene.cols; ++x) {
            const cv::Vec3f truth = scene.at<cv::Vec3f>(y, x);
            const cv::Vec3f value = merged.at<cv::Vec3f>(y, x);
            if (std::min({truth[0], truth[1], truth[2]}) < seenFrom)
                continue;
            for (int c = 0; c < 3; ++c)
                logRatios.push_back(std::log2(std::max(double(value[c]), 1e-30) / double(truth[c])));
            luminances.push_back(luminanceOf(truth));
            luminanceRatios.push_back(std::log2(std::max(luminanceOf(value), 1e-30) / luminanceOf(truth)));
        }
    }
    std::vector<double> sorted = logRatios;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double offset = sorted[sorted.size() / 2];

    std::vector<double> sortedLuminances = luminances;
    const size_t top = sortedLuminances.size() - sortedLuminances.size() / 100;
    std::nth_element(sortedLuminances.begin(), sortedLuminances.begin() + long(top), sortedLuminances.end());
    const double brightFrom = sortedLuminances[top];

    std::vector<double> all, bright;
    double bias = 0.0;
    for (size_t i = 0; i < logRatios.size(); ++i) {
        const double error = logRatios[i] - offset;
        all.push_back(std::fabs(error));
        if (luminances[i / 3] >= brightFrom) {
            bright.push_back(std::fabs(error));
            bias += error;
        }
    }
    const auto median = [](std::vector<double> &values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    Score s;
    s.median = median(all);
    s.brightMedian = median(bright);
    s.brightBias = bias / double(bright.size());
    // JPEG keeps colour at half resolution: much of a channel's error at a coloured edge is that,
    // which the luminance is spared.
    std::vector<double> luminanceErrors = luminanceRatios;
    const double luminanceOffset = median(luminanceErrors);
    for (double &ratio : luminanceRatios)
        ratio = std::fabs(ratio - luminanceOffset);
    s.luminanceMedian = median(luminanceRatios);
    return s;
}

// The real scene without its black bottom rows, as 32-bit float B, G, R with no zero channel.
cv::Mat warwickScene()
{
    cv::Mat scene = cv::imread(testDataDir().filePath("radiance/CS_Warwick.hdr").toStdString(),
                               cv::IMREAD_ANYDEPTH | cv::IMREAD_COLOR);
    if (scene.empty())
        return scene;
    int rows = scene.rows;
    while (rows > 1 && cv::countNonZero(scene.row(rows - 1).reshape(1) > 0) < scene.cols)
        --rows;
    scene = scene.rowRange(0, rows).clone();
    cv::max(scene, 1e-6f, scene);
    return scene;
}

// A real bracket's merge, taken as a scene: what counts is that its light is known exactly.
cv::Mat mergedScene(const QString &set)
{
    IQHDREngine engine;
    engine.setFiles(bracketFiles(set));
    if (set == "memorial")
        engine.setExposureTimes({16.0, 2.0, 0.25, 1.0 / 32, 1.0 / 256});
    if (engine.createHDR() != IQHDREngine::Success)
        return cv::Mat();
    cv::Mat scene = engine.hdr().clone();
    double peak = 0.0;
    cv::minMaxLoc(scene.reshape(1), nullptr, &peak);
    cv::max(scene, float(peak * 1e-6), scene);
    return scene;
}

cv::Mat sceneNamed(const QString &name)
{
    if (name == "warwick")
        return warwickScene();
    if (name == "warwick, 200 x 113") {
        cv::Mat small;
        cv::resize(warwickScene(), small, cv::Size(200, 113), 0, 0, cv::INTER_AREA);
        return small;
    }
    return mergedScene(name);
}

} // namespace

class TestRadianceTruth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mergeGivesTheSceneBack_data();
    void mergeGivesTheSceneBack();
};

void TestRadianceTruth::initTestCase()
{
    TVX_REQUIRE_TESTDATA("radiance");
    TVX_REQUIRE_TESTDATA("brackets");
}

void TestRadianceTruth::mergeGivesTheSceneBack_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("frames");

    for (const char *scene : {"warwick", "warwick, 200 x 113", "room", "memorial"}) {
        QTest::addRow("%s, JPEG", scene) << QString(scene) << QString(".jpg") << 5;
        QTest::addRow("%s, PNG", scene) << QString(scene) << QString(".png") << 5;
    }
    QTest::addRow("warwick, three photos, JPEG") << QString("warwick") << QString(".jpg") << 3;
    QTest::addRow("room, three photos, JPEG") << QString("room") << QString(".jpg") << 3;
}

// The merge with the recovered response against the truth, and against the same photos merged with
// the camera's true curve: the difference is what the calibration costs. JPEG's loss (its colour
// is stored at half resolution) and the merged scenes' own grain set a floor that no curve gets
// below, so the calibration is held to that floor plus a little; the real scene as lossless PNG,
// where the floor is lower, also to fixed bounds.
void TestRadianceTruth::mergeGivesTheSceneBack()
{
    QFETCH(QString, scene);
    QFETCH(QString, format);

    const cv::Mat light = sceneNamed(scene);
    QVERIFY(!light.empty());
    QFETCH(int, frames);
    const Bracket bracket = exposeScene(light, frames, format.toStdString(), 95, 26);

    IQHDREngine engine;
    QStringList notes, warnings;
    engine.setNoteObserver(
        [&](const QString &line, bool warning) { (warning ? warnings : notes).append(line); });
    IQExposureSet set;
    set.images = bracket.images;
    set.times = bracket.times;
    set.referenceIndex = frames / 2;
    QCOMPARE(engine.mergeExposureSet(set), int(IQHDREngine::Success));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("; ")));
    QCOMPARE(engine.hdr().size(), light.size());
    const Score ours = score(engine.hdr(), light, bracket.seenFrom);

    cv::Mat known, libraryWeights;
    mergeDebevecFused(bracket.images, bracket.times, trueResponse(), known, ClippedPhotos::Distrusted);
    mergeDebevecFused(bracket.images, bracket.times, trueResponse(), libraryWeights, ClippedPhotos::Weighted);
    const Score truth = score(known, light, bracket.seenFrom);
    const Score weighted = score(libraryWeights, light, bracket.seenFrom);

    const QString figures =
        QString("median %1 (luminance %10), brightest 1 %: %2 (bias %3); with the true curve %4 (luminance "
                "%11), %5 (%6); the true curve and the library's weights %7, %8 (%9); %12")
            .arg(ours.median, 0, 'f', 4)
            .arg(ours.brightMedian, 0, 'f', 4)
            .arg(ours.brightBias, 0, 'f', 4)
            .arg(truth.median, 0, 'f', 4)
            .arg(truth.brightMedian, 0, 'f', 4)
            .arg(truth.brightBias, 0, 'f', 4)
            .arg(weighted.median, 0, 'f', 4)
            .arg(weighted.brightMedian, 0, 'f', 4)
            .arg(weighted.brightBias, 0, 'f', 4)
            .arg(ours.luminanceMedian, 0, 'f', 4)
            .arg(truth.luminanceMedian, 0, 'f', 4)
            .arg(notes.filter("Calibration").join("; "));
    qInfo().noquote() << figures;
    // No clipped byte pulls the highlights down: with the true curve they are about as right as the
    // rest, where the library's weights leave them 0.06 to 0.3 stop dark. (Three photos of the room
    // see its lamp in the shortest alone, and JPEG's blur round the small bright disc leaves the
    // true curve's merge 0.04 stop dark there.)
    const bool small = scene.contains("200");
    QVERIFY2(std::fabs(truth.brightBias) <= (frames == 5 ? 0.02 : 0.05), qPrintable(figures));
    QVERIFY2(std::fabs(truth.brightBias) < 0.5 * std::fabs(weighted.brightBias), qPrintable(figures));
    // The recovered curve costs little beyond that: a picture of 200 x 113 has fewer smooth pixels to
    // calibrate from, and its curve is looser.
    QVERIFY2(ours.median <= truth.median + (small ? 0.025 : 0.005), qPrintable(figures));
    QVERIFY2(ours.brightMedian <= std::max(small ? 0.07 : 0.03, truth.brightMedian + 0.01),
             qPrintable(figures));
    QVERIFY2(std::fabs(ours.brightBias) <= std::fabs(truth.brightBias) + (small ? 0.05 : 0.02),
             qPrintable(figures));
    // The real scene, whole: within 0.015 stop in the middle and 0.03 in the brightest hundredth (in
    // the luminance for JPEG, whose colour at half resolution costs each channel more).
    if (scene == "warwick") {
        QVERIFY2((format == ".png" ? ours.median : ours.luminanceMedian) <= 0.015, qPrintable(figures));
        QVERIFY2(ours.brightMedian <= 0.03, qPrintable(figures));
    }
}

QTEST_GUILESS_MAIN(TestRadianceTruth)
#include "tst_radiancetruth.moc"
