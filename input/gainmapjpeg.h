#ifndef GAINMAPJPEG_H
#define GAINMAPJPEG_H

#include <QByteArray>
#include <QString>

#include <opencv2/core.hpp>

// A JPEG with a gain map (the Ultra HDR layout, with the ISO 21496-1 metadata): the primary image
// is an ordinary SDR JPEG that every viewer shows; a second JPEG after it holds, for each pixel,
// how much brighter the HDR rendition is, and a screen with headroom applies it.

// The gain map's parameters, in the units of both metadata forms: the gains are log2 values.
struct GainMapMetadata
{
    double gainMapMin = 0.0; // log2 of the gain that a gain-map sample of 0 stands for
    double gainMapMax = 0.0; // ... and a sample of 255
    double gamma = 1.0;
    double offsetSdr = 1.0 / 64.0;
    double offsetHdr = 1.0 / 64.0;
    double hdrCapacityMin = 0.0; // log2 of the display headroom at which the map starts to apply
    double hdrCapacityMax = 0.0; // ... and applies fully
};

// Makes the file. primaryJpeg: the SDR picture exactly as a plain JPEG save writes it (with its
// Exif, XMP and colour profile); sdr: its pixels (CV_8UC3 BGR, sRGB); hdrLinear: the HDR rendition
// (see hdrencoding.h) of the same size. The gain map (the luminance gain) has the size of sdr and
// hdrLinear, which may be smaller than the primary: readers scale the map to the picture. The
// program gives both at half the picture's width and height, which on a 24 MP picture makes the map
// 0.3 MB instead of 2.4 MB while the median error of the reconstructed luminance goes from 0.83 % to
// 0.85 % (a pixel or two of sharpness lost at the edges of highlights), and the rendition a quarter
// of the work. The primary's coded image is kept byte for byte; its XMP gains the gain-map
// description. Empty on success, else the reason; out then holds nothing.
QString encodeGainMapJpeg(const QByteArray &primaryJpeg, const cv::Mat &sdr, const cv::Mat &hdrLinear,
                          double headroomStops, int quality, QByteArray &out);

// The parts of such a file.
struct GainMapJpeg
{
    QByteArray primary;          // the primary JPEG, up to its end marker
    QByteArray gainMap;          // the gain-map JPEG
    GainMapMetadata metadata;    // from the gain map's XMP
    bool hasIsoMetadata = false; // the ISO 21496-1 box is present and agrees with the XMP
    QString version;             // hdrgm:Version of the primary's XMP
};
QString decodeGainMapJpeg(const QByteArray &file, GainMapJpeg &out);

// The HDR rendition a screen with displayHeadroomStops of headroom shows: CV_32FC3 BGR linear,
// 1.0 = SDR white. sdr: the primary's pixels (CV_8UC3 BGR, sRGB); gainMap: the gain map's pixels
// (CV_8UC1 or CV_8UC3, any size: it is scaled to the picture).
cv::Mat applyGainMap(const cv::Mat &sdr, const cv::Mat &gainMap, const GainMapMetadata &metadata,
                     double displayHeadroomStops);

#endif // GAINMAPJPEG_H
