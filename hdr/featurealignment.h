#ifndef FEATUREALIGNMENT_H
#define FEATUREALIGNMENT_H

#include <opencv2/core.hpp>

#include <vector>

// How a set is aligned: by MTB translations, by feature similarities (rotation, scale and
// shift, for handheld brackets), or by features only where the translations leave a large
// residual.
enum class AlignMode
{
    Auto,
    Translation,
    Features,
    None // not aligned at all: for sets shot from a tripod
};

// One picture's similarity into the reference's pixel coordinates.
struct FeatureTransform
{
    cv::Matx23d toReference = cv::Matx23d(1, 0, 0, 0, 1, 0);
    bool identity = true; // moves no point by as much as IdentityTolerance: not warped
    bool found = true;    // false: its link failed and it takes its neighbour's transform
    int matches = 0;      // inliers of its link (0 for the reference)
};

// Features are found on the pictures scaled to at most this many pixels across, this many pictures
// at once (each needs its full-size grey copy and the detector's pyramid: the memory estimate
// counts them).
constexpr int FeatureWorkSide = 2000;
constexpr int FeaturesDetectedAtOnce = 2;

// Below this many pixels of movement anywhere in the frame a picture is left as it is: the
// estimate of a still frame wanders by a few tenths, and resampling would only soften it.
constexpr double IdentityTolerance = 0.5;

// Similarity of every picture into the reference's coordinates (index, or the middle picture when
// negative): ORB features on the equalised grey pictures (at most about 2000 pixels across; the
// result is scaled back), each picture matched with its exposure neighbour on the side of the
// reference, the similarity fitted with RANSAC and refined on its inliers, and chained towards
// the reference. A link with too few inliers or an implausible fit (scale off by more than 10 %,
// a turn of more than 10 degrees) fails; the picture then takes its neighbour's transform.
// Pictures shorter than 64 pixels on a side stay where they are. src: 8-bit B, G, R pictures of one
// size, in exposure order.
std::vector<FeatureTransform> estimateFeatureTransforms(const std::vector<cv::Mat> &src, int reference);

// Similarity (turn, uniform scale and shift) taking from[i] to to[i], robust to wrong pairs: the
// exact similarity of random samples of two pairs (a fixed seed, so the same pairs always give the
// same fit), the one that most pairs follow within threshold pixels kept, the number of samples cut
// to what finds an outlier-free sample with the given confidence at the share of outliers seen so
// far; then refitted by least squares on those inliers. inliers gets 1 for the pairs within
// threshold of the sample's fit. Plain double arithmetic: no linear-algebra library and no memory
// beyond the mask. False when no sample has two inliers or the points coincide.
bool fitSimilarity(const std::vector<cv::Point2f> &from, const std::vector<cv::Point2f> &to, double threshold,
                   int maxIterations, double confidence, cv::Matx23d &transform, std::vector<uchar> &inliers);

// For every row of query, the two rows of train nearest to it by Hamming distance (8-bit binary
// descriptors of one width), nearest first, with what cv::BFMatcher(NORM_HAMMING).knnMatch(query,
// train, k = 2) gives: of equal distances the lower train row comes first. One match when train has
// one row. Query rows are split over the cores.
std::vector<std::vector<cv::DMatch>> nearestTwoByHamming(const cv::Mat &query, const cv::Mat &train);

// How far, at most, the shifts leave a corner of some picture from where the reference shows its
// content: a cheap stand-in for the feature estimate where the shifts fit. Each picture's content
// is compared with its exposure neighbour on the side of the reference, both moved by their
// applied shifts, by phase correlation of equalised grey windows in a 3 x 3 grid (each scaled to at
// most 256 pixels across); an affine field fitted to the windows' offsets and summed along the
// chain to the reference is read at the corners. Infinity when it cannot tell: a
// window pair too flat or too unlike to correlate, too few windows left, or more than two windows
// that disagree with the field by over half a pixel (something moved, or the fit is not to be
// trusted). Upscaled or noisy sets, whose feature estimates wander by more than a pixel, fail it.
// src: 8-bit B, G, R(, A) pictures of one size in exposure order; applied: their shifts.
double shiftMisfit(const std::vector<cv::Mat> &src, const std::vector<cv::Point> &applied, int reference);

// Largest distance, over the frame's corners, between where the transform and where a plain
// shift put a point.
double transformDistance(const cv::Matx23d &transform, cv::Point2d shift, cv::Size size);

// The largest axis-aligned rectangle of the reference's frame that every transformed picture
// covers (with a pixel to spare at each edge); empty when there is none.
cv::Rect commonCrop(const std::vector<FeatureTransform> &transforms, cv::Size size);

// Warps the pictures into the reference's frame (bilinear interpolation) and crops them to
// commonCrop; identity pictures are only cropped. Returns false, with dst empty, when the crop is
// empty.
bool warpToReference(const std::vector<cv::Mat> &src, const std::vector<FeatureTransform> &transforms,
                     std::vector<cv::Mat> &dst, cv::Rect *crop = nullptr);

#endif // FEATUREALIGNMENT_H
