#ifndef EXIFCOMMAND_H
#define EXIFCOMMAND_H

#include <QStringList>

// tellvox-hdr-cli exif FILE...: one line per file, "name<TAB>result code<TAB>exposure time".
// arguments: the program name followed by "exif" and the command's own arguments.
int runExif(const QStringList &arguments);

#endif // EXIFCOMMAND_H
