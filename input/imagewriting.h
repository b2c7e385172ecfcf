#ifndef IMAGEWRITING_H
#define IMAGEWRITING_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

class QImage;

// Writes a file through a temporary one beside it (without a name where the system allows, else
// ".tellvox-XXXXXX.<suffix>") that takes its place only once complete and synced, so that a failed
// write never leaves a damaged file where a good one stood. A target that is a symbolic link is written
// through to the file it names; an existing file's permissions are kept. write(device) returns an empty
// string or its own message; the result is empty or the reason of the failure, the system's where there is
// one.
QString writeFileAtomically(const QString &path, const std::function<QString(QIODevice &)> &write);

// The same for encoders that insist on a file name of their own: write(temporaryPath) fills the
// temporary file, which exists (empty) when it is called and ends in the target's suffix.
QString writeFileAtomicallyByName(const QString &path,
                                  const std::function<QString(const QString &temporaryPath)> &write);

// The picture in the format that the file's suffix names (png, jpg or jpeg, bmp, ...), written
// as above. Empty on success, else the writer's or the system's message.
QString writeImageFile(const QString &path, const QImage &image);

// The image format that a file's suffix names, as QImageWriter knows it; empty when none.
QByteArray imageFormatForFile(const QString &path);

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary files of the writes in progress before the
// process ends as the signal would have ended it. For command-line tools; a signal that is ignored
// when this is called stays ignored (nohup, background jobs).
void removeTemporaryFilesOnSignals();

#endif // IMAGEWRITING_H
