#ifndef EXPOSUREESTIMATEREFERENCE_H
#define EXPOSUREESTIMATEREFERENCE_H

#include <QImage>

// The same estimate with the whole picture converted to YUY2 at once; the reference that
// estimateExposure is checked against.
double estimateExposureReference(const QImage &image);

#endif // EXPOSUREESTIMATEREFERENCE_H
