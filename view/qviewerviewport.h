#ifndef QVIEWERVIEWPORT_H
#define QVIEWERVIEWPORT_H

#include <QMetaType>

// What the picture window shows: the pan, in fitted window pixels before scaling, and the zoom
// on top of the fit (1 = the whole picture fits).
struct QViewerViewPort
{
    float translationX = 0.0f;
    float translationY = 0.0f;
    float zoom = 1.0f;
};

Q_DECLARE_METATYPE(QViewerViewPort)

#endif // QVIEWERVIEWPORT_H
