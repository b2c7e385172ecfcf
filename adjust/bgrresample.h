#ifndef BGRRESAMPLE_H
#define BGRRESAMPLE_H

#include "iqbgrdata.h"

#include <QRect>
#include <QSize>

#include <memory>

// The pixels `area` of source (clipped to the picture) reduced to `target` by averaging the
// source pixels that fall on each target pixel (a box filter, as a camera's sensor would see the
// scene at the lower resolution): no aliasing of fine detail, unlike taking every nth pixel.
// A target at least as large as the area gives a plain copy of the area. Rows are computed on all
// cores. Null when the area or the target is empty.
std::unique_ptr<IQBGRData> reduceBgr(const IQBGRData &source, const QRect &area, const QSize &target);

// The largest size of width x height's aspect that fits within box (never enlarged).
QSize fittedSize(const QSize &size, const QSize &box);

#endif // BGRRESAMPLE_H
