#include "exifcommand.h"

#include "clicommon.h"
#include "iqexifrecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("exif", text);
}

// The whole file, opened by the very bytes given on the command line, so that a name that is not
// valid in the locale's encoding opens too. False with errno's reason for anything that is not a
// readable regular file (a FIFO would block the read, a device never end it).
bool readWholeFile(const QByteArray &name, QByteArray *data, QString *reason)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    if (error == 0 && !S_ISREG(status.st_mode)) {
        *reason = tr("not a regular file");
        ::close(fd);
        return false;
    }
    char buffer[65536];
    while (error == 0) {
        const ssize_t size = ::read(fd, buffer, sizeof buffer);
        if (size > 0)
            data->append(buffer, int(size));
        else if (size == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return error == 0;
}

} // namespace

int runExif(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Prints, for each file, its name, the EXIF reader's result code (0 parsed, 1982 not a JPEG, "
           "1983 no Exif data, 1984 bad byte order, 1985 damaged) and the exposure time in seconds.\n"
           "Exit codes: 0 done, 1 a file cannot be read, 2 wrong usage."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addPositionalArgument("exif", tr("The command."), "exif");
    parser.addPositionalArgument("files", tr("JPEG files to read."), "FILE...");
    if (!parser.parse(arguments))
        return usageError("exif", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);

    const QStringList files = parser.positionalArguments().mid(1);
    if (files.isEmpty())
        return usageError("exif", parser, tr("no FILE given"));

    int exitCode = 0;
    QHash<QString, int> seen;
    for (const QString &path : files) {
        // Names print as given, byte for byte.
        const QByteArray name = localName(path, seen[path]++);
        QByteArray data;
        QString reason;
        if (!readWholeFile(name, &data, &reason)) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\t%s\n", name.constData(),
                         qPrintable(tr("cannot be read: %1").arg(reason)));
            exitCode = 1;
            continue;
        }

        IQExifRecord record;
        const int code = record.parseJpeg(reinterpret_cast<const unsigned char *>(data.constData()),
                                          unsigned(data.size()));
        std::printf("%s\t%d\t%.17g\n", name.constData(), code, record.exposureTime());
    }
    std::fflush(stdout);
    return exitCode;
}
