#include "clicommon.h"

#include <QCommandLineParser>

#include <cstdio>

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
