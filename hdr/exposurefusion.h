#ifndef EXPOSUREFUSION_H
#define EXPOSUREFUSION_H

#include "tonemapoperator.h"

#include <QVector>
#include <opencv2/core.hpp>

#include <memory>
#include <vector>

// Exposure fusion after T. Mertens, J. Kautz and F. Van Reeth, "Exposure Fusion", Pacific
// Graphics 2007: a bracket blended straight into a displayable picture, with no exposure times,
// no camera curve and no radiance map. Each pixel of each frame is weighed by how well it shows
// the scene there, C^contrast × S^saturation × E^exposedness, with
//   C  |Laplacian| of the frame's grey (0.299 R + 0.587 G + 0.114 B), values in 0 ... 1
//   S  the standard deviation of R, G and B
//   E  the product over R, G and B of exp(-(v - 0.5)^2 / (2 × 0.2^2))
// The weights are normalised over the frames and the frames blended band by band of frequency:
// the Laplacian pyramid of each frame (P. J. Burt and E. H. Adelson, "The Laplacian pyramid as a
// compact image code", IEEE Transactions on Communications 31 (4), 1983) weighed by the Gaussian
// pyramid of its weights, so that the weights' seams are blurred at each band's own scale. The
// pyramid goes down to one or two pixels on the short side, as the paper's.
struct FusionWeights
{
    float contrast = 1.0f;
    float saturation = 1.0f;
    float exposedness = 1.0f;

    bool operator==(const FusionWeights &o) const
    {
        return contrast == o.contrast && saturation == o.saturation && exposedness == o.exposedness;
    }
    bool operator!=(const FusionWeights &o) const { return !(*this == o); }
};

// The three exponents in FusionWeights' order, keys "contrast", "saturation" and "exposedness",
// for the program's controls and the tool's options. 0 leaves a term out.
const QVector<ToneMapParameter> &fusionParameters();

// The fusion of 8-bit B, G, R frames (CV_8UC3, one size, at least one; aligned beforehand) as a
// B, G, R picture of depth CV_8U or CV_16U: the fused value v, clipped to 0 ... 1, is rounded from
// v × 255 or v × 65535, so the 8-bit picture is the 16-bit one's rounding. Empty for no frames,
// frames of other types or of mixed sizes, another depth, and weights outside
// fusionParameters()' ranges.
// Runs over bands of rows on threadCount threads (0: all cores); the result does not depend on it.
// Besides the frames and the picture it holds about 6 + K bytes a pixel for K frames (measured at
// 24 MP: 0.21 GB for 3 frames, 0.31 GB for 7).
cv::Mat fuseExposures(const std::vector<cv::Mat> &frames, const FusionWeights &weights, int depth,
                      int threadCount = 0);

// The tone-mapping operator "fusion" (it uses frames; its values are fusionParameters()), listed in
// tonemapoperators.def.
std::unique_ptr<ToneMapOperator> createFusionToneMap();

#endif // EXPOSUREFUSION_H
