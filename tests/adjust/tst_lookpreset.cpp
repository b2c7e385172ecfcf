// Presets: the file a look is kept in, its names and where it lives.
#include "lookpreset.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class TestLookPreset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTripKeepsEverything();
    void refusedFiles_data();
    void refusedFiles();
    void names_data();
    void names();
    void savedPresetsAreListedLoadedAndRemoved();
};

// Test mode points QStandardPaths at a location kept for tests, so lookPresetFolder resolves there
// before anything is deleted or written.
void TestLookPreset::initTestCase()
{
    // The presets of this test go to a folder of the test's own, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Clearing presets left by an earlier run is what lets the listing below equal exactly the two
    // names this run saves.
    QDir(lookPresetFolder()).removeRecursively();
}

void TestLookPreset::roundTripKeepsEverything()
{
    LookPreset preset;
    preset.look.effectMode = IQAdjustingParams::BlackWhite;
    preset.look.filterRed = 255;
    preset.look.filterGreen = 10;
    preset.look.filterBlue = 0;
    // Every control at a value of its own, at the ends of their ranges too.
    int i = 0;
    for (const IQAdjustingControl &control : adjustingControls())
        preset.look.*control.field = (i++ % 2) ? control.minimum : control.maximum;
    preset.toneMapOperator = QStringLiteral("local");
    preset.toneMapValues = {{QStringLiteral("strength"), 0.35f}, {QStringLiteral("detail"), 1.75f}};

    LookPreset read;
    QString error;
    // The preset goes to JSON text and straight back, so every field compared below must survive
    // serialisation.
    QVERIFY2(lookPresetFromJson(lookPresetToJson(preset), &read, &error), qPrintable(error));
    QCOMPARE(read.look, preset.look);
    QCOMPARE(read.toneMapOperator, preset.toneMapOperator);
    // Each written key and value pair is searched for in the read list, so the test holds whatever
    // order the pairs come back in.
    QCOMPARE(read.toneMapValues.size(), 2);
    for (const auto &[key, value] : preset.toneMapValues) {
        bool found = false;
        for (const auto &[readKey, readValue] : read.toneMapValues)
            found = found || (readKey == key && readValue == value);
        QVERIFY2(found, qPrintable(key));
    }

    // The keys are the tool's option names; a file with only some keys keeps the defaults.
    QVERIFY(lookPresetFromJson(R"({"contrast": 20})", &read, &error));
    IQAdjustingParams expected;
    expected.contrast = 20;
    // Only contrast may differ from a default-constructed IQAdjustingParams; every other field
    // must keep its default.
    QCOMPARE(read.look, expected);
    QVERIFY(read.toneMapOperator.isEmpty());
}

void TestLookPreset::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("why");
    QTest::newRow("not JSON") << QByteArray("contrast=20") << "";
    QTest::newRow("an array") << QByteArray("[1, 2]") << "not a JSON object";
    QTest::newRow("misspelt key") << QByteArray(R"({"contarst": 20})") << "unknown key \"contarst\"";
    // 101 is one past the accepted vignetting value here, and only the start of the message is
    // matched.
    QTest::newRow("out of range") << QByteArray(R"({"vignetting": 101})")
                                  << "vignetting takes a whole number";
    QTest::newRow("not whole") << QByteArray(R"({"contrast": 2.5})") << "contrast takes a whole number";
    QTest::newRow("text for a number") << QByteArray(R"({"saturation": "10"})") << "saturation takes";
    QTest::newRow("unknown effect") << QByteArray(R"({"effect": "sepia"})") << "unknown effect \"sepia\"";
    QTest::newRow("short filter") << QByteArray(R"({"filter": "FFF"})") << "not six hex digits";
    // Tone-map values are refused unless a "tonemap" key names the operator they belong to.
    QTest::newRow("values without operator")
        << QByteArray(R"({"tm": {"detail": 1}})") << "without a \"tonemap\"";
    QTest::newRow("value not a number")
        << QByteArray(R"({"tonemap": "local", "tm": {"detail": "x"}})") << "tm detail is not a number";
}

void TestLookPreset::refusedFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, why);
    LookPreset preset;
    preset.look.contrast = 7; // left as it was
    QString error;
    // A refused file must not half-apply: the contrast of 7 set above is checked again after the
    // failure.
    QVERIFY(!lookPresetFromJson(json, &preset, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // Each refusal must also come with a message of some text.
    QVERIFY(!error.isEmpty());
    QCOMPARE(preset.look.contrast, 7);
}

void TestLookPreset::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "Evening" << true;
    QTest::newRow("spaces, digits, marks") << "B-W red_2 v1.5" << true;
    QTest::newRow("accented") << QString::fromUtf8("Crépuscule doré") << true;
    QTest::newRow("empty") << "" << false;
    // A leading dot would make a hidden file, and like "../evil" and the slashes it could lead
    // outside the preset folder.
    QTest::newRow("hidden") << ".profile" << false;
    QTest::newRow("parent folder") << "../evil" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("leading space") << " x" << false;
    // A name of 65 characters is refused.
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
}

void TestLookPreset::names()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(isLookPresetName(name), accepted);
    // The path is empty exactly when the name is refused, and an accepted name lands directly in
    // the preset folder.
    QCOMPARE(lookPresetPath(name).isEmpty(), !accepted);
    if (accepted)
        QCOMPARE(QFileInfo(lookPresetPath(name)).absolutePath(),
                 QFileInfo(lookPresetFolder()).absoluteFilePath());
}

void TestLookPreset::savedPresetsAreListedLoadedAndRemoved()
{
    LookPreset warm;
    warm.look.saturation = 30;
    QString error;
    QVERIFY2(saveLookPreset("Warm", warm, &error), qPrintable(error));
    LookPreset mono;
    mono.look.effectMode = IQAdjustingParams::BlackWhite;
    QVERIFY2(saveLookPreset("Mono", mono, &error), qPrintable(error));
    // A name that reaches outside the folder fails to save, so no third entry appears in the
    // listing.
    QVERIFY(!saveLookPreset("../Mono", mono, &error));
    // Warm was saved first, yet the listing has Mono before it.
    QCOMPARE(lookPresetNames(), (QStringList{"Mono", "Warm"}));

    LookPreset read;
    QVERIFY2(loadLookPreset("Warm", &read, &error), qPrintable(error));
    QCOMPARE(read.look, warm.look);
    // A file by its path, as the tool takes it.
    QVERIFY2(loadLookPreset(lookPresetPath("Mono"), &read, &error), qPrintable(error));
    QCOMPARE(read.look, mono.look);
    // A name with no saved file fails, and the message quotes the name asked for.
    QVERIFY(!loadLookPreset("Nothing", &read, &error));
    QVERIFY2(error.contains("no preset is named \"Nothing\""), qPrintable(error));

    QVERIFY(removeLookPreset("Warm"));
    QCOMPARE(lookPresetNames(), QStringList{"Mono"});
    // Removal refuses a name outside the folder, so Mono is left in place.
    QVERIFY(!removeLookPreset("../Mono"));
}

// The tests run under a QCoreApplication, with no GUI application and no display.
QTEST_GUILESS_MAIN(TestLookPreset)
#include "tst_lookpreset.moc"
