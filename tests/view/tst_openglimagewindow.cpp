// Mouse input goes through the window system layer, so that drags carry the held button.
#define QTEST_QPA_MOUSE_HANDLING

#include "iqopenglimageframe.h"
#include "opengldriver.h"
#include "qdoubleslider.h"
#include "qopenglimagewindow.h"

#include <QAction>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>

// Drives real OpenGL windows, so every check waits for an actual frame and reads it back.
class TestOpenGLImageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureFillsFitRect();
    void wheelZoomKeepsPointUnderCursor();
    void leftDragPans();
    void middleDragZooms();
    void doubleClickFits();
    void panAndZoomCostNoUpload();
    void lastColumnAndRowAreDrawn_data();
    void lastColumnAndRowAreDrawn();
    void tilesStayWithinTextureLimit();
    void pictureWiderThanFourTextures();
    void nullPictureReleases();
    void previewCoversItsArea();
    void sameSizePictureReplacesInPlace();
    void alternateTakesThePicturesPlace();
    void shownChangedFollowsWhatIsOnScreen();

    void frameZoomInSteps();
    void frameActualSizeThenZoomOut();
    void frameZoomFollowsOnlyCommands();
    void frameSliderDrivesZoom();
    void frameUpdateImageKeepsView();
    void frameHideReleases();
};

namespace {

// The colour the window shows outside the picture.
const QRgb kBackground = qRgb(34, 34, 34);
// Largest difference allowed per channel, which absorbs linear filtering and rounding.
const int kTolerance = 3;

// Red grows with x, green with y: the colour tells which picture point is drawn.
QImage gradient(int w, int h, bool inverted = false)
{
    // Needs w and h of at least 2, because of the divisions by w - 1 and h - 1. For w = 512, x = 0
    // gives red 0 and x = 511 gives 255. Blue is fixed at 100.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const int r = x * 255 / (w - 1);
            const int g = y * 255 / (h - 1);
            line[3 * x] = uchar(inverted ? 255 - r : r);
            line[3 * x + 1] = uchar(inverted ? 255 - g : g);
            line[3 * x + 2] = 100;
        }
    }
    return image;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= kTolerance && qAbs(qGreen(a) - qGreen(b)) <= kTolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= kTolerance;
}

QString describe(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// What a gradient of w x h should show at window pixel (px, py), from the window's own view.
QRgb expectedGradient(const QOpenGLImageWindow &window, int w, int h, int px, int py, bool inverted = false)
{
    // Undoes the view: takes the window pixel centre, flips y upwards (the fit rectangle's top is
    // the larger y), then removes pan and zoom. Example in a 400 x 300 window at zoom 1: (50, 0)
    // gives wx = 50.5 and wy = 299.5. With fit left 50, top 300 and scale 300 / 512, u = v ≈ 0.85,
    // so red and green are 0.
    const QViewerViewPort view = window.viewPort();
    const FitRect fit = window.fitRect();
    const double wx = (px + 0.5) / view.zoom - view.translationX;
    const double wy = (window.height() - py - 0.5) / view.zoom - view.translationY;
    const double u = (wx - fit.left) / window.fitScale();
    const double v = (fit.top - wy) / window.fitScale();
    // Points outside the fitted picture show the background.
    if (u < 0 || v < 0 || u >= w || v >= h)
        return kBackground;
    // Linear filtering: the texel centres lie at half pixels.
    const double x = qBound(0.0, u - 0.5, w - 1.0);
    const double y = qBound(0.0, v - 0.5, h - 1.0);
    int r = qRound(x * 255.0 / (w - 1));
    int g = qRound(y * 255.0 / (h - 1));
    if (inverted) {
        r = 255 - r;
        g = 255 - g;
    }
    return qRgb(r, g, 100);
}

// The window's next frame. grabFramebuffer() only reads back what was drawn last, so wait until the
// window has drawn its current state.
QImage shot(QOpenGLImageWindow &window)
{
    // The spy exists before update(), so a swap that happens quickly is not missed. A null image
    // after 5 s means nothing was drawn.
    QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
    window.update();
    if (!swapped.wait(5000))
        return QImage();
    return window.grabFramebuffer();
}

// Compares the framebuffer with the expected gradient on a grid of points.
bool showsGradient(QOpenGLImageWindow &window, int w, int h, bool inverted = false)
{
    const QImage frame = shot(window);
    if (frame.isNull())
        return false;
    // Steps of 37 and 41 sample an uneven grid that covers the whole frame without testing every
    // pixel.
    for (int py = 1; py < frame.height(); py += 37) {
        for (int px = 1; px < frame.width(); px += 41) {
            const QRgb expected = expectedGradient(window, w, h, px, py, inverted);
            // Coarse gradients change by more than the tolerance per pixel: compare away from edges.
            const QRgb nextRight = expectedGradient(window, w, h, px + 1, py, inverted);
            const QRgb nextDown = expectedGradient(window, w, h, px, py + 1, inverted);
            if ((expected == kBackground) != (nextRight == kBackground) ||
                (expected == kBackground) != (nextDown == kBackground))
                continue;
            // Logs only the first mismatch, then fails.
            if (!near(frame.pixel(px, py), expected)) {
                qWarning() << "at" << px << py << "shown" << describe(frame.pixel(px, py)) << "expected"
                           << describe(expected);
                return false;
            }
        }
    }
    return true;
}

// Sent synchronously, so zoom and view can be checked right after the call. Only the vertical
// angle delta is set, and 120 is one usual wheel notch.
void sendWheel(QWindow *window, QPoint pos, int delta)
{
    QWheelEvent event(pos, window->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window, &event);
}

// Exposed and with a valid context: only then do frames get drawn and read back.
bool waitReady(QOpenGLImageWindow *window)
{
    return QTest::qWaitForWindowExposed(window) && QTest::qWaitFor([window] { return window->isValid(); });
}

// The usual case: a 512 x 512 gradient in a 400 x 300 window, shown and drawn.
bool showGradientWindow(QOpenGLImageWindow &window)
{
    // The picture is set before showing, so the first frame already draws it.
    window.resize(400, 300);
    window.showImage(gradient(512, 512));
    window.show();
    return waitReady(&window);
}

// A frame holding the picture window at 400 x 300 beside a zoom slider and the four actions.
struct FrameFixture
{
    IQOpenGLImageFrame frame;
    QDoubleSlider slider{nullptr};
    QAction actualSize{QStringLiteral("Actual Size"), nullptr};
    QAction fitIn{QStringLiteral("Fit In"), nullptr};
    QAction zoomIn{QStringLiteral("Zoom In"), nullptr};
    QAction zoomOut{QStringLiteral("Zoom Out"), nullptr};

    // Zero margins let the image window fill the frame's 400 x 300.
    FrameFixture()
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        frame.createImageWindow(layout);
        frame.setZoomSlider(&slider);
        frame.setZoomActions(&actualSize, &fitIn, &zoomIn, &zoomOut);
        frame.resize(400, 300);
        frame.show();
    }

    QOpenGLImageWindow *window() const { return frame.imageWindow(); }

    // The order is actual size, fit, zoom in, zoom out, which is the order of every expected
    // vector below.
    QVector<bool> actions() const
    {
        return {actualSize.isEnabled(), fitIn.isEnabled(), zoomIn.isEnabled(), zoomOut.isEnabled()};
    }
};

} // namespace

// A window must reach a valid context before anything else. If it cannot, this fails and no test
// runs.
void TestOpenGLImageWindow::initTestCase()
{
    QOpenGLImageWindow window;
    window.resize(64, 64);
    window.show();
    QVERIFY(waitReady(&window));
    pinOpenGLDriver();
}

void TestOpenGLImageWindow::pictureFillsFitRect()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));

    // The height limits the fit: min(400, 300) / 512. The picture becomes 300 x 300, centred from
    // x 50 to 350. y runs upward, from bottom 0 to top 300.
    QCOMPARE(window.fitScale(), 300.0f / 512);
    const FitRect fit = window.fitRect();
    QCOMPARE((QVector<int>{fit.top, fit.bottom, fit.left, fit.right}), (QVector<int>{300, 0, 50, 350}));
    // 512 x 512 is cut into 8 tiles, and each tile is uploaded once.
    QCOMPARE(window.tiles().size(), 8);
    QCOMPARE(window.textureUploads(), 8);

    const QImage frame = shot(window);
    QCOMPARE(frame.size(), QSize(400, 300));
    for (int y : {0, 150, 299}) {
        // Columns 49 and 350 lie just outside the fitted rectangle, and 50 and 349 just inside.
        QCOMPARE(frame.pixel(49, y), kBackground);
        QCOMPARE(frame.pixel(350, y), kBackground);
        QVERIFY(frame.pixel(50, y) != kBackground);
        QVERIFY(frame.pixel(349, y) != kBackground);
    }
    // Framebuffer row 0 is the top, where the picture starts with red 0 and green 0.
    QVERIFY(near(frame.pixel(50, 0), qRgb(0, 0, 100)));
    QVERIFY(near(frame.pixel(349, 299), qRgb(255, 255, 100)));
    QVERIFY(showsGradient(window, 512, 512));
}

void TestOpenGLImageWindow::wheelZoomKeepsPointUnderCursor()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    QSignalSpy viewPorts(&window, &QOpenGLImageWindow::viewPortChanged);

    const QPoint cursor(150, 120);
    const QRgb before = shot(window).pixel(cursor);
    // 600 takes the zoom from 1 to 1.6 and emits viewPortChanged exactly once, with the new zoom.
    sendWheel(&window, cursor, 600);
    QVERIFY(qAbs(window.zoom() - 1.6f) < 1e-5f);
    QCOMPARE(viewPorts.count(), 1);
    QCOMPARE(viewPorts.at(0).at(0).value<QViewerViewPort>().zoom, window.zoom());

    // The colour under the cursor is unchanged, so zooming pivoted about that point.
    QVERIFY2(near(shot(window).pixel(cursor), before), qPrintable(describe(before)));
    QVERIFY(showsGradient(window, 512, 512));

    // Again, at another point, then back out: the zoom stays within 1 … maxZoom.
    sendWheel(&window, QPoint(300, 40), 120);
    QVERIFY(showsGradient(window, 512, 512));
    // Large deltas clamp: the zoom never drops below the fit (1) and never exceeds maxZoom().
    sendWheel(&window, QPoint(300, 40), -3000);
    QCOMPARE(window.zoom(), 1.0f);
    sendWheel(&window, QPoint(300, 40), 30000);
    QCOMPARE(window.zoom(), window.maxZoom());
    QVERIFY(showsGradient(window, 512, 512));
}

void TestOpenGLImageWindow::leftDragPans()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    sendWheel(&window, QPoint(200, 150), 600);
    QSignalSpy viewPorts(&window, &QOpenGLImageWindow::viewPortChanged);

    const QRgb grabbed = shot(window).pixel(200, 150);
    // The grabbed point moves 30 right and 20 down and must end up under the cursor again.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&window, QPoint(215, 160));
    QTest::mouseMove(&window, QPoint(230, 170));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(230, 170));
    QVERIFY(near(shot(window).pixel(230, 170), grabbed));
    QVERIFY(showsGradient(window, 512, 512));
    // Panning emits no viewPortChanged. Only the wheel zoom above did.
    QCOMPARE(viewPorts.count(), 0);

    // Moves without a button do nothing.
    const QViewerViewPort view = window.viewPort();
    QTest::mouseMove(&window, QPoint(100, 100));
    QCOMPARE(window.viewPort().translationX, view.translationX);
}

void TestOpenGLImageWindow::middleDragZooms()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    QSignalSpy viewPorts(&window, &QOpenGLImageWindow::viewPortChanged);

    // Each 30 pixels upward multiplies the zoom by 1.1: 1 → 1.1 → 1.21.
    QTest::mousePress(&window, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&window, QPoint(200, 120));
    QVERIFY(qAbs(window.zoom() - 1.1f) < 1e-5f);
    QTest::mouseMove(&window, QPoint(200, 90));
    QVERIFY(qAbs(window.zoom() - 1.21f) < 1e-5f);
    QTest::mouseRelease(&window, Qt::MiddleButton, Qt::NoModifier, QPoint(200, 90));
    // Middle-drag zoom emits no viewPortChanged either.
    QCOMPARE(viewPorts.count(), 0);
    QVERIFY(showsGradient(window, 512, 512));
}

void TestOpenGLImageWindow::doubleClickFits()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    const QImage fitted = shot(window);
    sendWheel(&window, QPoint(100, 100), 600);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&window, QPoint(230, 170));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(230, 170));
    QSignalSpy viewPorts(&window, &QOpenGLImageWindow::viewPortChanged);

    // A double-click restores fit, zoom 1 and no pan, and emits the new view. The frame equals the
    // first fitted frame pixel for pixel.
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(230, 170));
    QCOMPARE(window.zoom(), 1.0f);
    QCOMPARE(window.translationX(), 0.0f);
    QCOMPARE(window.translationY(), 0.0f);
    QVERIFY(!viewPorts.isEmpty());
    QCOMPARE(viewPorts.last().at(0).value<QViewerViewPort>().zoom, 1.0f);
    QCOMPARE(shot(window), fitted);
}

void TestOpenGLImageWindow::panAndZoomCostNoUpload()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    QCOMPARE(window.textureUploads(), 8);

    sendWheel(&window, QPoint(100, 100), 600);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&window, QPoint(230, 170));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(230, 170));
    // Zoom, pan, opacity and resize must all be drawn from the textures already uploaded.
    window.zoomTo(2.0f);
    window.setProperty("glOpacity", 0.5f);
    window.resize(380, 280);
    // Waits, because the resize reaches the window asynchronously. 280 / 512 is now the smaller
    // ratio (380 / 512 is larger).
    QTRY_COMPARE(window.fitScale(), 280.0f / 512);
    shot(window);
    QCOMPARE(window.textureUploads(), 8);

    // This RGB888 picture is not in the window's own format, so it counts as eight fresh uploads
    // even though its size is the same.
    window.showImage(gradient(512, 512, true));
    QCOMPARE(window.textureUploads(), 16);
}

void TestOpenGLImageWindow::lastColumnAndRowAreDrawn_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("asPreview");
    // 24-bit rows of 103 pixels are padded from 309 to 312 bytes: a wrong row length skews them.
    QTest::newRow("RGB888, converted") << int(QImage::Format_RGB888) << false;
    // BGR888 and RGB32 must be shown without conversion, as checked below.
    QTest::newRow("BGR888, uploaded as it is") << int(QImage::Format_BGR888) << false;
    QTest::newRow("RGB32, uploaded as it is") << int(QImage::Format_RGB32) << false;
    QTest::newRow("BGR888 preview") << int(QImage::Format_BGR888) << true;
    QTest::newRow("RGB32 preview") << int(QImage::Format_RGB32) << true;
}

void TestOpenGLImageWindow::lastColumnAndRowAreDrawn()
{
    QFETCH(int, format);
    QFETCH(bool, asPreview);
    // Neither 103 nor 51 divides evenly into 4 columns and 2 rows of tiles.
    QImage picture(103, 51, QImage::Format(format));
    picture.fill(Qt::green);
    // The right column is red. The bottom row, painted afterwards, is blue, so the corner pixel
    // (102, 50) is blue.
    for (int y = 0; y < 51; ++y)
        picture.setPixelColor(102, y, Qt::red);
    for (int x = 0; x < 103; ++x)
        picture.setPixelColor(x, 50, Qt::blue);
    // A mark in the first row: rows read with a wrong stride move it.
    picture.setPixelColor(7, 0, Qt::white);

    QImage under(103, 51, QImage::Format_RGB32);
    under.fill(Qt::black);
    QOpenGLImageWindow window;
    window.resize(1030, 510);
    // As a preview, the picture arrives over a black picture of the same size.
    window.showImage(asPreview ? under : picture);
    window.show();
    QVERIFY(waitReady(&window));
    QCOMPARE(window.fitScale(), 10.0f);
    if (asPreview)
        window.showPreview(picture);
    else if (format != QImage::Format_RGB888)
        QCOMPARE(window.image().constBits(), picture.constBits()); // shown without a conversion

    const QImage frame = shot(window);
    // Window x 1020–1029 is picture column 102 and window y 500–509 is row 50. (1012, 492) lies in
    // column 101, row 49, which is green.
    QCOMPARE(frame.pixel(1025, 5), qRgb(255, 0, 0));
    QCOMPARE(frame.pixel(1025, 250), qRgb(255, 0, 0));
    QCOMPARE(frame.pixel(5, 505), qRgb(0, 0, 255));
    QCOMPARE(frame.pixel(600, 505), qRgb(0, 0, 255));
    QCOMPARE(frame.pixel(1025, 505), qRgb(0, 0, 255));
    QCOMPARE(frame.pixel(1012, 492), qRgb(0, 255, 0));
    // The mark where it belongs (filtering blends in a little of its green neighbours), and not
    // a row further down.
    QVERIFY2(qRed(frame.pixel(75, 5)) > 200, qPrintable(describe(frame.pixel(75, 5))));
    QVERIFY2(qRed(frame.pixel(75, 15)) < 30, qPrintable(describe(frame.pixel(75, 15))));
}

void TestOpenGLImageWindow::tilesStayWithinTextureLimit()
{
    QOpenGLImageWindow window;
    // With a limit of 64, 300 x 200 needs ceil(300/64) = 5 columns and ceil(200/64) = 4 rows,
    // which makes 20 tiles.
    window.setTextureSizeLimit(64);
    window.resize(300, 200);
    window.showImage(gradient(300, 200));
    QSignalSpy errors(&window, &QOpenGLImageWindow::glError);
    window.show();
    QVERIFY(waitReady(&window));

    QCOMPARE(window.maxTextureSize(), 64);
    QCOMPARE(window.tiles().size(), 20);
    for (const QRect &tile : window.tiles())
        QVERIFY(tile.width() <= 64 && tile.height() <= 64);
    QCOMPARE(errors.count(), 0);
    // The picture is the window's size, so it is drawn at 1:1.
    QCOMPARE(window.fitScale(), 1.0f);
    QVERIFY(showsGradient(window, 300, 200));
    const QImage frame = shot(window);
    QVERIFY(near(frame.pixel(299, 199), qRgb(255, 255, 100)));
}

void TestOpenGLImageWindow::pictureWiderThanFourTextures()
{
    QOpenGLImageWindow window;
    window.resize(400, 300);
    window.show();
    QVERIFY(waitReady(&window));
    const int largest = window.maxTextureSize();
    QVERIFY(largest >= 64);
    QSignalSpy errors(&window, &QOpenGLImageWindow::glError);

    // Four columns of tiles would each be wider than the largest texture.
    QImage picture(4 * largest + 4, 2, QImage::Format_RGB888);
    picture.fill(Qt::white);
    window.showImage(picture);
    QCOMPARE(errors.count(), 0);
    QVERIFY(window.tiles().size() > 8);
    for (const QRect &tile : window.tiles())
        QVERIFY(tile.width() <= largest && tile.height() <= largest);
}

void TestOpenGLImageWindow::previewCoversItsArea()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));

    // A small flat preview over the whole picture: the fitted rectangle shows it, nothing else.
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(qRgb(200, 10, 10));
    window.showPreview(flat);
    QVERIFY(window.hasPreview());
    QImage frame = shot(window);
    QVERIFY(near(frame.pixel(60, 10), qRgb(200, 10, 10)));
    QVERIFY(near(frame.pixel(340, 290), qRgb(200, 10, 10)));
    QCOMPARE(frame.pixel(20, 150), kBackground);

    // Over the picture's right half only: the left half still shows the picture.
    window.showPreview(flat, QRect(256, 0, 256, 512));
    frame = shot(window);
    QVERIFY(near(frame.pixel(300, 150), qRgb(200, 10, 10)));
    QVERIFY(near(frame.pixel(100, 150), expectedGradient(window, 512, 512, 100, 150)));

    // Zoom and pan move the preview with the picture.
    window.zoomTo(2.0f);
    // At zoom 2 only part of the picture's width is visible.
    QVERIFY(window.visiblePictureRect().width() < 512);
    frame = shot(window);
    QVERIFY(near(frame.pixel(399, 150), qRgb(200, 10, 10)));

    // The full result ends the preview.
    window.showImage(gradient(512, 512, true));
    QVERIFY(!window.hasPreview());
    QVERIFY(showsGradient(window, 512, 512, true));
}

void TestOpenGLImageWindow::sameSizePictureReplacesInPlace()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    // textureUpdates counts rewrites of existing textures, separately from textureUploads.
    QCOMPARE(window.textureUpdates(), 0);

    // A picture of the same size in the window's own format: the textures are rewritten.
    QImage inverted = gradient(512, 512, true).convertToFormat(QImage::Format_RGB32);
    window.showImage(inverted);
    QCOMPARE(window.textureUpdates(), 8);
    QCOMPARE(window.image().constBits(), inverted.constBits()); // shown without a conversion
    QVERIFY(showsGradient(window, 512, 512, true));

    // Another size: new textures.
    window.showImage(gradient(300, 200));
    // Another size makes new textures, so the update count stays at 8.
    QCOMPARE(window.textureUpdates(), 8);
    QVERIFY(showsGradient(window, 300, 200));
}

void TestOpenGLImageWindow::alternateTakesThePicturesPlace()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    // Zoom and pan are set, so that keeping the view can be told apart from resetting it.
    window.zoomTo(1.5f);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(&window, QPoint(230, 170));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(230, 170));
    const QViewerViewPort view = window.viewPort();

    // Another version of the same size: drawn where the picture was, at the same zoom and pan.
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(qRgb(200, 10, 10));
    window.showPreview(flat); // hidden as well
    const QImage picture = window.image();
    // The alternate is drawn in place of the picture, but image() still returns the original.
    window.showAlternate(gradient(512, 512, true));
    QVERIFY(window.hasAlternate());
    QVERIFY(showsGradient(window, 512, 512, true));
    QCOMPARE(window.viewPort().zoom, view.zoom);
    QVERIFY(view.translationX != 0.0f);
    QCOMPARE(window.viewPort().translationX, view.translationX);
    QCOMPARE(window.viewPort().translationY, view.translationY);
    QCOMPARE(window.image().constBits(), picture.constBits()); // the picture itself is kept

    // Of another size: stretched over the picture's area, nothing beside it.
    window.resetView();
    // A 100 x 30 alternate is stretched over the square picture's whole area, whatever its own
    // aspect.
    QImage blue(100, 30, QImage::Format_RGB888);
    blue.fill(qRgb(10, 10, 220));
    window.showAlternate(blue);
    QImage frame = shot(window);
    QVERIFY(near(frame.pixel(60, 10), qRgb(10, 10, 220)));
    QVERIFY(near(frame.pixel(340, 290), qRgb(10, 10, 220)));
    QCOMPARE(frame.pixel(20, 150), kBackground);

    // Over a part: the picture shows around it, the preview nowhere.
    window.showAlternate(blue, QRect(256, 0, 256, 512));
    QCOMPARE(window.alternateArea(), QRect(256, 0, 256, 512));
    frame = shot(window);
    QVERIFY(near(frame.pixel(300, 150), qRgb(10, 10, 220)));
    QVERIFY(near(frame.pixel(100, 150), expectedGradient(window, 512, 512, 100, 150)));

    // Cleared: the picture and its preview again.
    window.clearAlternate();
    QVERIFY(!window.hasAlternate());
    frame = shot(window);
    QVERIFY(near(frame.pixel(200, 150), qRgb(200, 10, 10)));
    window.clearPreview();
    QVERIFY(showsGradient(window, 512, 512));

    // A new picture ends it.
    window.showAlternate(blue);
    window.showImage(gradient(512, 512, true));
    QVERIFY(!window.hasAlternate());
    QVERIFY(showsGradient(window, 512, 512, true));
}

void TestOpenGLImageWindow::shownChangedFollowsWhatIsOnScreen()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    QSignalSpy changed(&window, &QOpenGLImageWindow::shownChanged);
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(qRgb(200, 10, 10));
    window.showPreview(flat);
    // The count rises once for showing the preview, once for clearing it and once for a new
    // picture. Clearing an absent preview emits nothing.
    QCOMPARE(changed.count(), 1);
    window.clearPreview();
    QCOMPARE(changed.count(), 2);
    window.clearPreview(); // nothing to end
    QCOMPARE(changed.count(), 2);
    window.showImage(gradient(512, 512, true));
    QCOMPARE(changed.count(), 3);
    // A picture in place of the picture changes nothing the histogram counts.
    window.showAlternate(flat);
    window.clearAlternate();
    window.zoomTo(2.0f);
    QCOMPARE(changed.count(), 3);
}

void TestOpenGLImageWindow::nullPictureReleases()
{
    QOpenGLImageWindow window;
    QVERIFY(showGradientWindow(window));
    // A null picture frees every tile and leaves only background.
    window.showImage(QImage());
    QVERIFY(window.image().isNull());
    QVERIFY(window.tiles().isEmpty());
    const QImage frame = shot(window);
    QCOMPARE(frame.pixel(200, 150), kBackground);
    QCOMPARE(frame.pixel(60, 10), kBackground);

    // And a picture shows again afterwards.
    window.showImage(gradient(512, 512));
    QVERIFY(showsGradient(window, 512, 512));
}

void TestOpenGLImageWindow::frameZoomInSteps()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    // With no picture, all four actions are disabled.
    f.frame.updateZoomActions();
    QCOMPARE(f.actions(), (QVector<bool>{false, false, false, false}));

    // Same size as the window: fit 1, largest zoom 2, actual size is the fit.
    f.frame.loadImage(gradient(400, 300));
    QCOMPARE(f.window()->maxZoom(), 2.0f);
    QCOMPARE(f.slider.minimum(), 1.0);
    QCOMPARE(f.slider.maximum(), 2.0);

    // Zoom In multiplies by 1.2. The fourth step, 1.728 × 1.2 = 2.0736, clamps to maxZoom 2.
    const double expected[] = {1.2, 1.44, 1.728, 2.0};
    for (double zoom : expected) {
        f.frame.zoomIn();
        QVERIFY(qAbs(f.frame.zoom() - zoom) < 1e-6);
        QVERIFY(qAbs(f.window()->zoom() - zoom) < 1e-5);
        QVERIFY(qAbs(f.slider.value() - zoom) < 1e-4);
    }
    // At the largest zoom the state is 3, and Zoom In is the only disabled action.
    QCOMPARE(f.frame.zoomState(), 3);
    QCOMPARE(f.actions(), (QVector<bool>{true, true, false, true}));
    QVERIFY(showsGradient(*f.window(), 400, 300));
}

void TestOpenGLImageWindow::frameActualSizeThenZoomOut()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    // 1600 x 1200 in 400 x 300 fits at scale 0.25, so actual size is zoom 4. maxZoom 8 is twice
    // that, as 2 was twice the fit in frameZoomInSteps.
    f.frame.loadImage(gradient(1600, 1200));
    QCOMPARE(f.window()->maxZoom(), 8.0f);
    // At fit, only Actual Size and Zoom In are enabled.
    QCOMPARE(f.actions(), (QVector<bool>{true, false, true, false}));
    QSignalSpy sliderSignals(&f.slider, QOverload<double>::of(&QDoubleSlider::valueChanged));

    // Actual size moves the slider as well, which the spy must see.
    f.frame.zoomActual();
    QVERIFY(!sliderSignals.isEmpty());
    QCOMPARE(f.window()->zoom(), 4.0f);
    QCOMPARE(f.frame.zoom(), 4.0);
    QCOMPARE(f.frame.zoomState(), 1);
    QCOMPARE(f.actions(), (QVector<bool>{false, true, true, true}));
    // At actual size one picture pixel is one window pixel.
    const QImage frame = shot(*f.window());
    // At 1:1, 200 window pixels span 200 picture pixels, so red differs by 200 × 255 / 1599 ≈ 31.
    QVERIFY(qAbs(qRed(frame.pixel(300, 150)) - qRed(frame.pixel(100, 150)) - 200 * 255 / 1599) <= kTolerance);

    // Zoom Out goes from 4 to 3.2, that is ×0.8, and the state becomes 2: between fit and maximum
    // and not at actual size.
    f.frame.zoomOut();
    QVERIFY(qAbs(f.frame.zoom() - 3.2) < 1e-6);
    QVERIFY(qAbs(f.window()->zoom() - 3.2f) < 1e-5f);
    QCOMPARE(f.frame.zoomState(), 2);
    QCOMPARE(f.actions(), (QVector<bool>{true, true, true, true}));
}

void TestOpenGLImageWindow::frameZoomFollowsOnlyCommands()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    f.frame.loadImage(gradient(1600, 1200));
    f.frame.zoomIn();
    // frame.zoom() is the base that the zoom commands step from, separate from the window's zoom.
    QVERIFY(qAbs(f.frame.zoom() - 1.2) < 1e-9);

    // The wheel moves the slider and the state, not the base of Zoom In.
    sendWheel(f.window(), QPoint(100, 100), 600);
    QVERIFY(qAbs(f.window()->zoom() - 1.92f) < 1e-5f);
    QVERIFY(qAbs(f.slider.value() - 1.92) < 1e-4);
    QCOMPARE(f.frame.zoomState(), 2);
    QVERIFY(qAbs(f.frame.zoom() - 1.2) < 1e-9);
    f.frame.zoomIn();
    QVERIFY(qAbs(f.window()->zoom() - 1.44f) < 1e-5f);

    // A double-click fits the window (state 0) but keeps the base at 1.44.
    QTest::mouseDClick(f.window(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QCOMPARE(f.window()->zoom(), 1.0f);
    QCOMPARE(f.frame.zoomState(), 0);
    QVERIFY(qAbs(f.frame.zoom() - 1.44) < 1e-9);

    // Zoom In raises the base to 1.728. Loading a new picture shows it fitted but keeps that base.
    f.frame.zoomIn();
    f.frame.loadImage(gradient(1600, 1200, true));
    QCOMPARE(f.window()->zoom(), 1.0f);
    QCOMPARE(f.frame.zoomState(), 0);
    QVERIFY(qAbs(f.frame.zoom() - 1.728) < 1e-9);

    // Fit is the one command that also resets the base to 1.
    f.frame.zoomFit();
    QCOMPARE(f.frame.zoom(), 1.0);
    QCOMPARE(f.slider.value(), 1.0);
    QCOMPARE(f.actions(), (QVector<bool>{true, false, true, false}));
}

void TestOpenGLImageWindow::frameSliderDrivesZoom()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    f.frame.loadImage(gradient(1600, 1200));
    int cx = 0;
    int cy = 0;
    // The fit rectangle's y runs upward, so its centre is read at framebuffer row height - cy.
    fitCentre(f.window()->fitRect(), cx, cy);
    const QRgb centre = shot(*f.window()).pixel(cx, f.window()->height() - cy);

    f.slider.setValue(3.0);
    QCOMPARE(f.window()->zoom(), 3.0f);
    QCOMPARE(f.frame.zoom(), 3.0);
    QCOMPARE(f.frame.zoomState(), 2);
    // Slider zoom keeps the centre of the picture in place.
    QVERIFY(near(shot(*f.window()).pixel(cx, f.window()->height() - cy), centre));

    // Slider values above the maximum clamp to maxZoom 8, which is state 3.
    f.slider.setValue(20.0);
    QCOMPARE(f.window()->zoom(), 8.0f);
    QCOMPARE(f.frame.zoomState(), 3);
    QCOMPARE(f.actions(), (QVector<bool>{true, true, false, true}));
}

void TestOpenGLImageWindow::frameUpdateImageKeepsView()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    f.frame.loadImage(gradient(1600, 1200));
    // Uploads are counted after loading, so the update below must add exactly the eight tiles.
    const int uploads = f.window()->textureUploads();
    sendWheel(f.window(), QPoint(120, 90), 1200);
    QTest::mousePress(f.window(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QTest::mouseMove(f.window(), QPoint(170, 190));
    QTest::mouseRelease(f.window(), Qt::LeftButton, Qt::NoModifier, QPoint(170, 190));
    const QViewerViewPort view = f.window()->viewPort();
    const int state = f.frame.zoomState();
    QVERIFY(showsGradient(*f.window(), 1600, 1200));

    // updateImage keeps zoom, pan and state, unlike loadImage, which fitted the view.
    f.frame.updateImage(gradient(1600, 1200, true));
    QCOMPARE(f.window()->viewPort().zoom, view.zoom);
    QCOMPARE(f.window()->viewPort().translationX, view.translationX);
    QCOMPARE(f.window()->viewPort().translationY, view.translationY);
    QCOMPARE(f.frame.zoomState(), state);
    QCOMPARE(f.window()->textureUploads(), uploads + 8);
    QVERIFY(showsGradient(*f.window(), 1600, 1200, true));
    // The frame holds the shown picture as ARGB32.
    QCOMPARE(f.frame.windowImage()->format(), QImage::Format_ARGB32);
}

void TestOpenGLImageWindow::frameHideReleases()
{
    FrameFixture f;
    QVERIFY(waitReady(f.window()));
    f.frame.loadImage(gradient(400, 300));
    f.frame.zoomIn();
    // Hiding the frame releases its picture.
    f.frame.hideFrame();
    QVERIFY(!f.frame.isVisible());
    QVERIFY(f.frame.windowImage()->isNull());
    // The main window asks for the action states after the page has gone.
    f.frame.updateZoomActions();
    QCOMPARE(f.actions(), (QVector<bool>{false, false, false, false}));
    // Zoom commands without a picture do nothing.
    f.frame.zoomIn();
    f.frame.zoomActual();
    QVERIFY(qAbs(f.frame.zoom() - 1.2) < 1e-9);

    // After the frame is shown again, the window must become drawable before a picture is loaded.
    f.frame.showFrame();
    QVERIFY(waitReady(f.window()));
    f.frame.loadImage(gradient(400, 300));
    QVERIFY(showsGradient(*f.window(), 400, 300));
}

// A full application object, because the frame fixture uses widgets.
QTEST_MAIN(TestOpenGLImageWindow)
#include "tst_openglimagewindow.moc"
