#include "adjustcommand.h"

#include "clicommon.h"
#include "commandoptions.h"
#include "imagereading.h"
#include "imagewriting.h"
#include "iqadjustingparams.h"
#include "iqadjustingprocessor.h"
#include "lookpreset.h"
#include "photoformats.h"
#include "photometadata.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>

#include <cstdio>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("adjust", text);
}

} // namespace

int runAdjust(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Gives a picture the finishing look of the adjustment page: an effect style, a colour filter,\n"
           "saturation, contrast, brightness and vignetting. Options left out keep the page's defaults.\n"
           "The output's format follows its suffix."));
    const QCommandLineOption helpOption({"h", "help"}, tr("Displays help on this command."));
    const QCommandLineOption megapixelsOption(
        "max-megapixels",
        tr("Refuses an input larger than N megapixels before decoding it (default %1).")
            .arg(DefaultMaxMegapixels),
        "N");
    const QCommandLineOption presetOption(
        "preset",
        tr("Starts from a look the program saved under NAME (or from a preset FILE); the look options "
           "given change it further. The preset's tone mapping is not used: the input is a picture."),
        "NAME|FILE");
    const QCommandLineOption radianceOption(
        "radiance",
        tr("The radiance map the input was tone-mapped from (merge --radiance): needed for an output for HDR "
           "screens (.avif, .jxl, --gain-map), whose highlights come from it."),
        "MAP.hdr|MAP.exr");
    parser.addOptions({helpOption, megapixelsOption, presetOption, radianceOption});
    const QCommandLineOption threadCountOption = threadsOption();
    parser.addOption(threadCountOption);
    const LookOptions lookOptions = addLookOptions(parser);
    parser.addPositionalArgument("adjust", tr("The command."), "adjust");
    const PictureOptions pictureOptions = addPictureOptions(parser);
    const HdrOptions hdrOptions = addHdrOptions(parser);
    parser.addPositionalArgument("input", tr("The picture to adjust."), "INPUT");
    parser.addPositionalArgument("output", tr("The file to write."), "OUTPUT");

    if (!parser.parse(arguments))
        return usageError("adjust", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);
    const QString threadsProblem = useThreadsOption(parser, threadCountOption);
    if (!threadsProblem.isEmpty())
        return usageError("adjust", parser, threadsProblem);

    const QStringList files = parser.positionalArguments().mid(1);
    if (files.size() != 2)
        return usageError("adjust", parser,
                          tr("one input and one output are needed, %1 given").arg(files.size()));
    const QString input = files.at(0);
    const QString output = files.at(1);
    // The input's own metadata goes on with it (a merged picture carries its photos').
    PictureSaveOptions save;
    const QString pictureProblem = readPictureOptions(parser, pictureOptions, {input}, save);
    if (!pictureProblem.isEmpty())
        return usageError("adjust", parser, pictureProblem);
    if (imageFormatForFile(output).isEmpty() && !isHdrScreenFormat(output))
        return usageError("adjust", parser,
                          tr("cannot tell a picture format that can be written from \"%1\"").arg(output));
    const QString hdrProblem = readHdrOptions(parser, hdrOptions, output, save);
    if (!hdrProblem.isEmpty())
        return usageError("adjust", parser, hdrProblem);
    const QString radiancePath = parser.value(radianceOption);
    if (wantsHdrPicture(save, output) && radiancePath.isEmpty())
        return usageError("adjust", parser,
                          tr("%1 is a picture for HDR screens, whose highlights come from the radiance map: "
                             "give it with --radiance")
                              .arg(output));
    if (isSameFile(input, output))
        return usageError("adjust", parser,
                          tr("the output %1 is the input: give another name to keep the input").arg(output));
    if (parser.isSet(megapixelsOption)) {
        double megapixels = 0.0;
        if (!parseMegapixels(parser.value(megapixelsOption), &megapixels))
            return usageError("adjust", parser,
                              tr("--max-megapixels takes a number above 0, not \"%1\"")
                                  .arg(parser.value(megapixelsOption)));
        setMaxMegapixels(megapixels);
    }

    IQAdjustingParams params;
    if (parser.isSet(presetOption)) {
        LookPreset preset;
        QString problem;
        if (!loadLookPreset(parser.value(presetOption), &preset, &problem))
            return usageError("adjust", parser, tr("--preset: %1").arg(problem));
        params = preset.look;
    }
    const QString lookProblem = readLookOptions(parser, lookOptions, params);
    if (!lookProblem.isEmpty())
        return usageError("adjust", parser, lookProblem);

    // Both ends are checked before the work: the reasons the reader and writer would give are
    // vaguer ("File not found" for a folder).
    QString problem = inputProblem(input);
    if (!problem.isEmpty()) {
        printError(tr("adjust: cannot read %1: %2").arg(input, problem));
        return CliReadFailed;
    }
    problem = outputProblem(output);
    if (!problem.isEmpty()) {
        printError(tr("adjust: cannot write %1: %2").arg(output, problem));
        return CliFailed;
    }

    if (!radiancePath.isEmpty() && wantsHdrPicture(save, output)) {
        save.radiance = readRadianceMapFile(radiancePath);
        if (save.radiance.empty()) {
            printError(tr("adjust: cannot read %1: not a radiance map").arg(radiancePath));
            return CliReadFailed;
        }
    }

    QString readError;
    const QImage picture = readImage(input, &readError);
    if (picture.isNull()) {
        printError(tr("adjust: cannot read %1: %2").arg(input, readError));
        return CliReadFailed;
    }
    const QString writeError = savePicture(output, adjustImage(picture, params), save);
    if (!writeError.isEmpty()) {
        printError(tr("adjust: cannot write %1: %2").arg(output, writeError));
        return CliFailed;
    }
    return CliDone;
}
