#include "singleapplication.h"
#include "singleapplication_p.h"

#include "platform.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSharedMemory>
#include <QThread>
#include <QtDebug>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int BlockSize = 152;
constexpr int InconsistentBlockTimeoutMs = 5000;
constexpr int BlockSetupTimeoutMs = 2000;

} // namespace

quint16 instanceBlockChecksum(const InstanceBlock &block)
{
    return qChecksum(reinterpret_cast<const char *>(&block), offsetof(InstanceBlock, checksum));
}

bool isInstanceBlockConsistent(const InstanceBlock &block)
{
    return block.checksum == instanceBlockChecksum(block);
}

void storePrimaryUser(InstanceBlock &block, const QByteArray &userName)
{
    qstrncpy(block.primaryUser, userName.constData(), sizeof(block.primaryUser));
}

QByteArray buildAnnouncement(const QString &key, quint8 connectionType, quint32 instanceNumber)
{
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_6);
        out << key.toLatin1();
        out << connectionType;
        out << instanceNumber;
        out << qChecksum(body.constData(), uint(body.length()));
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << qint64(body.size());
    message.append(body);
    return message;
}

void randomPause()
{
    // 8 to 17 ms, so that instances starting together take turns at the lock.
    const quint32 r = QRandomGenerator::global()->generate();
    QThread::msleep(8 + ((quint64(r) * 5) >> 31));
}

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication *q, int options) : q(q), options(options)
{
}

SingleApplicationPrivate::~SingleApplicationPrivate()
{
    if (socket) {
        socket->close();
        delete socket;
        socket = nullptr;
    }
    if (memory) {
        memory->lock();
        if (server) {
            server->close();
            delete server;
            server = nullptr;
            InstanceBlock *b = block();
            b->primary = false;
            b->primaryPid = -1;
            b->primaryUser[0] = 0;
            b->checksum = instanceBlockChecksum(*b);
        }
        memory->unlock();
        delete memory;
        memory = nullptr;
    }
}

InstanceBlock *SingleApplicationPrivate::block() const
{
    return static_cast<InstanceBlock *>(memory->data());
}

void SingleApplicationPrivate::makeBlockKey()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("SingleApplication", 17);
    hash.addData(QCoreApplication::applicationName().toUtf8());
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData(QCoreApplication::organizationDomain().toUtf8());
    if (!userData.isEmpty())
        hash.addData(userData.join(QString()).toUtf8());
    if (!(options & SingleApplication::ExcludeAppVersion))
        hash.addData(QCoreApplication::applicationVersion().toUtf8());
    if (!(options & SingleApplication::ExcludeAppPath))
        hash.addData(QCoreApplication::applicationFilePath().toLower().toUtf8());
    if (options & SingleApplication::User)
        hash.addData(currentUserName().toUtf8());
    blockKey = QString::fromLatin1(hash.result().toBase64().replace('/', '_'));
}

const char *SingleApplicationPrivate::acquireBlock()
{
    memory = new QSharedMemory(blockKey);
    if (memory->create(BlockSize, QSharedMemory::ReadWrite)) {
        if (!memory->lock())
            return "SingleApplication: Unable to lock memory block after create.";
        resetBlock();
        return nullptr;
    }
    if (memory->error() != QSharedMemory::AlreadyExists)
        return "SingleApplication: Unable to create block.";
    if (!memory->attach(QSharedMemory::ReadWrite))
        return "SingleApplication: Unable to attach to shared memory block.";
    if (!memory->lock())
        return "SingleApplication: Unable to lock memory block after attach.";
    return nullptr;
}

void SingleApplicationPrivate::resetBlock()
{
    InstanceBlock *b = block();
    b->primary = false;
    b->secondaryCount = 0;
    b->primaryPid = -1;
    b->primaryUser[0] = 0;
    b->checksum = instanceBlockChecksum(*b);
}

void SingleApplicationPrivate::claimPrimary()
{
    InstanceBlock *b = block();
    b->primary = true;
    b->primaryPid = QCoreApplication::applicationPid();
    storePrimaryUser(*b, currentUserName().toUtf8());
    b->checksum = instanceBlockChecksum(*b);
    instanceNumber = 0;

    QLocalServer::removeServer(blockKey);
    server = new QLocalServer();
    server->setSocketOptions((options & SingleApplication::User) ? QLocalServer::UserAccessOption
                                                                 : QLocalServer::WorldAccessOption);
    server->listen(blockKey);
    connect(server, &QLocalServer::newConnection, this, &SingleApplicationPrivate::slotConnectionEstablished);
}

void SingleApplicationPrivate::registerSecondary()
{
    InstanceBlock *b = block();
    b->secondaryCount += 1;
    b->checksum = instanceBlockChecksum(*b);
    instanceNumber = b->secondaryCount;
}

bool SingleApplicationPrivate::announceToPrimary(int timeout, quint8 connectionType)
{
    QElapsedTimer timer;
    timer.start();
    if (!socket)
        socket = new QLocalSocket();
    if (socket->state() == QLocalSocket::ConnectedState)
        return true;

    for (;;) {
        randomPause();
        if (socket->state() != QLocalSocket::ConnectingState)
            socket->connectToServer(blockKey, QIODevice::ReadWrite);
        if (socket->state() == QLocalSocket::ConnectingState)
            socket->waitForConnected(int(qMax<qint64>(0, timeout - timer.elapsed())));
        if (socket->state() == QLocalSocket::ConnectedState)
            break;
        if (timer.elapsed() >= timeout)
            return false;
    }

    socket->write(buildAnnouncement(blockKey, connectionType, instanceNumber));
    const bool written = socket->waitForBytesWritten(int(qMax<qint64>(0, timeout - timer.elapsed())));
    socket->flush();
    return written;
}

SingleApplicationPrivate::TakeOver SingleApplicationPrivate::takeOverFromSilentPrimary(qint64 silentPid)
{
    if (!memory->lock())
        return TakeOver::Failed;
    InstanceBlock *b = block();
    TakeOver outcome = TakeOver::Failed;
    if (!isInstanceBlockConsistent(*b) || !b->primary) {
        outcome = TakeOver::BlockChanged;
    } else if (b->primaryPid != silentPid) {
        // Another start took over meanwhile: announce to that one instead.
        outcome = TakeOver::BlockChanged;
    } else {
        // A primary is alive only if its server answers. The process id alone proves nothing: after
        // a crash the system may have given it to an unrelated process.
        qWarning() << "SingleApplication: The primary instance" << silentPid
                   << (isProcessRunning(silentPid) ? "does not answer." : "is no longer running.")
                   << "Taking its place.";
        resetBlock();
        claimPrimary();
        outcome = TakeOver::Done;
    }
    memory->unlock();
    return outcome;
}

void SingleApplicationPrivate::slotConnectionEstablished()
{
    QLocalSocket *next = server->nextPendingConnection();
    if (!next)
        return;
    connectionMap.insert(next, ConnectionInfo());

    connect(next, &QLocalSocket::aboutToClose, this, [next, this]() {
        const auto it = connectionMap.constFind(next);
        if (it != connectionMap.constEnd())
            slotClientConnectionClosed(next, it->instanceNumber);
    });
    connect(next, &QLocalSocket::disconnected, next, &QLocalSocket::deleteLater);
    connect(next, &QObject::destroyed, this, [next, this]() { connectionMap.remove(next); });
    connect(next, &QLocalSocket::readyRead, this, [next, this]() {
        const auto it = connectionMap.constFind(next);
        if (it == connectionMap.constEnd())
            return;
        switch (it->stage) {
        case StageHeader:
            readAnnouncementHeader(next);
            break;
        case StageBody:
            readAnnouncementBody(next);
            break;
        case StageConnected:
            slotDataAvailable(next, it->instanceNumber);
            break;
        }
    });
}

void SingleApplicationPrivate::readAnnouncementHeader(QLocalSocket *sock)
{
    auto it = connectionMap.find(sock);
    if (it == connectionMap.end() || sock->bytesAvailable() < qint64(sizeof(qint64)))
        return;
    QDataStream in(sock);
    in.setVersion(QDataStream::Qt_5_6);
    qint64 length = 0;
    in >> length;
    it->messageLength = length;
    it->stage = StageBody;
    if (sock->bytesAvailable() >= length)
        readAnnouncementBody(sock);
}

void SingleApplicationPrivate::readAnnouncementBody(QLocalSocket *sock)
{
    auto it = connectionMap.find(sock);
    if (it == connectionMap.end() || sock->bytesAvailable() < it->messageLength)
        return;
    // A negative length can only come from a broken or hostile peer.
    const QByteArray body = it->messageLength >= 0 ? sock->read(it->messageLength) : QByteArray();

    QDataStream in(body);
    in.setVersion(QDataStream::Qt_5_6);
    QByteArray key;
    quint8 connectionType = 0;
    quint32 number = 0;
    quint16 checksum = 0;
    in >> key >> connectionType >> number >> checksum;
    const quint16 computed = body.size() >= 2 ? qChecksum(body.constData(), uint(body.size() - 2)) : 0;

    if (in.status() != QDataStream::Ok || QString::fromLatin1(key) != blockKey || checksum != computed) {
        sock->close();
        return;
    }

    it->instanceNumber = number;
    it->stage = StageConnected;
    if (connectionType == NewInstance ||
        (connectionType == SecondaryInstance && (options & SingleApplication::SecondaryNotification)))
        emit q->instanceStarted();
    if (sock->bytesAvailable() > 0)
        slotDataAvailable(sock, number);
}

void SingleApplicationPrivate::slotDataAvailable(QLocalSocket *sock, quint32 instanceId)
{
    emit q->receivedMessage(instanceId, sock->readAll());
}

void SingleApplicationPrivate::slotClientConnectionClosed(QLocalSocket *sock, quint32 instanceId)
{
    // Only a peer that passed the announcement check may deliver messages; a refused connection's
    // remaining bytes are dropped with it.
    const auto it = connectionMap.constFind(sock);
    if (it == connectionMap.constEnd() || it->stage != StageConnected)
        return;
    if (sock->bytesAvailable() > 0)
        slotDataAvailable(sock, instanceId);
}

SingleApplication::SingleApplication(int &argc, char **argv, bool allowSecondary, int options, int timeout,
                                     const QString &userData)
    : QApplication(argc, argv), d(new SingleApplicationPrivate(this, options))
{
    if (!userData.isEmpty())
        d->userData.append(userData);
    d->makeBlockKey();
    randomPause();

    const auto abortStart = [this]() {
        qCritical() << "SingleApplication: " << d->memory->error() << d->memory->errorString();
        delete d;
        d = nullptr;
        ::exit(1);
    };

    // Instances started together race for the block's creation, and on Unix a failed attempt
    // can be a passing state of another starter (key file made, segment not yet): try again for
    // a while before giving up.
    QElapsedTimer setupTimer;
    setupTimer.start();
    for (;;) {
        const char *failure = d->acquireBlock();
        if (!failure)
            break;
        if (setupTimer.elapsed() > BlockSetupTimeoutMs) {
            qCritical() << failure;
            abortStart();
        }
        delete d->memory;
        d->memory = nullptr;
        randomPause();
    }

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        InstanceBlock *block = d->block();
        if (isInstanceBlockConsistent(*block)) {
            if (!block->primary) {
                d->claimPrimary();
                if (!d->memory->unlock()) {
                    qDebug() << "SingleApplication: Unable to unlock memory after primary start.";
                    qDebug() << d->memory->errorString();
                }
                return;
            }
            if (!allowSecondary) {
                const qint64 primaryPid = block->primaryPid;
                if (!d->memory->unlock()) {
                    qDebug() << "SingleApplication: Unable to unlock memory at end of execution.";
                    qDebug() << d->memory->errorString();
                }
                if (d->announceToPrimary(timeout, SingleApplicationPrivate::NewInstance)) {
                    delete d;
                    d = nullptr;
                    ::exit(0);
                }
                const SingleApplicationPrivate::TakeOver outcome = d->takeOverFromSilentPrimary(primaryPid);
                if (outcome == SingleApplicationPrivate::TakeOver::Done)
                    return;
                if (outcome == SingleApplicationPrivate::TakeOver::Failed) {
                    qCritical() << "SingleApplication: Unable to lock memory to take over a silent primary.";
                    abortStart();
                }
                if (!d->memory->lock()) {
                    qCritical() << "SingleApplication: Unable to lock memory after a changed primary.";
                    abortStart();
                }
                continue;
            }
            d->registerSecondary();
            if (options & SecondaryNotification)
                d->announceToPrimary(timeout, SingleApplicationPrivate::SecondaryInstance);
            if (!d->memory->unlock()) {
                qDebug() << "SingleApplication: Unable to unlock memory after secondary start.";
                qDebug() << d->memory->errorString();
            }
            return;
        }

        if (timer.elapsed() > InconsistentBlockTimeoutMs) {
            qWarning()
                << "SingleApplication: Shared memory block has been in an inconsistent state from more "
                   "than 5s. Assuming primary instance failure.";
            d->resetBlock();
        }

        if (!d->memory->unlock()) {
            qDebug() << "SingleApplication: Unable to unlock memory for random wait.";
            qDebug() << d->memory->errorString();
        }
        randomPause();
        if (!d->memory->lock()) {
            qCritical() << "SingleApplication: Unable to lock memory after random wait.";
            abortStart();
        }
    }
}

SingleApplication::~SingleApplication()
{
    delete d;
}
