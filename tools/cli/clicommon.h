#ifndef CLICOMMON_H
#define CLICOMMON_H

#include <QString>

class QCommandLineParser;

// Exit codes shared by the commands.
enum CliExitCode
{
    CliDone = 0,
    CliWrongUsage = 2,
    CliReadFailed = 3,
    CliSizeMismatch = 4,
    CliFailed = 5
};

// One line on standard error.
void printError(const QString &message);

// "COMMAND: message" and the command's help on standard error; returns CliWrongUsage.
int usageError(const char *command, const QCommandLineParser &parser, const QString &message);

#endif // CLICOMMON_H
