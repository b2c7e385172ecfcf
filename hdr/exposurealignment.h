#ifndef EXPOSUREALIGNMENT_H
#define EXPOSUREALIGNMENT_H

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// What became of one picture's shift.
enum class ShiftVerdict
{
    Reference, // the picture the others are aligned to
    Kept,      // the MTB shift against the reference, found sound
    Chained,   // the reference shift failed; the picture is aligned to its neighbour in exposure
               // order (the one nearer the reference) and takes that neighbour's shift plus its own
    Rejected   // no sound shift: the picture takes its neighbour's shift unchanged
};

struct FrameShift
{
    cv::Point found;   // the MTB shift against the reference
    cv::Point applied; // what the picture is moved by
    ShiftVerdict verdict = ShiftVerdict::Kept;
    double mismatch = 0.0; // share of compared bitmap pixels that differ at the applied link
};

// Median-threshold-bitmap alignment that never applies an implausible shift.
//
// Every picture is first searched against the reference (index, or the middle picture when
// negative) exactly as cv::AlignIndexMTBImpl does. A non-zero shift is kept only when it is sound:
// neither picture's bitmaps are degenerate (too few pixels outside the exclusion band at some
// pyramid level, as in a nearly black or nearly white frame), the bitmaps agree at the shift (at
// most a quarter of the compared pixels differ) and clearly better than without it. A set whose
// shifts all pass is aligned and cropped byte for byte as cv::AlignIndexMTBImpl does it.
//
// A picture whose shift fails is searched against its neighbour in exposure order on the side of
// the reference, which shares most of its well-exposed pixels, and takes that neighbour's shift
// plus the link found (Chained); a link that fails in turn is not applied (Rejected). The pictures
// are worked outwards from the reference, so a neighbour's shift is settled first.
//
// The pyramid is never deeper than the picture's shorter side allows (its coarsest level keeps at
// least four rows and columns), and no shift is applied that would leave the common crop empty, so
// pictures of one or a few rows or columns come out unshifted and uncut.
//
// Returns false, with dst empty, only when the crop would be empty, which the bounds above
// should rule out. src: 8-bit B, G, R(, A) pictures of one size and type, at least one.
bool alignExposures(const std::vector<cv::Mat> &src, int index, std::vector<cv::Mat> &dst,
                    std::vector<FrameShift> &shifts);

// Moves each picture by its shift and crops all to the area every moved picture covers, exactly as
// alignExposures does with the shifts it applies: so pictures of another type (16-bit frames
// whose 8-bit proxies were aligned) follow the same shifts. False, with dst empty, when the shifts
// leave no common area or do not fit the pictures. The results are views of the sources' pixels.
bool shiftPictures(const std::vector<cv::Mat> &src, const std::vector<cv::Point> &applied,
                   std::vector<cv::Mat> &dst);

// Deepest pyramid level the alignment searches for a picture of this size.
int alignmentMaxLevel(cv::Size size, int maxBits);

// "kept", "chained", "rejected" or "reference".
const char *shiftVerdictName(ShiftVerdict verdict);

#endif // EXPOSUREALIGNMENT_H
