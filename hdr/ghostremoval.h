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
    int frame = 0;   // the photo that decides most of it
    double area = 0; // share of the picture
};

// Regions where aligned photos disagree after exposure normalisation (something moved), and per
// pixel the photo each is to come from, so that a mover shows once, where the reference has it.
//
// Each photo's log radiance (through the response, or a linear one when empty, minus the log of
// its time) is compared, on a picture of about a megapixel, with the reference's and with its
// exposure neighbour's; the pair's median difference where both are well exposed (what the
// response gets wrong) is taken off first. A well-exposed pixel tells its radiance, one near white
// only a least value and one near black a most value, so a dark reference still contradicts a
// bright mover. Pixels off by more than the strength's threshold plus a few bytes of noise
// (relative to the pixels' brightness, so dark photos must disagree more) are motion; an opening
// drops noise and thin edges a sub-pixel misalignment leaves, a closing joins the pieces of one
// mover, small regions are dropped, and the rest is widened so that the mover's edge and shadow lie
// inside. The share falls from 255 to 0 over the widened band's outer quarter, so no seam shows.
//
// A mover's places in the different photos are regions apart; the regions where one photo
// disagrees form a group. Within it a pixel comes from the reference wherever the reference is not
// clipped (white, or black where a longer exposure exists); where it is, from the photo nearest in
// exposure that is not clipped there and does not contradict what the clipped reference says (no
// darker than its white, no brighter than its black), the same photo over the whole group where it
// can be. A region's frame is the photo that decides most of it.
//
// Returns false, with choice empty, when nothing moved; then the merge is the one without.
bool findGhosts(const std::vector<cv::Mat> &images, const std::vector<float> &times, const cv::Mat &response,
                int reference, GhostStrength strength, FrameChoice &choice,
                std::vector<GhostRegion> *regions = nullptr);

#endif // GHOSTREMOVAL_H
