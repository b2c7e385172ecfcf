/*
 * Places an OpenGL picture window in the widget tree and keeps a zoom slider and four zoom actions
 * matched to that window's zoom. createImageWindow must run first; until a window exists, every
 * picture and zoom call returns early. Zoom changes come from three places: the window's
 * viewPortChanged signal, the slider's valueChanged signal, and the menu zoom methods. The menu
 * zoom methods step from m_zoom and push the result to both the slider and the window. Each path
 * finishes in updateZoomActions, which enables the actions for the current state and emits
 * zoomChanged.
 */
#include "iqopenglimageframe.h"

#include "qdoubleslider.h"
#include "qopenglimagewindow.h"
#include "viewgeometry.h"

#include <QAction>
#include <QLayout>

IQOpenGLImageFrame::IQOpenGLImageFrame(QWidget *parent) : QFrame(parent) {}

void IQOpenGLImageFrame::createImageWindow(QLayout *layout)
{
    // A second call does nothing, and so does a null layout. showFrame passes the remembered
    // layout, which stays null until a window has been made, so showFrame never creates the first
    // window by itself.
    if (m_imageWindow || !layout)
        return;
    m_imageWindow = new QOpenGLImageWindow();
    // The container is a child of this frame and is the widget that actually goes into the layout.
    m_windowContainer = QWidget::createWindowContainer(m_imageWindow, this);
    layout->addWidget(m_windowContainer);
    m_windowLayout = layout;
    // Window-side viewport changes (reset, refit, wheel) reach the slider and the action states
    // through this connection.
    connect(m_imageWindow, &QOpenGLImageWindow::viewPortChanged, this,
            &IQOpenGLImageFrame::onViewPortChanged);
}

void IQOpenGLImageFrame::setZoomSlider(QDoubleSlider *slider)
{
    m_zoomSlider = slider;
    if (m_zoomSlider) {
        // QOverload picks the double overload of valueChanged.
        connect(m_zoomSlider, QOverload<double>::of(&QDoubleSlider::valueChanged), this,
                &IQOpenGLImageFrame::onZoomSliderChanged);
    }
}

void IQOpenGLImageFrame::setZoomActions(QAction *actualSize, QAction *fitIn, QAction *zoomIn,
                                        QAction *zoomOut)
{
    m_actualSizeAction = actualSize;
    m_fitInAction = fitIn;
    m_zoomInAction = zoomIn;
    m_zoomOutAction = zoomOut;
}

const QImage *IQOpenGLImageFrame::windowImage() const
{
    return m_imageWindow ? &m_imageWindow->image() : nullptr;
}

bool IQOpenGLImageFrame::hasPicture() const
{
    return m_imageWindow && !m_imageWindow->image().isNull();
}

void IQOpenGLImageFrame::showFrame()
{
    // The frame is shown before the window creation is attempted.
    show();
    createImageWindow(m_windowLayout);
}

void IQOpenGLImageFrame::hideFrame()
{
    // Dropping the picture also frees the window's textures, even though the frame is only hidden.
    releaseImage();
    hide();
}

void IQOpenGLImageFrame::loadImage(const QImage &image)
{
    if (!m_imageWindow)
        return;
    // resetView emits viewPortChanged, so onViewPortChanged then resets the slider and recomputes
    // this state from the reset zoom.
    m_zoomState = ZoomFitted;
    m_imageWindow->showImage(image);
    m_imageWindow->resetView();
    updateZoomActions();
}

void IQOpenGLImageFrame::updateImage(const QImage &image)
{
    if (m_imageWindow)
        m_imageWindow->showImage(image);
}

void IQOpenGLImageFrame::releaseImage()
{
    if (m_imageWindow)
        m_imageWindow->showImage(QImage());
}

void IQOpenGLImageFrame::setSliderValue(double value)
{
    if (m_zoomSlider)
        m_zoomSlider->setValue(value, true);
}

void IQOpenGLImageFrame::onViewPortChanged(QViewerViewPort viewPort)
{
    if (!hasPicture())
        return;
    const float maxZoom = m_imageWindow->maxZoom();
    // The slider spans zoom 1 up to whatever maximum the window works out for the current picture
    // and window size.
    if (m_zoomSlider)
        m_zoomSlider->setRange(1.0, maxZoom);
    setSliderValue(viewPort.zoom);
    m_zoomState = zoomStateOf(viewPort.zoom, maxZoom);
    updateZoomActions();
}

void IQOpenGLImageFrame::onZoomSliderChanged(double value)
{
    if (!hasPicture())
        return;
    // The raw slider value is turned into the zoom to apply and the state it implies.
    const ZoomStep step = sliderZoomStep(value, m_imageWindow->maxZoom());
    m_zoomState = step.state;
    m_imageWindow->zoomTo(static_cast<float>(step.zoom));
    m_zoom = step.zoom;
    updateZoomActions();
}

void IQOpenGLImageFrame::zoomOut()
{
    if (!hasPicture())
        return;
    // The step starts from m_zoom, the last slider or menu zoom, rather than the window's current
    // zoom.
    const ZoomStep step = zoomOutStep(m_zoom);
    m_zoom = step.zoom;
    m_zoomState = step.state;
    setSliderValue(m_zoom);
    m_imageWindow->zoomTo(static_cast<float>(m_zoom));
    updateZoomActions();
}

void IQOpenGLImageFrame::zoomIn()
{
    if (!hasPicture())
        return;
    const ZoomStep step = zoomInStep(m_zoom, m_imageWindow->maxZoom());
    m_zoom = step.zoom;
    m_zoomState = step.state;
    setSliderValue(m_zoom);
    m_imageWindow->zoomTo(static_cast<float>(m_zoom));
    updateZoomActions();
}

void IQOpenGLImageFrame::zoomFit()
{
    if (!hasPicture())
        return;
    m_zoom = 1.0;
    m_zoomState = ZoomFitted;
    setSliderValue(1.0);
    m_imageWindow->resetView();
    updateZoomActions();
}

void IQOpenGLImageFrame::zoomActual()
{
    if (!hasPicture())
        return;
    m_zoomState = ZoomActualSize;
    // Actual size is half the window's maximum zoom: a maximum of 8 gives 4.
    const double actual = m_imageWindow->maxZoom() * 0.5;
    // The slider's own signal carries the zoom to the window.
    if (m_zoomSlider)
        m_zoomSlider->setValue(actual);
    else
        onZoomSliderChanged(actual);
    updateZoomActions();
}

void IQOpenGLImageFrame::updateZoomActions()
{
    // The actions can only be enabled while a picture is shown.
    const ZoomActionStates states = zoomActionStates(hasPicture(), m_zoomState);
    if (m_actualSizeAction)
        m_actualSizeAction->setEnabled(states.actualSize);
    if (m_fitInAction)
        m_fitInAction->setEnabled(states.fitIn);
    if (m_zoomInAction)
        m_zoomInAction->setEnabled(states.zoomIn);
    if (m_zoomOutAction)
        m_zoomOutAction->setEnabled(states.zoomOut);
    // Every change of zoom ends here.
    emit zoomChanged();
}
