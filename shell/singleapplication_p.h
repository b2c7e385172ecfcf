#ifndef SINGLEAPPLICATION_P_H
#define SINGLEAPPLICATION_P_H

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;
class SingleApplication;

// Content of the shared memory block every instance of one key sees.
struct InstanceBlock
{
    bool primary;
    char reserved1[3];
    quint32 secondaryCount;
    qint64 primaryPid;
    char primaryUser[128]; // UTF-8, zero-terminated
    quint16 checksum;      // CRC-16 (X.25) over the 144 bytes above
    char reserved2[6];
};
static_assert(sizeof(InstanceBlock) == 152, "the block layout is shared between processes");
static_assert(offsetof(InstanceBlock, secondaryCount) == 4, "block layout");
static_assert(offsetof(InstanceBlock, primaryPid) == 8, "block layout");
static_assert(offsetof(InstanceBlock, primaryUser) == 16, "block layout");
static_assert(offsetof(InstanceBlock, checksum) == 144, "block layout");

quint16 instanceBlockChecksum(const InstanceBlock &block);
bool isInstanceBlockConsistent(const InstanceBlock &block);
// Copies a user name into the block, cut to 127 bytes and a terminating zero.
void storePrimaryUser(InstanceBlock &block, const QByteArray &userName);

// The announcement a starting instance sends to the primary: a 64-bit body length, then the
// key, the connection type, the sender's instance number and a checksum over the body.
QByteArray buildAnnouncement(const QString &key, quint8 connectionType, quint32 instanceNumber);

void randomPause();

class SingleApplicationPrivate : public QObject
{
    Q_OBJECT

public:
    enum ConnectionType : quint8
    {
        NewInstance = 1,
        SecondaryInstance = 2,
        Reconnect = 3
    };
    enum ConnectionStage : quint8
    {
        StageHeader = 0,
        StageBody = 1,
        StageConnected = 2
    };

    struct ConnectionInfo
    {
        qint64 messageLength = 0;
        quint32 instanceNumber = 0;
        ConnectionStage stage = StageHeader;
    };

    SingleApplicationPrivate(SingleApplication *q, int options);
    ~SingleApplicationPrivate() override;

    InstanceBlock *block() const;
    void makeBlockKey();
    // Creates (and resets) or attaches the block and locks it; the failure's message otherwise.
    const char *acquireBlock();
    void resetBlock();
    void claimPrimary();
    void registerSecondary();
    bool announceToPrimary(int timeout, quint8 connectionType);
    enum class TakeOver
    {
        Done,         // this start is the primary now
        BlockChanged, // another start changed the block meanwhile; look at it again
        Failed        // the block could not be locked
    };
    // Called when the primary named silentPid did not answer the announcement.
    TakeOver takeOverFromSilentPrimary(qint64 silentPid);
    void readAnnouncementHeader(QLocalSocket *socket);
    void readAnnouncementBody(QLocalSocket *socket);

    SingleApplication *q;
    QSharedMemory *memory = nullptr;
    QLocalSocket *socket = nullptr;
    QLocalServer *server = nullptr;
    quint32 instanceNumber = 0;
    QString blockKey;
    int options = 0;
    QMap<QLocalSocket *, ConnectionInfo> connectionMap;
    QStringList userData;

public slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket *socket, quint32 instanceId);
    void slotClientConnectionClosed(QLocalSocket *socket, quint32 instanceId);
};

#endif // SINGLEAPPLICATION_P_H
