#include "imagewriting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestImageWriting : public QObject
{
    Q_OBJECT

private slots:
    void replacesOnlyWhenComplete_data();
    void replacesOnlyWhenComplete();
    void keepsPermissionsAndLinks();
    void byNameWritesTheTemporaryFile();
    void picturesByTheirSuffix();
};

void TestImageWriting::replacesOnlyWhenComplete_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("failure"); // empty: the write succeeds

    QTest::newRow("new file") << false << QString();
    QTest::newRow("over a file") << true << QString();
    QTest::newRow("failing, new file") << false << "the encoder gave up";
    QTest::newRow("failing, over a file") << true << "the encoder gave up";
}

void TestImageWriting::replacesOnlyWhenComplete()
{
    QFETCH(bool, existing);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("out.bin");
    const QByteArray old("an earlier good file");
    if (existing)
        QVERIFY(writeBytes(path, old));

    QStringList during;
    const QString message = writeFileAtomically(path, [&](QIODevice &device) {
        device.write("new content, ");
        during = entries(dir.path());
        device.write("in two parts");
        return failure;
    });
    QCOMPARE(message, failure);
    // While it is written the folder holds the target as it was, and nothing else: the new file
    // has no name until it is complete.
    QCOMPARE(during, existing ? QStringList{"out.bin"} : QStringList());
    if (failure.isEmpty())
        QCOMPARE(fileBytes(path), QByteArray("new content, in two parts"));
    else
        QCOMPARE(fileBytes(path), existing ? old : QByteArray());
    QCOMPARE(entries(dir.path()), existing || failure.isEmpty() ? QStringList{"out.bin"} : QStringList());
}

void TestImageWriting::keepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath("target.bin");
    const QString link = dir.filePath("link.bin");
    QVERIFY(writeBytes(target, "old"));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, permissions));
    QVERIFY(QFile::link("target.bin", link));

    QCOMPARE(writeFileAtomically(link,
                                 [](QIODevice &device) {
                                     device.write("new");
                                     return QString();
                                 }),
             QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fileBytes(target), QByteArray("new"));
    QCOMPARE(QFile::permissions(target) & 0xf0ff, permissions); // the "user" bits repeat the owner's

    // A folder is not replaced.
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    const QString message =
        writeFileAtomically(dir.filePath("folder"), [](QIODevice &) { return QString(); });
    QVERIFY(!message.isEmpty());
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(entries(dir.path()), (QStringList{"link.bin", "target.bin"}));
}

void TestImageWriting::byNameWritesTheTemporaryFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("map.hdr");
    QVERIFY(writeBytes(path, "old"));

    // An encoder that opens the file by its name: the name ends in the target's suffix.
    QString seen;
    QCOMPARE(writeFileAtomicallyByName(path,
                                       [&](const QString &temporaryPath) {
                                           seen = temporaryPath;
                                           return writeBytes(temporaryPath, "new") ? QString() : "failed";
                                       }),
             QString());
    QCOMPARE(QFileInfo(seen).absolutePath(), dir.path());
    QVERIFY2(QFileInfo(seen).fileName().startsWith(".tellvox-") && seen.endsWith(".hdr"), qPrintable(seen));
    QCOMPARE(fileBytes(path), QByteArray("new"));

    QCOMPARE(writeFileAtomicallyByName(path,
                                       [](const QString &temporaryPath) {
                                           writeBytes(temporaryPath, "half");
                                           return QStringLiteral("No space left on device");
                                       }),
             QStringLiteral("No space left on device"));
    QCOMPARE(fileBytes(path), QByteArray("new"));
    QCOMPARE(entries(dir.path()), QStringList{"map.hdr"});

    // Where nothing can be created, the system's reason.
    QCOMPARE(
        writeFileAtomicallyByName(dir.filePath("missing/map.hdr"), [](const QString &) { return QString(); }),
        QString::fromLocal8Bit(std::strerror(ENOENT)));
}

void TestImageWriting::picturesByTheirSuffix()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(7, 5, QImage::Format_RGB888);
    picture.fill(QColor(10, 200, 30));
    for (const char *name : {"a.png", "b.BMP"}) {
        const QString path = dir.filePath(name);
        QCOMPARE(writeImageFile(path, picture), QString());
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB888), picture);
    }
    QCOMPARE(imageFormatForFile("x.JPEG"), QByteArray("jpeg"));
    QCOMPARE(imageFormatForFile("x.xyz"), QByteArray());
    QVERIFY(!writeImageFile(dir.filePath("c.xyz"), picture).isEmpty());
    QCOMPARE(entries(dir.path()), (QStringList{"a.png", "b.BMP"}));
}

QTEST_GUILESS_MAIN(TestImageWriting)
#include "tst_imagewriting.moc"
