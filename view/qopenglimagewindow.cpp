/*
 * Draws a QImage with the fixed-function OpenGL pipeline. The picture is split into tiles, each
 * with its own texture, and a preview or an alternate picture can be drawn over part of it from a
 * single texture. Zoom and translation become a modelview scale and translate. Mouse drags and the
 * wheel change the view, and fitToWindow recomputes the fit rectangle, fit scale and maximum zoom.
 * Pictures given before initializeGL are only stored, and initializeGL replays them. Outside the
 * GL callbacks, uploads run under ContextGuard so the window's context is current. Without 1.1
 * functions, paintGL only clears.
 */
#include "qopenglimagewindow.h"

#include <QDebug>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Makes the window's context current for texture work outside initializeGL and paintGL, and
// leaves a context that was already current (inside them) as it was.
class ContextGuard
{
public:
    // m_made is true only when some other context, or none, is current; only then is this window's
    // context made current and later released.
    explicit ContextGuard(QOpenGLWindow *window)
        : m_window(window), m_made(QOpenGLContext::currentContext() != window->context())
    {
        if (m_made)
            m_window->makeCurrent();
    }
    ~ContextGuard()
    {
        if (m_made)
            m_window->doneCurrent();
    }
    ContextGuard(const ContextGuard &) = delete;
    ContextGuard &operator=(const ContextGuard &) = delete;

private:
    QOpenGLWindow *m_window;
    bool m_made;
};

} // namespace

QOpenGLImageWindow::QOpenGLImageWindow() : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate, nullptr)
{
    // Registering these types lets them travel through queued signal connections.
    qRegisterMetaType<QViewerViewPort>("QViewerViewPort");
    qRegisterMetaType<GLenum>("GLenum");
}

QOpenGLImageWindow::~QOpenGLImageWindow()
{
    // Textures are freed only while a context still exists, and the guard makes it current for the
    // deletion.
    if (m_texturesCreated && context()) {
        ContextGuard guard(this);
        deleteTextures();
    }
}

void QOpenGLImageWindow::paintWithoutIdleTime()
{
    // A value already present in the environment is left untouched.
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

QSize QOpenGLImageWindow::size() const
{
    return geometry().size();
}

int QOpenGLImageWindow::maxTextureSize() const
{
    // Returns the smaller of the configured limit and the implementation limit, ignoring a limit
    // that is not positive. For example, a limit of 4096 with an implementation limit of 16384
    // gives 4096, and a limit of 0 gives the implementation's value.
    if (m_textureSizeLimit > 0 &&
        (m_implementationTextureSize <= 0 || m_textureSizeLimit < m_implementationTextureSize))
        return m_textureSizeLimit;
    return m_implementationTextureSize;
}

void QOpenGLImageWindow::setZoom(float zoom)
{
    // Clamps to the range from 1 to m_maxZoom. With a maximum of 8, a zoom of 12 becomes 8 and a
    // zoom of 0.5 becomes 1.
    m_zoom = std::max(1.0f, std::min(zoom, m_maxZoom));
    update();
}

void QOpenGLImageWindow::setTranslationX(float x)
{
    m_translationX = x;
    update();
}

void QOpenGLImageWindow::setTranslationY(float y)
{
    m_translationY = y;
    update();
}

void QOpenGLImageWindow::setOpacity(float opacity)
{
    m_opacity = opacity;
    update();
}

void QOpenGLImageWindow::repaintIfVisible()
{
    if (isVisible())
        update();
}

void QOpenGLImageWindow::setViewPort(const QViewerViewPort &viewPort)
{
    // This neither clamps, repaints nor emits anything; each caller handles that itself.
    m_translationX = viewPort.translationX;
    m_translationY = viewPort.translationY;
    m_zoom = viewPort.zoom;
}

void QOpenGLImageWindow::resetView()
{
    setViewPort(QViewerViewPort());
    // The signal lets a frame put its slider and actions back in step with the default view.
    emit viewPortChanged(viewPort());
    update();
}

namespace {

#ifndef GL_BGR
#define GL_BGR 0x80E0
#endif

// 32-bit pictures, and 24-bit blue, green, red ones with rows padded to four bytes (the adjusting
// worker's buffers), go to OpenGL as they are.
bool uploadableAsIs(const QImage &picture)
{
    // A blue-green-red picture is usable as it is only when each row is width × 3 bytes rounded up
    // to four. A width of 5 needs 15 bytes, so the stride must be 16.
    if (picture.format() == QImage::Format_BGR888)
        return picture.bytesPerLine() == (picture.width() * 3 + 3) / 4 * 4;
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
}

// OpenGL's name for the byte order of an uploadable picture.
GLenum pixelFormat(const QImage &picture)
{
    // Qt's 32-bit formats keep each pixel as 0xAARRGGBB in native order, which is blue, green,
    // red, alpha in memory on little-endian hosts.
    return picture.format() == QImage::Format_BGR888 ? GLenum(GL_BGR) : GLenum(GL_BGRA);
}

int bytesPerPixel(const QImage &picture)
{
    return picture.format() == QImage::Format_BGR888 ? 3 : 4;
}

} // namespace

QSize QOpenGLImageWindow::deviceSize() const
{
    const qreal ratio = devicePixelRatio();
    // Rounded to whole device pixels: a width of 801 at a ratio of 1.25 gives 1001.
    return QSize(int(std::lround(size().width() * ratio)), int(std::lround(size().height() * ratio)));
}

QRect QOpenGLImageWindow::visiblePictureRect() const
{
    // With zooming disabled, the default viewport stands in for the current one.
    return ::visiblePictureRect(m_zoomEnabled ? viewPort() : QViewerViewPort(), m_fitRect, m_fitScale, size(),
                                m_image.size());
}

void QOpenGLImageWindow::showPreview(const QImage &preview, const QRect &area)
{
    // A preview needs a main picture to lie over; otherwise any existing preview is dropped.
    if (preview.isNull() || m_image.isNull()) {
        clearPreview();
        return;
    }
    m_preview = uploadableAsIs(preview) ? preview : preview.convertToFormat(QImage::Format_RGB32);
    // An empty area means the whole picture; any other area is clipped to the picture. On a 100 ×
    // 100 picture, (-10, 0, 50, 50) becomes (0, 0, 40, 50).
    m_previewArea = area.isEmpty() ? m_image.rect() : area.intersected(m_image.rect());
    // Before initializeGL the preview is only stored, and initializeGL shows it again.
    if (m_glReady) {
        ContextGuard guard(this);
        uploadPreview();
    }
    repaintIfVisible();
    emit shownChanged();
}

void QOpenGLImageWindow::clearPreview()
{
    if (m_preview.isNull())
        return;
    m_preview = QImage();
    m_previewArea = QRect();
    repaintIfVisible();
    emit shownChanged();
}

void QOpenGLImageWindow::uploadPreview()
{
    if (!m_preview.isNull())
        uploadSingle(m_preview, m_previewTexture, m_previewTextureSize);
}

void QOpenGLImageWindow::uploadAlternate()
{
    if (!m_alternate.isNull())
        uploadSingle(m_alternate, m_alternateTexture, m_alternateTextureSize);
}

void QOpenGLImageWindow::uploadSingle(const QImage &picture, GLuint &texture, QSize &textureSize)
{
    // The texture name is created on first use and reused afterwards.
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of 24-bit pictures are padded to four bytes: with that alignment the row length in
    // pixels gives their stride.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL_UNPACK_ROW_LENGTH counts pixels. A 32-bit picture uses its byte stride divided by 4. For
    // a 24-bit picture of width 5, a row length of 5 means 15 bytes, which the alignment of 4
    // rounds to the padded 16.
    glPixelStorei(GL_UNPACK_ROW_LENGTH,
                  bytesPerPixel(picture) == 4 ? picture.bytesPerLine() / 4 : picture.width());
    const GLenum format = pixelFormat(picture);
    // A texture that already has the same size is overwritten in place. Any other size reallocates
    // it, and the wrap mode is set only then because it stays with the texture.
    if (textureSize == picture.size()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width(), picture.height(), format, GL_UNSIGNED_BYTE,
                        picture.constBits());
        ++m_textureUpdates;
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width(), picture.height(), 0, format,
                     GL_UNSIGNED_BYTE, picture.constBits());
        textureSize = picture.size();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // m_textureUploads counts every upload, while m_textureUpdates counts only in-place ones.
    ++m_textureUploads;
    // The row length goes back to 0 so later uploads that don't set it still read tightly packed
    // rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        emit glError(error);
}

void QOpenGLImageWindow::showAlternate(const QImage &picture, const QRect &area)
{
    if (picture.isNull() || m_image.isNull()) {
        clearAlternate();
        return;
    }
    QImage shown = uploadableAsIs(picture) ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int limit = maxTextureSize();
    // An alternate picture larger than the texture limit is scaled down with its aspect kept. With
    // a limit of 4096, 8000 × 6000 becomes 4096 × 3072.
    if (limit > 0 && (shown.width() > limit || shown.height() > limit))
        shown = shown.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    m_alternate = shown;
    // The area stays in picture pixels, so drawQuad stretches a scaled-down texture back over the
    // full area.
    m_alternateArea = area.isEmpty() ? m_image.rect() : area.intersected(m_image.rect());
    if (m_glReady) {
        ContextGuard guard(this);
        uploadAlternate();
    }
    repaintIfVisible();
}

void QOpenGLImageWindow::clearAlternate()
{
    if (m_alternate.isNull())
        return;
    m_alternate = QImage();
    m_alternateArea = QRect();
    repaintIfVisible();
}

void QOpenGLImageWindow::showImage(const QImage &picture)
{
    // Any new picture, null included, drops the preview and the alternate.
    m_preview = QImage();
    m_previewArea = QRect();
    m_alternate = QImage();
    m_alternateArea = QRect();
    // A null picture frees the tiles and all textures, leaving only the cleared background.
    if (picture.isNull()) {
        m_image = QImage();
        m_tiles.clear();
        if (m_texturesCreated) {
            ContextGuard guard(this);
            deleteTextures();
        }
        repaintIfVisible();
        emit shownChanged();
        return;
    }

    // Other formats are converted to ARGB32 so they can go to OpenGL as BGRA.
    m_image = uploadableAsIs(picture) ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    emit shownChanged();
    if (!m_glReady)
        return; // initializeGL uploads it

    {
        ContextGuard guard(this);
        uploadTiles();
    }
    // Only the fit rectangle, fit scale and maximum zoom are recomputed; zoom and translation stay
    // as they were.
    fitToWindow(m_image.width(), m_image.height());
    repaintIfVisible();
}

void QOpenGLImageWindow::zoomTo(float value)
{
    int cx = 0;
    int cy = 0;
    // The zoom is capped only from above here, and no viewPortChanged is emitted.
    fitCentre(m_fitRect, cx, cy);
    setViewPort(zoomAbout(viewPort(), std::min(m_maxZoom, value), cx, cy));
    update();
}

void QOpenGLImageWindow::createTextures(int count)
{
    // The clear colour and texture state are set each time the tile textures are created.
    glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    glEnable(GL_TEXTURE_2D);
    if (m_legacy)
        m_legacy->glShadeModel(GL_SMOOTH);
    m_textures.resize(count);
    glGenTextures(count, m_textures.data());
    m_texturesCreated = true;
}

void QOpenGLImageWindow::deleteTextures()
{
    // Frees the tile textures along with the preview and alternate textures; the sizes are cleared
    // so the next upload reallocates.
    if (!m_textures.isEmpty())
        glDeleteTextures(m_textures.size(), m_textures.data());
    m_textures.clear();
    m_texturesCreated = false;
    m_uploadedSize = QSize();
    if (m_previewTexture != 0)
        glDeleteTextures(1, &m_previewTexture);
    m_previewTexture = 0;
    m_previewTextureSize = QSize();
    if (m_alternateTexture != 0)
        glDeleteTextures(1, &m_alternateTexture);
    m_alternateTexture = 0;
    m_alternateTextureSize = QSize();
}

void QOpenGLImageWindow::uploadTiles()
{
    // Splitting further than 4 × 2 keeps every tile within the implementation's texture limit.
    // A new version of the picture shown: the same tiles, their contents replaced in place.
    const bool sameTiles = m_texturesCreated && m_uploadedSize == m_image.size() &&
                           m_textures.size() == m_tiles.size() && !m_tiles.isEmpty();
    // sameTiles was decided from the previous upload, before m_tiles is replaced here; a change in
    // tile count still forces new textures.
    m_tiles = tileRects(m_image.size(), maxTextureSize());
    if (!sameTiles || m_textures.size() != m_tiles.size()) {
        if (m_texturesCreated)
            deleteTextures();
        createTextures(m_tiles.size());
    }

    // Drains stale errors so the check after each tile reports only that tile's upload.
    while (glGetError() != GL_NO_ERROR) {
    }

    // The tiles are read straight out of the picture: the row length spans the whole picture.
    const int pixelBytes = bytesPerPixel(m_image);
    const GLenum format = pixelFormat(m_image);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length spans the whole picture, so each tile is read in place from its first pixel.
    // An ARGB32 picture 10000 pixels wide has a row length of 10000, and a tile at x 4096 starts
    // 16384 bytes into its row.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pixelBytes == 4 ? m_image.bytesPerLine() / 4 : m_image.width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QRect &tile = m_tiles[i];
        glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        const uchar *first = m_image.constScanLine(tile.y()) + tile.x() * pixelBytes;
        if (sameTiles) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tile.width(), tile.height(), format, GL_UNSIGNED_BYTE,
                            first);
            ++m_textureUpdates;
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tile.width(), tile.height(), 0, format, GL_UNSIGNED_BYTE,
                         first);
        }
        ++m_textureUploads;
        const GLenum error = glGetError();
        // On an error, the row length is restored, the error is signalled and the remaining tiles
        // are skipped.
        if (error != GL_NO_ERROR) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            emit glError(error);
            return;
        }
        // Filters and wrap modes stay with each texture, so only new textures need them set.
        if (sameTiles)
            continue;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (m_legacy)
            m_legacy->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_uploadedSize = m_image.size();
}

void QOpenGLImageWindow::fitToWindow(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    const QSize windowSize = size();
    const ViewFit fit = fitPicture(windowSize.width(), windowSize.height(), w, h);
    m_fitRect = fit.rect;
    m_fitScale = fit.fitScale;
    m_maxZoom = fit.maxZoom;
    emit viewPortChanged(viewPort());
}

void QOpenGLImageWindow::initializeGL()
{
    // Runs only once; later context events are ignored.
    if (m_glReady)
        return;
    initializeOpenGLFunctions();
    // Null when the context has no fixed-function pipeline; paintGL then only clears.
    m_legacy = context()->versionFunctions<QOpenGLFunctions_1_1>();
    if (m_legacy)
        m_legacy->initializeOpenGLFunctions();
    else
        qWarning() << "OpenGL: no fixed-function pipeline in this context";
    GLint textureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    m_implementationTextureSize = textureSize;
    m_glReady = true;
    // Copies are taken because showImage clears the preview and the alternate.
    const QImage preview = m_preview;
    const QRect area = m_previewArea;
    const QImage alternate = m_alternate;
    const QRect alternateArea = m_alternateArea;
    // Uploads the picture stored before OpenGL was ready and fits it to the window.
    showImage(m_image);
    if (!preview.isNull())
        showPreview(preview, area);
    if (!alternate.isNull())
        showAlternate(alternate, alternateArea);
}

void QOpenGLImageWindow::resizeGL(int w, int h)
{
    if (m_legacy) {
        const qreal ratio = devicePixelRatio();
        // The viewport is in device pixels, while the projection is in logical pixels with y
        // pointing up, which is why drawQuad subtracts y.
        glViewport(0, 0, static_cast<GLsizei>(std::lround(w * ratio)),
                   static_cast<GLsizei>(std::lround(h * ratio)));
        m_legacy->glMatrixMode(GL_PROJECTION);
        m_legacy->glLoadIdentity();
        m_legacy->glOrtho(0, w, 0, h, 0, 2);
        m_legacy->glMatrixMode(GL_MODELVIEW);
    }
    fitToWindow(m_image.width(), m_image.height());
    repaintIfVisible();
}

void QOpenGLImageWindow::paintGL()
{
    glClearColor(m_background[0], m_background[1], m_background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_legacy)
        return;

    m_legacy->glMatrixMode(GL_MODELVIEW);
    m_legacy->glLoadIdentity();
    // Blending only while the picture fades: it costs a read of every pixel drawn.
    if (m_opacity < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (m_zoomEnabled) {
        // Scaling and then translating maps a vertex v to zoom × (v + translation), so
        // translations are in unzoomed units.
        m_legacy->glScalef(m_zoom, m_zoom, 1.0f);
        m_legacy->glTranslatef(m_translationX, m_translationY, 0.0f);
    }
    if (!m_image.isNull() && m_texturesCreated)
        drawTiles();
    glFlush();
}

void QOpenGLImageWindow::drawTiles()
{
    // When present, an alternate picture replaces the preview; the tiles are drawn underneath only
    // if the alternate covers part of the picture.
    if (!m_alternate.isNull() && m_alternateTexture != 0) {
        // In place of the preview too; the picture shows only around a part it covers.
        for (int i = 0; m_alternateArea != m_image.rect() && i < m_tiles.size() && i < m_textures.size(); ++i)
            drawQuad(m_textures[i], m_tiles[i]);
        glBindTexture(GL_TEXTURE_2D, m_alternateTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(m_magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        drawQuad(m_alternateTexture, m_alternateArea);
        return;
    }
    // A preview over the whole picture hides it: drawing it underneath would only cost time.
    const bool hidden = !m_preview.isNull() && m_previewTexture != 0 && m_previewArea == m_image.rect();
    // The tiles are drawn only when no full-picture preview covers them.
    for (int i = 0; !hidden && i < m_tiles.size() && i < m_textures.size(); ++i)
        drawQuad(m_textures[i], m_tiles[i]);
    if (!m_preview.isNull() && m_previewTexture != 0) {
        // A preview made at the screen's resolution is drawn texel for pixel: sampling the nearest
        // texel gives the same picture as filtering at a fraction of the cost in a software
        // renderer. Shown larger or smaller (zoomed past the picture's own resolution, or a view
        // resized since), it is filtered.
        const double onScreen =
            m_previewArea.width() * m_fitScale * (m_zoomEnabled ? m_zoom : 1.0f) * devicePixelRatio();
        // Within 2 percent counts as one texel per pixel. A 1000-pixel area at fit scale 0.5, zoom
        // 1 and ratio 2 is 1000 pixels on screen, which matches a 1000-wide preview.
        const bool texelForPixel = std::abs(onScreen / m_preview.width() - 1.0) < 0.02;
        glBindTexture(GL_TEXTURE_2D, m_previewTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        texelForPixel ? GL_NEAREST : static_cast<GLint>(m_magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texelForPixel ? GL_NEAREST : GL_LINEAR);
        drawQuad(m_previewTexture, m_previewArea);
    }
}

// One texture stretched over the picture's pixels `area`.
void QOpenGLImageWindow::drawQuad(GLuint texture, const QRect &area)
{
    const float s = m_fitScale;
    const float left = m_fitRect.left;
    const float top = m_fitRect.top;
    // The right and bottom edges use the next pixel so the quad covers the last one. With a scale
    // of 0.5 and a left of 10, pixels 0 to 99 span x 10 to 60.
    const float x1 = left + s * area.left();
    const float x2 = left + s * (area.right() + 1);
    // y decreases from the fit rectangle's top because the projection has y pointing up.
    const float y1 = top - s * area.top();
    const float y2 = top - s * (area.bottom() + 1);

    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    m_legacy->glColor4f(1.0f, 1.0f, 1.0f, m_opacity);
    m_legacy->glBegin(GL_QUADS);
    m_legacy->glTexCoord2f(0.0f, 0.0f);
    m_legacy->glVertex2f(x1, y1);
    m_legacy->glTexCoord2f(1.0f, 0.0f);
    m_legacy->glVertex2f(x2, y1);
    m_legacy->glTexCoord2f(1.0f, 1.0f);
    m_legacy->glVertex2f(x2, y2);
    m_legacy->glTexCoord2f(0.0f, 1.0f);
    m_legacy->glVertex2f(x1, y2);
    m_legacy->glEnd();
    glDisable(GL_TEXTURE_2D);
}

void QOpenGLImageWindow::mousePressEvent(QMouseEvent *event)
{
    if (!m_zoomEnabled)
        return;
    // Any button records the position, but only left (pan) and middle (zoom) start a drag.
    m_lastX = event->pos().x();
    m_lastY = event->pos().y();
    if (event->button() == Qt::LeftButton)
        m_panning = true;
    else if (event->button() == Qt::MiddleButton)
        m_zooming = true;
}

void QOpenGLImageWindow::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_zoomEnabled)
        return;
    m_panning = false;
    m_zooming = false;
}

void QOpenGLImageWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    if (!m_zoomEnabled)
        return;
    // resetView also emits viewPortChanged, so a frame returns its slider to the fitted zoom.
    resetView();
}

void QOpenGLImageWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_zoomEnabled)
        return;
    const int x = event->pos().x();
    const int y = event->pos().y();
    if (m_panning) {
        setViewPort(panBy(viewPort(), x - m_lastX, y - m_lastY));
    } else if (m_zooming) {
        // Dragging upward makes the difference positive.
        const float z = dragZoom(m_zoom, m_lastY - y);
        // Zooms about the pointer, with y flipped into the projection's upward axis; drags emit no
        // viewPortChanged.
        setViewPort(zoomAbout(viewPort(), z, x, size().height() - y));
    } else {
        return;
    }
    m_lastX = x;
    m_lastY = y;
    update();
}

void QOpenGLImageWindow::wheelEvent(QWheelEvent *event)
{
    if (!m_zoomEnabled)
        return;
    const int x = static_cast<int>(std::lround(event->position().x()));
    const int y = static_cast<int>(std::lround(event->position().y()));
    const float z = wheelZoom(m_zoom, event->angleDelta().y(), m_maxZoom);
    setViewPort(zoomAbout(viewPort(), z, x, size().height() - y));
    update();
    // Unlike drags, the wheel announces its new viewport so a frame's slider and actions follow.
    emit viewPortChanged(viewPort());
}
