#ifndef BATCHCOMMAND_H
#define BATCHCOMMAND_H

#include <QStringList>

// tellvox-hdr-cli batch [options] INPUT...: groups photos (files, or the photos of folders) into
// brackets by their EXIF data and merges each bracket in a child "merge" run of this tool (and
// "adjust" when look options are given), several at once.
// Exit codes: 0 every bracket merged or already done, 2 wrong usage, 6 some brackets failed.
int runBatch(const QStringList &arguments);

#endif // BATCHCOMMAND_H
