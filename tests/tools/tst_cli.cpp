#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(TELLVOX_CLI, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString exifLine(const QString &path, int code, double seconds)
{
    return QString::asprintf("%s\t%d\t%.17g", qPrintable(path), code, seconds);
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolOptions_data();
    void toolOptions();
    void exifAgreesWithSampleTimes();
    void exifReportsUnreadableFiles();

private:
    QDir m_testData;
};

void TestCli::initTestCase()
{
    m_testData.setPath(qEnvironmentVariable("TELLVOX_TESTDATA"));
    QVERIFY2(m_testData.exists("exif"), "set TELLVOX_TESTDATA to the sample photo folder");
    QVERIFY2(QFile::exists(TELLVOX_CLI), TELLVOX_CLI);
}

void TestCli::toolOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");

    QTest::newRow("--version") << QStringList{"--version"} << 0 << "tellvox-hdr-cli " TELLVOX_VERSION "\n"
                               << QString();
    QTest::newRow("--help lists the commands") << QStringList{"--help"} << 0 << "  exif " << QString();
    QTest::newRow("exif --help") << QStringList{"exif", "--help"} << 0 << "exif FILE..." << QString();
    QTest::newRow("no command") << QStringList() << 1 << "Usage:"
                                << "No command given";
    QTest::newRow("unknown command") << QStringList{"blend", "a.jpg"} << 1 << QString() << "\"blend\"";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 1 << QString() << "frobnicate";
    QTest::newRow("exif unknown option") << QStringList{"exif", "-q", "a.jpg"} << 1 << QString() << "'q'";
    QTest::newRow("exif without files") << QStringList{"exif"} << 1 << "Usage:"
                                        << "no FILE given";
}

void TestCli::toolOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
}

void TestCli::exifAgreesWithSampleTimes()
{
    // Exposure times as the sample folder's README lists them; 0 where the reader finds none.
    const struct
    {
        const char *file;
        int code;
        double seconds;
    } samples[] = {
        {"exif/canon_40d_le.jpg", 0, 1.0 / 160},
        {"exif/minolta_z3_be.jpg", 0, 1.0 / 40},
        {"exif/odd_rational_be.jpg", 0, 10000.0 / 1140250},
        {"exif/large_rational_le.jpg", 0, 2147484.0 / 1073741824},
        {"exif/long_4s_le.jpg", 0, 4.0},
        {"exif/orientation6_le.jpg", 0, 1.0 / 60},
        {"exif/no_exposure_time_be.jpg", 0, 0.0},
        {"exif/xmp_app1_before_exif.jpg", 1983, 0.0},
        {"exif/no_exif_jfif_only.jpg", 1983, 0.0},
        {"exif/no_app1_vendor_app12.jpg", 1983, 0.0},
        {"exif/no_app_segments.jpg", 1983, 0.0},
        {"brackets/room/stack_room_exp_0.jpg", 0, 2.0},
        {"brackets/room/stack_room_exp_3.jpg", 0, 1.0 / 30},
        {"brackets/ghost/IMG_0961.JPG", 0, 1.0 / 6},
        {"brackets/memorial/memorial0062.png", 1982, 0.0},
        {"raw/canon_eos_d30.crw", 1982, 0.0},
    };

    QStringList arguments{"exif"};
    QStringList expected;
    for (const auto &sample : samples) {
        const QString path = m_testData.filePath(sample.file);
        arguments << path;
        expected << exifLine(path, sample.code, sample.seconds);
    }

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(run.err, QString());
}

void TestCli::exifReportsUnreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath("missing.jpg");
    const QString good = m_testData.filePath("exif/long_4s_le.jpg");

    const Run run = runTool({"exif", missing, good, dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, exifLine(good, 0, 4.0) + '\n');
    const QStringList errors = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).startsWith(missing + '\t'), qPrintable(run.err));
    QVERIFY2(errors.at(1).startsWith(dir.path() + '\t'), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
