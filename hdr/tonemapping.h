#ifndef TONEMAPPING_H
#define TONEMAPPING_H

#include "tonemapoperator.h"
#include "tonemapsettings.h"

#include <opencv2/core.hpp>

#include <vector>

// The tone-mapping operators, from the one table that the program, the tool and the tests read
// (tonemapoperators.def), the default first. Adding an operator: its own file pair
// (tonemap<name>.h/.cpp, with its parameters and the paper it follows), its line in
// tonemapoperators.def and its line in CMakeLists.txt.
const std::vector<const ToneMapOperator *> &toneMapOperators();
const ToneMapOperator &defaultToneMapOperator();
// Null for an id that no operator has: an unknown id is refused, never mapped by another operator.
const ToneMapOperator *findToneMapOperator(const QString &id);

// The settings' operator with the settings' values on a 32-bit float B, G, R map, into B, G, R of
// depth CV_8U or CV_16U: the path every tone mapping takes. Empty when the settings are not valid
// or the operator refuses the map or the depth.
cv::Mat applyToneMapping(const cv::Mat &hdr, const ToneMapSettings &settings, int depth);
// The same from a source, so that an operator that uses the frames gets them.
cv::Mat applyToneMapping(const ToneMapSource &source, const ToneMapSettings &settings, int depth);

#endif // TONEMAPPING_H
