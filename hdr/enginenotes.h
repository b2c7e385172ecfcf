#ifndef ENGINENOTES_H
#define ENGINENOTES_H

#include "exposurealignment.h"
#include "featurealignment.h"
#include "ghostremoval.h"
#include "responsecheck.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <opencv2/core.hpp>

// The lines the engine writes about a merge (see IQHDREngine::NoteObserver): the words live here,
// the decisions in the engine. Photos are counted from 1 in the order of exposure.

// "Shift of photo N (T s): (x, y) verdict; found (x, y), bitmaps differ in P %".
QString shiftNote(int index, float time, const FrameShift &shift);
// "Features of photo N (T s): shift, turn, scale; matches; translation misfit".
QString featureNote(int index, float time, const FeatureTransform &transform, double misfit);
QString featuresUsedNote(double residual, const cv::Rect &crop);

// The calibrated response, one curve for all channels, passed its checks and is used.
QString sharedResponseNote(const ResponseCheck &check);
// No response passed its checks (null: too few usable samples); the merge is linear.
QString linearResponseWarning(const ResponseCheck *check);

QString ghostRegionNote(const GhostRegion &region);

// A set too large for the memory available, with the estimate and the figure available.
QString memoryMessage(int frames, const QSize &size, bool rawFrames = false);
// A time given for a photo that lies outside exposureTimeInRange.
QString exposureTimeRangeMessage(const QString &photo, double seconds);
// A set in which every value of every photo is 0 or 255: nothing between black and clipped.
QString noUsablePixelsMessage(int photos);
// A bracket of camera RAW files and other pictures, naming one of each.
QString mixedBracketMessage(const QStringList &paths);

#endif // ENGINENOTES_H
