#ifndef RESPONSECHECK_H
#define RESPONSECHECK_H

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Whether a recovered camera response (256 x 1, 32-bit float, 3 channels) can be trusted.
//
// A camera's response rises with the light: a curve that falls anywhere maps two different
// radiances to one byte and back to the wrong one, which shows as solarised bands. The bytes of a
// white-balanced photo are grey where the scene is grey, so the three channels' curves agree in
// the middle of the range; where they part, every pixel there takes a tint.
struct ResponseCheck
{
    bool sound = false;
    // Largest fall of a channel's log response below its running maximum, over bytes 1 ... 255.
    double largestFall = 0.0;
    // Largest distance of a channel's log response from the three's mean over bytes 112 ... 144,
    // and over bytes 32 ... 224.
    double channelSpread = 0.0;
    double wideSpread = 0.0;
    std::string reason; // empty when sound
};

ResponseCheck checkResponse(const cv::Mat &response);

// Debevec's least-squares recovery of the response, a curve per channel (g(128) = 0, smoothness
// lambda, scaled with the square root of the samples' number so that it keeps the hold it has on
// the library's 70), from up to 16,000 sample pixels chosen for the job: taken from the pictures'
// own rows (so a cropped view samples where it shows), where the picture is smooth (so that a pixel
// of misregistration changes nothing) and whose bytes never fall as the exposure grows (so that a
// moving object is not sampled), well exposed in at least two pictures (one picture alone says
// nothing of the curve's shape), spread evenly over the grey levels of the middle picture and
// across the picture. A byte counts by its triangle weight, and not at all where it is black (2 or
// less) or white (253 or more), with a smooth fall to those limits: a clipped byte only bounds the
// light. The samples' own radiances are eliminated from the normal equations, which leaves a
// 256 x 256 system whatever their number. A dip the noise leaves in a curve is levelled out (the
// nearest non-decreasing curve). Pictures: 8-bit B, G, R, one size; times ascending. Returns
// false, response untouched, when too few sample pixels qualify or the system cannot be solved.
bool calibrateDebevecSampled(const std::vector<cv::Mat> &images, const std::vector<float> &times,
                             cv::Mat &response, float lambda = 10.0f);

// One curve for all three channels: the geometric mean of the three at every byte. The bytes of a
// white-balanced photo went through one tone curve in every channel, so where calibrated curves
// part, the parting is the solver's noise, and it shows as a tint; the shared curve cannot tint.
cv::Mat sharedResponse(const cv::Mat &response);

#endif // RESPONSECHECK_H
