#include "exifcommand.h"

#include "clicommon.h"
#include "photoexposure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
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

// The file, opened by the very bytes given on the command line, so that a name that is not valid in
// the locale's encoding opens too. False with errno's reason for anything that is not a readable
// regular file (a FIFO would block the read, a device never end it).
bool openGivenFile(const QByteArray &name, QFile &file, QString *reason)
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
    if (error != 0) {
        *reason = QString::fromLocal8Bit(std::strerror(error));
        ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        *reason = tr("not a regular file");
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

int runExif(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Prints, for each file, its name, the EXIF reader's result code (0 parsed, 1982 no JPEG, TIFF or "
           "camera RAW file, "
           "1983 no Exif data, 1984 bad byte order, 1985 damaged) and the exposure time in seconds, read as "
           "the merge reads them: from a JPEG's Exif data, a TIFF's own tags or a camera RAW file.\n"
           "Exit codes: 0 done, 1 a file cannot be read, 2 wrong usage."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addPositionalArgument("exif", tr("The command."), "exif");
    parser.addPositionalArgument("files", tr("JPEG, TIFF or camera RAW files to read."), "FILE...");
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
        QFile file;
        QString reason;
        if (!openGivenFile(name, file, &reason)) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\t%s\n", name.constData(),
                         qPrintable(tr("cannot be read: %1").arg(reason)));
            exitCode = 1;
            continue;
        }
        // The suffix tells the RAW types that are no TIFF.
        const PhotoExposure exposure = readPhotoExposure(file, path);
        std::printf("%s\t%d\t%.17g\n", name.constData(), exposure.result, exposure.time);
    }
    std::fflush(stdout);
    return exitCode;
}
