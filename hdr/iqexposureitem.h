#ifndef IQEXPOSUREITEM_H
#define IQEXPOSUREITEM_H

#include <QString>

// One photo of the set as the photo-set page hands it over. createHDR writes back the exposure
// value it settles on: the EXIF time in seconds, or the relative brightness in estimate mode.
struct IQExposureItem
{
    QString path;
    double exposure = 0.0;
};

#endif // IQEXPOSUREITEM_H
