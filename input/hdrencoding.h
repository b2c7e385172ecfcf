#ifndef HDRENCODING_H
#define HDRENCODING_H

#include <QByteArray>
#include <QString>

#include <opencv2/core.hpp>

// Pictures for HDR screens. Every encoder takes the same input, the HDR rendition of a finished
// picture: CV_32FC3, blue-green-red, linear light with the Rec. 709 primaries, where 1.0 is the
// SDR picture's white, shown at the reference white of 203 cd/m² (ITU-R BT.2408), and values above
// 1.0 are the highlights restored from the radiance map, up to 2^headroomStops.

// The SDR picture's white on an HDR screen, in cd/m².
constexpr double HdrReferenceWhiteNits = 203.0;

struct HdrEncodeOptions
{
    enum Transfer
    {
        Pq, // SMPTE ST 2084 (CICP transfer 16)
        // ARIB STD-B67 (CICP transfer 18) for the BT.2100 reference display of 1000 cd/m²: light
        // above that peak (1000 / 203, about 4.9 times the SDR white) is clipped.
        Hlg
    };
    Transfer transfer = Pq;
    // Bits per channel of AVIF (10 or 12); JPEG XL takes 16-bit samples and codes them as it sees fit.
    int depth = 10;
    // 1..100, as for JPEG.
    int quality = 95;
    // The headroom the rendition was made for: the brightest value is at most 2^headroomStops.
    double headroomStops = 3.0;
    // A TIFF-structured Exif block (starting with the byte order mark "II" or "MM", no "Exif\0\0"
    // prefix); empty for none.
    QByteArray exif;
    // An ICC profile to embed where the format allows (AVIF; JPEG XL states its encoding exactly
    // instead); empty for none.
    QByteArray iccProfile;
};

// AVIF: BT.2020 primaries, the chosen transfer, BT.2020 non-constant-luminance matrix, full range,
// 4:2:0 (as the JPEG pictures are), with the content light level (MaxCLL, MaxFALL, in cd/m²) measured from
// the picture. Empty on success, else the reason; out then holds nothing.
QString encodeHdrAvif(const cv::Mat &hdrLinear, const HdrEncodeOptions &options, QByteArray &out);

// JPEG XL: the same encoding (BT.2020 primaries, PQ or HLG), 16-bit samples, lossy at a distance
// that follows the quality. The format has no content light level; its intensity target is the
// transfer's peak (10000 cd/m² for PQ, 1000 for HLG).
QString encodeHdrJxl(const cv::Mat &hdrLinear, const HdrEncodeOptions &options, QByteArray &out);

// What a reader finds in such a file, for tests, the tools and the benchmarks.
struct HdrDecoded
{
    cv::Mat hdrLinear;      // CV_32FC3 BGR, Rec. 709 linear, 1.0 = 203 cd/m²
    int colorPrimaries = 0; // CICP codes as the file states them
    int transfer = 0;
    int matrix = 0; // 0 for JPEG XL, which states none
    int depth = 0;
    int maxCll = 0; // cd/m²; 0 when the file has no content light level (always for JPEG XL)
    int maxFall = 0;
    QByteArray exif;
};
QString decodeHdrAvif(const QByteArray &file, HdrDecoded &out);
QString decodeHdrJxl(const QByteArray &file, HdrDecoded &out);

// The content light level of an AVIF (or other HEIF) file, which libavif 0.11 neither writes nor
// reads: a 'clli' item property (MaxCLL, MaxFALL in cd/m²) associated with the primary item. Adding
// it grows the enclosing boxes and moves the item locations that lie after it; empty on success,
// else the reason, and file is then unchanged. The reader gives 0, 0 when there is none.
QString addAvifContentLightLevel(QByteArray &file, int maxCll, int maxFall);
void readAvifContentLightLevel(const QByteArray &file, int &maxCll, int &maxFall);

#endif // HDRENCODING_H
