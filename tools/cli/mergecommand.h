#ifndef MERGECOMMAND_H
#define MERGECOMMAND_H

#include <QStringList>

// tellvox-hdr-cli merge [-o OUTPUT] [--radiance FILE] [--quiet] [--max-megapixels N]
// [--times LIST | --exposure-list FILE] [--depth 8|16] [--align auto|none]
// PHOTO PHOTO PHOTO...: the program's own merge of a bracketed set (exposure set, alignment,
// calibration, merge, tone mapping 1.5, 0, 0, 0) written as an 8-bit picture (16-bit PNG or
// TIFF with --depth 16), optionally with its radiance map. Both are written through the atomic
// writer; neither may be one of the photos. --times and --exposure-list give the exposure times
// in place of the photos' EXIF data; --align none skips the alignment.
// arguments: the program name followed by "merge" and the command's own arguments.
// Exit codes: 0 done, 2 wrong usage, 3 a photo cannot be read, 4 the photos differ in size,
// 5 any other failure, an output that cannot be written included (its folder is checked first).
// Test hook: with TELLVOX_CLI_PAUSE_IN_RADIANCE_WRITE set in the environment, the radiance map's
// write stops before the file takes its place, prints "paused" and waits for a signal
// (tests of interrupted writes).
int runMerge(const QStringList &arguments);

#endif // MERGECOMMAND_H
