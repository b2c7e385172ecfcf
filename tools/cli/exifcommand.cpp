#include "exifcommand.h"

#include "iqexifrecord.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int runExif(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "exif", "Prints, for each file, its name, the EXIF reader's result code (0 parsed, 1982 not a JPEG, "
                "1983 no Exif data, 1984 bad byte order, 1985 damaged) and the exposure time in seconds."));
    parser.addHelpOption();
    parser.addPositionalArgument("exif", QCoreApplication::translate("exif", "The command."), "exif");
    parser.addPositionalArgument("files", QCoreApplication::translate("exif", "JPEG files to read."),
                                 "FILE...");
    parser.process(arguments);

    const QStringList files = parser.positionalArguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(QCoreApplication::translate("exif", "exif: no FILE given")));
        parser.showHelp(1);
    }

    int exitCode = 0;
    for (const QString &path : files) {
        const QByteArray name = QFile::encodeName(path);
        QFile file(path);
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s\tcannot be read: %s\n", name.constData(),
                         qPrintable(file.errorString()));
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
