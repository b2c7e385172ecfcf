#ifndef ADJUSTCOMMAND_H
#define ADJUSTCOMMAND_H

#include <QStringList>

// tellvox-hdr-cli adjust [--effect classic|concept-art|black-white] [--filter RRGGBB]
// [--opacity N] [--saturation N] [--contrast N] [--brightness N] [--vignetting N]
// [--max-megapixels N] INPUT OUTPUT:
// gives a picture the finishing look of the adjustment page, with the same pipeline.
// arguments: the program name followed by "adjust" and the command's own arguments.
// Exit codes: 0 done, 2 wrong usage (a value outside its control's range and an OUTPUT that is
// INPUT included), 3 the input cannot be read, 5 the output cannot be written (its folder is
// checked before the input is read).
int runAdjust(const QStringList &arguments);

#endif // ADJUSTCOMMAND_H
