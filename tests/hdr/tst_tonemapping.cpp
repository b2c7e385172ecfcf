#include "hdrtestdata.h"
#include "iqhdrengine.h"
#include "tonemapping.h"
#include "tonemapreinhard.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(ToneMapSettings)

// For QCOMPARE's messages.
char *toString(const ToneMapSettings &settings)
{
    QStringList values;
    for (float value : settings.values())
        values.append(QString::number(double(value)));
    return qstrdup(qPrintable(QString("%1 (%2)").arg(settings.operatorId(), values.join(", "))));
}

namespace {

// Values spread over `decades` decades from 0.01, log-uniform: the dynamic range tone mapping is for.
cv::Mat randomMap(cv::Size size, double decades, uint64_t seed)
{
    cv::Mat map(size, CV_32FC3);
    cv::RNG(seed).fill(map, cv::RNG::UNIFORM, std::log(0.01), std::log(0.01) + decades * std::log(10.0));
    cv::exp(map, map);
    return map;
}

// A smooth ramp: many distinct values, so that 16 bits carry more than 8.
cv::Mat gradientMap()
{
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
    ToneMapSettings settings(QStringLiteral("reinhard"));
    const bool set = settings.setValue("gamma", gamma) && settings.setValue("intensity", intensity) &&
                     settings.setValue("light-adapt", lightAdapt) &&
                     settings.setValue("color-adapt", colorAdapt);
    return set ? settings : ToneMapSettings(QStringLiteral("values refused"));
}

cv::Mat imageBytes(const QImage &image)
{
    return qImageToMat(image, true);
}

// Largest |top 8 bits of the 16-bit value - byte|, and the number of distinct 16-bit values.
struct DepthAgreement
{
    int worst = 256;
    size_t distinctWords = 0;
};

DepthAgreement compareDepths(const cv::Mat &bytes, const cv::Mat &words)
{
    DepthAgreement agreement;
    if (bytes.type() != CV_8UC3 || words.type() != CV_16UC3 || bytes.size() != words.size())
        return agreement;
    std::set<ushort> distinct;
    agreement.worst = 0;
    for (int y = 0; y < words.rows; ++y) {
        const ushort *w = words.ptr<ushort>(y);
        const uchar *b = bytes.ptr<uchar>(y);
        for (int i = 0; i < words.cols * 3; ++i) {
            distinct.insert(w[i]);
            agreement.worst = std::max(agreement.worst, std::abs(int(w[i] >> 8) - int(b[i])));
        }
    }
    agreement.distinctWords = distinct.size();
    return agreement;
}

} // namespace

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

private:
    void countStageCalls();

    // Holds the ghost set's radiance map throughout; tone mapping leaves it in place.
    std::unique_ptr<IQHDREngine> m_engine;
    QStringList m_warnings;
    int m_stageCalls = 0;
};

void TestToneMapping::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    m_engine = std::make_unique<IQHDREngine>();
    m_engine->setFiles(bracketFiles("ghost"));
    QCOMPARE(m_engine->createHDR(), int(IQHDREngine::Success));
    QCOMPARE(m_engine->hdr().type(), CV_32FC3);
    m_engine->setNoteObserver([this](const QString &line, bool warning) {
        if (warning)
            m_warnings.append(line);
    });
    countStageCalls();
}

void TestToneMapping::countStageCalls()
{
    // The default stage, counted.
    m_engine->setToneMapStage([this](const cv::Mat &hdr, const ToneMapSettings &settings, int depth) {
        ++m_stageCalls;
        return applyToneMapping(hdr, settings, depth);
    });
}

void TestToneMapping::init()
{
    m_warnings.clear();
    m_stageCalls = 0;
}

void TestToneMapping::reinhardIsTheDefault_data()
{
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

    const ToneMapOperator &reinhard = defaultToneMapOperator();
    QCOMPARE(reinhard.id(), QString("reinhard"));
    QCOMPARE(reinhard.name(), QString("Reinhard"));
    QVERIFY(!toneMapOperators().empty());
    QCOMPARE(toneMapOperators().front(), &reinhard);
    QCOMPARE(findToneMapOperator("reinhard"), &reinhard);
    QCOMPARE(reinhard.parameters().size(), 4);
    // The position is the order of the four-value forms (gamma, intensity, light, colour).
    QCOMPARE(reinhard.parameterIndex(key), index);
    const ToneMapParameter &parameter = reinhard.parameters()[index];
    QCOMPARE(parameter.key, key);
    QVERIFY(!parameter.label.isEmpty());
    QCOMPARE(parameter.minimum, minimum);
    QCOMPARE(parameter.maximum, maximum);
    QCOMPARE(parameter.defaultValue, defaultValue);
    QCOMPARE(parameter.step, step);
    QCOMPARE(DefaultToneMapping.value(key), defaultValue);
}

void TestToneMapping::defaultSettingsComeFromTheTable()
{
    QCOMPARE(DefaultToneMapping.operatorId(), QString("reinhard"));
    QCOMPARE(DefaultToneMapping.toneMapOperator(), &defaultToneMapOperator());
    QCOMPARE(DefaultToneMapping.values(), (QVector<float>{1.5f, 0.0f, 0.0f, 0.0f}));
    QVERIFY(DefaultToneMapping.isValid());
    QCOMPARE(ToneMapSettings(), DefaultToneMapping);
    QCOMPARE(ToneMapSettings("reinhard"), DefaultToneMapping);
    QCOMPARE(reinhardToneMapping(1.5f, 0.0f, 0.0f, 0.0f), DefaultToneMapping);

    // Equality sees every value and the operator.
    ToneMapSettings changed = DefaultToneMapping;
    QVERIFY(changed.setValue("color-adapt", 0.25f));
    QVERIFY(changed != DefaultToneMapping);
    QCOMPARE(changed, reinhardToneMapping(1.5f, 0.0f, 0.0f, 0.25f));
    QVERIFY(ToneMapSettings("drago", DefaultToneMapping.values()) != DefaultToneMapping);
}

void TestToneMapping::everyOperatorsTableIsUsable()
{
    // What the controls and options built from the table rely on, for operators to come too.
    const QRegularExpression asciiKey("^[a-z][a-z0-9-]*$");
    QSet<QString> ids;
    for (const ToneMapOperator *op : toneMapOperators()) {
        QVERIFY2(asciiKey.match(op->id()).hasMatch(), qPrintable(op->id()));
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
            QVERIFY2(p.accepts(p.defaultValue), qPrintable(where));
            QVERIFY2(p.step > 0.0f && p.step <= p.maximum - p.minimum, qPrintable(where));
        }
        const ToneMapSettings defaults(op->id());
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
    const QVector<float> today{1.5f, 0.0f, 0.0f, 0.0f};
    QTest::newRow("ghost map, table defaults") << m_engine->hdr() << defaults << today;
    QTest::newRow("7 decades, table defaults") << randomMap(cv::Size(211, 157), 7, 1) << defaults << today;
    // All grey values equal: the closing step alone.
    QTest::newRow("uniform map, table defaults")
        << cv::Mat(9, 13, CV_32FC3, cv::Scalar(0.3, 0.5, 0.7)) << defaults << today;
    // A view into a larger map: rows are not contiguous.
    const cv::Mat wide = randomMap(cv::Size(300, 120), 5, 2);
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

    const cv::Mat before = hdr.clone();
    const cv::Mat bytes = applyToneMapping(hdr, settings, CV_8U);
    const cv::Mat words = applyToneMapping(hdr, settings, CV_16U);
    QVERIFY(sameBytes(hdr, before));
    QCOMPARE(bytes.type(), CV_8UC3);
    QCOMPARE(words.type(), CV_16UC3);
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
    const float gamma = values[0], intensity = values[1], light = values[2], colour = values[3];
    const cv::Mat &hdr = m_engine->hdr();
    const cv::Mat expected8 = toneMapReinhardFused(hdr, gamma, intensity, light, colour);
    const cv::Mat expected16 = toneMapReinhardFused16(hdr, gamma, intensity, light, colour);
    const ToneMapSettings settings = reinhardByKeys(gamma, intensity, light, colour);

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
    QTest::newRow("a key the operator lacks") << "exposure" << 1.0f << false;
}

void TestToneMapping::valuesOutOfRangeAreRefused()
{
    QFETCH(QString, key);
    QFETCH(float, value);
    QFETCH(bool, accepted);
    const cv::Mat hdr = randomMap(cv::Size(40, 30), 5, 5);

    ToneMapSettings settings = DefaultToneMapping;
    QCOMPARE(settings.setValue(key, value), accepted);
    if (accepted) {
        QCOMPARE(settings.value(key), value);
        QVERIFY(settings.isValid());
        QCOMPARE(applyToneMapping(hdr, settings, CV_8U).type(), CV_8UC3);
        QVERIFY(!m_engine->toneMap(settings).isNull());
        return;
    }
    // Refused, not clamped: the settings keep their value.
    QCOMPARE(settings, DefaultToneMapping);

    const int index = defaultToneMapOperator().parameterIndex(key);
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
    QVERIFY(defaultToneMapOperator().process(hdr, values, CV_8U).empty());
    QVERIFY(m_engine->toneMap(given).isNull());
    QVERIFY(m_engine->toneMap16(given).empty());
    QCOMPARE(m_stageCalls, 0);
    QCOMPARE(m_warnings.size(), 2);
    QVERIFY2(m_warnings.first().contains(key), qPrintable(m_warnings.first()));
}

void TestToneMapping::unknownOperatorIsRefused_data()
{
    QTest::addColumn<QString>("id");

    QTest::newRow("an operator not offered") << "drago";
    QTest::newRow("capitalised") << "Reinhard";
    QTest::newRow("trailing space") << "reinhard ";
    QTest::newRow("empty") << "";
}

void TestToneMapping::unknownOperatorIsRefused()
{
    QFETCH(QString, id);
    const cv::Mat hdr = randomMap(cv::Size(40, 30), 5, 6);

    QVERIFY(findToneMapOperator(id) == nullptr);
    ToneMapSettings settings(id);
    QCOMPARE(settings.operatorId(), id);
    QVERIFY(settings.toneMapOperator() == nullptr);
    QVERIFY(settings.values().isEmpty());
    QVERIFY(!settings.setValue("gamma", 1.5f));
    QVERIFY(std::isnan(settings.value("gamma")));
    QVERIFY(!settings.isValid());
    QVERIFY2(settings.errorString().contains('"' + id + '"'), qPrintable(settings.errorString()));

    // Not even the default operator's own values make another operator stand in.
    const ToneMapSettings withValues(id, DefaultToneMapping.values());
    QVERIFY(!withValues.isValid());
    QVERIFY(applyToneMapping(hdr, withValues, CV_8U).empty());
    QVERIFY(applyToneMapping(hdr, withValues, CV_16U).empty());
    QVERIFY(m_engine->toneMap(withValues).isNull());
    QVERIFY(m_engine->toneMap16(withValues).empty());
    QCOMPARE(m_stageCalls, 0);
    QCOMPARE(m_warnings.size(), 2);
}

void TestToneMapping::eightAndSixteenBitsAgree_data()
{
    QTest::addColumn<cv::Mat>("hdr");
    QTest::addColumn<ToneMapSettings>("settings");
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
}

void TestToneMapping::eightAndSixteenBitsAgree()
{
    QFETCH(cv::Mat, hdr);
    QFETCH(ToneMapSettings, settings);
    QFETCH(bool, uniform);
    QVERIFY2(settings.isValid(), qPrintable(settings.errorString()));

    const DepthAgreement agreement =
        compareDepths(applyToneMapping(hdr, settings, CV_8U), applyToneMapping(hdr, settings, CV_16U));
    QVERIFY2(agreement.worst <= 1, qPrintable(QString::number(agreement.worst)));
    // Real 16-bit values, not bytes scaled up.
    if (!uniform)
        QVERIFY2(agreement.distinctWords > 256, qPrintable(QString::number(agreement.distinctWords)));
}

void TestToneMapping::cancelledToneMapGivesNothing()
{
    IQHDREngine engine;
    const cv::Mat map = randomMap(cv::Size(64, 48), 5, 8);
    engine.setMergeStage([map](const std::vector<cv::Mat> &, const std::vector<float> &, const cv::Mat &,
                               cv::Mat &hdr) { hdr = map.clone(); });
    engine.setFiles(bracketFiles("ghost"));
    QCOMPARE(engine.createHDR(), int(IQHDREngine::Success));
    QCOMPARE(engine.toneMap16().type(), CV_16UC3);

    engine.cancel();
    cv::Mat words;
    try {
        words = engine.toneMap16();
    } catch (...) {
        QFAIL("a cancelled toneMap16 threw");
    }
    QVERIFY(words.empty());
    QVERIFY(engine.toneMap().isNull());
    QVERIFY(!engine.hdr().empty());
}

QTEST_GUILESS_MAIN(TestToneMapping)
#include "tst_tonemapping.moc"
