#include "adjustcommand.h"
#include "batchcommand.h"
#include "clicommon.h"
#include "exifcommand.h"
#include "imageconversion.h"
#include "imagewriting.h"
#include "libraryscratch.h"
#include "mergecommand.h"
#include "tonemapcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

struct Command
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

const Command commands[] = {
    {"exif", QT_TRANSLATE_NOOP("main", "Print the EXIF exposure time of JPEG files."), runExif},
    {"merge", QT_TRANSLATE_NOOP("main", "Merge a bracketed set of photos into one picture."), runMerge},
    {"adjust", QT_TRANSLATE_NOOP("main", "Give a picture the finishing look of the adjustment page."),
     runAdjust},
    {"batch", QT_TRANSLATE_NOOP("main", "Group a folder of photos into brackets and merge them all."),
     runBatch},
    {"tonemap", QT_TRANSLATE_NOOP("main", "Turn a saved radiance map into a picture."), runToneMap},
};

int runCommand(int argc, char *argv[])
{
    setRawArguments(argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tellvox-hdr-cli");
    QCoreApplication::setApplicationVersion(TELLVOX_VERSION);
    // An interrupted write leaves no temporary file behind.
    removeTemporaryFilesOnSignals();

    // The first argument that is not an option names the command; it and all that follows
    // go to the command's own parser.
    const QStringList arguments = decodedArguments();
    int commandIndex = 1;
    while (commandIndex < arguments.size() && arguments.at(commandIndex).startsWith('-'))
        ++commandIndex;

    QString description =
        QCoreApplication::translate("main", "Tellvox HDR on the command line.\n\nCommands:");
    for (const Command &command : commands)
        description += QString("\n  %1  %2")
                           .arg(command.name, -8)
                           .arg(QCoreApplication::translate("main", command.summary));
    description += QCoreApplication::translate(
        "main", "\n\nRun \"tellvox-hdr-cli COMMAND --help\" for a command's options.\n"
                "Exit codes: 0 done, 2 wrong usage, 3 an input cannot be read (exif: 1), 4 the photos "
                "differ in size, 5 any other failure.");

    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addPositionalArgument("command", QCoreApplication::translate("main", "The command to run."),
                                 "COMMAND [ARGUMENTS...]");
    // parse, not process: process ends a wrong usage with exit code 1 by itself.
    if (!parser.parse(arguments.mid(0, commandIndex)))
        return usageError("tellvox-hdr-cli", parser, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(CliDone);
    if (parser.isSet(versionOption))
        parser.showVersion();

    if (commandIndex >= arguments.size())
        return usageError("tellvox-hdr-cli", parser,
                          QCoreApplication::translate("main", "No command given."));

    const QString name = arguments.at(commandIndex);
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return command.run(QStringList(arguments.first()) + arguments.mid(commandIndex));
    }
    return usageError("tellvox-hdr-cli", parser,
                      QCoreApplication::translate("main", "Unknown command \"%1\".").arg(name));
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread starts: the libraries' own memory kept to what the memory estimate counts.
    tvx::limitLibraryScratch();
    // Pictures of many megabytes on large pages: far fewer page faults when they are first touched.
    holdMatricesOnLargePages();
    return tvx::exitCodeAfterLibraries(runCommand(argc, argv));
}
