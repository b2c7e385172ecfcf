/*
 * Tests the exposure-list code. parseExposureSeconds turns one shutter-time text into seconds, or
 * into 0 when the text is unusable or out of range. readExposureList reads a whole list file into
 * an ExposureList, whose status, line, name and reason say how reading ended. timesOf and timeOf
 * look photos up in a list by their bare file name. Each read case first writes its content to a
 * temporary file, so the reader goes through the file system as it would with a real list.
 */
#include "exposurelist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestExposureList : public QObject
{
    Q_OBJECT

private slots:
    void seconds_data();
    void seconds();
    void read_data();
    void read();
    void timesOfPhotos();
    void unreadable();
};

// Each row pairs a text with the seconds expected, and 0.0 marks a rejected text. The bound rows
// show 1/1000000 and 100000 accepted, while 1/2000000 (5e-7) and 200000 are rejected. Zero,
// negatives, division by zero, nan and inf also come back as 0.
void TestExposureList::seconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("fraction") << "1/250" << 1.0 / 250;
    QTest::newRow("whole seconds") << "2" << 2.0;
    QTest::newRow("decimal") << "0.5" << 0.5;
    QTest::newRow("blanks around") << "  1/8 " << 1.0 / 8;
    QTest::newRow("fraction of two numbers") << "10/4" << 2.5;
    QTest::newRow("shortest") << "1/1000000" << 1e-6;
    QTest::newRow("longest") << "100000" << 1e5;
    QTest::newRow("too short") << "1/2000000" << 0.0;
    QTest::newRow("too long") << "200000" << 0.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("negative") << "-1/250" << 0.0;
    QTest::newRow("divided by zero") << "1/0" << 0.0;
    QTest::newRow("word") << "fast" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("slash only") << "/" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
}

// A rejected text must give 0.0 rather than an error or NaN, so one comparison covers both
// accepted and rejected rows.
void TestExposureList::seconds()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(parseExposureSeconds(text), expected);
}

void TestExposureList::read_data()
{
    // The columns are the file content, the expected status, and the 1-based line that stopped
    // reading (0 when reading succeeded). Then come the name reported for a duplicate, and the
    // names and times expected in list.seconds, paired by index.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("times");

    // Debevec's list: name, 1/shutter as a time, further columns.
    QTest::newRow("memorial style") << QByteArray("# Filename  1/shutter_speed f/stop gain(db) ND_filters\n"
                                                  "memorial0062.png 16 8 0 0\n"
                                                  "memorial0065.png 2 8 0 0\n"
                                                  "memorial0068.png 1/4 8 0 0\n")
                                    << int(ExposureList::Read) << 0 << QString()
                                    << QStringList{"memorial0062.png", "memorial0065.png", "memorial0068.png"}
                                    << QVector<double>{16.0, 2.0, 0.25};
    // Folders are stripped, so /shoot/a.jpg and sub/c.jpg become the keys a.jpg and c.jpg. Text
    // after # is dropped even with no space before it (2#last), and empty lines and CR line ends
    // are skipped.
    QTest::newRow("folders ignored, comments, blank lines, tabs, CRLF")
        << QByteArray("\r\n/shoot/a.jpg\t1/250 # first\r\n\r\n  b.jpg 0.5\r\nsub/c.jpg 2#last\r\n")
        << int(ExposureList::Read) << 0 << QString() << QStringList{"a.jpg", "b.jpg", "c.jpg"}
        << QVector<double>{1.0 / 250, 0.5, 2.0};
    QTest::newRow("empty file") << QByteArray() << int(ExposureList::Read) << 0 << QString() << QStringList()
                                << QVector<double>();
    // A failed read leaves seconds empty instead of keeping the lines read so far, so a.jpg is
    // absent even though its line is good.
    QTest::newRow("name without time") << QByteArray("a.jpg 1/250\nb.jpg\n") << int(ExposureList::BadLine)
                                       << 2 << QString() << QStringList() << QVector<double>();
    QTest::newRow("time that is no number")
        << QByteArray("# head\n\na.jpg fast\n") << int(ExposureList::BadLine) << 3 << QString()
        << QStringList() << QVector<double>();
    // 1e6 parses as a number but is above the 100000 limit, so it counts as a bad line just like
    // text that is no number.
    QTest::newRow("time out of range") << QByteArray("a.jpg 1/250\nb.jpg 1e6\n") << int(ExposureList::BadLine)
                                       << 2 << QString() << QStringList() << QVector<double>();
    // Duplicates are judged after folders are stripped, so x/a.jpg and y/a.jpg clash. The line of
    // the second occurrence is reported, along with the bare name.
    QTest::newRow("name twice, in other folders")
        << QByteArray("x/a.jpg 1/250\nb.jpg 1/60\ny/a.jpg 1/15\n") << int(ExposureList::NamedTwice) << 3
        << QStringLiteral("a.jpg") << QStringList() << QVector<double>();
}

void TestExposureList::read()
{
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(int, line);
    QFETCH(QString, name);
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, times);

    // The temporary directory and its file are removed when dir leaves scope, which is after the
    // list has been read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("list.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const ExposureList list = readExposureList(file.fileName());
    QCOMPARE(int(list.status), status);
    QCOMPARE(list.line, line);
    QCOMPARE(list.name, name);
    QCOMPARE(list.seconds.size(), names.size());
    // Sizes are compared first because value() returns 0 for an absent name, and on its own could
    // not reveal extra or missing keys.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(list.seconds.value(names[i]), times[i]);
}

void TestExposureList::timesOfPhotos()
{
    // The list is built by hand with status Read, so lookup is tested apart from file reading.
    ExposureList list;
    list.status = ExposureList::Read;
    list.seconds = {{"a.png", 0.5}, {"b.png", 2.0}, {"c.png", 1.0 / 250}};

    // Matched by file name, whatever folder the photo is in; in the order of the photos.
    QStringList missing;
    QCOMPARE(list.timesOf({"/x/c.png", "b.png", "/y/z/a.png"}, &missing),
             (QVector<double>{1.0 / 250, 2.0, 0.5}));
    QVERIFY(missing.isEmpty());

    // Lookup is case sensitive, so A.PNG does not match a.png. Unmatched photos are left out of
    // the times, so the result can be shorter than the input, and their bare names go to missing
    // in input order.
    QCOMPARE(list.timesOf({"/x/a.png", "/x/d.png", "/x/b.png", "/x/A.PNG"}, &missing),
             (QVector<double>{0.5, 2.0}));
    QCOMPARE(missing, (QStringList{"d.png", "A.PNG"}));
    QCOMPARE(list.timeOf(QStringLiteral("/elsewhere/b.png")), 2.0);
    // A name that is not in the list gives 0.0, the same value parseExposureSeconds uses for a
    // rejected text.
    QCOMPARE(list.timeOf(QStringLiteral("e.png")), 0.0);
}

void TestExposureList::unreadable()
{
    // A path that does not exist and a directory must both fail as Unreadable, each with a
    // non-empty reason.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ExposureList missing = readExposureList(dir.filePath(QStringLiteral("none.txt")));
    QCOMPARE(missing.status, ExposureList::Unreadable);
    QVERIFY(!missing.reason.isEmpty());
    QVERIFY(missing.seconds.isEmpty());

    // A folder is no list.
    const ExposureList folder = readExposureList(dir.path());
    QCOMPARE(folder.status, ExposureList::Unreadable);
    QVERIFY(!folder.reason.isEmpty());
}

QTEST_GUILESS_MAIN(TestExposureList)
#include "tst_exposurelist.moc"
