#ifndef GHOSTREMOVAL_H
#define GHOSTREMOVAL_H

#include "hdrmerge.h"

#include <QString>
#include <opencv2/core.hpp>

#include <vector>

// Most pixels of the picture the search works on (the frames are scaled down by a whole factor).
constexpr double GhostWorkPixels = 1.0e6;

// How readily the photos' disagreement counts as motion.
enum class GhostStrength
{
    Off,
    Low,    // only large differences (moving people against a plain background)
    Medium, // the default when asked for
    High    // also faint ones (leaves, water), at the risk of taking more from one photo
};

// "off", "low", "medium" or "high"; and back (false for anything else).
const char *ghostStrengthName(GhostStrength strength);
bool parseGhostStrength(const QString &text, GhostStrength *strength);

struct GhostRegion
{
    cv::Rect bounds; // in the pictures' pixels
    int frame = 0;   // the photo it is taken from
    double area = 0; // share of the picture
};

// Regions where aligned photos disagree after exposure normalisation (something moved), and the
// one photo each is to come from: the reference where it is well exposed over the region, else
// the photo best exposed there.
//
// Each photo's log radiance (through the response, or a linear one when empty, minus the log of
// its time) is compared, on a picture of about a megapixel, with the reference's and with its
// exposure neighbour's where both are well exposed; the pair's median difference (what the
// response gets wrong) is taken off first. Pixels off by more than the strength's threshold plus
// a few bytes of noise (relative to the pixels' brightness, so dark photos must disagree more) are
// motion; an opening drops noise and thin edges a sub-pixel misalignment leaves, a closing joins
// the pieces of one mover, small regions are dropped, and the rest is widened so that the mover's
// edge and shadow lie inside. The share falls from 255 to 0 over the widened band's outer quarter,
// so no seam shows.
//
// Returns false, with choice empty, when nothing moved; then the merge is the one without.
bool findGhosts(const std::vector<cv::Mat> &images, const std::vector<float> &times, const cv::Mat &response,
                int reference, GhostStrength strength, FrameChoice &choice,
                std::vector<GhostRegion> *regions = nullptr);

#endif // GHOSTREMOVAL_H
