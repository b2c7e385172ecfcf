#ifndef SINGLEAPPLICATION_H
#define SINGLEAPPLICATION_H

#include <QApplication>
#include <QByteArray>

class SingleApplicationPrivate;

// The application object. Its constructor makes sure that one user runs the program only once:
// a later start announces itself to the running (primary) instance and ends its own process.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    // Option bits.
    enum Option
    {
        User = 1,                  // the user name enters the key; only that user may connect
        SecondaryNotification = 4, // allowed secondaries announce themselves too
        ExcludeAppVersion = 8,
        ExcludeAppPath = 16,
    };

    // Returns only in the primary (or an allowed secondary); otherwise ends the process with 0,
    // or with 1 when the shared memory block cannot be used.
    SingleApplication(int &argc, char **argv, bool allowSecondary = false, int options = User,
                      int timeout = 1000, const QString &userData = QString());
    ~SingleApplication() override;

signals:
    void instanceStarted();
    void receivedMessage(quint32 instanceId, QByteArray message);

private:
    friend class SingleApplicationPrivate;
    SingleApplicationPrivate *d;
};

#endif // SINGLEAPPLICATION_H
