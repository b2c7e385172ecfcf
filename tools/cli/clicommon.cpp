#include "clicommon.h"

#include "commandoptions.h"

#include "hdrrendition.h"
#include "photoformats.h"
#include "photometadata.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <opencv2/imgcodecs.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("cli", text);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QVector<QByteArray> &rawArguments()
{
    static QVector<QByteArray> arguments;
    return arguments;
}

// Where a path leads once links and dots are resolved, as far as it exists.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : QDir(folder).filePath(info.fileName());
}

} // namespace

QString unrepresentableName()
{
    return tr("the name is not valid in the system's encoding and cannot be represented");
}

void printError(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

int usageError(const char *command, const QCommandLineParser &parser, const QString &message)
{
    printError(QStringLiteral("%1: %2").arg(QLatin1String(command), message));
    std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
    return CliWrongUsage;
}

void setRawArguments(int argc, char **argv)
{
    rawArguments().clear();
    for (int i = 0; i < argc; ++i)
        rawArguments().append(QByteArray(argv[i]));
}

QStringList decodedArguments()
{
    QStringList arguments;
    for (const QByteArray &raw : rawArguments())
        arguments.append(QFile::decodeName(raw));
    return arguments;
}

QByteArray localName(const QString &argument, int occurrence)
{
    for (const QByteArray &raw : rawArguments()) {
        // The whole argument, or the value of "--option=value".
        const int equals = raw.indexOf('=');
        for (const QByteArray &candidate : {raw, equals < 0 ? QByteArray() : raw.mid(equals + 1)}) {
            if (!candidate.isEmpty() && QFile::decodeName(candidate) == argument && occurrence-- == 0)
                return candidate;
        }
    }
    return QFile::encodeName(argument);
}

bool isRepresentable(const QString &argument)
{
    return localName(argument) == QFile::encodeName(argument);
}

QString inputProblem(const QString &path)
{
    if (!isRepresentable(path))
        return unrepresentableName();
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return errno == ENOENT ? tr("not found") : systemReason(errno);
    if (S_ISDIR(status.st_mode))
        return tr("is a directory");
    if (!S_ISREG(status.st_mode))
        return tr("is not a regular file");
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? tr("permission denied") : systemReason(errno);
    ::close(fd);
    return QString();
}

QString outputProblem(const QString &path)
{
    if (!isRepresentable(path))
        return unrepresentableName();
    QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        info.setFile(info.canonicalFilePath());
    if (info.isDir())
        return systemReason(EISDIR);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    struct stat status;
    if (::stat(folder.constData(), &status) != 0)
        return systemReason(errno);
    if (!S_ISDIR(status.st_mode))
        return systemReason(ENOTDIR);
    // The new file is created beside the target and renamed onto it.
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return systemReason(errno);
    return QString();
}

bool isSameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

QString choiceList(const QStringList &choices)
{
    if (choices.size() < 2)
        return choices.join(QString());
    return QCoreApplication::translate("main", "%1 or %2")
        .arg(choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")), choices.last());
}

bool parseMegapixels(const QString &text, double *megapixels)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0)
        return false;
    *megapixels = value;
    return true;
}

PictureOptions addPictureOptions(QCommandLineParser &parser)
{
    PictureOptions options{
        QCommandLineOption("quality",
                           QCoreApplication::translate("main", "JPEG quality, 1 to 100 (default 95)."), "N",
                           "95"),
        QCommandLineOption(
            "strip-metadata",
            QCoreApplication::translate(
                "main", "Write no EXIF, XMP or colour profile of the photos into the picture."))};
    parser.addOption(options.quality);
    parser.addOption(options.stripMetadata);
    return options;
}

QString readPictureOptions(const QCommandLineParser &parser, const PictureOptions &options,
                           const QStringList &photos, PictureSaveOptions &save)
{
    int quality = 0;
    const QString problem = readQuality(parser.value(options.quality), &quality);
    if (!problem.isEmpty())
        return problem;
    save.jpegQuality = quality;
    save.photos = parser.isSet(options.stripMetadata) ? QStringList() : photos;
    save.stampTime = false;
    return QString();
}

HdrOptions addHdrOptions(QCommandLineParser &parser)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("main", source); };
    HdrOptions options{
        QCommandLineOption("gain-map", text("Write a .jpg output as a JPEG with a gain map (Ultra HDR): the "
                                            "picture for every screen, its highlights for HDR screens.")),
        QCommandLineOption("headroom",
                           text("Pictures for HDR screens (.avif, .jxl, --gain-map): how far, in stops above "
                                "the picture's white at 203 cd/m2, restored highlights may reach, 0 to 5.6 "
                                "(default 3: about 1,600 cd/m2)."),
                           "STOPS", "3"),
        QCommandLineOption("hlg",
                           text("Write .avif and .jxl outputs with the HLG transfer in place of PQ."))};
    parser.addOption(options.gainMap);
    parser.addOption(options.headroom);
    parser.addOption(options.hlg);
    return options;
}

QString readHdrOptions(const QCommandLineParser &parser, const HdrOptions &options, const QString &output,
                       PictureSaveOptions &save)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("main", source); };
    const PhotoFormat *format = photoFormatOfFile(output);
    const bool hdrType = format && format->forHdrScreens;
    if (parser.isSet(options.gainMap) && !(format && format->takesQuality && !hdrType))
        return text("--gain-map is for a .jpg output");
    if (parser.isSet(options.hlg) && !hdrType)
        return text("--hlg is for an .avif or .jxl output");
    bool ok = false;
    const double headroom = parser.value(options.headroom).toDouble(&ok);
    if (!ok || !std::isfinite(headroom) || headroom < 0.0 || headroom > MaxHdrHeadroomStops)
        return text("--headroom takes stops from 0 to 5.6, not \"%1\"").arg(parser.value(options.headroom));
    if (parser.isSet(options.gainMap) && headroom == 0.0)
        return text("--headroom of a gain map is above 0: a map of no gain would show the picture as it is");
    if (parser.isSet(options.headroom) && !hdrType && !parser.isSet(options.gainMap))
        return text("--headroom is for pictures for HDR screens: .avif, .jxl or --gain-map");
    save.headroomStops = headroom;
    save.gainMap = parser.isSet(options.gainMap);
    save.hlg = parser.isSet(options.hlg);
    return QString();
}

bool wantsHdrPicture(const PictureSaveOptions &save, const QString &output)
{
    return save.gainMap || isHdrScreenFormat(output);
}

QStringList givenHdrArguments(const QCommandLineParser &parser, const HdrOptions &options)
{
    QStringList arguments;
    if (parser.isSet(options.gainMap))
        arguments << "--gain-map";
    if (parser.isSet(options.headroom))
        arguments << "--headroom" << parser.value(options.headroom);
    if (parser.isSet(options.hlg))
        arguments << "--hlg";
    return arguments;
}

cv::Mat readRadianceMapFile(const QString &path)
{
    // The library reads OpenEXR only when asked to; the map is our own kind of file.
    qputenv("OPENCV_IO_ENABLE_OPENEXR", "1");
    cv::Mat map;
    try {
        map = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_ANYDEPTH | cv::IMREAD_COLOR);
    } catch (const std::exception &) {
        map.release();
    }
    if (map.type() != CV_32FC3)
        map.release();
    return map;
}
