// The merge command under an address-space limit (prlimit --as), as on a cluster node: at every limit
// the merge either writes its picture or ends with the memory message and exit code 5. A library
// that retries an allocation it cannot get (OpenBLAS maps its scratch buffer in a loop until it
// succeeds) would keep the tool running for ever: each run has a generous bound that only such a
// hang reaches.
#include "testdata.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int RunBoundMs = 180000;
constexpr qint64 MiB = qint64(1) << 20;
// Steps of the ladder of limits, and how far above the estimate's figure it goes.
constexpr qint64 Step = 32 * MiB;
constexpr qint64 Above = 288 * MiB;

const char MemoryMessage[] = "There is not enough memory to merge these photos";

struct Run
{
    bool timedOut = false; // still running at the bound, then killed
    bool ended = false;    // exited of itself (not by a signal)
    int exitCode = -1;
    QString err;
};

Run runLimited(qint64 limit, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    environment.insert("LANGUAGE", "");
    process.setProcessEnvironment(environment);
    process.start("prlimit", QStringList{QString("--as=%1").arg(limit), "--", TELLVOX_CLI} + arguments);
    Run run;
    if (!process.waitForFinished(RunBoundMs)) {
        process.kill();
        process.waitForFinished();
        run.timedOut = true;
        return run;
    }
    run.ended = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace

class TestMemoryLimit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyLimitEndsTheMerge_data();
    void everyLimitEndsTheMerge();

private:
    QTemporaryDir m_dir;
};

void TestMemoryLimit::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable("prlimit").isEmpty(), "prlimit (util-linux) is not installed");
}

// The ghost set (three handheld 900 x 600 photos with EXIF times, so the camera response is
// calibrated) with feature alignment forced and the ghost search on: the feature fit, the
// calibration's solver and the ghost masks all run under the limit. Before the feature fit had its
// own solver, this set hung at "Aligning" at limits of 384 to 768 MB.
void TestMemoryLimit::everyLimitEndsTheMerge_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("ghost set, features and ghosts")
        << "ghost" << QStringList{"--align", "features", "--deghost=medium"};
    // No EXIF in the memorial PNGs: the times are estimated and nothing is calibrated.
    QTest::newRow("memorial, features") << "memorial" << QStringList{"--align", "features"};
}

void TestMemoryLimit::everyLimitEndsTheMerge()
{
    QFETCH(QString, set);
    QFETCH(QStringList, options);
    const QString output = m_dir.filePath("merged.jpg");
    const QStringList arguments = QStringList{"merge", "-o", output} + options + bracketPhotos(set);

    // The lowest limit the estimate refuses: below it the program cannot even load its libraries or
    // start its threads (it may end any way there, but never hang).
    // Its message tells what the estimate asks for and what the limit left, so the size of the
    // process at the check, and the limit that is enough, follow from it.
    qint64 refusedAt = -1, needed = -1, available = -1;
    const QRegularExpression figures("need about (\\d+) MB; (-?\\d+) MB are available");
    for (qint64 limit = 128 * MiB; limit <= 8192 * MiB && refusedAt < 0; limit += Step) {
        const Run run = runLimited(limit, arguments);
        QVERIFY2(!run.timedOut, qPrintable(QString("still running after %1 s at a limit of %2 MB")
                                               .arg(RunBoundMs / 1000)
                                               .arg(limit / MiB)));
        QVERIFY2(run.exitCode != 0, qPrintable(QString("merged at %1 MB without a refusal below it: start "
                                                       "the ladder lower")
                                                   .arg(limit / MiB)));
        const QRegularExpressionMatch match = figures.match(run.err);
        if (run.exitCode == 5 && match.hasMatch()) {
            refusedAt = limit;
            needed = match.captured(1).toLongLong() * MiB;
            available = match.captured(2).toLongLong() * MiB;
        }
    }
    QVERIFY2(refusedAt > 0, "no limit was refused by the memory estimate");
    // The ladder starts half the estimate above the process's size at the check, which the estimate
    // refuses: just above the load size a library's own start-up code (before main()) can still
    // fail, depending on whether OpenBLAS's thread mapped its buffer first.
    const qint64 atCheck = refusedAt - available;
    const qint64 foot = atCheck + needed / 2;
    const qint64 enough = atCheck + needed + Above;
    qInfo("refused at %lld MB: the process holds about %lld MB at the check and the estimate asks "
          "%lld MB more; limits from %lld to %lld MB",
          refusedAt / MiB, atCheck / MiB, needed / MiB, foot / MiB, enough / MiB);

    int merged = 0, refused = 0, last = -1;
    for (qint64 limit = foot; limit <= enough; limit += Step) {
        QFile::remove(output);
        const Run run = runLimited(limit, arguments);
        const QString where = QString("at a limit of %1 MB").arg(limit / MiB);
        QVERIFY2(!run.timedOut,
                 qPrintable(QString("still running after %1 s %2").arg(RunBoundMs / 1000).arg(where)));
        QVERIFY2(run.ended, qPrintable(QString("ended by a signal %1: %2").arg(where, run.err)));
        if (run.exitCode == 0) {
            ++merged;
            QVERIFY2(!QImage(output).isNull(), qPrintable(where));
        } else {
            ++refused;
            QVERIFY2(run.exitCode == 5,
                     qPrintable(QString("exit %1 %2: %3").arg(run.exitCode).arg(where, run.err)));
            QVERIFY2(run.err.contains(MemoryMessage), qPrintable(where + ": " + run.err));
            QVERIFY2(!QFile::exists(output), qPrintable(where));
        }
        qInfo("%lld MB: exit %d", limit / MiB, run.exitCode);
        last = run.exitCode;
    }
    // The ladder spans both ends: refused at its foot, merged at its top.
    QVERIFY(refused > 0);
    QVERIFY(merged > 0);
    QCOMPARE(last, 0);
}

QTEST_GUILESS_MAIN(TestMemoryLimit)
#include "tst_memorylimit.moc"
