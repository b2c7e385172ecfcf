#ifndef QOPENGLIMAGEWINDOW_H
#define QOPENGLIMAGEWINDOW_H

#include "qviewerviewport.h"
#include "viewgeometry.h"

#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLWindow>
#include <QVector>

class QOpenGLFunctions_1_1;

// Shows a picture as textured tiles with the fixed-function pipeline, under a zoom and a pan
// that cost no upload. The left button pans, the middle button and the wheel zoom, a double
// click fits the picture again.
class QOpenGLImageWindow : public QOpenGLWindow, protected QOpenGLFunctions
{
    Q_OBJECT
    Q_PROPERTY(float glZoom READ zoom WRITE setZoom)
    Q_PROPERTY(float glTranslationX READ translationX WRITE setTranslationX)
    Q_PROPERTY(float glTranslationY READ translationY WRITE setTranslationY)
    Q_PROPERTY(float glOpacity READ opacity WRITE setOpacity)

public:
    QOpenGLImageWindow();
    ~QOpenGLImageWindow() override;

    // Qt holds every scheduled repaint of a window back a few milliseconds to gather more input
    // first; a frame of the look while a slider moves should not wait. Call before the first
    // window is shown; a value the user set in QT_QPA_UPDATE_IDLE_TIME stays.
    static void paintWithoutIdleTime();

    // Shows a new picture (a null one releases the current) and keeps the view; ends a preview.
    // Pictures in QImage::Format_RGB32, Format_ARGB32 or Format_BGR888 (rows padded to four
    // bytes) are shown as they are; others are converted. A picture of the size of the one shown
    // replaces its textures' contents.
    void showImage(const QImage &picture);
    // Shows `preview` stretched over the picture's pixels `area` (the whole picture when empty) on
    // top of the picture until the next showImage or clearPreview; the view stays.
    void showPreview(const QImage &preview, const QRect &area = QRect());
    void clearPreview();
    bool hasPreview() const { return !m_preview.isNull(); }
    QRect previewArea() const { return m_previewArea; }
    const QImage &preview() const { return m_preview; }
    // Shows `picture` in place of the picture and its preview, stretched over the picture's pixels
    // `area` (the whole picture when empty) whatever its own size, until clearAlternate: another
    // version to compare with, or the picture with marks. The picture, its preview and the view
    // stay; a new picture ends it. One texture: a picture larger than the texture limit is reduced
    // to it.
    void showAlternate(const QImage &picture, const QRect &area = QRect());
    void clearAlternate();
    bool hasAlternate() const { return !m_alternate.isNull(); }
    const QImage &alternate() const { return m_alternate; }
    QRect alternateArea() const { return m_alternateArea; }
    // The picture's pixels the window shows now.
    QRect visiblePictureRect() const;
    // The window's size in device pixels.
    QSize deviceSize() const;
    // Zooms about the centre of the fitted picture; reports nothing.
    void zoomTo(float value);
    // Translation (0, 0) and zoom 1, reported through viewPortChanged.
    void resetView();

    const QImage &image() const { return m_image; }
    QViewerViewPort viewPort() const { return {m_translationX, m_translationY, m_zoom}; }
    float zoom() const { return m_zoom; }
    void setZoom(float zoom);
    float translationX() const { return m_translationX; }
    void setTranslationX(float x);
    float translationY() const { return m_translationY; }
    void setTranslationY(float y);
    float opacity() const { return m_opacity; }
    void setOpacity(float opacity);
    float maxZoom() const { return m_maxZoom; }
    float fitScale() const { return m_fitScale; }
    FitRect fitRect() const { return m_fitRect; }
    bool isZoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }

    // The largest texture side used: the implementation's limit, or a lower one set here.
    int maxTextureSize() const;
    void setTextureSizeLimit(int limit) { m_textureSizeLimit = limit; }
    QVector<QRect> tiles() const { return m_tiles; }
    // Textures uploaded since construction, one per tile of each picture shown.
    int textureUploads() const { return m_textureUploads; }
    // Of those, the ones that replaced the contents of an existing texture.
    int textureUpdates() const { return m_textureUpdates; }

    QSize size() const override;

signals:
    void viewPortChanged(QViewerViewPort viewPort);
    void glError(GLenum error);
    // What the window shows changed: a new picture, a preview, or the preview ended.
    void shownChanged();

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void createTextures(int count);
    void deleteTextures();
    void uploadTiles();
    void fitToWindow(int w, int h);
    void drawTiles();
    void drawQuad(GLuint texture, const QRect &area);
    void uploadPreview();
    void uploadAlternate();
    // Uploads `picture` into one texture, reusing it when the size is the same.
    void uploadSingle(const QImage &picture, GLuint &texture, QSize &textureSize);
    void repaintIfVisible();
    void setViewPort(const QViewerViewPort &viewPort);

    GLenum m_magFilter = GL_LINEAR;
    QImage m_image;
    QVector<QRect> m_tiles;
    QVector<GLuint> m_textures;
    FitRect m_fitRect;
    float m_fitScale = 1.0f;
    bool m_zoomEnabled = true;
    float m_translationX = 0.0f;
    float m_translationY = 0.0f;
    float m_zoom = 1.0f;
    float m_maxZoom = 1.0f;
    float m_opacity = 1.0f;
    float m_background[3] = {0.133f, 0.133f, 0.133f};
    bool m_glReady = false;
    bool m_texturesCreated = false;
    bool m_panning = false;
    bool m_zooming = false;
    int m_lastX = 0;
    int m_lastY = 0;

    QOpenGLFunctions_1_1 *m_legacy = nullptr;
    int m_implementationTextureSize = 0;
    int m_textureSizeLimit = 0;
    int m_textureUploads = 0;
    int m_textureUpdates = 0;
    QSize m_uploadedSize; // the picture size the tile textures hold

    QImage m_preview;
    QRect m_previewArea;
    GLuint m_previewTexture = 0;
    QSize m_previewTextureSize;

    QImage m_alternate;
    QRect m_alternateArea;
    GLuint m_alternateTexture = 0;
    QSize m_alternateTextureSize;
};

#endif // QOPENGLIMAGEWINDOW_H
