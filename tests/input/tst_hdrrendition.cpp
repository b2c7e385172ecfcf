#include "hdrrendition.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

float srgbCode(float linear)
{
    linear = std::clamp(linear, 0.0f, 1.0f);
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

// A scene whose light rises from deep shadow to 64 times the white of a simple tone curve, left to
// right, in a warm colour, and an SDR picture of it: the curve x / (1 + x) scaled so that the scene's
// 1.0 is the picture's 0.5, clipped at white like a real picture's highlights.
struct Scene
{
    cv::Mat radiance;
    cv::Mat sdr;
};

Scene rampScene(int width, int height)
{
    Scene scene;
    scene.radiance.create(height, width, CV_32FC3);
    scene.sdr.create(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float light = std::exp2(-8.0f + 18.0f * float(x) / float(width - 1));
            const cv::Vec3f colour(0.6f * light, 0.9f * light, light);
            scene.radiance.at<cv::Vec3f>(y, x) = colour;
            cv::Vec3b &p = scene.sdr.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c) {
                const float mapped = 1.6f * colour[c] / (1.0f + colour[c]);
                p[c] = uchar(std::lround(255.0f * srgbCode(mapped)));
            }
        }
    return scene;
}

float luma(const cv::Vec3f &p)
{
    return 0.0722f * p[0] + 0.7152f * p[1] + 0.2126f * p[2];
}

} // namespace

class TestHdrRendition : public QObject
{
    Q_OBJECT

private slots:
    void restoresHighlightsWithinTheHeadroom_data();
    void restoresHighlightsWithinTheHeadroom();
    void rollOffMeetsTheLineAndStaysBelowTheHeadroom();
    void mapOfAnotherSizeIsScaled();
};

void TestHdrRendition::restoresHighlightsWithinTheHeadroom_data()
{
    QTest::addColumn<double>("headroom");
    QTest::newRow("none") << 0.0;
    QTest::newRow("one stop") << 1.0;
    QTest::newRow("default") << DefaultHdrHeadroomStops;
    QTest::newRow("most") << MaxHdrHeadroomStops;
}

void TestHdrRendition::restoresHighlightsWithinTheHeadroom()
{
    QFETCH(double, headroom);
    const Scene scene = rampScene(400, 8);
    const cv::Mat hdr = makeHdrRendition(scene.sdr, scene.radiance, headroom);
    QCOMPARE(hdr.type(), CV_32FC3);
    QCOMPARE(hdr.size(), scene.sdr.size());

    const float limit = float(std::exp2(headroom)) * 1.0001f;
    float previous = 0.0f;
    for (int x = 0; x < hdr.cols; ++x) {
        const cv::Vec3b s = scene.sdr.at<cv::Vec3b>(4, x);
        const cv::Vec3f linear(srgbToLinear(s[0] / 255.0f), srgbToLinear(s[1] / 255.0f),
                               srgbToLinear(s[2] / 255.0f));
        const cv::Vec3f h = hdr.at<cv::Vec3f>(4, x);
        // Never darker than the picture, never beyond the headroom in any channel.
        for (int c = 0; c < 3; ++c) {
            QVERIFY2(h[c] >= linear[c] * 0.9999f, qPrintable(QString("x %1 channel %2").arg(x).arg(c)));
            QVERIFY2(h[c] <= limit, qPrintable(QString("x %1: %2 above %3").arg(x).arg(h[c]).arg(limit)));
        }
        // The shadows and middle tones are the picture's own.
        if (luma(linear) < 0.3f)
            QCOMPARE(h, linear);
        // Brighter scene, brighter rendition.
        QVERIFY2(luma(h) >= previous * 0.999f, qPrintable(QString("x %1").arg(x)));
        previous = luma(h);
        // One gain for the three channels: the picture's colour, where none was clipped.
        if (s[0] < 250 && s[1] < 250 && s[2] < 250 && linear[2] > 0.01f)
            QVERIFY(std::abs(h[0] / h[2] - linear[0] / linear[2]) < 1e-3f);
    }
    const float brightest = luma(hdr.at<cv::Vec3f>(4, hdr.cols - 1));
    if (headroom == 0.0) {
        QVERIFY(brightest <= 1.0f);
    } else {
        // The scene's brightest light is far above the picture's white: the rendition uses most of
        // the headroom for it (the roll-off keeps it below the limit).
        QVERIFY2(brightest > 0.85f * float(std::exp2(headroom)), qPrintable(QString::number(brightest)));
    }
}

void TestHdrRendition::rollOffMeetsTheLineAndStaysBelowTheHeadroom()
{
    const double headroom = 3.0;
    QCOMPARE(rollOffStops(-2.0, headroom), -2.0);
    QCOMPARE(rollOffStops(2.0, headroom), 2.0);
    // Continuous with slope 1 at the knee, rising, and below the headroom however bright.
    QVERIFY(std::abs(rollOffStops(2.001, headroom) - 2.001) < 1e-5);
    double last = rollOffStops(2.0, headroom);
    for (double stops = 2.1; stops < 40.0; stops += 0.1) {
        const double next = rollOffStops(stops, headroom);
        QVERIFY(next > last);
        QVERIFY(next < headroom);
        last = next;
    }
    QVERIFY(last > headroom - 0.05);
    QCOMPARE(rollOffStops(5.0, 0.0), 0.0);
}

void TestHdrRendition::mapOfAnotherSizeIsScaled()
{
    const Scene scene = rampScene(400, 8);
    cv::Mat small;
    cv::resize(scene.radiance, small, cv::Size(100, 2), 0, 0, cv::INTER_AREA);
    const cv::Mat full = makeHdrRendition(scene.sdr, scene.radiance, 3.0);
    const cv::Mat fromSmall = makeHdrRendition(scene.sdr, small, 3.0);
    QCOMPARE(fromSmall.size(), scene.sdr.size());
    // The ramp is smooth, so a quarter-size map gives nearly the same highlights.
    for (int x = 0; x < full.cols; x += 7) {
        const float a = luma(full.at<cv::Vec3f>(4, x));
        const float b = luma(fromSmall.at<cv::Vec3f>(4, x));
        QVERIFY2(std::abs(std::log2(a / b)) < 0.1f,
                 qPrintable(QString("x %1: %2 against %3").arg(x).arg(a).arg(b)));
    }
}

QTEST_GUILESS_MAIN(TestHdrRendition)
#include "tst_hdrrendition.moc"
