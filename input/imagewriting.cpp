#include "imagewriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#ifdef Q_OS_UNIX

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary files of the writes in progress, for a signal handler to remove: fixed slots,
// since a handler may neither allocate nor lock. A slot is claimed, filled, then marked live;
// it is unmarked before it is given back.
struct LiveTemporary
{
    std::atomic<bool> claimed{false};
    std::atomic<bool> live{false};
    char path[4096];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads these flags");

LiveTemporary liveTemporaries[16];

// The slot of path, or -1 when none is free or the name is too long: that write then goes on
// without the clean-up on signals.
int registerTemporary(const QByteArray &path)
{
    if (path.size() >= int(sizeof(LiveTemporary::path)))
        return -1;
    for (int i = 0; i < int(std::size(liveTemporaries)); ++i) {
        LiveTemporary &slot = liveTemporaries[i];
        bool expected = false;
        if (!slot.claimed.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
        slot.live.store(true);
        return i;
    }
    return -1;
}

void unregisterTemporary(int index)
{
    if (index < 0)
        return;
    liveTemporaries[index].live.store(false);
    liveTemporaries[index].claimed.store(false);
}

extern "C" void removeTemporariesAndDie(int signalNumber)
{
    const int savedErrno = errno;
    for (LiveTemporary &slot : liveTemporaries) {
        if (slot.live.load())
            ::unlink(slot.path);
    }
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: the signal, blocked until the handler returns,
    // then ends the process with its default action.
    ::raise(signalNumber);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The temporary file beside a target. Where the system allows, it has no name until it is
// complete (O_TMPFILE): a process that dies leaves nothing behind, and folder views see nothing
// come and go. Otherwise, and for encoders that need a name, it is a hidden file registered for
// removal on signals.
class Temporary
{
public:
    Temporary() = default;
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    ~Temporary() { discard(); }

    // Empty or the reason the file could not be created.
    QString create(const QString &target, bool named)
    {
        m_target = QFileInfo(target);
#ifdef O_TMPFILE
        if (!named && ::access("/proc/self/fd", X_OK) == 0) {
            m_fd = ::open(QFile::encodeName(m_target.absolutePath()).constData(),
                          O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return QString();
        }
#endif
        return claimName([this](const QByteArray &name) {
            m_fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return m_fd >= 0 ? 0 : errno;
        });
    }

    int fd() const
    {
        return m_fd;
    }
    const QString &path() const
    {
        return m_path;
    }

    // Empty or the system's reason.
    QString closeFile()
    {
        if (m_fd < 0)
            return QString();
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            return systemReason(errno);
        return QString();
    }

    // Syncs the file and moves it onto the target in one step; empty or the system's reason.
    QString commit()
    {
        int fd = m_fd;
        if (fd < 0)
            fd = ::open(m_encoded.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const QString reason = systemReason(errno);
            if (fd != m_fd && fd >= 0)
                ::close(fd);
            return reason;
        }
        if (fd != m_fd)
            ::close(fd);
        if (m_encoded.isEmpty()) {
            // A file without a name gets one now; rename cannot take it otherwise.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            const QString reason = claimName([&self](const QByteArray &name) {
                return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) ==
                               0
                           ? 0
                           : errno;
            });
            if (!reason.isEmpty())
                return reason;
        }
        QString reason = closeFile();
        if (!reason.isEmpty())
            return reason;
        if (::rename(m_encoded.constData(), QFile::encodeName(m_target.filePath()).constData()) != 0)
            return systemReason(errno);
        // Unregistered only once renamed: a signal in between finds nothing to remove.
        unregisterTemporary(m_slot);
        m_slot = -1;
        m_encoded.clear();
        return QString();
    }

    void discard()
    {
        closeFile();
        if (!m_encoded.isEmpty())
            ::unlink(m_encoded.constData());
        unregisterTemporary(m_slot);
        m_slot = -1;
        m_encoded.clear();
    }

private:
    // Gives the file a fresh hidden name beside the target, ".tellvox-XXXXXX.<suffix>":
    // make(name) creates it and returns 0 or errno. Empty or the system's reason.
    template <class Make> QString claimName(Make make)
    {
        const QString suffix = m_target.suffix().isEmpty() ? QString() : QLatin1Char('.') + m_target.suffix();
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            QString name = QStringLiteral(".tellvox-");
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters)) - 1)]);
            m_path = m_target.dir().filePath(name + suffix);
            m_encoded = QFile::encodeName(m_path);
            // Registered before it exists: a signal in between removes nothing that is not ours
            // but for a name clash, which the exclusive creation then reports.
            m_slot = registerTemporary(m_encoded);
            const int error = make(m_encoded);
            if (error == 0)
                return QString();
            unregisterTemporary(m_slot);
            m_slot = -1;
            m_encoded.clear();
            if (error != EEXIST)
                return systemReason(error);
        }
        return systemReason(EEXIST);
    }

    QFileInfo m_target;
    QString m_path;
    QByteArray m_encoded; // empty while the file has no name
    int m_fd = -1;
    int m_slot = -1;
};

// The file a write to path replaces: a symbolic link is followed, so that the link stays and the
// file it names gets the new content. Empty, with the reason, when path cannot be written at all.
QString resolveTarget(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    QString target = path;
    if (info.isSymLink())
        target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    if (QFileInfo(target).isDir()) {
        *reason = systemReason(EISDIR);
        return QString();
    }
    return target;
}

// An existing target's permissions carry over to the file that replaces it.
void keepPermissions(const QString &target, int fd)
{
    struct stat existing;
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
}

} // namespace

QString writeFileAtomically(const QString &path, const std::function<QString(QIODevice &)> &write)
{
    QString reason;
    const QString target = resolveTarget(path, &reason);
    if (target.isEmpty())
        return reason;
    Temporary temporary;
    reason = temporary.create(target, false);
    if (!reason.isEmpty())
        return reason;
    keepPermissions(target, temporary.fd());

    QFile file;
    if (!file.open(temporary.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return file.errorString();
    QString message = write(file);
    if (message.isEmpty() && !file.flush())
        message = file.errorString();
    if (!message.isEmpty() && file.error() != QFileDevice::NoError) {
        // A failed buffered write carries no reason; trying the rest again gives the system's.
        file.flush();
        message = file.errorString();
    }
    file.close();
    if (!message.isEmpty())
        return message;
    return temporary.commit();
}

QString writeFileAtomicallyByName(const QString &path,
                                  const std::function<QString(const QString &temporaryPath)> &write)
{
    QString reason;
    const QString target = resolveTarget(path, &reason);
    if (target.isEmpty())
        return reason;
    Temporary temporary;
    reason = temporary.create(target, true);
    if (!reason.isEmpty())
        return reason;
    keepPermissions(target, temporary.fd());
    reason = temporary.closeFile();
    if (reason.isEmpty())
        reason = write(temporary.path());
    if (!reason.isEmpty())
        return reason;
    return temporary.commit();
}

#else // Q_OS_UNIX

#include <QSaveFile>
#include <QTemporaryFile>

// Elsewhere Qt's own atomic file, without the clean-up on signals.
QString writeFileAtomically(const QString &path, const std::function<QString(QIODevice &)> &write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString message = write(file);
    if (message.isEmpty())
        return file.commit() ? QString() : file.errorString();
    if (file.error() != QFileDevice::NoError) {
        file.flush();
        message = file.errorString();
    }
    file.cancelWriting();
    return message;
}

QString writeFileAtomicallyByName(const QString &path,
                                  const std::function<QString(const QString &temporaryPath)> &write)
{
    const QFileInfo target(path);
    QTemporaryFile encoded(target.absoluteDir().filePath(".tellvox-XXXXXX." + target.suffix()));
    if (!encoded.open())
        return encoded.errorString();
    encoded.close();
    QString message = write(encoded.fileName());
    if (!message.isEmpty())
        return message;
    if (!encoded.open())
        return encoded.errorString();
    return writeFileAtomically(path, [&](QIODevice &device) {
        const QByteArray data = encoded.readAll();
        return device.write(data) == data.size() ? QString() : device.errorString();
    });
}

#endif // Q_OS_UNIX

QByteArray imageFormatForFile(const QString &path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QString writeImageFile(const QString &path, const QImage &image)
{
    // Without a file name the writer cannot tell the format: it comes from the suffix here.
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    return writeFileAtomically(path, [&](QIODevice &device) {
        QImageWriter writer(&device, format);
        return writer.write(image) ? QString() : writer.errorString();
    });
}

void removeTemporaryFilesOnSignals()
{
#ifdef Q_OS_UNIX
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous;
        if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = removeTemporariesAndDie;
        action.sa_flags = SA_RESETHAND;
        // The others wait while the files are removed.
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        sigaddset(&action.sa_mask, SIGHUP);
        ::sigaction(signalNumber, &action, nullptr);
    }
#endif
}
