#ifndef CLICOMMON_H
#define CLICOMMON_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCommandLineOption>

#include <opencv2/core.hpp>

class QCommandLineParser;
struct PictureSaveOptions;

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

// The process's arguments as given, bytes and all. QCoreApplication::arguments() turns bytes that
// are not valid in the locale's encoding into U+FFFD for good; the bytes are kept here so that a
// file name can be told apart from the file name Qt would open.
void setRawArguments(int argc, char **argv);
QStringList decodedArguments();
// The bytes given on the command line for an argument (or an option's "=value" part); the
// occurrence-th one when several decode to the same text. Without a match, the encoded text.
QByteArray localName(const QString &argument, int occurrence = 0);
// False when the name given cannot be expressed as a QString that Qt opens as the same file.
bool isRepresentable(const QString &argument);

// Why a photo cannot be read before any decoding: empty when it is a readable regular file,
// else "not found", "is a directory", "permission denied", ...
QString inputProblem(const QString &path);
// Why a file whose name has bytes the system's encoding cannot represent cannot be used.
QString unrepresentableName();
// Why a file cannot be written at path before any work is done: its folder is missing, not a
// folder or not writable, the path is a folder, or the name cannot be represented. Empty if none.
QString outputProblem(const QString &path);
// True when both paths name one file: after following links, by device and inode where both
// exist (hard links included), else by their resolved absolute paths.
bool isSameFile(const QString &a, const QString &b);

// "a, b or c": the choices of an option, for its help and its messages.
QString choiceList(const QStringList &choices);

// Parses a --max-megapixels value: a number above 0. Returns false when it is not one.
bool parseMegapixels(const QString &text, double *megapixels);

// --quality and --strip-metadata, for the commands that write pictures.
struct PictureOptions
{
    QCommandLineOption quality;
    QCommandLineOption stripMetadata;
};
PictureOptions addPictureOptions(QCommandLineParser &parser);
// Fills save with what the options ask for and the photos whose metadata the picture carries
// (none with --strip-metadata); the time of saving is left out, so that the same inputs always
// give the same file. Empty, or what is wrong with the options.
QString readPictureOptions(const QCommandLineParser &parser, const PictureOptions &options,
                           const QStringList &photos, PictureSaveOptions &save);

// A radiance map that merge --radiance wrote (.hdr or .exr): CV_32FC3; empty when it cannot be read.
cv::Mat readRadianceMapFile(const QString &path);

// --gain-map, --headroom and --hlg: pictures for HDR screens. An .avif or .jxl output is one by its
// nature; --gain-map makes a .jpg one.
struct HdrOptions
{
    QCommandLineOption gainMap;
    QCommandLineOption headroom;
    QCommandLineOption hlg;
};
HdrOptions addHdrOptions(QCommandLineParser &parser);
// Checks the options against the output's type (the suffix of output, a path or "picture.FORMAT")
// and fills save's headroom, gainMap and hlg. Empty, or what is wrong.
QString readHdrOptions(const QCommandLineParser &parser, const HdrOptions &options, const QString &output,
                       PictureSaveOptions &save);
// True when the output, with the options, is a picture for HDR screens (it needs the radiance map).
bool wantsHdrPicture(const PictureSaveOptions &save, const QString &output);
// The options given, as given, for a child merge.
QStringList givenHdrArguments(const QCommandLineParser &parser, const HdrOptions &options);

#endif // CLICOMMON_H
