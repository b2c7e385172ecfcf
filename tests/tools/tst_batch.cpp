/*
 * Tests the tool's batch command in two ways. The planning functions it links against are called
 * directly with made-up photos: grouping photos into brackets, reading capture times, naming
 * outputs, splitting shards, and sizing jobs and threads. The built program at TELLVOX_CLI is also
 * run as a child process over copies of the sample photos. The child-process tests share one
 * temporary folder, m_work, in which makeBrackets lays out nine room photos as three brackets and
 * referencePictures caches what a plain merge makes of each, so batch output can be compared byte
 * for byte. Results are judged by exit code, by the summary the tool writes to standard error, and
 * by the files left in the output folder, where strayFiles allows nothing but the expected
 * pictures and the batch record.
 */
#include "batchplan.h"
#include "batchrecord.h"
#include "memoryestimate.h"
#include "testdata.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <csignal>

// Needed so QVector<BatchPhoto> can be a QTest data column, which addColumn and QFETCH only accept
// for registered metatypes.
Q_DECLARE_METATYPE(QVector<BatchPhoto>)

#include <fcntl.h>
#include <unistd.h>

namespace {

// The outcome of one child process; exitCode stays -1 and both texts stay empty when the process
// did not finish normally in time.
struct Run
{
    int exitCode = -1;
    QString err;
    QString out;
};

// Starts program, waits up to timeoutMs (two minutes by default) and collects the exit code and
// both output streams, decoded from the local encoding. A timeout or a crash returns the default
// Run, so a test comparing the exit code fails instead of reading partial output; on a timeout the
// QProcess destructor kills the child that is still running.
Run runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Runs the command-line program whose path the build passes in TELLVOX_CLI, with the default
// timeout.
Run runTool(const QStringList &arguments)
{
    return runProgram(TELLVOX_CLI, arguments);
}

// A photo at t seconds into the shoot.
BatchPhoto shot(const QString &path, double t, double exposure, const QString &sequence = "/a")
{
    // The path is the sequence folder plus the name, so shot("p0.jpg", ...) becomes /a/p0.jpg,
    // which describe() shows as a/p0.jpg.
    BatchPhoto photo;
    photo.path = sequence + "/" + path;
    photo.sequence = sequence;
    photo.hasTime = true;
    // Whole milliseconds, truncated: t = 0.3 gives 300.
    photo.timeMs = qint64(t * 1000.0);
    photo.exposure = exposure;
    return photo;
}

BatchPhoto untimed(const QString &path, double exposure = 0.0, const QString &sequence = "/a")
{
    // Built as a timed shot and then stripped of its time, so path and sequence are formed the
    // same way as for timed photos.
    BatchPhoto photo = shot(path, 0.0, exposure, sequence);
    photo.hasTime = false;
    photo.timeMs = 0;
    return photo;
}

// "a/1 a/2 | a/3" style: the file names of each group, the groups apart.
QString describe(const QList<QStringList> &groups)
{
    // Each path is cut to its last two parts, folder and name, so the sequence shows in the
    // expected strings; an empty list of groups gives an empty string, which the rows use for
    // nothing skipped.
    QStringList parts;
    for (const QStringList &group : groups) {
        QStringList names;
        for (const QString &path : group)
            names << path.section('/', -2);
        parts << names.join(' ');
    }
    return parts.join(" | ");
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing picture compares unequal to any
    // nonempty reference instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files in a folder, hidden ones included, that are not the expected pictures (nor the record of
// what the batch wrote, which belongs there).
QStringList strayFiles(const QString &dir, const QStringList &expected)
{
    QStringList stray;
    // Hidden entries count too, so a leftover dot-folder or temporary file of a run shows up as
    // stray; a folder that does not exist lists nothing and yields an empty list.
    for (const QString &name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!expected.contains(name) && name != QLatin1String(RecordName))
            stray << name;
    }
    return stray;
}

} // namespace

// Qt runs the test slots in the order they are declared; each _data function feeds the like-named
// test row by row through QFETCH.
class TestBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void grouping_data();
    void grouping();
    void captureTime_data();
    void captureTime();
    void outputsAndShards();
    void automaticJobs_data();
    void automaticJobs();
    void threadsShareTheCores_data();
    void threadsShareTheCores();
    void planFromSamplePhotos_data();
    void planFromSamplePhotos();
    void onlyRegularFilesArePhotos();
    void batchMatchesMergeCalls();
    void lookAndRadiance();
    void killedRunResumes();
    void photosItDidNotWriteAreKept();
    void twoFoldersShareAnOutputFolder();
    void workFoldersOfKilledRunsGo();
    void namesInvalidInTheLocaleAreReported();
    void failuresAndUsage_data();
    void failuresAndUsage();

private:
    // Nine copies of room photos in three brackets of three (names s0_0 ... s2_2, in order).
    QString makeBrackets(const QString &dir);
    // The three pictures the tool's own merge makes of those brackets.
    QList<QByteArray> referencePictures(const QString &dir);

    // Root of every folder the tests make, removed with the test object. Tests share it, so each
    // uses folder names of its own, except the photos folder that makeBrackets fills once and
    // several tests reuse.
    QTemporaryDir m_work;
    QString m_photos;
    QList<QByteArray> m_reference;
};

// Only checks that the temporary folder could be made; sample photos are checked per test, so the
// tests on made-up data run without them.
void TestBatch::initTestCase()
{
    QVERIFY(m_work.isValid());
}

QString TestBatch::makeBrackets(const QString &dir)
{
    // Brackets that overlap in exposure, so each picture differs from the others.
    const int sets[3][3] = {{0, 1, 2}, {2, 3, 4}, {4, 5, 6}};
    // Bracket s takes room exposures 2s to 2s+2, so exposure 2 sits in the first and second
    // brackets and exposure 4 in the second and third.
    QDir().mkpath(dir);
    for (int s = 0; s < 3; ++s) {
        for (int f = 0; f < 3; ++f) {
            const QString source =
                testDataPath(QString("brackets/room/stack_room_exp_%1.jpg").arg(sets[s][f]));
            const QString target = QDir(dir).filePath(QString("s%1_%2.jpg").arg(s).arg(f));
            // An existing copy is kept, so tests calling this on the same folder reuse it; any
            // failed copy returns an empty path, which callers check.
            if (!QFile::exists(target) && !QFile::copy(source, target))
                return QString();
            // Gives every copy the same mode, owner read-write and group read, whatever mode the
            // copy came with.
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        }
    }
    return dir;
}

// Each bracket is merged with default settings into reference_<s>.jpg in m_work only once; later
// calls read the cached files whatever dir they are given, so they must get photos of the same
// content. A failed merge returns an empty list, which the callers' size check catches.
QList<QByteArray> TestBatch::referencePictures(const QString &dir)
{
    QList<QByteArray> pictures;
    for (int s = 0; s < 3; ++s) {
        const QString output = m_work.filePath(QString("reference_%1.jpg").arg(s));
        if (!QFile::exists(output)) {
            QStringList arguments{"merge", "-q", "-o", output};
            for (int f = 0; f < 3; ++f)
                arguments << QDir(dir).filePath(QString("s%1_%2.jpg").arg(s).arg(f));
            if (runTool(arguments).exitCode != 0)
                return {};
        }
        pictures << fileBytes(output);
    }
    return pictures;
}

void TestBatch::grouping_data()
{
    // groupSize 0 groups by time and exposure, a number groups by count; the expected strings are
    // in describe() form.
    QTest::addColumn<QVector<BatchPhoto>>("photos");
    QTest::addColumn<int>("groupSize");
    QTest::addColumn<QString>("brackets");
    QTest::addColumn<QString>("skipped");

    // Three brackets of 1/60, 1/250, 1/15 s, shot 0.3 s apart, 8 s between brackets; given out of order.
    QVector<BatchPhoto> threeThreeThree;
    // Photo numbers run b*3+f and times b*8+f*0.3: inside a bracket the shots are 0.3 s apart,
    // while from p2 at 0.6 s to p3 at 8 s is 7.4 s, above the 2 s gap grouping() uses. f counts
    // down, so each bracket is given last shot first.
    for (int b = 0; b < 3; ++b) {
        const double exposures[3] = {1.0 / 60, 1.0 / 250, 1.0 / 15};
        for (int f = 2; f >= 0; --f)
            threeThreeThree << shot(QString("p%1.jpg").arg(b * 3 + f), b * 8.0 + f * 0.3, exposures[f]);
    }
    QTest::newRow("3-3-3 by time") << threeThreeThree << 0
                                   << "a/p0.jpg a/p1.jpg a/p2.jpg | a/p3.jpg a/p4.jpg "
                                      "a/p5.jpg | a/p6.jpg a/p7.jpg a/p8.jpg"
                                   << "";

    // A 1.5 s exposure inside the bracket leaves a gap under --gap 2; the next bracket comes 10 s later.
    QTest::newRow("5-bracket with a gap inside")
        << QVector<BatchPhoto>{shot("a.jpg", 0.0, 0.1),   shot("b.jpg", 0.2, 0.4),   shot("c.jpg", 0.7, 1.5),
                               shot("d.jpg", 2.3, 0.025), shot("e.jpg", 2.5, 0.006), shot("f.jpg", 12.5, 0.1),
                               shot("g.jpg", 12.7, 0.4),  shot("h.jpg", 13.2, 0.025)}
        << 0 << "a/a.jpg a/b.jpg a/c.jpg a/d.jpg a/e.jpg | a/f.jpg a/g.jpg a/h.jpg"
        << "";

    // Continuous shooting with no gap: the repeat of the first exposure starts the next bracket.
    QTest::newRow("exposure repeat")
        << QVector<BatchPhoto>{shot("1.jpg", 0.0, 0.01), shot("2.jpg", 0.3, 0.04), shot("3.jpg", 0.6, 0.0025),
                               shot("4.jpg", 0.9, 0.01), shot("5.jpg", 1.2, 0.04), shot("6.jpg", 1.5, 0.0025)}
        << 0 << "a/1.jpg a/2.jpg a/3.jpg | a/4.jpg a/5.jpg a/6.jpg"
        << "";

    // The same time with another bias is another exposure (a camera that brackets by ISO); the same
    // time and bias is a repeat.
    QVector<BatchPhoto> biased;
    // All six share exposure 0.01 and come 0.3 s apart, so only the bias can split them: the 0.0
    // at index 3 repeats the first photo's bias and opens the second bracket.
    const double biases[6] = {0.0, -2.0, 2.0, 0.0, -2.0, 2.0};
    for (int i = 0; i < 6; ++i) {
        BatchPhoto photo = shot(QString("%1.jpg").arg(i + 1), 0.3 * i, 0.01);
        photo.hasBias = true;
        photo.bias = biases[i];
        biased << photo;
    }
    QTest::newRow("bias tells exposures apart")
        << biased << 0 << "a/1.jpg a/2.jpg a/3.jpg | a/4.jpg a/5.jpg a/6.jpg"
        << "";

    // Without a capture time: file-name order, one group unless an exposure repeats; after the timed ones.
    QTest::newRow("no EXIF") << QVector<BatchPhoto>{untimed("c.png"),         untimed("a.png"),
                                                    untimed("b.png"),         shot("t1.jpg", 0, 0.1),
                                                    shot("t2.jpg", 0.5, 0.2), shot("t3.jpg", 0.9, 0.4)}
                             << 0 << "a/t1.jpg a/t2.jpg a/t3.jpg | a/a.png a/b.png a/c.png"
                             << "";
    // No photo has a time here, so only the repeat of 0.5 at 4.png starts a second group.
    QTest::newRow("no time, exposures repeat")
        << QVector<BatchPhoto>{untimed("1.png", 0.5), untimed("2.png", 0.125), untimed("3.png", 2.0),
                               untimed("4.png", 0.5), untimed("5.png", 0.125), untimed("6.png", 2.0)}
        << 0 << "a/1.png a/2.png a/3.png | a/4.png a/5.png a/6.png"
        << "";
    // A group smaller than a merge takes is reported and never planned: its merge could only fail,
    // and a run again would never finish it.
    QTest::newRow("two-photo group skipped")
        << QVector<BatchPhoto>{shot("1.jpg", 0, 0.01), shot("2.jpg", 0.4, 0.04), shot("3.jpg", 30, 0.01),
                               shot("4.jpg", 30.3, 0.04), shot("5.jpg", 30.6, 0.0025)}
        << 0 << "a/3.jpg a/4.jpg a/5.jpg"
        << "a/1.jpg a/2.jpg";

    // Photo 4 comes 29.2 s after photo 3, far past the 2 s gap; alone it is under three, so it is
    // skipped while 1 to 3 are planned.
    QTest::newRow("lone photo skipped")
        << QVector<BatchPhoto>{shot("1.jpg", 0, 0.01), shot("2.jpg", 0.4, 0.04), shot("3.jpg", 0.8, 0.0025),
                               shot("4.jpg", 30, 0.01)}
        << 0 << "a/1.jpg a/2.jpg a/3.jpg"
        << "a/4.jpg";

    // Two cameras (folders) shooting at the same moments never mix, though their times interleave.
    QTest::newRow("mixed cameras")
        << QVector<BatchPhoto>{shot("x1.jpg", 0.0, 0.01, "/cam2"),   shot("y1.jpg", 0.1, 0.02, "/cam1"),
                               shot("x2.jpg", 0.3, 0.04, "/cam2"),   shot("y2.jpg", 0.4, 0.08, "/cam1"),
                               shot("x3.jpg", 0.6, 0.0025, "/cam2"), shot("y3.jpg", 0.7, 0.005, "/cam1")}
        << 0 << "cam1/y1.jpg cam1/y2.jpg cam1/y3.jpg | cam2/x1.jpg cam2/x2.jpg cam2/x3.jpg"
        << "";

    // --group N ignores times and exposures: name order per folder; a remainder under three is skipped.
    QTest::newRow("group 3") << QVector<BatchPhoto>{shot("g.jpg", 1, 0.1),    untimed("a.jpg"),
                                                    shot("c.jpg", 50, 0.1),   shot("b.jpg", 9, 0.1),
                                                    shot("e.jpg", 3, 0.1),    untimed("d.jpg"),
                                                    untimed("f.jpg"),         untimed("z.jpg", 0, "/b"),
                                                    untimed("y.jpg", 0, "/b")}
                             << 3 << "a/a.jpg a/b.jpg a/c.jpg | a/d.jpg a/e.jpg a/f.jpg"
                             << "a/g.jpg | b/y.jpg b/z.jpg";
}

void TestBatch::grouping()
{
    QFETCH(QVector<BatchPhoto>, photos);
    QFETCH(int, groupSize);
    QFETCH(QString, brackets);
    QFETCH(QString, skipped);

    // 2.0 is the gap in seconds the rows are worked out against. In the "group 3" row, folder a
    // sorts a to g, giving a b c and d e f with g left over, and folder b has only y and z, so
    // both remainders land in skipped.
    const BatchGrouping grouping = groupPhotos(photos, groupSize, 2.0);
    QCOMPARE(describe(grouping.brackets), brackets);
    QCOMPARE(describe(grouping.skipped), skipped);
}

void TestBatch::captureTime_data()
{
    // The inputs are the three EXIF-style strings; a row with ok false expects the read flag
    // cleared, and its milliseconds are not checked.
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<QString>("subSec");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("msAfterBase"); // after 2015-08-21 09:11:58 UTC

    QTest::newRow("plain") << "2015:08:21 09:11:58"
                           << ""
                           << "" << true << 0LL;
    // The sub-second text is read as digits after a decimal point: "5" is 0.5 s = 500 ms, "05" is
    // 0.05 s = 50 ms, and "93712" keeps only its first three digits, 937 ms.
    QTest::newRow("sub-seconds are a fraction") << "2015:08:21 09:11:58"
                                                << "5"
                                                << "" << true << 500LL;
    QTest::newRow("leading zero") << "2015:08:21 09:11:58"
                                  << "05"
                                  << "" << true << 50LL;
    QTest::newRow("long digits") << "2015:08:21 09:11:58"
                                 << "93712"
                                 << "" << true << 937LL;
    // Local 11:11:58 at +02:00 and local 04:41:58 at -04:30 both come to 09:11:58 UTC, the base,
    // so both rows expect 0.
    QTest::newRow("offset east") << "2015:08:21 11:11:58"
                                 << ""
                                 << "+02:00" << true << 0LL;
    QTest::newRow("offset west") << "2015:08:21 04:41:58"
                                 << ""
                                 << "-04:30" << true << 0LL;
    // A date of all zeros, a string of spaces and an empty string must all be refused.
    QTest::newRow("zeroed date") << "0000:00:00 00:00:00"
                                 << ""
                                 << "" << false << 0LL;
    QTest::newRow("blank") << "                   "
                           << ""
                           << "" << false << 0LL;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << false << 0LL;
}

void TestBatch::captureTime()
{
    QFETCH(QString, dateTime);
    QFETCH(QString, subSec);
    QFETCH(QString, offset);
    QFETCH(bool, ok);
    QFETCH(qint64, msAfterBase);

    // Starts as the opposite of the expected flag, so the comparison passes only if captureTimeMs
    // writes the flag itself.
    bool read = !ok;
    const qint64 ms =
        captureTimeMs(dateTime.toStdString(), subSec.toStdString(), offset.toStdString(), &read);
    QCOMPARE(read, ok);
    if (ok) {
        // ms counts from the Unix epoch in UTC; taking the difference from the base keeps the rows
        // small and readable.
        const qint64 base = QDateTime(QDate(2015, 8, 21), QTime(9, 11, 58), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(ms - base, msAfterBase);
    }
}

void TestBatch::outputsAndShards()
{
    // Three brackets start with IMG_1.JPG in different folders, and the fourth starts with a name
    // holding two dots.
    const QList<QStringList> brackets{{"/x/a/IMG_1.JPG", "/x/a/IMG_2.JPG"},
                                      {"/x/b/IMG_1.JPG", "/x/b/IMG_5.JPG"},
                                      {"/x/c/IMG_1.JPG", "/x/c/IMG_9.JPG"},
                                      {"/x/c/shot.v2.tif", "/x/c/shot.v3.tif"}};
    // Beside the photos: names collide only within one folder.
    QVector<BatchBracket> beside = planBrackets(brackets, QString(), "png", true);
    // Only the last suffix goes: shot.v2.tif gives shot.v2_HDR.png. The radiance file takes the
    // same base with .hdr when the last argument asks for it.
    QCOMPARE(beside[0].output, QString("/x/a/IMG_1_HDR.png"));
    QCOMPARE(beside[0].radiance, QString("/x/a/IMG_1_HDR.hdr"));
    QCOMPARE(beside[1].output, QString("/x/b/IMG_1_HDR.png"));
    QCOMPARE(beside[3].output, QString("/x/c/shot.v2_HDR.png"));
    // Into one folder: the second and third IMG_1 get numbers of their own.
    QVector<BatchBracket> together = planBrackets(brackets, "/out", "jpg", false);
    // In one folder the names are numbered in bracket order: the first keeps IMG_1_HDR.jpg, and
    // the next two take -2 and -3.
    QCOMPARE(together[0].output, QString("/out/IMG_1_HDR.jpg"));
    QCOMPARE(together[1].output, QString("/out/IMG_1_HDR-2.jpg"));
    QCOMPARE(together[2].output, QString("/out/IMG_1_HDR-3.jpg"));
    // With false as the last argument no radiance path is planned.
    QVERIFY(together[2].radiance.isEmpty());

    int k = -1, n = -1;
    // K/N reads as shard K of N with 0 <= K < N; the bad list covers K equal to N, a negative K, a
    // missing or non-numeric part, N of zero and a third part.
    QVERIFY(parseShard("1/3", &k, &n));
    QCOMPARE(k, 1);
    QCOMPARE(n, 3);
    for (const char *bad : {"3/3", "-1/2", "1", "a/2", "0/0", "1/2/3"})
        QVERIFY2(!parseShard(bad, &k, &n), bad);

    // Shards of every size together hold each bracket exactly once.
    for (int shards = 1; shards <= 5; ++shards) {
        QList<int> seen;
        for (int s = 0; s < shards; ++s) {
            // Each bracket goes to the shard named by its index modulo the shard count; with 5
            // shards and 4 brackets, shard 4 gets none. Sorting all collected indexes must give 0
            // to 3 once each, so a doubled or lost bracket changes the list.
            for (const BatchBracket &bracket : shardOf(together, s, shards)) {
                QCOMPARE(bracket.index % shards, s);
                seen << bracket.index;
            }
        }
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen, (QList<int>{0, 1, 2, 3}));
    }

    // A plan line is compact JSON on one line with the keys index, output and photos; no radiance
    // key appears here.
    QCOMPARE(planLine(together[1]), QByteArray(R"({"index":1,"output":"/out/IMG_1_HDR-2.jpg",)"
                                               R"("photos":["/x/b/IMG_1.JPG","/x/b/IMG_5.JPG"]})"));
}

void TestBatch::automaticJobs_data()
{
    // Columns are the core count, free memory in bytes (0 for unknown), the estimated bytes per
    // merge (0 for none) and the jobs expected.
    QTest::addColumn<int>("cores");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<qint64>("estimate");
    QTest::addColumn<int>("jobs");

    const qint64 mb = 1 << 20;
    // The estimate for three 6000x4000 photos, taken from estimateMergeBytes itself, so the memory
    // rows use the same figure the tool does.
    const qint64 three24 = estimateMergeBytes(3, QSize(6000, 4000));
    // With 20000 MiB free, two cores bound the jobs to 2; with 7000 MiB on 16 cores, memory bounds
    // them to 3; too little memory still gives 1; and a zero estimate or unknown memory falls back
    // to the core count, 4.
    QTest::newRow("cores bound") << 2 << 20000 * mb << three24 << 2;
    QTest::newRow("memory bound") << 16 << 7000 * mb << three24 << 3; // 1,714 MiB each
    QTest::newRow("too little memory still runs one") << 4 << 100 * mb << three24 << 1;
    QTest::newRow("nothing to estimate") << 4 << 100 * mb << 0LL << 4;
    QTest::newRow("memory unknown") << 4 << 0LL << three24 << 4;
}

void TestBatch::automaticJobs()
{
    QFETCH(int, cores);
    QFETCH(qint64, available);
    QFETCH(qint64, estimate);
    QFETCH(int, jobs);
    // The global function is named with :: because this class has a test slot of the same name.
    QCOMPARE(::automaticJobs(cores, available, estimate), jobs);
}

void TestBatch::threadsShareTheCores_data()
{
    // Threads per job are the cores split among the planned jobs, rounded down and never under
    // one: 16 cores over 3 jobs gives 5, and 2 cores over 3 jobs gives 1.
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("jobsGiven"); // 0: auto
    QTest::addColumn<qint64>("available");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("threads");

    const qint64 mb = 1 << 20;
    QTest::newRow("auto, 2 cores, memory for two: one core each") << 2 << 0 << 20000 * mb << 2 << 1;
    QTest::newRow("auto, 2 cores, memory for one: it takes both") << 2 << 0 << 1500 * mb << 1 << 2;
    QTest::newRow("auto, 16 cores, memory for three: 5 each") << 16 << 0 << 7000 * mb << 3 << 5;
    QTest::newRow("1 job on 2 cores: both") << 2 << 1 << 20000 * mb << 1 << 2;
    QTest::newRow("more jobs than cores: one each") << 2 << 3 << 20000 * mb << 3 << 1;
    QTest::newRow("one core") << 1 << 0 << 20000 * mb << 1 << 1;
}

void TestBatch::threadsShareTheCores()
{
    QFETCH(int, cores);
    QFETCH(int, jobsGiven);
    QFETCH(qint64, available);
    QFETCH(int, jobs);
    QFETCH(int, threads);
    // As batch plans a run: the jobs first (a number given is a most), then the cores shared out.
    const qint64 estimate = estimateMergeBytes(3, QSize(6000, 4000));
    // A given job count takes the place of the core count as the ceiling automaticJobs may reach,
    // so memory can still lower it; 0 lets the cores be that ceiling. With 1 job given on 2 cores,
    // 1 is planned and both cores go to its threads.
    const int planned = ::automaticJobs(jobsGiven == 0 ? cores : jobsGiven, available, estimate);
    QCOMPARE(planned, jobs);
    QCOMPARE(threadsPerJob(cores, planned), threads);
}

void TestBatch::planFromSamplePhotos_data()
{
    // arguments end with one or two sample folders named relative to the test data; plan lists
    // each expected bracket as its photos' file names joined by spaces; skipped counts the groups
    // reported as too small.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("plan"); // each bracket: its photos' names
    QTest::addColumn<int>("skipped");

    const QString room = "stack_room_exp_%1.jpg";
    // Shot 15 to 22 s apart; three of them are larger than the part read for EXIF.
    QTest::newRow("room, gaps split") << QStringList{"brackets/room"} << QStringList{} << 7;
    // A 30 s gap exceeds every spacing, so all seven photos form one bracket.
    QTest::newRow("room, --gap 30") << QStringList{"--gap", "30", "brackets/room"}
                                    << QStringList{QStringList{room.arg(0), room.arg(1), room.arg(2),
                                                               room.arg(3), room.arg(4), room.arg(5),
                                                               room.arg(6)}
                                                       .join(' ')}
                                    << 0;
    // No EXIF: one bracket in name order; the folders' brackets in folder order.
    QTest::newRow("memorial and ghost")
        << QStringList{"brackets/memorial", "brackets/ghost"}
        << QStringList{"IMG_0959.JPG IMG_0960.JPG IMG_0961.JPG",
                       "memorial0062.png memorial0065.png memorial0068.png memorial0071.png memorial0074.png"}
        << 0;
}

void TestBatch::planFromSamplePhotos()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, plan);
    QFETCH(int, skipped);
    TVX_REQUIRE_TESTDATA("brackets/memorial");

    // The last argument and, when it is a sample folder, the one before it are turned into full
    // paths; option values such as the 30 of --gap are left as they are.
    const QString folder = testDataPath(arguments.last());
    arguments.last() = folder;
    if (arguments.size() >= 2 && arguments[arguments.size() - 2].startsWith("brackets/"))
        arguments[arguments.size() - 2] = testDataPath(arguments[arguments.size() - 2]);
    const Run run = runTool(QStringList{"batch", "--plan"} << arguments);
    QCOMPARE(run.exitCode, 0);
    QStringList brackets;
    // --plan writes one JSON object per line to standard output, one per bracket.
    for (const QString &line : run.out.split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject bracket = QJsonDocument::fromJson(line.toUtf8()).object();
        QStringList names;
        for (const QJsonValue &photo : bracket.value("photos").toArray())
            names << QFileInfo(photo.toString()).fileName();
        // Indexes must run 0, 1, 2 in the order of the lines.
        QCOMPARE(bracket.value("index").toInt(), brackets.size());
        // With no --out the picture goes beside the bracket's first photo, named by its base name
        // plus _HDR.jpg: IMG_0959.JPG gives IMG_0959_HDR.jpg in the same folder.
        QCOMPARE(bracket.value("output").toString(),
                 QFileInfo(bracket.value("photos").toArray().first().toString()).absolutePath() + "/" +
                     QFileInfo(names.first()).completeBaseName() + "_HDR.jpg");
        brackets << names.join(' ');
    }
    QCOMPARE(brackets, plan);
    // Each too-small group yields one line with this phrase on standard error.
    QCOMPARE(run.err.count("a group of fewer than three photos"), skipped);
}

// A link to a device (or a named pipe) in a folder is no photo: reading it would never end.
void TestBatch::onlyRegularFilesArePhotos()
{
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    const QDir dir(m_work.filePath("devices"));
    QVERIFY(dir.mkpath("."));
    // Copies the ghost JPEGs, which with --group 3 form the single bracket the run must plan.
    for (const QString &photo :
         QDir(testDataPath("brackets/ghost")).entryList({"*.JPG"}, QDir::Files, QDir::Name))
        QVERIFY(QFile::copy(testDataPath("brackets/ghost/" + photo), dir.filePath(photo)));
    // Both special names end in .jpg, so only their file type can keep them out.
    QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.jpg")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0644), 0);

    const Run run = runTool({"batch", "--plan", "--group", "3", dir.path()});
    QCOMPARE(run.exitCode, 0);
    // One plan line: neither special file joins a bracket.
    QCOMPARE(run.out.count('\n'), 1);
    QVERIFY2(!run.out.contains("zero.jpg") && !run.out.contains("pipe.jpg"), qPrintable(run.out));
    // They are passed over without the skip report that a too-small group gets.
    QVERIFY2(!run.err.contains("skipped"), qPrintable(run.err));
}

void TestBatch::batchMatchesMergeCalls()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString photos = makeBrackets(m_work.filePath("photos"));
    QVERIFY(!photos.isEmpty());
    // The overlapping exposures make the three references differ, which the next check confirms,
    // so a picture written under another bracket's name cannot match by chance.
    const QList<QByteArray> reference = referencePictures(photos);
    QCOMPARE(reference.size(), 3);
    QVERIFY(reference[0] != reference[1] && reference[1] != reference[2]);
    // Each picture is named after the first photo of its bracket.
    const QStringList names{"s0_0_HDR.jpg", "s1_0_HDR.jpg", "s2_0_HDR.jpg"};

    // The room photos were shot 15 s and more apart: grouped by count here.
    const Run plan = runTool({"batch", "--plan", "--group", "3", "--out", m_work.filePath("plan"), photos});
    QCOMPARE(plan.exitCode, 0);
    QCOMPARE(plan.out.split('\n', Qt::SkipEmptyParts).size(), 3);
    // --plan writes no picture, even with --out given.
    QVERIFY(!QFileInfo::exists(m_work.filePath("plan/s0_0_HDR.jpg")));

    // The pictures must be byte-identical to the lone merges whether one or two merges run at
    // once.
    for (const QString &jobs : QStringList{"1", "2"}) {
        const QString out = m_work.filePath("jobs" + jobs);
        const Run run = runTool({"batch", "--group", "3", "--jobs", jobs, "--out", out, photos});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains("3 brackets: 3 merged, 0 already done, 0 failed"), qPrintable(run.err));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(fileBytes(QDir(out).filePath(names[i])) == reference[i], qPrintable(names[i]));
        QCOMPARE(strayFiles(out, names), QStringList());
    }

    // GNU parallel runs the shards, as it would on other machines over ssh.
    const QString parallel = QStandardPaths::findExecutable("parallel");
    if (parallel.isEmpty())
        QSKIP("GNU parallel is not installed");
    const QString out = m_work.filePath("parallel");
    const Run shards =
        runProgram(parallel, {"--will-cite", "-j", "2", TELLVOX_CLI, "batch", "--group", "3", "--jobs", "1",
                              "--out", out, "--shard", "{}/2", photos, ":::", "0", "1"});
    QVERIFY2(shards.exitCode == 0, qPrintable(shards.err));
    // Together the shards must give the same three pictures and nothing else.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(fileBytes(QDir(out).filePath(names[i])) == reference[i], qPrintable(names[i]));
    QCOMPARE(strayFiles(out, names), QStringList());
}

void TestBatch::lookAndRadiance()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString photos = makeBrackets(m_work.filePath("photos"));
    QVERIFY(!photos.isEmpty());
    // The look options are those of the adjust command and the tone-mapping ones those of merge;
    // batch takes both.
    const QStringList look{"--effect", "black-white", "--filter", "ff8000", "--vignetting", "40"};
    const QStringList toneMap{"--tonemap", "local", "--tm-detail", "1.5"};

    // What merge (with the tone mapping) and then adjust make of the first bracket.
    const QString merged = m_work.filePath("look_merged.png");
    const QString adjusted = m_work.filePath("look_adjusted.png");
    // The reference is built in two steps, merge with the tone mapping and then adjust with the
    // look; batch must match it in one run.
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", merged} + toneMap +
                     QStringList{QDir(photos).filePath("s0_0.jpg"), QDir(photos).filePath("s0_1.jpg"),
                                 QDir(photos).filePath("s0_2.jpg")})
                 .exitCode,
             0);
    QCOMPARE(runTool(QStringList{"adjust"} << look << merged << adjusted).exitCode, 0);

    const QString out = m_work.filePath("look");
    const Run run =
        runTool(QStringList{"batch", "--group", "3", "--format", "png", "--radiance", "--out", out}
                << toneMap << look << photos);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The picture equals the two-step result and differs from the merge alone, so the look was
    // applied and not dropped.
    QCOMPARE(fileBytes(QDir(out).filePath("s0_0_HDR.png")), fileBytes(adjusted));
    QVERIFY(fileBytes(QDir(out).filePath("s0_0_HDR.png")) != fileBytes(merged));
    for (int i = 0; i < 3; ++i)
        QVERIFY(fileBytes(QDir(out).filePath(QString("s%1_0_HDR.hdr").arg(i))).startsWith("#?RADIANCE"));
    QCOMPARE(strayFiles(out, {"s0_0_HDR.png", "s1_0_HDR.png", "s2_0_HDR.png", "s0_0_HDR.hdr", "s1_0_HDR.hdr",
                              "s2_0_HDR.hdr"}),
             QStringList());
}

void TestBatch::killedRunResumes()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    // Photos of their own: one gets touched below.
    const QString photos = makeBrackets(m_work.filePath("resume_photos"));
    QVERIFY(!photos.isEmpty());
    // References come from the shared photos folder, whose files have the same content, since
    // referencePictures caches by bracket number only.
    const QList<QByteArray> reference = referencePictures(makeBrackets(m_work.filePath("photos")));
    QCOMPARE(reference.size(), 3);
    const QString out = m_work.filePath("resume");
    const QStringList names{"s0_0_HDR.jpg", "s1_0_HDR.jpg", "s2_0_HDR.jpg"};
    const QStringList arguments{"batch", "--group", "3", "--jobs", "1", "--out", out, photos};

    QProcess first;
    first.start(TELLVOX_CLI, arguments);
    QVERIFY(first.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms, for up to a minute, for the first picture, so the signal is sent only
    // after at least one bracket is done.
    while (!QFileInfo::exists(QDir(out).filePath(names[0])) && clock.elapsed() < 60000)
        QThread::msleep(20);
    QVERIFY(QFileInfo::exists(QDir(out).filePath(names[0])));
    ::kill(pid_t(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 128 + SIGTERM);
    QVERIFY(first.readAllStandardError().contains("interrupted"));

    // Only whole pictures, the first of them; no folder or file of the killed child.
    QStringList present = strayFiles(out, {});
    // One or two pictures may be done by then, never all three, and nothing but finished pictures
    // may be left.
    QVERIFY2(!present.isEmpty() && present.size() < 3, qPrintable(present.join(' ')));
    QCOMPARE(strayFiles(out, names), QStringList());
    QCOMPARE(fileBytes(QDir(out).filePath(names[0])), reference[0]);
    // Its modification time shows below whether a later run wrote the picture again.
    const QDateTime firstTime = QFileInfo(QDir(out).filePath(names[0])).lastModified();

    QThread::msleep(20);
    Run second = runTool(arguments);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    // The resumed run counts exactly the pictures the killed one finished as already done.
    QVERIFY2(second.err.contains(QString("merged, %1 already done").arg(present.size())),
             qPrintable(second.err));
    QCOMPARE(QFileInfo(QDir(out).filePath(names[0])).lastModified(), firstTime);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(fileBytes(QDir(out).filePath(names[i])) == reference[i], qPrintable(names[i]));
    QCOMPARE(strayFiles(out, names), QStringList());

    // A photo changed after its picture makes that bracket due again; --force redoes them all.
    const QString touched = QDir(photos).filePath("s1_2.jpg");
    QFile file(touched);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    second = runTool(arguments);
    QVERIFY2(second.err.contains("3 brackets: 1 merged, 2 already done"), qPrintable(second.err));
    QCOMPARE(QFileInfo(QDir(out).filePath(names[0])).lastModified(), firstTime);
    // --force merges all three again regardless of times.
    second = runTool(QStringList(arguments) << "--force");
    QVERIFY2(second.err.contains("3 brackets: 3 merged, 0 already done"), qPrintable(second.err));
}

// A file of the user's that bears a bracket's picture name is never written over, older or newer:
// the picture takes the next name, and a second run finds it done.
void TestBatch::photosItDidNotWriteAreKept()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString dir = m_work.filePath("kept");
    QDir().mkpath(dir);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(QFile::copy(testDataPath(QString("brackets/room/stack_room_exp_%1.jpg").arg(i)),
                            QDir(dir).filePath(QString("IMG_%1.jpg").arg(i))));
    // IMG_1_HDR.jpg is the name the bracket of IMG_1 to IMG_3 would get; the user's text takes it
    // first.
    const QString users = QDir(dir).filePath("IMG_1_HDR.jpg");
    {
        QFile file(users);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own picture");
    }
    // Newer than the photos: once taken for "already done".
    QFile(users).setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);

    Run run = runTool({"batch", "--group", "3", dir});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(fileBytes(users), QByteArray("the user's own picture"));
    // The picture takes the next free number, -2, as outputsAndShards shows for name collisions.
    const QString picture = QDir(dir).filePath("IMG_1_HDR-2.jpg");
    QVERIFY(!QImage(picture).isNull());
    const QByteArray merged = fileBytes(picture);
    QVERIFY2(run.err.contains("1 merged"), qPrintable(run.err));

    // The second run must recognise IMG_1_HDR-2.jpg as its own and count it done, without merging
    // again.
    run = runTool({"batch", "--group", "3", dir});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.err.contains("1 already done"), qPrintable(run.err));
    // --force redoes the bracket's own picture, and still nothing of the user's.
    run = runTool({"batch", "--group", "3", "--force", dir});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(fileBytes(users), QByteArray("the user's own picture"));
    // A forced merge writes the same bytes to the same -2 name.
    QCOMPARE(fileBytes(picture), merged);
    // The record file is allowed; anything else, such as an IMG_1_HDR-3.jpg, would be stray.
    QCOMPARE(strayFiles(dir, {"IMG_1.jpg", "IMG_2.jpg", "IMG_3.jpg", "IMG_1_HDR.jpg", "IMG_1_HDR-2.jpg"}),
             QStringList());
}

// Two cameras' brackets with the same names merged into one --out folder: the second never replaces
// the first's picture, and "already done" is each bracket's own picture.
void TestBatch::twoFoldersShareAnOutputFolder()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString camA = m_work.filePath("shared/camA"), camB = m_work.filePath("shared/camB");
    const QString out = m_work.filePath("shared/out");
    for (const QString &cam : {camA, camB}) {
        QDir().mkpath(cam);
        // camA takes room exposures 0 to 2 and camB exposures 4 to 6, so the two pictures differ
        // in bytes, while both folders name their photos DSC0001 to DSC0003.
        const int first = cam == camA ? 0 : 4;
        for (int i = 0; i < 3; ++i)
            QVERIFY(QFile::copy(testDataPath(QString("brackets/room/stack_room_exp_%1.jpg").arg(first + i)),
                                QDir(cam).filePath(QString("DSC000%1.jpg").arg(i + 1))));
    }
    QCOMPARE(runTool({"batch", "--group", "3", "--out", out, camA}).exitCode, 0);
    const QByteArray a = fileBytes(QDir(out).filePath("DSC0001_HDR.jpg"));
    QVERIFY(!a.isEmpty());
    // camB's bracket wants the same name, DSC0001_HDR.jpg, finds it taken and takes -2.
    Run run = runTool({"batch", "--group", "3", "--out", out, camB});
    QVERIFY2(run.exitCode == 0 && run.err.contains("1 merged"), qPrintable(run.err));
    QCOMPARE(fileBytes(QDir(out).filePath("DSC0001_HDR.jpg")), a);
    const QByteArray b = fileBytes(QDir(out).filePath("DSC0001_HDR-2.jpg"));
    QVERIFY(!b.isEmpty() && b != a);
    // Each camera run alone finds its own picture done rather than the other's.
    for (const QString &cam : {camA, camB}) {
        run = runTool({"batch", "--group", "3", "--out", out, cam});
        QVERIFY2(run.exitCode == 0 && run.err.contains("1 already done"), qPrintable(run.err));
    }
    QCOMPARE(fileBytes(QDir(out).filePath("DSC0001_HDR.jpg")), a);
    QCOMPARE(fileBytes(QDir(out).filePath("DSC0001_HDR-2.jpg")), b);
}

// The hidden work folder of a run killed outright goes at the next run; one of a live process stays.
void TestBatch::workFoldersOfKilledRunsGo()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString photos = makeBrackets(m_work.filePath("stale/photos"));
    QVERIFY(!photos.isEmpty());
    const QString out = m_work.filePath("stale/out");
    QDir().mkpath(out);
    // A process that has ended and been reaped: its number is free.
    QProcess probe;
    // processId() is read while the process is running, since it gives 0 once the process has
    // ended.
    probe.start("true", QStringList());
    QVERIFY(probe.waitForStarted());
    const qint64 deadPid = probe.processId();
    QVERIFY(probe.waitForFinished());
    // Work folders are named .tellvox-batch-<pid>-0; one is made for the ended pid and one for
    // this test's own pid, which stays alive throughout.
    const QString dead = QDir(out).filePath(QString(".tellvox-batch-%1-0").arg(deadPid));
    const QString live =
        QDir(out).filePath(QString(".tellvox-batch-%1-0").arg(QCoreApplication::applicationPid()));
    // Each folder gets a part-written file under a picture name the run will produce.
    for (const QString &folder : {dead, live}) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath("s0_0_HDR.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1000, 'x'));
    }
    const Run run = runTool({"batch", "--group", "3", "--plan", "--out", out, photos});
    QCOMPARE(run.exitCode, 0);
    // Planning alone touches nothing.
    QVERIFY(QFileInfo::exists(dead));
    // The merging run removes the ended process's folder and leaves the live one, which the test
    // removes itself.
    const Run merged = runTool({"batch", "--group", "3", "--out", out, photos});
    QVERIFY2(merged.exitCode == 0, qPrintable(merged.err));
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(live));
    QDir(live).removeRecursively();
}

// Linux names are bytes: a photo whose name is not valid UTF-8 is named (as Qt can) and fails the
// run, in a folder or given directly, as merge reports it; the other brackets are merged.
void TestBatch::namesInvalidInTheLocaleAreReported()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");
    const QString dir = m_work.filePath("bytes");
    QDir().mkpath(dir);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(QFile::copy(testDataPath(QString("brackets/room/stack_room_exp_%1.jpg").arg(i)),
                            QDir(dir).filePath(QString("IMG_%1.jpg").arg(i))));
    const QByteArray photo = fileBytes(testDataPath("brackets/room/stack_room_exp_4.jpg"));
    // The name is built as bytes with QFile::encodeName, since the byte 0xFF cannot come through a
    // QString; O_EXCL makes open refuse an existing file.
    const QByteArray odd = QFile::encodeName(dir) + "/odd\xff.jpg";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    // The file holds a real photo, so only its name can keep it from being read.
    QCOMPARE(::write(fd, photo.constData(), size_t(photo.size())), ssize_t(photo.size()));
    ::close(fd);

    // $1 gives the folder and $1/odd$ff.jpg gives the file itself; the script sets ff to the byte
    // 0xFF with printf '\377'.
    for (const QString &given : {QString("$1"), QString("$1/odd$ff.jpg")}) {
        // Through the shell, which hands the bytes over as they are.
        QProcess process;
        // sh -c takes the script first, then $0 and $1: here the tool's path and the folder.
        process.start("/bin/sh",
                      {"-c", "ff=$(printf '\\377'); exec \"$0\" batch --group 3 --plan \"" + given + "\"",
                       TELLVOX_CLI, dir});
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The message names the file with U+FFFD where the byte was, as QString decoding shows it.
        QVERIFY2(err.contains("batch: cannot read " + dir +
                              "/odd\ufffd.jpg: the name is not valid in the system's "
                              "encoding"),
                 qPrintable(err));
        // Planning reports them and plans the rest.
        QCOMPARE(process.exitCode(), 0);
    }
    QProcess process;
    // Merging the folder also goes through the shell, so the folder path is handed over as bytes.
    process.start("/bin/sh", {"-c", "exec \"$0\" batch --group 3 \"$1\"", TELLVOX_CLI, dir});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The run ends with code 6 while the IMG bracket is still merged and the odd photo is counted
    // as not read.
    QCOMPARE(process.exitCode(), 6);
    QVERIFY2(err.contains("1 merged") && err.contains("1 photos not read"), qPrintable(err));
    QVERIFY(QFileInfo::exists(QDir(dir).filePath("IMG_1_HDR.jpg")));
}

void TestBatch::failuresAndUsage_data()
{
    // brokenPhoto damages s1_1.jpg before the run; message is text that standard error must
    // contain, with %1 and %2 filled in for the damaged case.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("brokenPhoto");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("format") << QStringList{"--format", "gif"} << false << 2
                            << "--format takes jpg, png, bmp, avif or jxl";
    QTest::newRow("jobs") << QStringList{"--jobs", "0"} << false << 2 << "--jobs takes auto or a number";
    QTest::newRow("group") << QStringList{"--group", "1"} << false << 2 << "--group takes auto or a number";
    QTest::newRow("group of two") << QStringList{"--group", "2"} << false << 2
                                  << "--group takes auto or a number of 3";
    QTest::newRow("shard") << QStringList{"--shard", "2/2"} << false << 2 << "--shard takes K/N";
    QTest::newRow("gap") << QStringList{"--gap", "soon"} << false << 2 << "--gap takes seconds";
    // inf, nan and 1e400, which overflows a double to infinity, are refused like plain text.
    for (const char *endless : {"inf", "nan", "1e400"})
        QTest::newRow(qPrintable(QString("gap %1").arg(endless)))
            << QStringList{"--gap", endless} << false << 2 << "--gap takes seconds";
    QTest::newRow("look value, as adjust says")
        << QStringList{"--contrast", "500"} << false << 2 << "batch: --contrast takes a whole number";
    QTest::newRow("quality as merge takes it") << QStringList{"--quality", "0"} << false << 2
                                               << "batch: --quality takes a whole number from 1 to 100";
    QTest::newRow("depth") << QStringList{"--depth", "12"} << false << 2 << "batch: --depth takes 8 or 16";
    // 16 bits are refused with the default JPEG format.
    QTest::newRow("16 bits in JPEG") << QStringList{"--depth", "16"} << false << 2
                                     << "--depth 16 needs --format png";
    QTest::newRow("align") << QStringList{"--align", "stars"} << false << 2 << "batch: --align takes";
    QTest::newRow("tone mapping") << QStringList{"--tonemap", "fancy"} << false << 2
                                  << "batch: unknown tone mapping \"fancy\"";
    QTest::newRow("tone-mapping value of another operator")
        << QStringList{"--tonemap", "drago", "--tm-detail", "1"} << false << 2
        << "batch: --tm-detail is no value of drago";
    // The missing input fails the run before anything is written, even though the photos folder is
    // given too.
    QTest::newRow("missing input") << QStringList{"/nonexistent/folder"} << false << 2
                                   << "no such file or folder";
    // One damaged photo fails its bracket only, named with merge's own reason.
    QTest::newRow("damaged photo") << QStringList{} << true << 6
                                   << "failed: %1/s1_0_HDR.jpg: merge exit code 3: %2/s1_1.jpg";
}

void TestBatch::failuresAndUsage()
{
    QFETCH(QStringList, options);
    QFETCH(bool, brokenPhoto);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_6.jpg");

    // One folder per row, named by the data tag with spaces turned to underscores, so rows never
    // share photos or output.
    const QString dir = m_work.filePath(QString("fail_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    const QString photos = makeBrackets(dir + "/photos");
    QVERIFY(!photos.isEmpty());
    if (brokenPhoto) {
        QFile file(QDir(photos).filePath("s1_1.jpg"));
        // Cutting the file to 2000 bytes leaves a JPEG that merge cannot read.
        QVERIFY(file.resize(2000));
    }
    const QString out = dir + "/out";
    const Run run = runTool(QStringList{"batch", "--group", "3", "--out", out} << options << photos);
    QCOMPARE(run.exitCode, exitCode);
    // %1 becomes the out folder and %2 the absolute photos folder, matching the paths merge
    // prints.
    if (brokenPhoto)
        message = message.arg(out, QFileInfo(photos).absoluteFilePath());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    if (brokenPhoto) {
        // The damaged bracket fails alone; the other two are merged and only their pictures are
        // left.
        QVERIFY(run.err.contains("3 brackets: 2 merged, 0 already done, 1 failed"));
        QCOMPARE(strayFiles(out, {"s0_0_HDR.jpg", "s2_0_HDR.jpg"}), QStringList());
    } else {
        // A usage error must leave the output folder empty or never made.
        QVERIFY(strayFiles(out, {}).isEmpty());
    }
}

// Runs the tests without a GUI application object; the .moc include supplies the Q_OBJECT code for
// a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
