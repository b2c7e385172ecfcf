// The merge command's exposure, depth and alignment options, run as a user would.
#include "testdata.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <set>

namespace {

// Outcome of one tool run. Only the exit code and standard error are kept, because the tests judge
// a run by its status and its messages and look at results through the files it writes.
struct Run
{
    // Stays -1 when the process did not end normally, so a crashed or hung run fails every
    // comparison with 0 or 2.
    int exitCode = -1;
    QString err;
};

// Waits up to 120000 ms (two minutes). On a timeout or an abnormal exit it returns the default
// Run, with exit code -1 and empty text. Standard output is never read. Standard error is decoded
// with the local 8-bit encoding.
Run runTool(const QStringList &arguments)
{
    QProcess process;
    process.start(TELLVOX_CLI, arguments);
    Run run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Whole file contents, or an empty array when the file cannot be opened.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Seven times for the seven room photos, from the longest to the shortest. They match
// stack_room_exp_0 … stack_room_exp_6, as the exposure-list row below shows.
const char RoomTimes[] = "2,0.5,1/8,1/30,1/125,1/1000,1/4000";
// Five times for the memorial photos. memorialListMatchesTimes expects them to give the same file
// as the memorial image_list.txt.
const char MemorialTimes[] = "16,2,1/4,1/32,1/256";

} // namespace

class TestMergeOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void givenTimesMatchExif_data();
    void givenTimesMatchExif();
    void memorialListMatchesTimes();
    void wrongUsage_data();
    void wrongUsage();
    void sixteenBitOutput_data();
    void sixteenBitOutput();
    void sixteenBitTiffBracket();
    void alignmentOff();
    void batchPassesDepthAndAlignment();
    void batchPassesExposureList();

private:
    // Lives for the whole test case, so the reference merged in initTestCase stays available to
    // every later test.
    QTemporaryDir m_dir;
    QString m_plainRoom;      // the room merged from its EXIF times
    QString m_plainRoomNotes; // what that merge printed
};

// Merges the room once without -q, so its standard error keeps the notes that alignmentOff
// inspects. Its output is the reference that several tests compare byte for byte.
void TestMergeOptions::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    QVERIFY(m_dir.isValid());
    m_plainRoom = m_dir.filePath("room.png");
    const Run run = runTool(QStringList{"merge", "-o", m_plainRoom} << bracketPhotos("room"));
    QCOMPARE(run.exitCode, 0);
    m_plainRoomNotes = run.err;
}

// The room's EXIF times given on the command line, or in a list (comments, further columns,
// paths and 1/N included), give the very file that the EXIF times give.
void TestMergeOptions::givenTimesMatchExif_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("value");
    QTest::newRow("--times") << "--times" << RoomTimes;
    // Blanks around the values must not change the result.
    QTest::newRow("--times with spaces") << "--times"
                                         << " 2, 0.5 ,1/8,1/30, 1/125,1/1000,1/4000";
    // The rows are in reverse order and mix decimals with 1/N: 0.001 = 1/1000, 0.008 = 1/125,
    // 0.125 = 1/8. The last line names a file that is not among the photos, and the merge must
    // still succeed.
    QTest::newRow("--exposure-list") << "--exposure-list"
                                     << "# Filename  exposure  f/stop\n"
                                        "stack_room_exp_6.jpg 1/4000 8\n"
                                        "/elsewhere/stack_room_exp_5.jpg\t0.001\n"
                                        "stack_room_exp_4.jpg 0.008   # 1/125\n"
                                        "\n"
                                        "stack_room_exp_3.jpg 1/30\n"
                                        "stack_room_exp_2.jpg 0.125\n"
                                        "stack_room_exp_1.jpg 0.5\n"
                                        "stack_room_exp_0.jpg 2\n"
                                        "not_in_the_set.jpg 4\n";
}

void TestMergeOptions::givenTimesMatchExif()
{
    QFETCH(QString, option);
    QFETCH(QString, value);
    // For the list row, the table text is written to a file and the option receives that file's
    // path instead.
    if (option == "--exposure-list") {
        const QString list = m_dir.filePath("room_list.txt");
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(value.toUtf8());
        file.close();
        value = list;
    }
    const QString output = m_dir.filePath("given.png");
    // Every row writes the same given.png, so each row overwrites the previous one before
    // comparing.
    const Run run = runTool(QStringList{"merge", "-q", "-o", output, option, value} << bracketPhotos("room"));
    QCOMPARE(run.exitCode, 0);
    // Equal bytes, not only equal pixels: the given times must lead to exactly the same encoded
    // file.
    QVERIFY(fileBytes(output) == fileBytes(m_plainRoom));
}

// The memorial PNGs have no EXIF: their image_list.txt gives the times, as --times would, and
// the picture is not the estimated one.
void TestMergeOptions::memorialListMatchesTimes()
{
    TVX_REQUIRE_TESTDATA("brackets/memorial/image_list.txt");
    const QStringList photos = bracketPhotos("memorial");
    const QString listed = m_dir.filePath("memorial_list.png");
    const QString timed = m_dir.filePath("memorial_times.png");
    const QString estimated = m_dir.filePath("memorial_estimated.png");
    // Three merges of the same photos: by list, by --times and with neither.
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", listed, "--exposure-list",
                                 testDataPath("brackets/memorial/image_list.txt")}
                     << photos)
                 .exitCode,
             0);
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", timed, "--times", MemorialTimes} << photos).exitCode,
             0);
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", estimated} << photos).exitCode, 0);
    QVERIFY(fileBytes(listed) == fileBytes(timed));
    // Without times the tool estimates them. A different file shows that the list's times were
    // really used.
    QVERIFY(fileBytes(listed) != fileBytes(estimated));
}

// Each message only has to appear somewhere in standard error. The room set has seven photos,
// which is where the counts in the first rows come from.
void TestMergeOptions::wrongUsage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("listText"); // written to LIST when not empty
    QTest::addColumn<QString>("message");

    QTest::newRow("too few times") << QStringList{"--times", "1,2"} << ""
                                   << "2 times for 7 photos";
    QTest::newRow("too many times") << QStringList{"--times", "1,2,3,4,5,6,7,8"} << ""
                                    << "8 times for 7 photos";
    QTest::newRow("time of 0") << QStringList{"--times", "2,0.5,0,1/30,1/125,1/1000,1/4000"} << ""
                               << "not \"0\"";
    QTest::newRow("1/0") << QStringList{"--times", "2,0.5,1/0,1/30,1/125,1/1000,1/4000"} << ""
                         << "not \"1/0\"";
    QTest::newRow("word") << QStringList{"--times", "2,0.5,fast,1/30,1/125,1/1000,1/4000"} << ""
                          << "not \"fast\"";
    QTest::newRow("negative") << QStringList{"--times", "2,0.5,-1,1/30,1/125,1/1000,1/4000"} << ""
                              << "not \"-1\"";
    // The list file must exist, so that the failure comes from combining the two options and not
    // from a missing file.
    QTest::newRow("both") << QStringList{"--times", RoomTimes, "--exposure-list", "LIST"} << "x.jpg 1\n"
                          << "not both";
    // The list covers only exp_0 to exp_2, so all four missing names must be reported in one
    // message.
    QTest::newRow("list without some photos")
        << QStringList{"--exposure-list", "LIST"}
        << "stack_room_exp_0.jpg 2\nstack_room_exp_1.jpg 0.5\nstack_room_exp_2.jpg 1/8\n"
        << "no time for stack_room_exp_3.jpg, stack_room_exp_4.jpg, stack_room_exp_5.jpg, "
           "stack_room_exp_6.jpg";
    QTest::newRow("list line without a time")
        << QStringList{"--exposure-list", "LIST"} << "# times\nstack_room_exp_0.jpg\n"
        << "line 2";
    QTest::newRow("list naming a photo twice")
        << QStringList{"--exposure-list", "LIST"} << "stack_room_exp_0.jpg 2\nstack_room_exp_0.jpg 1\n"
        << "names stack_room_exp_0.jpg twice";
    // listText is empty, so no file is written. The message must quote the path that was given.
    QTest::newRow("missing list") << QStringList{"--exposure-list", "/nonexistent/list.txt"} << ""
                                  << "/nonexistent/list.txt";
    // OUT becomes usage_out in the temporary directory, so this option turns into -o
    // …/usage_out.jpg.
    QTest::newRow("depth 16 as JPEG") << QStringList{"--depth", "16", "-o", "OUT.jpg"} << ""
                                      << "PNG or TIFF";
    QTest::newRow("depth 16 as BMP") << QStringList{"--depth", "16", "-o", "OUT.bmp"} << ""
                                     << "PNG or TIFF";
    QTest::newRow("depth 12") << QStringList{"--depth", "12"} << ""
                              << "8 or 16";
    QTest::newRow("align mtb") << QStringList{"--align", "mtb"} << ""
                               << "translation, features, auto or none";
}

// Every wrong usage must end with exit code 2 and the expected message, and must leave no output
// file behind.
void TestMergeOptions::wrongUsage()
{
    QFETCH(QStringList, options);
    QFETCH(QString, listText);
    QFETCH(QString, message);
    const QString list = m_dir.filePath("usage_list.txt");
    // The same usage_list.txt is reused by every row. Truncate keeps a shorter text from leaving
    // the tail of a longer earlier one.
    if (!listText.isEmpty()) {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(listText.toUtf8());
    }
    // Placeholders are replaced within each argument, so "OUT.bmp" keeps its suffix.
    for (QString &option : options) {
        option.replace("LIST", list);
        option.replace("OUT", m_dir.filePath("usage_out"));
    }
    const Run run = runTool(QStringList{"merge", "-q"} << options << bracketPhotos("room"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Checks the JPEG and BMP rows: a refused depth must not produce a file anyway.
    QVERIFY(!QFile::exists(m_dir.filePath("usage_out.jpg")));
    QVERIFY(!QFile::exists(m_dir.filePath("usage_out.bmp")));
}

// 16 bits read back as 16 bits: far more than 256 values, and the 8-bit picture is their
// rounding.
void TestMergeOptions::sixteenBitOutput_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("PNG") << "png";
    QTest::newRow("TIFF") << "tif";
}

void TestMergeOptions::sixteenBitOutput()
{
    QFETCH(QString, suffix);
    const QString deep = m_dir.filePath("deep." + suffix);
    const Run run = runTool(QStringList{"merge", "-q", "--depth", "16", "-o", deep} << bracketPhotos("room"));
    QCOMPARE(run.exitCode, 0);
    // The test requires the reader to give Format_RGBX64, with four 16-bit words per pixel.
    const QImage words = QImageReader(deep).read();
    // Converted to RGB888, so the reference row has three bytes per pixel and lines up with the
    // loop's indexing.
    const QImage bytes = QImage(m_plainRoom).convertToFormat(QImage::Format_RGB888);
    QCOMPARE(words.format(), QImage::Format_RGBX64);
    QCOMPARE(words.size(), bytes.size());
    std::set<quint16> distinct;
    int worst = 0;
    for (int y = 0; y < words.height(); ++y) {
        // Index 4 * x + c with c < 3 skips the fourth, unused word of each pixel.
        const quint16 *w = reinterpret_cast<const quint16 *>(words.constScanLine(y));
        const uchar *b = bytes.constScanLine(y);
        for (int x = 0; x < words.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                distinct.insert(w[4 * x + c]);
                // The top byte of a 16-bit value is compared with the 8-bit value. Dropping the
                // low byte can land one below a rounded value: for example 32767 >> 8 = 127, while
                // 32767 / 257 ≈ 127.5.
                worst = std::max(worst, std::abs(int(w[4 * x + c] >> 8) - int(b[3 * x + c])));
            }
        }
    }
    qInfo("%s: %d distinct 16-bit values; top 8 bits differ from the 8-bit picture by at most %d",
          qPrintable(suffix), int(distinct.size()), worst);
    // More than 256 distinct values means the output is not merely the 8-bit picture widened.
    QVERIFY(distinct.size() > 256);
    QVERIFY(worst <= 1);
}

// A bracket of 16-bit TIFFs, as a raw converter writes them (here the room's frames, each value
// × 257), with the room's times: the picture of the JPEGs themselves.
void TestMergeOptions::sixteenBitTiffBracket()
{
    QStringList tiffs;
    for (const QString &photo : bracketPhotos("room")) {
        tiffs << m_dir.filePath(QFileInfo(photo).completeBaseName() + ".tiff");
        // Each TIFF keeps its photo's base name. Saving must succeed, or the test stops.
        QVERIFY(QImage(photo).convertToFormat(QImage::Format_RGBX64).save(tiffs.last(), "tiff"));
    }
    const QString output = m_dir.filePath("from_tiff.png");
    // TIFFs carry no EXIF times, so the room's times are given explicitly.
    const Run run = runTool(QStringList{"merge", "-q", "-o", output, "--times", RoomTimes} << tiffs);
    QCOMPARE(run.exitCode, 0);
    // The same pixels; only the JPEGs have metadata to carry.
    const QImage fromTiff(output), fromJpeg(m_plainRoom);
    QVERIFY(!fromTiff.isNull());
    QCOMPARE(fromTiff, fromJpeg);
}

void TestMergeOptions::alignmentOff()
{
    const QString output = m_dir.filePath("unaligned.png");
    const Run run = runTool(QStringList{"merge", "--align", "none", "-o", output} << bracketPhotos("room"));
    QCOMPARE(run.exitCode, 0);
    // The reference run did report shifts, so their absence in the unaligned run below is
    // meaningful.
    QVERIFY(m_plainRoomNotes.contains("Shift of photo 1 "));
    QVERIFY2(!run.err.contains("Shift of photo"), qPrintable(run.err));
    QVERIFY(run.err.contains("Not aligned"));
    // The asserted 640 x 427 is the room photos' full frame.
    QCOMPARE(QImage(output).size(), QSize(640, 427));
}

void TestMergeOptions::batchPassesDepthAndAlignment()
{
    QDir dir(m_dir.filePath("batch"));
    QVERIFY(dir.mkpath("."));
    const QStringList room = bracketPhotos("room");
    // Three room photos make up exactly one group of three for the batch.
    for (int i : {1, 3, 5})
        QVERIFY(QFile::copy(room[i], dir.filePath(QFileInfo(room[i]).fileName())));
    // Depth 16 with JPEG output is refused, and the message must point to --format png.
    Run run = runTool({"batch", "--group", "3", "--format", "jpg", "--depth", "16", dir.path()});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--format png"), qPrintable(run.err));

    run =
        runTool({"batch", "--group", "3", "--format", "png", "--depth", "16", "--align", "none", dir.path()});
    QCOMPARE(run.exitCode, 0);
    // The output is named after stack_room_exp_1, the group's first file, plus _HDR.
    const QImage picture(dir.filePath("stack_room_exp_1_HDR.png"));
    QCOMPARE(picture.format(), QImage::Format_RGBX64);
    // Not aligned: the whole frame.
    QCOMPARE(picture.size(), QSize(640, 427));
}

// One list for a whole shoot: each bracket's merge takes its photos' times from it.
void TestMergeOptions::batchPassesExposureList()
{
    TVX_REQUIRE_TESTDATA("brackets/memorial/image_list.txt");
    const QString list = testDataPath("brackets/memorial/image_list.txt");
    QDir dir(m_dir.filePath("memorial"));
    QVERIFY(dir.mkpath("."));
    // The copies go into their own directory, so the batch sees only this one bracket.
    QStringList copies;
    for (const QString &photo : bracketPhotos("memorial")) {
        copies << dir.filePath(QFileInfo(photo).fileName());
        QVERIFY(QFile::copy(photo, copies.last()));
    }
    // A plain merge with the list gives the reference for the batch result.
    const QString single = m_dir.filePath("memorial_single.png");
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", single, "--exposure-list", list} << copies).exitCode,
             0);

    // A group of 5 takes all five memorial photos as one bracket.
    Run run = runTool({"batch", "--group", "5", "--format", "png", "--exposure-list", list, dir.path()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(fileBytes(dir.filePath("memorial0062_HDR.png")) == fileBytes(single));

    // A missing list must fail the batch with usage code 2, and the message must name the file.
    run = runTool({"batch", "--exposure-list", m_dir.filePath("no_such_list.txt"), dir.path()});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("no_such_list.txt"), qPrintable(run.err));
}

// No GUI application object is created, because images are only read, converted and written here.
QTEST_GUILESS_MAIN(TestMergeOptions)
#include "tst_mergeoptions.moc"
