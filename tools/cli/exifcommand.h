#ifndef EXIFCOMMAND_H
#define EXIFCOMMAND_H

#include <QStringList>

// tellvox-hdr-cli exif FILE...: one line per file, "name<TAB>result code<TAB>exposure time".
// Files are opened by the bytes given, whatever the locale makes of them.
// arguments: the program name followed by "exif" and the command's own arguments.
// Exit codes: 0 done, 1 a file cannot be read (the others are still printed), 2 wrong usage.
int runExif(const QStringList &arguments);

#endif // EXIFCOMMAND_H
