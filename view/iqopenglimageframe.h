#ifndef IQOPENGLIMAGEFRAME_H
#define IQOPENGLIMAGEFRAME_H

#include "qviewerviewport.h"

#include <QFrame>

class QAction;
class QDoubleSlider;
class QImage;
class QLayout;
class QOpenGLImageWindow;

// Hosts the OpenGL picture window in the widget tree and keeps the zoom slider and the four zoom
// actions (Actual Size, Fit In, Zoom In, Zoom Out) in step with the window's zoom.
class IQOpenGLImageFrame : public QFrame
{
    Q_OBJECT

public:
    explicit IQOpenGLImageFrame(QWidget *parent = nullptr);

    void createImageWindow(QLayout *layout);
    void setZoomSlider(QDoubleSlider *slider);
    void setZoomActions(QAction *actualSize, QAction *fitIn, QAction *zoomIn, QAction *zoomOut);

    QOpenGLImageWindow *imageWindow() const { return m_imageWindow; }
    QWidget *windowContainer() const { return m_windowContainer; }
    // The picture the window holds, or null without a window.
    const QImage *windowImage() const;

    void showFrame();
    void hideFrame();
    // A new picture, fitted.
    void loadImage(const QImage &image);
    // A new version of the same picture: the view stays.
    void updateImage(const QImage &image);
    void releaseImage();

    void zoomIn();
    void zoomOut();
    void zoomFit();
    void zoomActual();
    void updateZoomActions();

    // 0 fitted, 1 actual size, 2 in between, 3 largest zoom.
    int zoomState() const { return m_zoomState; }
    // The zoom that Zoom In and Zoom Out start from: the last slider or menu zoom.
    double zoom() const { return m_zoom; }

signals:
    // The window's zoom may have changed (a zoom action, the slider, the wheel, a new picture).
    void zoomChanged();

private:
    bool hasPicture() const;
    void onViewPortChanged(QViewerViewPort viewPort);
    void onZoomSliderChanged(double value);
    void setSliderValue(double value);

    QAction *m_actualSizeAction = nullptr;
    QAction *m_fitInAction = nullptr;
    QAction *m_zoomInAction = nullptr;
    QAction *m_zoomOutAction = nullptr;
    QOpenGLImageWindow *m_imageWindow = nullptr;
    QWidget *m_windowContainer = nullptr;
    QLayout *m_windowLayout = nullptr;
    QDoubleSlider *m_zoomSlider = nullptr;
    int m_zoomState = 0;
    double m_zoom = 1.0;
};

#endif // IQOPENGLIMAGEFRAME_H
