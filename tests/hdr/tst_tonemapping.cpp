/*
 * Checks the tone-mapping layer: the table of operators (Reinhard first, then local, drago and
 * fusion), the keys and ranges that settings and options store, how ToneMapSettings refuses
 * values, and whether applyToneMapping, each operator's own functions and the IQHDREngine entry
 * points give the same pixels. initTestCase merges the "ghost" brackets once into a float radiance
 * map that most tests and data functions read, and installs a counting tone-map stage. init clears
 * the collected warnings and the stage counter before every row, so a test can assert how often
 * the stage ran and how many warnings the engine sent. Helpers in the anonymous namespace build
 * synthetic maps (log-uniform noise, a gradient, a lit step with a disc) and measure results (8
 * against 16 bits, display log luminance, percentile spread, channel means). A test that swaps the
 * engine's stage reinstalls the counting one with countStageCalls before it asserts.
 */
#include "exposurefusion.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "tonemapdrago.h"
#include "tonemaplocal.h"
#include "tonemapping.h"
#include "tonemapreinhard.h"

#include <QRegularExpression>
#include <QtTest>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

// Registering these types lets them be data-table columns, added with QTest::addColumn and read
// back with QFETCH.
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(ToneMapSettings)
Q_DECLARE_METATYPE(cv::Scalar)

// For QCOMPARE's messages.
char *toString(const ToneMapSettings &settings)
{
    // QTest calls this overload when a QCOMPARE of two settings fails. The Reinhard defaults print
    // as "reinhard (1.5, 0, 0, 0)". The qstrdup buffer belongs to the caller.
    QStringList values;
    for (float value : settings.values())
        values.append(QString::number(double(value)));
    return qstrdup(qPrintable(QString("%1 (%2)").arg(settings.operatorId(), values.join(", "))));
}

namespace {

// Values spread over `decades` decades from 0.01, log-uniform: the dynamic range tone mapping is for.
cv::Mat randomMap(cv::Size size, double decades, uint64_t seed)
{
    // Each channel of each pixel is drawn on its own, so neighbouring values are unrelated. A
    // given seed always gives the same map, so data rows can be reproduced.
    cv::Mat map(size, CV_32FC3);
    // The draw is uniform in natural log, between ln 0.01 and ln 0.01 + decades·ln 10. With 7
    // decades that spans 0.01 to 1e5 after the exp below.
    cv::RNG(seed).fill(map, cv::RNG::UNIFORM, std::log(0.01), std::log(0.01) + decades * std::log(10.0));
    cv::exp(map, map);
    return map;
}

// A smooth ramp: many distinct values, so that 16 bits carry more than 8.
cv::Mat gradientMap()
{
    // 64 rows by 1024 columns. At x = 1023 red reaches 0.01 + 51.15 = 51.16 and blue reaches
    // 30.72. Green also climbs 0.01 per row, so rows differ too and the picture holds far more
    // than 256 distinct values.
    cv::Mat map(64, 1024, CV_32FC3);
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x)
            map.at<cv::Vec3f>(y, x) =
                cv::Vec3f(0.01f + x * 0.05f, 0.02f + x * 0.04f + y * 0.01f, 0.03f + x * 0.03f);
    return map;
}

// The Reinhard operator with each value set through its key, as the program's controls and the
// tool's options will set them.
ToneMapSettings reinhardByKeys(float gamma, float intensity, float lightAdapt, float colorAdapt)
{
    // The && chain stops at the first refused value. The result then carries an id that no
    // operator has, so the test's isValid check fails and names "values refused" rather than
    // running on half-set values.
    ToneMapSettings settings(QStringLiteral("reinhard"));
    const bool set = settings.setValue("gamma", gamma) && settings.setValue("intensity", intensity) &&
                     settings.setValue("light-adapt", lightAdapt) &&
                     settings.setValue("color-adapt", colorAdapt);
    return set ? settings : ToneMapSettings(QStringLiteral("values refused"));
}

cv::Mat imageBytes(const QImage &image)
{
    // Turns the engine's QImage output into a cv::Mat so sameBytes can compare it with the
    // matrices the operator functions return.
    return qImageToMat(image, true);
}

// Largest |top 8 bits of the 16-bit value - byte|, and the number of distinct 16-bit values.
struct DepthAgreement
{
    // Starts at 256, above any real difference: a mismatched pair that returns early fails the
    // "worst <= 1" check. In the same way, a distinctWords of 0 fails the "> 256" check.
    int worst = 256;
    size_t distinctWords = 0;
};

DepthAgreement compareDepths(const cv::Mat &bytes, const cv::Mat &words)
{
    DepthAgreement agreement;
    // The pair must be 8-bit and 16-bit three-channel pictures of the same size, or the defaults
    // above stand.
    if (bytes.type() != CV_8UC3 || words.type() != CV_16UC3 || bytes.size() != words.size())
        return agreement;
    // A std::set counts each distinct 16-bit value once, over all channels.
    std::set<ushort> distinct;
    // Zero only once the inputs are known to match, so that a valid pair is measured from scratch.
    agreement.worst = 0;
    for (int y = 0; y < words.rows; ++y) {
        // Row pointers are taken per row, so a picture whose rows are not contiguous is still read
        // right.
        const ushort *w = words.ptr<ushort>(y);
        const uchar *b = bytes.ptr<uchar>(y);
        // Channels are interleaved, so each row holds cols·3 values, walked in the same order in
        // both pictures.
        for (int i = 0; i < words.cols * 3; ++i) {
            distinct.insert(w[i]);
            // The top byte of the 16-bit value is set against the 8-bit value. For example, a word
            // of 32640 has a top byte of 127; beside a byte of 128 that counts as 1, which
            // rounding may give.
            agreement.worst = std::max(agreement.worst, std::abs(int(w[i] >> 8) - int(b[i])));
        }
    }
    agreement.distinctWords = distinct.size();
    return agreement;
}

// The operator's defaults with some values set by key.
ToneMapSettings settingsOf(const QString &id, const QVector<QPair<QString, float>> &changes = {})
{
    // Starts from the operator's defaults (an unknown id has no values). Each change is then set
    // by key, as a control or option would set it.
    ToneMapSettings settings(id);
    for (const auto &change : changes) {
        // The first refused change gives the same sentinel id as reinhardByKeys, so the test's
        // validity check reports it.
        if (!settings.setValue(change.first, change.second))
            return ToneMapSettings(QStringLiteral("values refused"));
    }
    return settings;
}

// A dark half and a bright half 6.7 stops apart, and a small disc of the bright colour on the dark
// half: a window or a lamp in a dim room. Slightly coloured, so that saturation has work to do;
// a width no vector length divides, so that the rows' scalar ends are held to it too.
const cv::Vec3f StepDark(0.010f, 0.012f, 0.015f);
const cv::Vec3f StepBright(1.6f, 1.28f, 1.0f);
// The disc centre lies at column 96, well left of StepEdge. With radius 6 the whole disc (columns
// 90 to 102) sits inside the dark half.
const cv::Point StepDisc(96, 128);
constexpr int StepDiscRadius = 6;
constexpr int StepEdge = 192; // the first bright column

cv::Mat stepMap()
{
    // 256 rows by 387 columns. 387 is odd, so no 2-, 4-, 8- or 16-wide vector loop covers a row
    // exactly. The whole map starts dark.
    cv::Mat map(256, 387, CV_32FC3, cv::Scalar(StepDark[0], StepDark[1], StepDark[2]));
    // Columns 192 to 386 (195 columns) become the bright half.
    map.colRange(StepEdge, map.cols).setTo(cv::Scalar(StepBright[0], StepBright[1], StepBright[2]));
    // A filled circle drawn with 8-connected lines: its edge pixels are rasterised, which is why
    // localHasNoHalo skips a band around the radius.
    cv::circle(map, StepDisc, StepDiscRadius, cv::Scalar(StepBright[0], StepBright[1], StepBright[2]),
               cv::FILLED, cv::LINE_8);
    return map;
}

double srgbToLinear(double v)
{
    // The sRGB transfer curve, undone: linear below 0.04045, then the 2.4 power. For example, 0.5
    // maps to about 0.214.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// log2 of the displayed luminance of each pixel of a 16-bit sRGB picture, black taken as one
// step of 16 bits.
std::vector<double> displayLogLuminance(const cv::Mat &words)
{
    // The curve is tabulated for all 65536 words, so each pixel costs three lookups rather than
    // three pow calls.
    std::vector<double> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[size_t(i)] = srgbToLinear(i / 65535.0);
    std::vector<double> logs;
    // One log value per pixel, in row-major order. Callers index it as row · cols + column.
    logs.reserve(words.total());
    for (int y = 0; y < words.rows; ++y) {
        const ushort *w = words.ptr<ushort>(y);
        for (int x = 0; x < words.cols; ++x) {
            // The weights are the Rec. 709 luminance coefficients. Blue's 0.0722 goes on channel 0
            // and red's 0.2126 on channel 2, which follows OpenCV's BGR order.
            const double l =
                0.0722 * table[w[3 * x]] + 0.7152 * table[w[3 * x + 1]] + 0.2126 * table[w[3 * x + 2]];
            // Clamping at one 16-bit step keeps black finite: a pure black pixel gives
            // log2(1/65535) ≈ -16 stops instead of minus infinity.
            logs.push_back(std::log2(std::max(l, 1.0 / 65535.0)));
        }
    }
    return logs;
}

// Stops between the 1st and the 99th percentile.
double percentileRange(std::vector<double> values)
{
    // The vector is taken by value, so sorting leaves the caller's copy alone.
    std::sort(values.begin(), values.end());
    // The vector needs at least one value. For 100 values the indices are 99 and 1, so the lowest
    // and highest 1% are ignored.
    return values[values.size() * 99 / 100] - values[values.size() / 100];
}

double meanValue(const cv::Mat &picture)
{
    // cv::mean averages each channel over all pixels; the three are then averaged. For 16-bit
    // pictures the result is on a 0 to 65535 scale.
    const cv::Scalar mean = cv::mean(picture);
    return (mean[0] + mean[1] + mean[2]) / 3.0;
}

} // namespace

// Each private slot is a Qt Test function. A slot named with _data fills the rows of the slot with
// the same name, which is then run once per row.
class TestToneMapping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void reinhardIsTheDefault_data();
    void reinhardIsTheDefault();
    void defaultSettingsComeFromTheTable();
    void everyOperatorsTableIsUsable();
    void interfaceGivesTheFunctionsBytes_data();
    void interfaceGivesTheFunctionsBytes();
    void engineEntryPointsTakeTheOperatorsPath_data();
    void engineEntryPointsTakeTheOperatorsPath();
    void valuesOutOfRangeAreRefused_data();
    void valuesOutOfRangeAreRefused();
    void unknownOperatorIsRefused_data();
    void unknownOperatorIsRefused();
    void eightAndSixteenBitsAgree_data();
    void eightAndSixteenBitsAgree();
    void cancelledToneMapGivesNothing();
    void operatorsAndTheirKeys_data();
    void operatorsAndTheirKeys();
    void localHasNoHalo_data();
    void localHasNoHalo();
    void localStrengthCompresses_data();
    void localStrengthCompresses();
    void localKeepsDetailWhileCompressing_data();
    void localKeepsDetailWhileCompressing();
    void dragoFollowsBiasAndExposure_data();
    void dragoFollowsBiasAndExposure();
    void dragoFitsTheRange();
    void scaleDoesNotChangeThePicture_data();
    void scaleDoesNotChangeThePicture();
    void uniformMapGivesFlatPicture_data();
    void uniformMapGivesFlatPicture();
    void threadCountDoesNotChangeThePicture_data();
    void threadCountDoesNotChangeThePicture();
    void fusionBlendsTheKeptPhotos();

private:
    // Installs the counting stage. It is called again after any test that swaps the stage.
    void countStageCalls();

    // Holds the ghost set's radiance map throughout; tone mapping leaves it in place.
    std::unique_ptr<IQHDREngine> m_engine;
    // Warning lines sent by m_engine's note observer. Lines that are not warnings are dropped.
    QStringList m_warnings;
    // How often the counting stage ran since the last init.
    int m_stageCalls = 0;
};

void TestToneMapping::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    m_engine = std::make_unique<IQHDREngine>();
    m_engine->setFiles(bracketFiles("ghost"));
    // Data functions run after initTestCase, so this map already exists when they put
    // m_engine->hdr() into rows.
    QCOMPARE(m_engine->createHDR(), int(IQHDREngine::Success));
    QCOMPARE(m_engine->hdr().type(), CV_32FC3);
    // Only warnings are kept, so tests can count refusals exactly.
    m_engine->setNoteObserver([this](const QString &line, bool warning) {
        if (warning)
            m_warnings.append(line);
    });
    // Every later engine tone map then passes through the counter.
    countStageCalls();
}

void TestToneMapping::countStageCalls()
{
    // The default stage, counted.
    m_engine->setToneMapStage([this](const cv::Mat &hdr, const ToneMapSettings &settings, int depth) {
        // Counts, then hands the same map, settings and depth to applyToneMapping. The pixels
        // therefore match an uncounted call, and tests can compare against applyToneMapping
        // directly.
        ++m_stageCalls;
        return applyToneMapping(hdr, settings, depth);
    });
}

void TestToneMapping::init()
{
    // Both are reset before every row, so counts from earlier rows never add up.
    m_warnings.clear();
    m_stageCalls = 0;
}

void TestToneMapping::reinhardIsTheDefault_data()
{
    // Each row gives one Reinhard parameter's expected position, key, range, default and step.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("defaultValue");
    QTest::addColumn<float>("step");

    // The keys are stored in settings and named by options: they must not change.
    QTest::newRow("gamma") << 0 << "gamma" << 0.1f << 5.0f << 1.5f << 0.05f;
    QTest::newRow("intensity") << 1 << "intensity" << -8.0f << 8.0f << 0.0f << 0.1f;
    QTest::newRow("light adaptation") << 2 << "light-adapt" << 0.0f << 1.0f << 0.0f << 0.01f;
    QTest::newRow("colour adaptation") << 3 << "color-adapt" << 0.0f << 1.0f << 0.0f << 0.01f;
}

void TestToneMapping::reinhardIsTheDefault()
{
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(float, defaultValue);
    QFETCH(float, step);

    // Reinhard must be the default operator, first in the table and found by its id.
    const ToneMapOperator &reinhard = defaultToneMapOperator();
    QCOMPARE(reinhard.id(), QString("reinhard"));
    QCOMPARE(reinhard.name(), QString("Reinhard"));
    QVERIFY(!toneMapOperators().empty());
    QCOMPARE(toneMapOperators().front(), &reinhard);
    QCOMPARE(findToneMapOperator("reinhard"), &reinhard);
    // Exactly four parameters. The row's index then names its slot in the four-value forms.
    QCOMPARE(reinhard.parameters().size(), 4);
    // The position is the order of the four-value forms (gamma, intensity, light, colour).
    QCOMPARE(reinhard.parameterIndex(key), index);
    // The table entry is read at the expected position and checked field by field against the row.
    const ToneMapParameter &parameter = reinhard.parameters()[index];
    QCOMPARE(parameter.key, key);
    QVERIFY(!parameter.label.isEmpty());
    QCOMPARE(parameter.minimum, minimum);
    QCOMPARE(parameter.maximum, maximum);
    QCOMPARE(parameter.defaultValue, defaultValue);
    QCOMPARE(parameter.step, step);
    // The global default settings must hold the table's default for this key.
    QCOMPARE(DefaultToneMapping.value(key), defaultValue);
}

void TestToneMapping::defaultSettingsComeFromTheTable()
{
    QCOMPARE(DefaultToneMapping.operatorId(), QString("reinhard"));
    QCOMPARE(DefaultToneMapping.toneMapOperator(), &defaultToneMapOperator());
    // Values are held in table order: gamma, intensity, light, colour.
    QCOMPARE(DefaultToneMapping.values(), (QVector<float>{1.5f, 0.0f, 0.0f, 0.0f}));
    QVERIFY(DefaultToneMapping.isValid());
    // A default-constructed ToneMapSettings is the same as the Reinhard defaults.
    QCOMPARE(ToneMapSettings(), DefaultToneMapping);
    QCOMPARE(ToneMapSettings("reinhard"), DefaultToneMapping);
    // The four-argument helper must build the same settings from the same values.
    QCOMPARE(reinhardToneMapping(1.5f, 0.0f, 0.0f, 0.0f), DefaultToneMapping);

    // Equality sees every value and the operator.
    ToneMapSettings changed = DefaultToneMapping;
    QVERIFY(changed.setValue("color-adapt", 0.25f));
    QVERIFY(changed != DefaultToneMapping);
    QCOMPARE(changed, reinhardToneMapping(1.5f, 0.0f, 0.0f, 0.25f));
    // The same four numbers under another operator id must not compare equal.
    QVERIFY(ToneMapSettings("drago", DefaultToneMapping.values()) != DefaultToneMapping);
}

void TestToneMapping::everyOperatorsTableIsUsable()
{
    // What the controls and options built from the table rely on, for operators to come too.
    const QRegularExpression asciiKey("^[a-z][a-z0-9-]*$");
    QSet<QString> ids;
    for (const ToneMapOperator *op : toneMapOperators()) {
        QVERIFY2(asciiKey.match(op->id()).hasMatch(), qPrintable(op->id()));
        // An id or key seen twice fails with that id or key named.
        QVERIFY2(!ids.contains(op->id()), qPrintable(op->id()));
        ids.insert(op->id());
        QVERIFY(!op->name().isEmpty());
        QSet<QString> keys;
        for (const ToneMapParameter &p : op->parameters()) {
            const QString where = op->id() + ' ' + p.key;
            QVERIFY2(asciiKey.match(p.key).hasMatch(), qPrintable(where));
            QVERIFY2(!keys.contains(p.key), qPrintable(where));
            keys.insert(p.key);
            QVERIFY2(!p.label.isEmpty(), qPrintable(where));
            QVERIFY2(p.minimum < p.maximum, qPrintable(where));
            // The default must pass the parameter's own range check.
            QVERIFY2(p.accepts(p.defaultValue), qPrintable(where));
            // The step must be positive and no wider than the range. For Reinhard's gamma, 0.05
            // against 4.9.
            QVERIFY2(p.step > 0.0f && p.step <= p.maximum - p.minimum, qPrintable(where));
        }
        const ToneMapSettings defaults(op->id());
        // Settings built from an id alone must take exactly the operator's defaultValues.
        QCOMPARE(defaults.values(), op->defaultValues());
        QVERIFY2(defaults.isValid(), qPrintable(defaults.errorString()));
    }
}

void TestToneMapping::interfaceGivesTheFunctionsBytes_data()
{
    // The settings, and the same values as the functions take them: the interface must add
    // nothing to the arithmetic.
    QTest::addColumn<cv::Mat>("hdr");
    QTest::addColumn<ToneMapSettings>("settings");
    QTest::addColumn<QVector<float>>("values"); // gamma, intensity, light, colour

    const ToneMapSettings defaults("reinhard");
    // The same defaults as four plain floats, passed straight to toneMapReinhardFused.
    const QVector<float> today{1.5f, 0.0f, 0.0f, 0.0f};
    QTest::newRow("ghost map, table defaults") << m_engine->hdr() << defaults << today;
    QTest::newRow("7 decades, table defaults") << randomMap(cv::Size(211, 157), 7, 1) << defaults << today;
    // All grey values equal: the closing step alone.
    QTest::newRow("uniform map, table defaults")
        << cv::Mat(9, 13, CV_32FC3, cv::Scalar(0.3, 0.5, 0.7)) << defaults << today;
    // A view into a larger map: rows are not contiguous.
    const cv::Mat wide = randomMap(cv::Size(300, 120), 5, 2);
    // A ROI of wide: each row's stride is that of the 300-wide parent, so code that assumes
    // contiguous data would read the wrong pixels.
    QTest::newRow("cropped view, table defaults") << wide(cv::Rect(17, 9, 201, 77)) << defaults << today;
    QTest::newRow("gamma 2.2, intensity 1")
        << randomMap(cv::Size(90, 70), 5, 3) << reinhardByKeys(2.2f, 1.0f, 0.0f, 0.0f)
        << QVector<float>{2.2f, 1.0f, 0.0f, 0.0f};
    // Light and colour adaptation take the per-pixel path; distinct values show a swapped key.
    QTest::newRow("light 0.5, colour 0.3")
        << randomMap(cv::Size(90, 70), 5, 4) << reinhardByKeys(1.5f, 0.0f, 0.5f, 0.3f)
        << QVector<float>{1.5f, 0.0f, 0.5f, 0.3f};
    QTest::newRow("light 0.2, colour 0.9, intensity -2")
        << m_engine->hdr() << reinhardByKeys(1.8f, -2.0f, 0.2f, 0.9f)
        << QVector<float>{1.8f, -2.0f, 0.2f, 0.9f};
}

void TestToneMapping::interfaceGivesTheFunctionsBytes()
{
    QFETCH(cv::Mat, hdr);
    QFETCH(ToneMapSettings, settings);
    QFETCH(QVector<float>, values);
    QVERIFY2(settings.isValid(), qPrintable(settings.errorString()));

    // A deep copy taken before tone mapping, to prove that neither call writes into the input.
    const cv::Mat before = hdr.clone();
    const cv::Mat bytes = applyToneMapping(hdr, settings, CV_8U);
    const cv::Mat words = applyToneMapping(hdr, settings, CV_16U);
    QVERIFY(sameBytes(hdr, before));
    QCOMPARE(bytes.type(), CV_8UC3);
    QCOMPARE(words.type(), CV_16UC3);
    // Byte for byte, the settings path must equal the fused Reinhard function given the same four
    // values, at each depth.
    QVERIFY(sameBytes(bytes, toneMapReinhardFused(hdr, values[0], values[1], values[2], values[3])));
    QVERIFY(sameBytes(words, toneMapReinhardFused16(hdr, values[0], values[1], values[2], values[3])));
}

void TestToneMapping::engineEntryPointsTakeTheOperatorsPath_data()
{
    QTest::addColumn<QVector<float>>("values"); // gamma, intensity, light, colour

    QTest::newRow("defaults") << QVector<float>{1.5f, 0.0f, 0.0f, 0.0f};
    QTest::newRow("gamma 2.2, intensity 1") << QVector<float>{2.2f, 1.0f, 0.0f, 0.0f};
    QTest::newRow("light 0.5, colour 0.3, intensity -0.5") << QVector<float>{1.5f, -0.5f, 0.5f, 0.3f};
}

void TestToneMapping::engineEntryPointsTakeTheOperatorsPath()
{
    QFETCH(QVector<float>, values);
    // The row gives the values; the same values feed both the direct functions and the settings
    // built by key.
    const float gamma = values[0], intensity = values[1], light = values[2], colour = values[3];
    const cv::Mat &hdr = m_engine->hdr();
    const cv::Mat expected8 = toneMapReinhardFused(hdr, gamma, intensity, light, colour);
    const cv::Mat expected16 = toneMapReinhardFused16(hdr, gamma, intensity, light, colour);
    const ToneMapSettings settings = reinhardByKeys(gamma, intensity, light, colour);

    // Three engine entry points follow: settings to 8 bits, four floats to 8 bits, and settings to
    // 16 bits.
    const QImage fromSettings = m_engine->toneMap(settings);
    QCOMPARE(fromSettings.format(), QImage::Format_RGB888);
    QVERIFY(sameBytes(imageBytes(fromSettings), expected8));
    QVERIFY(sameBytes(imageBytes(m_engine->toneMap(gamma, intensity, light, colour)), expected8));
    QVERIFY(sameBytes(m_engine->toneMap16(settings), expected16));
    // Every entry point went through the one exchangeable stage.
    QCOMPARE(m_stageCalls, 3);
    QVERIFY(m_warnings.isEmpty());

    // The engine's own stage is the same operator.
    m_engine->setToneMapStage(nullptr);
    const bool same = sameBytes(imageBytes(m_engine->toneMap(settings)), expected8) &&
                      sameBytes(m_engine->toneMap16(settings), expected16);
    // The counting stage is reinstalled before the QVERIFY: a failing QVERIFY returns at once and
    // would otherwise leave the engine uncounted for later tests.
    countStageCalls();
    QVERIFY(same);
}

void TestToneMapping::valuesOutOfRangeAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    QTest::newRow("gamma at its minimum") << "gamma" << 0.1f << true;
    QTest::newRow("gamma at its maximum") << "gamma" << 5.0f << true;
    // Gamma 0 would mean an infinite power, so it must be refused even though it lies close to the
    // range.
    QTest::newRow("gamma 0: an infinite power") << "gamma" << 0.0f << false;
    QTest::newRow("gamma negative") << "gamma" << -1.5f << false;
    QTest::newRow("gamma just above its maximum") << "gamma" << 5.01f << false;
    QTest::newRow("gamma not a number") << "gamma" << nan << false;
    QTest::newRow("intensity at its minimum") << "intensity" << -8.0f << true;
    QTest::newRow("intensity above 8") << "intensity" << 8.5f << false;
    QTest::newRow("intensity minus infinity") << "intensity" << -infinity << false;
    QTest::newRow("light adaptation 1") << "light-adapt" << 1.0f << true;
    QTest::newRow("light adaptation below 0") << "light-adapt" << -0.01f << false;
    QTest::newRow("light adaptation above 1") << "light-adapt" << 1.01f << false;
    QTest::newRow("colour adaptation 2") << "color-adapt" << 2.0f << false;
    // "exposure" is not a Reinhard key, so setValue must fail whatever the value.
    QTest::newRow("a key the operator lacks") << "exposure" << 1.0f << false;
}

void TestToneMapping::valuesOutOfRangeAreRefused()
{
    QFETCH(QString, key);
    QFETCH(float, value);
    QFETCH(bool, accepted);
    const cv::Mat hdr = randomMap(cv::Size(40, 30), 5, 5);

    // A copy, so each refusal can be checked against the untouched defaults.
    ToneMapSettings settings = DefaultToneMapping;
    // setValue reports whether the value was taken, as the row expects.
    QCOMPARE(settings.setValue(key, value), accepted);
    if (accepted) {
        QCOMPARE(settings.value(key), value);
        QVERIFY(settings.isValid());
        QCOMPARE(applyToneMapping(hdr, settings, CV_8U).type(), CV_8UC3);
        // An accepted value must reach a picture through the engine as well.
        QVERIFY(!m_engine->toneMap(settings).isNull());
        return;
    }
    // Refused, not clamped: the settings keep their value.
    QCOMPARE(settings, DefaultToneMapping);

    const int index = defaultToneMapOperator().parameterIndex(key);
    // A key the operator lacks has no index, and reading it gives NaN.
    if (index < 0) {
        QVERIFY(std::isnan(settings.value(key)));
        return;
    }
    // The same value given whole: the settings hold it, and every path refuses it.
    QVector<float> values = DefaultToneMapping.values();
    values[index] = value;
    const ToneMapSettings given("reinhard", values);
    QVERIFY(!given.isValid());
    QVERIFY2(given.errorString().contains(key), qPrintable(given.errorString()));
    QVERIFY(applyToneMapping(hdr, given, CV_8U).empty());
    QVERIFY(applyToneMapping(hdr, given, CV_16U).empty());
    // The operator's own process must refuse the raw values too, not only the settings wrapper.
    QVERIFY(defaultToneMapOperator().process(hdr, values, CV_8U).empty());
    QVERIFY(m_engine->toneMap(given).isNull());
    QVERIFY(m_engine->toneMap16(given).empty());
    // Refusal happens before the exchangeable stage, so the counter stays at 0.
    QCOMPARE(m_stageCalls, 0);
    // One warning from each of the two engine calls above, naming the offending key.
    QCOMPARE(m_warnings.size(), 2);
    QVERIFY2(m_warnings.first().contains(key), qPrintable(m_warnings.first()));
}

void TestToneMapping::unknownOperatorIsRefused_data()
{
    QTest::addColumn<QString>("id");

    // Each id differs from a real one only by name, case, a trailing space, or by being empty.
    QTest::newRow("an operator not offered") << "fattal";
    QTest::newRow("capitalised") << "Reinhard";
    QTest::newRow("trailing space") << "reinhard ";
    QTest::newRow("empty") << "";
}

void TestToneMapping::unknownOperatorIsRefused()
{
    QFETCH(QString, id);
    const cv::Mat hdr = randomMap(cv::Size(40, 30), 5, 6);

    // Lookup is by exact id, so none of these rows finds an operator.
    QVERIFY(findToneMapOperator(id) == nullptr);
    ToneMapSettings settings(id);
    QCOMPARE(settings.operatorId(), id);
    QVERIFY(settings.toneMapOperator() == nullptr);
    // With no operator there are no defaults to copy, so the values are empty.
    QVERIFY(settings.values().isEmpty());
    QVERIFY(!settings.setValue("gamma", 1.5f));
    QVERIFY(std::isnan(settings.value("gamma")));
    QVERIFY(!settings.isValid());
    // The error quotes the id, which keeps an empty or space-padded id visible. An empty id shows
    // as "".
    QVERIFY2(settings.errorString().contains('"' + id + '"'), qPrintable(settings.errorString()));

    // Not even the default operator's own values make another operator stand in.
    const ToneMapSettings withValues(id, DefaultToneMapping.values());
    QVERIFY(!withValues.isValid());
    QVERIFY(applyToneMapping(hdr, withValues, CV_8U).empty());
    QVERIFY(applyToneMapping(hdr, withValues, CV_16U).empty());
    QVERIFY(m_engine->toneMap(withValues).isNull());
    QVERIFY(m_engine->toneMap16(withValues).empty());
    QCOMPARE(m_stageCalls, 0);
    // Again two warnings, from toneMap and toneMap16, and no stage call.
    QCOMPARE(m_warnings.size(), 2);
}

void TestToneMapping::eightAndSixteenBitsAgree_data()
{
    QTest::addColumn<cv::Mat>("hdr");
    QTest::addColumn<ToneMapSettings>("settings");
    // Set for a flat map, whose output has at most a few distinct words; such a row skips the
    // distinct-value check.
    QTest::addColumn<bool>("uniform");

    QTest::newRow("gradient, defaults") << gradientMap() << DefaultToneMapping << false;
    QTest::newRow("ghost map, light 0.5, colour 0.3")
        << m_engine->hdr() << reinhardByKeys(1.5f, 0.0f, 0.5f, 0.3f) << false;
    QTest::newRow("7 decades, gamma 2.2, intensity 1")
        << randomMap(cv::Size(200, 150), 7, 7) << reinhardByKeys(2.2f, 1.0f, 0.0f, 0.0f) << false;
    QTest::newRow("gradient, light 1, colour 1, intensity -3")
        << gradientMap() << reinhardByKeys(1.2f, -3.0f, 1.0f, 1.0f) << false;
    QTest::newRow("uniform map") << cv::Mat(8, 8, CV_32FC3, cv::Scalar(0.3, 0.5, 0.7)) << DefaultToneMapping
                                 << true;
    // The local and drago rows use settingsOf, so any refused key shows up as an invalid settings
    // failure.
    QTest::newRow("local, gradient, defaults") << gradientMap() << settingsOf("local") << false;
    QTest::newRow("local, ghost map, strength 1, detail 2")
        << m_engine->hdr() << settingsOf("local", {{"strength", 1.0f}, {"detail", 2.0f}}) << false;
    QTest::newRow("local, 7 decades, radius 0.5, saturation 1.5")
        << randomMap(cv::Size(200, 150), 7, 9)
        << settingsOf("local", {{"radius", 0.5f}, {"saturation", 1.5f}}) << false;
    QTest::newRow("drago, gradient, defaults") << gradientMap() << settingsOf("drago") << false;
    QTest::newRow("drago, ghost map, bias 0.6, exposure 2")
        << m_engine->hdr() << settingsOf("drago", {{"bias", 0.6f}, {"exposure", 2.0f}}) << false;
    QTest::newRow("drago, 7 decades, gamma 1.4, saturation 1.5")
        << randomMap(cv::Size(200, 150), 7, 10)
        << settingsOf("drago", {{"gamma", 1.4f}, {"saturation", 1.5f}}) << false;
}

void TestToneMapping::eightAndSixteenBitsAgree()
{
    QFETCH(cv::Mat, hdr);
    QFETCH(ToneMapSettings, settings);
    QFETCH(bool, uniform);
    QVERIFY2(settings.isValid(), qPrintable(settings.errorString()));

    const DepthAgreement agreement =
        compareDepths(applyToneMapping(hdr, settings, CV_8U), applyToneMapping(hdr, settings, CV_16U));
    // At most one level between each byte and the top byte of its word: the two depths round the
    // same picture.
    QVERIFY2(agreement.worst <= 1, qPrintable(QString::number(agreement.worst)));
    // Real 16-bit values, not bytes scaled up.
    if (!uniform)
        QVERIFY2(agreement.distinctWords > 256, qPrintable(QString::number(agreement.distinctWords)));
}

void TestToneMapping::cancelledToneMapGivesNothing()
{
    // A fresh engine, so cancelling it leaves m_engine usable by later tests.
    IQHDREngine engine;
    const cv::Mat map = randomMap(cv::Size(64, 48), 5, 8);
    // The merge stage is replaced: whatever the brackets hold, createHDR's map is this random one.
    engine.setMergeStage([map](const std::vector<cv::Mat> &, const std::vector<float> &, const cv::Mat &,
                               cv::Mat &hdr) { hdr = map.clone(); });
    engine.setFiles(bracketFiles("ghost"));
    QCOMPARE(engine.createHDR(), int(IQHDREngine::Success));
    // Before the cancel, toneMap16 works, so an empty result afterwards comes from the cancel
    // itself.
    QCOMPARE(engine.toneMap16().type(), CV_16UC3);

    engine.cancel();
    cv::Mat words;
    // Being cancelled must give an empty result, not throw.
    try {
        words = engine.toneMap16();
    } catch (...) {
        QFAIL("a cancelled toneMap16 threw");
    }
    QVERIFY(words.empty());
    QVERIFY(engine.toneMap().isNull());
    // Cancelling drops the tone map but keeps the merged map.
    QVERIFY(!engine.hdr().empty());
}

void TestToneMapping::operatorsAndTheirKeys_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("keys");

    // Settings and options store these: they must not change. Reinhard's come first (above).
    QTest::newRow("local") << 1 << "local" << QStringList{"strength", "detail", "radius", "saturation"};
    QTest::newRow("drago") << 2 << "drago" << QStringList{"bias", "exposure", "gamma", "saturation"};
    QTest::newRow("fusion") << 3 << "fusion" << QStringList{"contrast", "saturation", "exposedness"};
}

void TestToneMapping::operatorsAndTheirKeys()
{
    QFETCH(int, position);
    QFETCH(QString, id);
    QFETCH(QStringList, keys);

    // Exactly four operators: Reinhard and the three rows here.
    QCOMPARE(toneMapOperators().size(), size_t(4));
    // The position names the operator's slot in toneMapOperators, which findToneMapOperator must
    // also return.
    const ToneMapOperator *op = toneMapOperators()[size_t(position)];
    QCOMPARE(op->id(), id);
    QCOMPARE(findToneMapOperator(id), op);
    QStringList actual;
    for (const ToneMapParameter &p : op->parameters())
        actual.append(p.key);
    QCOMPARE(actual, keys);
}

void TestToneMapping::localHasNoHalo_data()
{
    QTest::addColumn<QVector<float>>("values");

    // Every corner of the ranges the operator offers, as its table gives them.
    const ToneMapOperator *local = findToneMapOperator("local");
    QVERIFY(local);
    const QVector<ToneMapParameter> &parameters = local->parameters();
    // Each bit of corner picks a parameter's minimum or maximum. With four parameters that gives
    // 16 rows: corner 5 (binary 0101) sets the first and third to their maximum and the other two
    // to their minimum.
    for (int corner = 0; corner < (1 << parameters.size()); ++corner) {
        QVector<float> values;
        QStringList name;
        for (int i = 0; i < parameters.size(); ++i) {
            const bool high = corner & (1 << i);
            values.append(high ? parameters[i].maximum : parameters[i].minimum);
            name.append(parameters[i].key + (high ? " max" : " min"));
        }
        QTest::newRow(qPrintable(name.join(", "))) << values;
    }
    // The defaults, as one extra row inside the ranges.
    QTest::newRow("defaults") << local->defaultValues();
}

void TestToneMapping::localHasNoHalo()
{
    QFETCH(QVector<float>, values);
    const cv::Mat map = stepMap();
    // The operator's process is called with raw values, bypassing settings.
    const cv::Mat words = findToneMapOperator("local")->process(map, values, CV_16U);
    QCOMPARE(words.type(), CV_16UC3);

    // Plateaus read far from the edge and the disc.
    const cv::Vec3w dark = words.at<cv::Vec3w>(8, 8);
    // Row 248, column 379 lies in the bright half, far from every edge.
    const cv::Vec3w bright = words.at<cv::Vec3w>(words.rows - 8, words.cols - 8);
    double worst = 0.0;
    QString where;
    for (int c = 0; c < 3; ++c) {
        // Signed per channel, measured in 16-bit units; only its size is used below.
        const double step = double(bright[c]) - double(dark[c]);
        // The fixture must show a step for the check to mean anything.
        QVERIFY2(std::fabs(step) >= 0.05 * 65535, qPrintable(QString("channel %1 step %2").arg(c).arg(step)));
        for (int y = 0; y < words.rows; ++y) {
            for (int x = 0; x < words.cols; ++x) {
                const double dx = x - StepDisc.x, dy = y - StepDisc.y;
                const double toDisc = std::sqrt(dx * dx + dy * dy);
                // Pixels within radius − 1 of the centre are taken as bright.
                const bool inDisc = toDisc <= StepDiscRadius - 1.0;
                // The disc's rim of one pixel is drawn partly inside: neither plateau.
                if (!inDisc && toDisc <= StepDiscRadius + 1.0)
                    continue;
                // Bright right of the edge and inside the disc, dark everywhere else.
                const double plateau = (x >= StepEdge || inDisc) ? bright[c] : dark[c];
                // Distance from the expected plateau, as a fraction of the step. A halo shows as a
                // large value near the edges.
                const double off = std::fabs(words.at<cv::Vec3w>(y, x)[c] - plateau) / std::fabs(step);
                if (off > worst) {
                    worst = off;
                    where = QString("channel %1 at (%2, %3): %4 against %5 (step %6)")
                                .arg(c)
                                .arg(x)
                                .arg(y)
                                .arg(words.at<cv::Vec3w>(y, x)[c])
                                .arg(plateau)
                                .arg(step);
                }
            }
        }
    }
    // Nowhere, in any channel, may a pixel stray more than 1% of the step from its plateau.
    QVERIFY2(worst <= 0.01, qPrintable(QString("%1 of the step, %2").arg(worst).arg(where)));
}

void TestToneMapping::localStrengthCompresses_data()
{
    QTest::addColumn<float>("weaker");
    QTest::addColumn<float>("stronger");

    // Neighbouring strengths across the range, so that every increase must compress.
    QTest::newRow("0 to 0.25") << 0.0f << 0.25f;
    QTest::newRow("0.25 to 0.5") << 0.25f << 0.5f;
    QTest::newRow("0.5 to 0.8") << 0.5f << 0.8f;
    QTest::newRow("0.8 to 1") << 0.8f << 1.0f;
}

void TestToneMapping::localStrengthCompresses()
{
    QFETCH(float, weaker);
    QFETCH(float, stronger);
    const cv::Mat &hdr = m_engine->hdr();

    // The spread is taken in displayed stops, between the 1st and 99th percentiles, on 16-bit
    // output.
    const double before = percentileRange(
        displayLogLuminance(applyToneMapping(hdr, settingsOf("local", {{"strength", weaker}}), CV_16U)));
    const double after = percentileRange(
        displayLogLuminance(applyToneMapping(hdr, settingsOf("local", {{"strength", stronger}}), CV_16U)));
    // The stronger setting must narrow that spread by more than a tenth of a stop.
    QVERIFY2(after < before - 0.1, qPrintable(QString("%1 stops, then %2").arg(before).arg(after)));
}

void TestToneMapping::localKeepsDetailWhileCompressing_data()
{
    QTest::addColumn<float>("detail");

    QTest::newRow("detail 0.5") << 0.5f;
    QTest::newRow("detail 1") << 1.0f;
    QTest::newRow("detail 2") << 2.0f;
}

void TestToneMapping::localKeepsDetailWhileCompressing()
{
    QFETCH(float, detail);

    // A ramp falling by 12 stops with a fine texture of 1/2 stop on it: columns alternately 1/4
    // stop above and below the ramp. The darker half is measured, up to the rows' scalar ends (no
    // vector length divides the width).
    constexpr double RampStops = 12.0, Texture = 0.5;
    // 515 columns: odd, so the darker half reaches the rows' scalar ends.
    cv::Mat map(64, 515, CV_32FC3);
    for (int x = 0; x < map.cols; ++x) {
        // Column 0 sits at −0.25 stops and column 514 at −12.25. Odd columns add a quarter stop,
        // even ones take it away, so each even-odd pair differs by 0.5 stop.
        const double stops = -RampStops * x / (map.cols - 1) + (x % 2 ? Texture / 2 : -Texture / 2);
        // All three channels get the same value: a grey map.
        map.col(x).setTo(cv::Scalar::all(std::exp2(stops)));
    }
    const cv::Mat words = toneMapLocal(map, 1.0f, detail, 2.0f, 1.0f, CV_16U);
    QCOMPARE(words.type(), CV_16UC3);
    const std::vector<double> logs = displayLogLuminance(words);

    // The texture: the difference within each pair of columns; the ramp: the pairs' means.
    auto at = [&](int x) { return logs[size_t(32 * words.cols + x)]; };
    auto pairMean = [&](int x) { return 0.5 * (at(x) + at(x + 1)); };
    // With 515 columns, from = 258 and to = 512, both even. The pairs run from (258, 259) to (512,
    // 513), and the last column 514 is left out.
    const int from = words.cols / 2 + 1, to = words.cols - 3; // even: pairs (x, x + 1)
    double least = INFINITY, most = 0.0;
    for (int x = from; x <= to; x += 2) {
        // Within a pair the ramp moves by only about 0.02 stops, so each difference is almost all
        // texture.
        least = std::min(least, std::fabs(at(x + 1) - at(x)));
        most = std::max(most, std::fabs(at(x + 1) - at(x)));
    }
    // Pair means cancel the texture and leave the ramp's fall across the measured span.
    const double ramp = pairMean(from) - pairMean(to);
    // The input's fall over the same span: 12 · 254 / 514 ≈ 5.93 stops.
    const double rampIn = RampStops * (to - from) / (words.cols - 1);

    // Full strength compresses the ramp; the texture keeps detail times its size throughout.
    QVERIFY2(ramp < 0.7 * rampIn, qPrintable(QString("ramp %1 stops of %2").arg(ramp).arg(rampIn)));
    // The texture scaled by detail. Detail 2 expects 1 stop, so every pair must lie between 0.75
    // and 1.25 stops.
    const double expected = detail * Texture;
    QVERIFY2(least > 0.75 * expected && most < 1.25 * expected,
             qPrintable(QString("texture %1 ... %2 stops for %3").arg(least).arg(most).arg(expected)));
}

void TestToneMapping::dragoFollowsBiasAndExposure_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("higher");
    QTest::addColumn<bool>("brighter"); // whether the higher value gives the brighter picture

    // Raising bias darkens and raising exposure brightens, so brighter is false for bias rows and
    // true for exposure rows.
    QTest::newRow("bias 0.5 to 0.7") << "bias" << 0.5f << 0.7f << false;
    QTest::newRow("bias 0.7 to 0.85") << "bias" << 0.7f << 0.85f << false;
    QTest::newRow("bias 0.85 to 1") << "bias" << 0.85f << 1.0f << false;
    QTest::newRow("exposure -4 to -1") << "exposure" << -4.0f << -1.0f << true;
    QTest::newRow("exposure -1 to 0") << "exposure" << -1.0f << 0.0f << true;
    QTest::newRow("exposure 0 to 4") << "exposure" << 0.0f << 4.0f << true;
}

void TestToneMapping::dragoFollowsBiasAndExposure()
{
    QFETCH(QString, key);
    QFETCH(float, lower);
    QFETCH(float, higher);
    QFETCH(bool, brighter);
    const cv::Mat &hdr = m_engine->hdr();

    const cv::Mat low = applyToneMapping(hdr, settingsOf("drago", {{key, lower}}), CV_16U);
    const cv::Mat high = applyToneMapping(hdr, settingsOf("drago", {{key, higher}}), CV_16U);
    QCOMPARE(low.type(), CV_16UC3);
    QCOMPARE(high.type(), CV_16UC3);
    // The pair is ordered so that darker should never exceed lighter anywhere.
    const cv::Mat darker = brighter ? low : high, lighter = brighter ? high : low;

    // Every value moves one way (one step of 16 bits of rounding allowed), and the picture as a
    // whole visibly.
    cv::Mat difference;
    // reshape(1) compares every channel separately. CV_32S keeps negative differences instead of
    // saturating them at 0.
    cv::subtract(darker.reshape(1), lighter.reshape(1), difference, cv::noArray(), CV_32S);
    double largest = 0.0;
    // The largest amount by which the darker picture is brighter. Above 1 level, the change moved
    // some value the wrong way.
    cv::minMaxLoc(difference, nullptr, &largest);
    QVERIFY2(largest <= 1.0, qPrintable(QString("a value %1 darker").arg(-largest)));
    // The means must also differ by more than 1% of full scale, about 655.
    QVERIFY2(meanValue(lighter) > meanValue(darker) + 0.01 * 65535,
             qPrintable(QString("means %1 and %2").arg(meanValue(darker)).arg(meanValue(lighter))));
    // The brightest pixel stays white whatever the values.
    double most = 0.0;
    cv::minMaxLoc(darker.reshape(1), nullptr, &most);
    // Even the darker picture reaches full 16-bit white somewhere.
    QCOMPARE(most, 65535.0);
}

void TestToneMapping::dragoFitsTheRange()
{
    // At its defaults a real map fills the range without piling up at either end.
    const cv::Mat words = applyToneMapping(m_engine->hdr(), settingsOf("drago"), CV_16U).reshape(1);
    QCOMPARE(words.type(), CV_16UC1);
    const double count = double(words.total());
    // The share of values at full white. Likewise below for black; each must stay under 0.5%.
    const double white = cv::countNonZero(words == 65535) / count;
    const double black = cv::countNonZero(words == 0) / count;
    QVERIFY2(white < 0.005, qPrintable(QString::number(white)));
    QVERIFY2(black < 0.005, qPrintable(QString::number(black)));
    double least = 0.0, most = 0.0;
    cv::minMaxLoc(words, &least, &most);
    // Below 10% and above 90% of full scale: the picture spans the range.
    QVERIFY2(least < 0.1 * 65535 && most > 0.9 * 65535,
             qPrintable(QString("%1 ... %2").arg(least).arg(most)));
}

void TestToneMapping::scaleDoesNotChangeThePicture_data()
{
    QTest::addColumn<ToneMapSettings>("settings");
    QTest::addColumn<double>("scale");

    // Both brighter and darker scalings of the same map, each with every settings row.
    for (double scale : {10.0, 1e-3}) {
        // Row names end in " x 10" or " x 0.001".
        const QString by = QString(" x %1").arg(scale);
        QTest::newRow(qPrintable("local, defaults" + by)) << settingsOf("local") << scale;
        QTest::newRow(qPrintable("local, strength 1, detail 2, radius 0.5" + by))
            << settingsOf("local", {{"strength", 1.0f}, {"detail", 2.0f}, {"radius", 0.5f}}) << scale;
        QTest::newRow(qPrintable("drago, defaults" + by)) << settingsOf("drago") << scale;
        QTest::newRow(qPrintable("drago, bias 0.6, exposure -2" + by))
            << settingsOf("drago", {{"bias", 0.6f}, {"exposure", -2.0f}}) << scale;
    }
}

void TestToneMapping::scaleDoesNotChangeThePicture()
{
    QFETCH(ToneMapSettings, settings);
    QFETCH(double, scale);
    QVERIFY2(settings.isValid(), qPrintable(settings.errorString()));
    const cv::Mat &hdr = m_engine->hdr();
    cv::Mat scaled;
    // Every radiance is multiplied by the scale, so only the absolute level changes.
    hdr.convertTo(scaled, CV_32F, scale);

    // The same picture but for single-precision rounding, which moves a byte by one now and then.
    const ByteAgreement agreement =
        compareBytes(applyToneMapping(hdr, settings, CV_8U), applyToneMapping(scaled, settings, CV_8U));
    // At most one level of difference per byte, and at least 99.9% of bytes identical.
    QVERIFY2(agreement.maxDifference <= 1, qPrintable(QString::number(agreement.maxDifference)));
    QVERIFY2(agreement.equalShare >= 0.999, qPrintable(QString::number(agreement.equalShare)));
}

void TestToneMapping::uniformMapGivesFlatPicture_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<cv::Scalar>("colour");

    // Each operator gets grey, coloured, one-channel-zero and black maps.
    for (const char *id : {"local", "drago"}) {
        QTest::newRow(qPrintable(QString("%1, grey").arg(id))) << id << cv::Scalar::all(0.4);
        QTest::newRow(qPrintable(QString("%1, coloured").arg(id))) << id << cv::Scalar(0.2, 0.5, 0.9);
        QTest::newRow(qPrintable(QString("%1, one channel at zero").arg(id)))
            << id << cv::Scalar(0.0, 0.5, 0.9);
        QTest::newRow(qPrintable(QString("%1, black").arg(id))) << id << cv::Scalar::all(0.0);
    }
}

void TestToneMapping::uniformMapGivesFlatPicture()
{
    QFETCH(QString, id);
    QFETCH(cv::Scalar, colour);
    // Odd sizes: the rows' vector parts and scalar ends must agree.
    const cv::Mat map(23, 31, CV_32FC3, colour);

    // The operator's default settings.
    const cv::Mat words = applyToneMapping(map, settingsOf(id), CV_16U);
    QCOMPARE(words.type(), CV_16UC3);
    const cv::Vec3w first = words.at<cv::Vec3w>(0, 0);
    // Every channel of every pixel is compared with the first pixel. Any difference means the
    // vector part and the scalar end of some row computed differently.
    QCOMPARE(cv::countNonZero(
                 words.reshape(1) !=
                 cv::Mat(words.size(), CV_16UC3, cv::Scalar(first[0], first[1], first[2])).reshape(1)),
             0);
    // Not-a-number would end as black: a lit map must not.
    const bool lit = colour != cv::Scalar::all(0.0);
    // A black map must give all zeros; a lit map must give some non-zero channel.
    QCOMPARE(std::max({first[0], first[1], first[2]}) > 0, lit);
    // With channel 0 at zero and the others lit, channel 0 must come out below channel 2 rather
    // than be lifted past it.
    if (colour[0] == 0.0 && lit)
        QVERIFY2(first[0] < first[2], "the missing channel stays the least");
}

void TestToneMapping::threadCountDoesNotChangeThePicture_data()
{
    QTest::addColumn<QString>("id");

    QTest::newRow("local") << "local";
    QTest::newRow("drago") << "drago";
}

void TestToneMapping::threadCountDoesNotChangeThePicture()
{
    QFETCH(QString, id);
    // Radius 0.5: small grid cells, so that many bands of cell rows fill the grid side by side.
    const cv::Mat &hdr = m_engine->hdr();
    // The same map and values each time; only the thread count changes.
    auto picture = [&](int threads) {
        return id == "local" ? toneMapLocal(hdr, 0.8f, 1.2f, 0.5f, 0.8f, CV_16U, threads)
                             : toneMapDrago(hdr, 0.85f, 0.0f, 2.2f, 0.8f, CV_16U, threads);
    };
    const cv::Mat one = picture(1);
    QCOMPARE(one.type(), CV_16UC3);
    // 3 and 8 threads must match one thread byte for byte.
    QVERIFY(sameBytes(picture(3), one));
    QVERIFY(sameBytes(picture(8), one));
}

// Exposure fusion takes the photos, not the map: through the table its values reach the fusion in
// their order, a map alone gives nothing, and the engine serves it only when it kept the photos.
void TestToneMapping::fusionBlendsTheKeptPhotos()
{
    // Fusion is the operator that works on the kept photos rather than on the map.
    const ToneMapOperator *fusion = findToneMapOperator("fusion");
    QVERIFY(fusion && fusion->usesFrames());
    const ToneMapSettings settings = settingsOf("fusion", {{"contrast", 0.0f}, {"saturation", 0.5f}});
    // The free function gets only the map, so fusion gives an empty picture.
    QVERIFY(applyToneMapping(m_engine->hdr(), settings, CV_8U).empty());

    // A fresh engine, so keeping photos does not affect m_engine.
    IQHDREngine engine;
    QStringList warnings;
    engine.setNoteObserver([&](const QString &line, bool warning) {
        if (warning)
            warnings << line;
    });
    engine.setFiles(bracketFiles("ghost"));
    QCOMPARE(engine.createHDR(), int(IQHDREngine::Success));
    // Without setKeepFrames the engine holds no photos after merging.
    QVERIFY(engine.frames().empty());
    QVERIFY(engine.toneMap(settings).isNull());
    // Exactly one warning, and it names fusion.
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.front().contains("fusion"), qPrintable(warnings.front()));

    // After setKeepFrames the files are set and merged again, so the photos are kept this time.
    engine.setKeepFrames(true);
    engine.setFiles(bracketFiles("ghost"));
    QCOMPARE(engine.createHDR(), int(IQHDREngine::Success));
    // One kept photo per bracket file.
    QCOMPARE(engine.frames().size(), size_t(bracketFiles("ghost").size()));
    const cv::Mat picture = engine.toneMap16(settings);
    QCOMPARE(picture.size(), engine.hdr().size());
    // These weights mirror the settings. Exposedness keeps FusionWeights' own default, so equality
    // also needs that default to match the table's.
    FusionWeights weights;
    weights.contrast = 0.0f;
    weights.saturation = 0.5f;
    // NORM_INF of 0: fusing the kept photos directly gives exactly the engine's picture.
    QCOMPARE(cv::norm(picture, fuseExposures(engine.frames(), weights, CV_16U), cv::NORM_INF), 0.0);
    // Other values, another picture: the values are the fusion's, not ignored.
    QVERIFY(cv::norm(picture, engine.toneMap16(ToneMapSettings("fusion")), cv::NORM_INF) > 1000.0);
    // The map's operators are unchanged by the photos kept beside it.
    QCOMPARE(cv::norm(engine.toneMap16(), applyToneMapping(engine.hdr(), DefaultToneMapping, CV_16U),
                      cv::NORM_INF),
             0.0);
}

// The test runs without a GUI application, and the moc output included after it supplies this
// class's slot table.
QTEST_GUILESS_MAIN(TestToneMapping)
#include "tst_tonemapping.moc"
