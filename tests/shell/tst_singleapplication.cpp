#include "platform.h"
#include "singleapplication.h"
#include "singleapplication_p.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Runs the helper program; it shares one instance key with every other helper.
std::unique_ptr<QProcess> startHelper(const QStringList &arguments = {})
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(INSTANCE_HELPER), arguments);
    return process;
}

// waitForFinished() says false for a process that has already ended.
bool finishes(QProcess &process, int timeoutMs = 10000)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

QString helperKey()
{
    auto process = startHelper({QStringLiteral("--print-key")});
    if (!finishes(*process))
        return QString();
    return QString::fromLatin1(process->readAllStandardOutput().trimmed());
}

// Reads lines until one starts with prefix; returns it, or an empty array on time-out.
QByteArray waitForLine(QProcess &process, const QByteArray &prefix, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (process.state() == QProcess::NotRunning)
            return QByteArray();
        process.waitForReadyRead(100);
    }
    return QByteArray();
}

void quitHelper(QProcess &process)
{
    process.write("quit\n");
    process.closeWriteChannel();
    if (!finishes(process))
        process.kill();
}

// Holds an instance block of the helper's key from the test process, as another primary would.
struct HeldBlock
{
    explicit HeldBlock(const QString &key) : memory(key)
    {
        if (!memory.create(sizeof(InstanceBlock)))
            memory.attach();
    }
    InstanceBlock *block() { return static_cast<InstanceBlock *>(memory.data()); }
    QSharedMemory memory;
};

QString ownKey()
{
    SingleApplicationPrivate keyMaker(nullptr, SingleApplication::User);
    keyMaker.makeBlockKey();
    return keyMaker.blockKey;
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void primaryRecordsItselfInTheBlock();
    void userNameIsCutTo127Bytes();
    void secondStartAnnouncesAndExits();
    void announcementIs63Bytes();
    void invalidAnnouncementIsDropped_data();
    void invalidAnnouncementIsDropped();
    void tenStartsGiveOnePrimary();
    void killedPrimaryDoesNotBlockNextStart();
    void reusedProcessIdDoesNotBlockNextStart();
    void inconsistentBlockIsResetAfterFiveSeconds();
};

void TestSingleApplication::primaryRecordsItselfInTheBlock()
{
    const QString key = ownKey();
    QCOMPARE(key.size(), 44);
    QVERIFY(key.endsWith(QLatin1Char('=')));
    QVERIFY(!key.contains(QLatin1Char('/')));

    QSharedMemory memory(key);
    QVERIFY2(memory.attach(QSharedMemory::ReadOnly), qPrintable(memory.errorString()));
    QVERIFY(memory.lock());
    const InstanceBlock block = *static_cast<const InstanceBlock *>(memory.constData());
    memory.unlock();
    QVERIFY(isInstanceBlockConsistent(block));
    QVERIFY(block.primary);
    QCOMPARE(block.primaryPid, QCoreApplication::applicationPid());
    QCOMPARE(QString::fromUtf8(block.primaryUser), currentUserName());
    QVERIFY(!currentUserName().isEmpty());

    QLocalSocket socket;
    socket.connectToServer(key);
    QVERIFY(socket.waitForConnected(2000));
}

void TestSingleApplication::userNameIsCutTo127Bytes()
{
    InstanceBlock block;
    std::memset(&block, 0x55, sizeof(block));
    const QByteArray name(200, 'u');
    storePrimaryUser(block, name);
    QCOMPARE(qstrlen(block.primaryUser), 127u);
    QCOMPARE(QByteArray(block.primaryUser), name.left(127));
    QCOMPARE(block.checksum, quint16(0x5555)); // nothing written past the name field
}

void TestSingleApplication::secondStartAnnouncesAndExits()
{
    QSignalSpy started(qApp, SIGNAL(instanceStarted()));
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-instance")});
    QVERIFY(second.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 10000);
    QVERIFY(finishes(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("PRIMARY"));
}

void TestSingleApplication::announcementIs63Bytes()
{
    const QString key = helperKey();
    QCOMPARE(key.size(), 44);

    HeldBlock held(key);
    QVERIFY2(held.memory.isAttached(), qPrintable(held.memory.errorString()));
    QVERIFY(held.memory.lock());
    std::memset(held.block(), 0, sizeof(InstanceBlock));
    held.block()->primary = true;
    held.block()->primaryPid = QCoreApplication::applicationPid();
    held.block()->checksum = instanceBlockChecksum(*held.block());
    held.memory.unlock();

    QLocalServer::removeServer(key);
    QLocalServer server;
    QVERIFY(server.listen(key));

    auto helper = startHelper();
    QVERIFY(server.waitForNewConnection(10000));
    QLocalSocket *peer = server.nextPendingConnection();
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (received.size() < 63 && timer.elapsed() < 10000) {
        peer->waitForReadyRead(200);
        received += peer->readAll();
    }
    QVERIFY(finishes(*helper));
    QCOMPARE(helper->exitCode(), 0);
    QVERIFY(!helper->readAllStandardOutput().contains("PRIMARY"));

    QCOMPARE(received.size(), 63);
    QDataStream in(received);
    in.setVersion(QDataStream::Qt_5_6);
    qint64 length = 0;
    QByteArray sentKey;
    quint8 type = 0;
    quint32 instance = 99;
    quint16 checksum = 0;
    in >> length >> sentKey >> type >> instance >> checksum;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(length, qint64(55));
    QCOMPARE(QString::fromLatin1(sentKey), key);
    QCOMPARE(type, quint8(1));
    QCOMPARE(instance, quint32(0));
    QCOMPARE(checksum, qChecksum(received.constData() + 8, 53));

    QVERIFY(held.memory.lock());
    std::memset(held.block(), 0, sizeof(InstanceBlock));
    held.memory.unlock();
}

void TestSingleApplication::invalidAnnouncementIsDropped_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");

    const QString key = ownKey();
    const QByteArray valid = buildAnnouncement(key, 1, 0);
    QTest::newRow("valid") << valid << true;

    QString otherKey = key;
    otherKey[5] = otherKey[5] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    QTest::newRow("key differs in one character") << buildAnnouncement(otherKey, 1, 0) << false;

    QByteArray badChecksum = valid;
    badChecksum[62] = char(badChecksum[62] ^ 0x01);
    QTest::newRow("checksum off") << badChecksum << false;

    QByteArray shortLength = valid;
    shortLength[7] = char(10); // the body ends inside the key
    QTest::newRow("length cuts the body") << shortLength << false;
}

void TestSingleApplication::invalidAnnouncementIsDropped()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);

    QSignalSpy started(qApp, SIGNAL(instanceStarted()));
    QLocalSocket socket;
    socket.connectToServer(ownKey());
    QVERIFY(socket.waitForConnected(2000));
    QSignalSpy disconnected(&socket, &QLocalSocket::disconnected);
    socket.write(message);
    QVERIFY(socket.waitForBytesWritten(2000));

    if (accepted) {
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 5000);
        QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(disconnected.count() > 0, 5000);
        QCOMPARE(started.count(), 0);
    }
}

void TestSingleApplication::tenStartsGiveOnePrimary()
{
    std::vector<std::unique_ptr<QProcess>> helpers;
    for (int i = 0; i < 10; ++i)
        helpers.push_back(startHelper());

    // Nine end with 0 on their own; the one left running is the primary.
    QElapsedTimer timer;
    timer.start();
    auto finishedCount = [&helpers] {
        int n = 0;
        for (auto &h : helpers)
            n += h->state() == QProcess::NotRunning ? 1 : 0;
        return n;
    };
    while (finishedCount() < 9 && timer.elapsed() < 30000)
        QTest::qWait(50);
    QCOMPARE(finishedCount(), 9);
    QTest::qWait(500);
    QCOMPARE(finishedCount(), 9);

    int primaries = 0;
    QProcess *primary = nullptr;
    for (auto &h : helpers) {
        if (h->state() == QProcess::NotRunning) {
            QCOMPARE(h->exitStatus(), QProcess::NormalExit);
            QVERIFY2(h->exitCode() == 0, h->readAllStandardError().constData());
            QVERIFY(!h->readAllStandardOutput().contains("PRIMARY"));
        } else {
            primary = h.get();
            QVERIFY(!waitForLine(*h, "PRIMARY", 5000).isEmpty());
            ++primaries;
        }
    }
    QCOMPARE(primaries, 1);
    // The primary heard every refused start (some may have given up before it listened).
    quitHelper(*primary);
    QVERIFY2(primary->exitCode() == 0, primary->readAllStandardError().constData());
}

void TestSingleApplication::killedPrimaryDoesNotBlockNextStart()
{
    auto first = startHelper();
    QVERIFY(!waitForLine(*first, "PRIMARY", 10000).isEmpty());
    first->kill(); // SIGKILL: no clean-up, the block still names it
    QVERIFY(finishes(*first));

    auto next = startHelper();
    const QByteArray line = waitForLine(*next, "PRIMARY", 10000);
    QVERIFY2(!line.isEmpty(), next->readAllStandardError().constData());
    QCOMPARE(line, "PRIMARY " + QByteArray::number(next->processId()));

    // And the new primary is a real one: a further start is refused and announced to it.
    auto third = startHelper();
    QVERIFY(finishes(*third));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(!waitForLine(*next, "STARTED", 5000).isEmpty());
    quitHelper(*next);
}

// After a crash the dead primary's process id can belong to an unrelated process: a primary that
// does not answer is taken over whatever runs under its id.
void TestSingleApplication::reusedProcessIdDoesNotBlockNextStart()
{
    QProcess unrelated;
    unrelated.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(unrelated.waitForStarted());

    const QString key = helperKey();
    QLocalServer::removeServer(key);
    HeldBlock held(key); // kept attached, or the system would drop the block
    QVERIFY2(held.memory.isAttached(), qPrintable(held.memory.errorString()));
    QVERIFY(held.memory.lock());
    std::memset(held.block(), 0, sizeof(InstanceBlock));
    held.block()->primary = true;
    held.block()->primaryPid = unrelated.processId();
    held.block()->checksum = instanceBlockChecksum(*held.block());
    held.memory.unlock();

    auto next = startHelper();
    const QByteArray line = waitForLine(*next, "PRIMARY", 10000);
    const QByteArray log = next->readAllStandardError();
    QVERIFY2(!line.isEmpty(), log.constData());
    QCOMPARE(line, "PRIMARY " + QByteArray::number(next->processId()));
    QVERIFY2(log.contains("does not answer"), log.constData());
    QCOMPARE(unrelated.state(), QProcess::Running); // left alone

    auto third = startHelper();
    QVERIFY(finishes(*third));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(!waitForLine(*next, "STARTED", 5000).isEmpty());
    quitHelper(*next);
    unrelated.kill();
    unrelated.waitForFinished();
}

void TestSingleApplication::inconsistentBlockIsResetAfterFiveSeconds()
{
    const QString key = helperKey();
    HeldBlock held(key);
    QVERIFY2(held.memory.isAttached(), qPrintable(held.memory.errorString()));
    QVERIFY(held.memory.lock());
    std::memset(held.block(), 0, sizeof(InstanceBlock));
    held.block()->primary = true;
    held.block()->primaryPid = QCoreApplication::applicationPid();
    held.block()->checksum = quint16(instanceBlockChecksum(*held.block()) ^ 0x1234);
    held.memory.unlock();

    QElapsedTimer timer;
    timer.start();
    auto helper = startHelper();
    const QByteArray line = waitForLine(*helper, "PRIMARY", 20000);
    const qint64 elapsed = timer.elapsed();
    const QByteArray log = helper->readAllStandardError();
    QVERIFY2(!line.isEmpty(), log.constData());
    QVERIFY2(elapsed >= 5000, QByteArray::number(elapsed).constData());
    QVERIFY2(log.contains("inconsistent state"), log.constData());

    QVERIFY(held.memory.lock());
    QVERIFY(isInstanceBlockConsistent(*held.block()));
    QCOMPARE(held.block()->primaryPid, helper->processId());
    held.memory.unlock();
    quitHelper(*helper);
}

int main(int argc, char *argv[])
{
    // A second copy of this test program plays the second start of the same executable.
    const bool secondInstance = argc > 1 && qstrcmp(argv[1], "--second-instance") == 0;
    SingleApplication app(argc, argv, false, SingleApplication::User, 1000, QString());
    if (secondInstance) {
        std::puts("PRIMARY"); // should not be reached: the test program is already running
        return 3;
    }
    TestSingleApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
