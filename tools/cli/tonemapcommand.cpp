#include "tonemapcommand.h"

#include "clicommon.h"
#include "commandoptions.h"
#include "imageconversion.h"
#include "imagewriting.h"
#include "photoformats.h"
#include "photometadata.h"
#include "tonemapping.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <exception>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tonemap", text);
}

} // namespace

int runToneMap(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Tone-maps a radiance map saved by merge --radiance (Radiance .hdr or OpenEXR .exr) into a\n"
           "picture, with the operators and values merge takes; the output's format follows its suffix.\n"
           "The same map and options give merge's picture (a .hdr map holds 8-bit mantissas, so a value\n"
           "may differ by a step)."));
    const QCommandLineOption helpOption({"h", "help"}, tr("Displays help on this command."));
    const QCommandLineOption bitsOption = depthOption();
    const QCommandLineOption qualityOption("quality", tr("JPEG quality, 1 to 100 (default 95)."), "N");
    parser.addOptions({helpOption, bitsOption, qualityOption});
    const QCommandLineOption threadCountOption = threadsOption();
    parser.addOption(threadCountOption);
    const ToneMapOptions toneMapOptions = addToneMapOptions(parser);
    const HdrOptions hdrOptions = addHdrOptions(parser);
    parser.addPositionalArgument("tonemap", tr("The command."), "tonemap");
    parser.addPositionalArgument("input", tr("The radiance map."), "INPUT.hdr|INPUT.exr");
    parser.addPositionalArgument("output", tr("The picture to write."), "OUTPUT");

    if (!parser.parse(arguments))
        return usageError("tonemap", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);
    const QString threadsProblem = useThreadsOption(parser, threadCountOption);
    if (!threadsProblem.isEmpty())
        return usageError("tonemap", parser, threadsProblem);
    const QStringList files = parser.positionalArguments().mid(1);
    if (files.size() != 2)
        return usageError("tonemap", parser,
                          tr("one map and one output are needed, %1 given").arg(files.size()));
    const QString input = files.at(0), output = files.at(1);
    const QString suffix = QFileInfo(input).suffix().toLower();
    if (suffix != "hdr" && suffix != "exr")
        return usageError("tonemap", parser, tr("the map is read from .hdr or .exr, not \"%1\"").arg(input));
    if (imageFormatForFile(output).isEmpty() && !isHdrScreenFormat(output))
        return usageError("tonemap", parser,
                          tr("cannot tell a picture format that can be written from \"%1\"").arg(output));
    if (isSameFile(input, output))
        return usageError("tonemap", parser, tr("the output %1 is the map: give another name").arg(output));
    // A map carries no photo's metadata; no time of saving either, so a map always gives one file.
    PictureSaveOptions save;
    save.stampTime = false;
    if (parser.isSet(qualityOption)) {
        const QString problem = readQuality(parser.value(qualityOption), &save.jpegQuality);
        if (!problem.isEmpty())
            return usageError("tonemap", parser, problem);
    }
    int depth = 8;
    QString problem = readHdrOptions(parser, hdrOptions, output, save);
    if (!problem.isEmpty())
        return usageError("tonemap", parser, problem);
    problem = readDepth(parser, bitsOption, &depth);
    if (!problem.isEmpty())
        return usageError("tonemap", parser, problem);
    if (depth == 16 && !writesDepth(output, 16))
        return usageError("tonemap", parser,
                          tr("16 bits per channel are written as PNG or TIFF, not \"%1\"").arg(output));
    ToneMapSettings settings;
    problem = readToneMapOptions(parser, toneMapOptions, &settings);
    if (!problem.isEmpty())
        return usageError("tonemap", parser, problem);
    if (settings.toneMapOperator()->usesFrames())
        return usageError("tonemap", parser,
                          tr("%1 blends the photos themselves, which a radiance map does not hold: use "
                             "merge --tonemap %1 with the photos")
                              .arg(settings.operatorId()));

    problem = inputProblem(input);
    if (!problem.isEmpty()) {
        printError(tr("tonemap: cannot read %1: %2").arg(input, problem));
        return CliReadFailed;
    }
    problem = outputProblem(output);
    if (!problem.isEmpty()) {
        printError(tr("tonemap: cannot write %1: %2").arg(output, problem));
        return CliFailed;
    }

    const cv::Mat map = readRadianceMapFile(input);
    if (map.empty()) {
        printError(tr("tonemap: cannot read %1: not a radiance map").arg(input));
        return CliReadFailed;
    }
    cv::Mat picture;
    try {
        picture = applyToneMapping(map, settings, depth == 16 ? CV_16U : CV_8U);
    } catch (const std::exception &e) {
        printError(tr("tonemap: %1").arg(QString::fromLocal8Bit(e.what())));
        return CliFailed;
    }
    if (picture.empty()) {
        printError(tr("tonemap: the map cannot be tone-mapped"));
        return CliFailed;
    }
    QImage image;
    if (depth == 16) {
        cv::Mat rgbx;
        cv::cvtColor(picture, rgbx, cv::COLOR_BGR2RGBA);
        image = QImage(rgbx.data, rgbx.cols, rgbx.rows, int(rgbx.step), QImage::Format_RGBX64).copy();
    } else {
        image = matToQImage(picture);
    }
    if (wantsHdrPicture(save, output))
        save.radiance = map;
    const QString writeError = savePicture(output, image, save);
    if (!writeError.isEmpty()) {
        printError(tr("tonemap: cannot write %1: %2").arg(output, writeError));
        return CliFailed;
    }
    return CliDone;
}
