/*
 * Holds the picture view's arithmetic: fitting a picture into a window, cutting it into texture
 * tiles, moving and zooming a view port, and turning zoom values into states for the zoom actions.
 * fitPicture yields the FitRect, fitScale and maxZoom that visiblePictureRect, the zoom steps and
 * zoomStateOf then take as inputs. The other functions keep no state and depend on no call order.
 */
#include "viewgeometry.h"

#include <algorithm>
#include <cmath>

// A picture with no pixels gives the defaults back: an all-zero rect, scale 1 and maxZoom 1.
ViewFit fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
    ViewFit fit;
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return fit;

    const float sx = static_cast<float>(windowWidth) / pictureWidth;
    const float sy = static_cast<float>(windowHeight) / pictureHeight;
    // The smaller scale wins so the whole picture fits. Window 800×600 and picture 400×400 give sx
    // 2 and sy 1.5, so fitScale is 1.5, the picture fills the height, and left 100, right 700
    // centre it. A tie takes the else branch and fills the width.
    if (sx > sy) {
        fit.fitScale = sy;
        fit.rect.bottom = 0;
        fit.rect.top = windowHeight;
        fit.rect.left = static_cast<int>((windowWidth - fit.fitScale * pictureWidth) * 0.5f);
        fit.rect.right = static_cast<int>((fit.fitScale * pictureWidth + windowWidth) * 0.5f);
    } else {
        fit.fitScale = sx;
        fit.rect.bottom = static_cast<int>((windowHeight - fit.fitScale * pictureHeight) * 0.5f);
        fit.rect.left = 0;
        fit.rect.top = static_cast<int>((fit.fitScale * pictureHeight + windowHeight) * 0.5f);
        fit.rect.right = windowWidth;
    }
    // At maxZoom one picture pixel covers two window pixels; with fitScale 1.5 that is about 1.33.
    // A tiny picture with fitScale 6 would give 0.33, so 2 is used instead.
    fit.maxZoom = 2.0f / fit.fitScale;
    if (fit.maxZoom < 1.0f)
        fit.maxZoom = 2.0f;
    return fit;
}

// Returns parts + 1 edges from 0 to extent, with at least minimumParts parts and more when a part
// would exceed maxPart; a maxPart of 0 or less leaves only the minimum. The ceiling division runs
// in long long so that it cannot overflow. Edges at i·extent/parts, rounded down, make the parts
// differ by at most one: extent 10 in 4 parts gives 0, 2, 5, 7, 10.
static QVector<int> splitEvenly(int extent, int minimumParts, int maxPart)
{
    int parts = minimumParts;
    if (maxPart > 0)
        parts = std::max(parts, static_cast<int>((static_cast<long long>(extent) + maxPart - 1) / maxPart));
    QVector<int> edges;
    edges.reserve(parts + 1);
    for (int i = 0; i <= parts; ++i)
        edges.append(static_cast<int>(static_cast<long long>(i) * extent / parts));
    return edges;
}

QVector<QRect> tileRects(const QSize &picture, int maxTextureSize)
{
    QVector<QRect> tiles;
    if (picture.isEmpty())
        return tiles;

    const QVector<int> xs = splitEvenly(picture.width(), 4, maxTextureSize);
    const QVector<int> ys = splitEvenly(picture.height(), 2, maxTextureSize);
    for (int r = 0; r + 1 < ys.size(); ++r) {
        for (int c = 0; c + 1 < xs.size(); ++c) {
            // QRect's corner constructor is inclusive, so the next edge minus one closes each
            // tile.
            const QRect tile(QPoint(xs[c], ys[r]), QPoint(xs[c + 1] - 1, ys[r + 1] - 1));
            // A picture narrower than 4 or lower than 2 pixels has empty tiles.
            if (!tile.isEmpty())
                tiles.append(tile);
        }
    }
    return tiles;
}

// The picture point under window x is x / zoom − translationX. Solving that for the new zoom keeps
// the point fixed: zoom 1, tx 0, x 100 and newZoom 2 give tx −50, and 2·(100 − 50) is 100 again.
QViewerViewPort zoomAbout(const QViewerViewPort &viewPort, float newZoom, float x, float y)
{
    QViewerViewPort result;
    result.zoom = newZoom;
    result.translationX = x / newZoom - (x / viewPort.zoom - viewPort.translationX);
    result.translationY = y / newZoom - (y / viewPort.zoom - viewPort.translationY);
    return result;
}

// Dividing by the zoom makes the picture follow the pointer: at zoom 2, dx 10 adds 5, which is 10
// window pixels. dy is subtracted because mouse y points down and view y up.
QViewerViewPort panBy(const QViewerViewPort &viewPort, int dx, int dy)
{
    QViewerViewPort result = viewPort;
    result.translationX += dx / viewPort.zoom;
    result.translationY -= dy / viewPort.zoom;
    return result;
}

// Zoom 2 with delta 120 gives 2.24. The lower clamp of 1 is applied last, so it wins when maxZoom
// is below 1.
float wheelZoom(float zoom, int angleDeltaY, float maxZoom)
{
    const float z = zoom + angleDeltaY * 0.001f * zoom;
    return std::max(1.0f, std::min(z, maxZoom));
}

// Dragging up by 30 pixels adds 10 %.
float dragZoom(float zoom, int dy)
{
    return zoom + dy * zoom / 300.0f;
}

void fitCentre(const FitRect &rect, int &cx, int &cy)
{
    // In y-up coordinates top exceeds bottom, so the negative half-height brings top down to the
    // middle: left 100, right 700, top 600, bottom 0 give (400, 300).
    cx = rect.left + (rect.right - rect.left) / 2;
    cy = rect.top + (rect.bottom - rect.top) / 2;
}

static int withActualSize(double zoom, double maxZoom, int state)
{
    // Half of maxZoom is actual size for a maxZoom of 2 / fitScale. A match within 1e-6 overrides
    // whatever state was passed in: with maxZoom 4, zoom 2 is ZoomActualSize.
    return std::fabs(zoom - maxZoom * 0.5) < 1e-6 ? ZoomActualSize : state;
}

int zoomStateOf(double zoom, double maxZoom)
{
    int state = ZoomBetween;
    if (zoom <= 1.0)
        state = ZoomFitted;
    else if (zoom >= maxZoom)
        state = ZoomMaximum;
    return withActualSize(zoom, maxZoom, state);
}

ZoomStep sliderZoomStep(double value, double maxZoom)
{
    ZoomStep step{value, ZoomBetween};
    // The actual-size test runs on the clamped zoom, so with maxZoom 2 a value of 0.5 becomes zoom
    // 1 and ZoomActualSize.
    if (value <= 1.0)
        step = {1.0, ZoomFitted};
    else if (value >= maxZoom)
        step = {maxZoom, ZoomMaximum};
    step.state = withActualSize(step.zoom, maxZoom, step.state);
    return step;
}

ZoomStep zoomInStep(double zoom, double maxZoom)
{
    // Gains 20 %, capped at maxZoom: zoom 1 with maxZoom 1.1 gives {1.1, ZoomMaximum}. Actual size
    // is never reported here.
    ZoomStep step{zoom * 1.2, ZoomBetween};
    if (step.zoom > maxZoom)
        step = {maxZoom, ZoomMaximum};
    return step;
}

ZoomStep zoomOutStep(double zoom)
{
    // Loses 20 %, floored at 1: zoom 1.1 gives 0.88 and therefore {1, ZoomFitted}.
    ZoomStep step{zoom * 0.8, ZoomBetween};
    if (step.zoom < 1.0)
        step = {1.0, ZoomFitted};
    return step;
}

ZoomActionStates zoomActionStates(bool hasPicture, int zoomState)
{
    ZoomActionStates states;
    // Without a picture every action stays disabled. Otherwise each action is enabled unless the
    // view is already in the state it would lead to.
    if (!hasPicture)
        return states;
    states.fitIn = zoomState != ZoomFitted;
    states.zoomOut = zoomState != ZoomFitted;
    states.actualSize = zoomState != ZoomActualSize;
    states.zoomIn = zoomState != ZoomMaximum;
    return states;
}

QRect visiblePictureRect(const QViewerViewPort &viewPort, const FitRect &rect, float fitScale,
                         const QSize &window, const QSize &picture)
{
    if (fitScale <= 0.0f || viewPort.zoom <= 0.0f || picture.isEmpty() || window.isEmpty())
        return QRect();
    // Window x = zoom (left + s px + tx); window y = zoom (top - s py + ty), y upwards.
    const double s = fitScale;
    const double z = viewPort.zoom;
    // Inverts the mapping for the window edges 0 and width. With left 100, s 1.5, zoom 1 and tx 0,
    // an 800-pixel window gives −66.7 … 466.7, which is clipped to 0 … 400 for a 400-pixel-wide
    // picture. In y the window's top edge (its height) maps to the smallest picture row.
    const double x0 = ((0.0 / z - viewPort.translationX) - rect.left) / s;
    const double x1 = ((window.width() / z - viewPort.translationX) - rect.left) / s;
    const double y0 = (rect.top - (window.height() / z - viewPort.translationY)) / s;
    const double y1 = (rect.top - (0.0 / z - viewPort.translationY)) / s;
    // Rounding outwards keeps partly shown pixels in the result.
    const int left = std::max(0, int(std::floor(x0)));
    const int right = std::min(picture.width(), int(std::ceil(x1)));
    const int top = std::max(0, int(std::floor(y0)));
    const int bottom = std::min(picture.height(), int(std::ceil(y1)));
    if (left >= right || top >= bottom)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}
