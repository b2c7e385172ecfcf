#ifndef VIEWGEOMETRY_H
#define VIEWGEOMETRY_H

#include "qviewerviewport.h"

#include <QRect>
#include <QSize>
#include <QVector>

// The arithmetic of the picture view, apart from OpenGL so that it can be checked on its own.
// Window coordinates have y upwards, as OpenGL's.

// Where the fitted picture lies in the window.
struct FitRect
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

struct ViewFit
{
    FitRect rect;
    float fitScale = 1.0f; // window pixels per picture pixel at zoom 1
    float maxZoom = 1.0f;  // 200 % of the picture's own pixels, at least 2 when that is below the fit
};

ViewFit fitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Splits a picture into at least 4 × 2 tiles, more where a tile would exceed maxTextureSize.
// The tiles cover every pixel once; their widths (heights) differ by at most one pixel.
QVector<QRect> tileRects(const QSize &picture, int maxTextureSize);

// The new translation that keeps the picture point under window point (x, y) in place when the
// zoom changes from viewPort.zoom to newZoom.
QViewerViewPort zoomAbout(const QViewerViewPort &viewPort, float newZoom, float x, float y);

// Dragging by (dx, dy) mouse pixels (y downwards) moves the picture with the pointer.
QViewerViewPort panBy(const QViewerViewPort &viewPort, int dx, int dy);

// One wheel notch of 120 enlarges by 12 %; the result stays within 1 … maxZoom.
float wheelZoom(float zoom, int angleDeltaY, float maxZoom);

// Dragging upwards by dy mouse pixels (dy > 0) enlarges; not clamped.
float dragZoom(float zoom, int dy);

// The picture's pixels that the window shows under a view port, clipped to the picture; empty
// when none.
QRect visiblePictureRect(const QViewerViewPort &viewPort, const FitRect &rect, float fitScale,
                         const QSize &window, const QSize &picture);

// The centre of the fitted picture, the fixed point of zoom commands.
void fitCentre(const FitRect &rect, int &cx, int &cy);

enum ZoomState
{
    ZoomFitted = 0,
    ZoomActualSize = 1,
    ZoomBetween = 2,
    ZoomMaximum = 3
};

struct ZoomStep
{
    double zoom;
    int state;
};

// The state that a zoom reported by the window stands for.
int zoomStateOf(double zoom, double maxZoom);
// What a zoom slider value sets.
ZoomStep sliderZoomStep(double value, double maxZoom);
ZoomStep zoomInStep(double zoom, double maxZoom);
ZoomStep zoomOutStep(double zoom);

struct ZoomActionStates
{
    bool actualSize = false;
    bool fitIn = false;
    bool zoomIn = false;
    bool zoomOut = false;
};

ZoomActionStates zoomActionStates(bool hasPicture, int zoomState);

#endif // VIEWGEOMETRY_H
