#include "mergecommand.h"

#include "clicommon.h"
#include "imagewriting.h"
#include "iqhdrengine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QTranslator>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <exception>
#include <vector>

// The message catalogues live in a static library: its resources must be registered by name,
// from a function outside any namespace.
static void initCatalogues()
{
    Q_INIT_RESOURCE(messages);
}

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("merge", text);
}

// The main window's English text for a merge error.
QString catalogueText(const char *key)
{
    initCatalogues();
    QTranslator english;
    const QString text =
        english.load(":/qm/language_en.qm") ? english.translate("MainWindow", key) : QString();
    return text.isEmpty() ? QString::fromLatin1(key) : text;
}

QString stageText(IQHDREngine::Stage stage, int index, int count, const QStringList &photos)
{
    switch (stage) {
    case IQHDREngine::Stage::Reading:
        return tr("Reading photo %1 of %2: %3").arg(index + 1).arg(count).arg(photos.value(index));
    case IQHDREngine::Stage::Aligning:
        return tr("Aligning");
    case IQHDREngine::Stage::Calibrating:
        return tr("Calibrating the camera response");
    case IQHDREngine::Stage::Merging:
        return tr("Merging");
    case IQHDREngine::Stage::ToneMapping:
        return tr("Tone mapping");
    }
    return QString();
}

QString writePicture(const QString &path, const QByteArray &format, const QImage &picture)
{
    return writeFileAtomically(path, [&](QIODevice &device) {
        QImageWriter writer(&device, format);
        return writer.write(picture) ? QString() : writer.errorString();
    });
}

// The library encodes Radiance and OpenEXR files only into a file of its own (to memory it goes
// through a temporary file that it leaves behind when writing fails): it writes one beside the
// output, which is then copied into place in one step.
QString writeRadiance(const QString &path, const cv::Mat &hdr)
{
    const QFileInfo target(path);
    QTemporaryFile encoded(target.absoluteDir().filePath(".tellvox-XXXXXX." + target.suffix()));
    if (!encoded.open())
        return encoded.errorString();
    encoded.close();
    try {
        if (!cv::imwrite(QFile::encodeName(encoded.fileName()).toStdString(), hdr))
            return tr("the encoder failed");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    if (!encoded.open())
        return encoded.errorString();
    return writeFileAtomically(path, [&](QIODevice &device) {
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const qint64 size = encoded.read(buffer.data(), qint64(buffer.size()));
            if (size < 0)
                return encoded.errorString();
            if (size == 0)
                return QString();
            if (device.write(buffer.data(), size) != size)
                return device.errorString();
        }
    });
}

} // namespace

int runMerge(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Merges a bracketed set of photos as Tellvox HDR does: exposure values from EXIF or "
           "from brightness, alignment, camera response, Debevec merge and Reinhard tone mapping "
           "(gamma 1.5). Writes the 8-bit picture in the format of the output's suffix.\n"
           "Exit codes: 0 done, 2 wrong usage, 3 a photo cannot be read, 4 the photos differ in "
           "size, 5 any other failure."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption outputOption(
        {"o", "output"}, tr("The picture to write (default: merged.png in the current folder)."), "OUTPUT",
        "merged.png");
    const QCommandLineOption radianceOption(
        "radiance", tr("Also write the floating-point radiance map: Radiance RGBE (.hdr) or OpenEXR (.exr)."),
        "FILE");
    const QCommandLineOption quietOption({"q", "quiet"}, tr("No progress lines."));
    parser.addOptions({outputOption, radianceOption, quietOption});
    parser.addPositionalArgument("merge", tr("The command."), "merge");
    parser.addPositionalArgument("photos", tr("Three or more photos of one scene, all of one size."),
                                 "PHOTO PHOTO PHOTO...");

    if (!parser.parse(arguments))
        return usageError("merge", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);

    const QStringList photos = parser.positionalArguments().mid(1);
    if (photos.size() < 3)
        return usageError("merge", parser,
                          tr("at least three photos are needed, %1 given").arg(photos.size()));

    const QString output = parser.value(outputOption);
    const QByteArray format = QFileInfo(output).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        return usageError("merge", parser,
                          tr("cannot tell a picture format that can be written from \"%1\"").arg(output));

    const QString radiance = parser.value(radianceOption);
    if (parser.isSet(radianceOption)) {
        const QString suffix = QFileInfo(radiance).suffix().toLower();
        if (suffix != "hdr" && suffix != "exr")
            return usageError("merge", parser,
                              tr("the radiance map is written as .hdr or .exr, not \"%1\"").arg(radiance));
        if (!cv::haveImageWriter(radiance.toStdString()))
            return usageError("merge", parser,
                              tr("this build of OpenCV cannot write %1 files; use .hdr")
                                  .arg(suffix == "exr" ? "OpenEXR" : "Radiance"));
    }

    // The engine's diagnostic lines and the library's notes are not for the user here.
    QLoggingCategory::setFilterRules("default.debug=false");
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);

    const bool quiet = parser.isSet(quietOption);
    auto progress = [quiet](const QString &line) {
        if (!quiet)
            printError(line);
    };

    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    int lastRead = -1;
    engine->setProgressObserver([&](IQHDREngine::Stage stage, int index, int count) {
        if (stage == IQHDREngine::Stage::Reading)
            lastRead = index;
        progress(stageText(stage, index, count, photos));
    });
    // A warning is no progress line: it says the picture is not what it could be, so it is
    // printed even when quiet.
    engine->setNoteObserver([&](const QString &line, bool warning) {
        if (warning)
            printError(QString("merge: %1").arg(line));
        else
            progress(line);
    });
    engine->setFiles(photos);

    int code = 0;
    QImage picture;
    try {
        code = engine->createHDR();
        if (code == IQHDREngine::Success)
            picture = engine->toneMap(DefaultToneMapping);
    } catch (const std::exception &e) {
        engine->clear();
        printError(catalogueText("IDS_ERROR"));
        printError(QString::fromLocal8Bit(e.what()));
        return CliFailed;
    }
    if (code == IQHDREngine::ReadFailed) {
        engine->clear();
        printError(catalogueText("IDS_READ_FAILED"));
        printError(photos.value(lastRead));
        return CliReadFailed;
    }
    if (code == IQHDREngine::SizeMismatch) {
        engine->clear();
        printError(catalogueText("IDS_SAME_SIZE"));
        printError(photos.value(lastRead));
        return CliSizeMismatch;
    }
    if (code == IQHDREngine::NoCommonArea) {
        engine->clear();
        printError(catalogueText("IDS_NO_COMMON_AREA"));
        return CliFailed;
    }
    if (picture.isNull()) {
        engine->clear();
        printError(catalogueText("IDS_ERROR"));
        return CliFailed;
    }

    progress(tr("Writing %1").arg(output));
    QString message = writePicture(output, format, picture);
    if (message.isEmpty() && !radiance.isEmpty()) {
        progress(tr("Writing the radiance map %1").arg(radiance));
        message = writeRadiance(radiance, engine->hdr());
        if (!message.isEmpty())
            message = tr("cannot write %1: %2").arg(radiance, message);
    } else if (!message.isEmpty()) {
        message = tr("cannot write %1: %2").arg(output, message);
    }
    engine->clear();
    if (!message.isEmpty()) {
        printError(QString("merge: %1").arg(message));
        return CliFailed;
    }
    return CliDone;
}
