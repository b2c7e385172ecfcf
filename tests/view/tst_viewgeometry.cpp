/*
 * Checks the view geometry functions with table-driven Qt Test cases: fitting a picture into a
 * window, splitting it into texture tiles, zooming about a point, panning, wheel and drag zoom,
 * zoom steps and the state each ends in, which zoom actions a state enables, and which picture
 * pixels a view port shows. Each _data slot fills a table, and the slot of the same name without
 * the suffix pulls each row through QFETCH, so a row's values must match the columns' order and
 * types. Window coordinates have y growing upwards, so a fit rect's top is larger than its bottom.
 */
#include "viewgeometry.h"

#include <QtTest>

// QTest runs each private slot as a test; a slot with a matching _data slot runs once per row of
// its table.
class TestViewGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void tiles_data();
    void tiles();
    void zoomAboutKeepsPoint_data();
    void zoomAboutKeepsPoint();
    void panFollowsPointer();
    void wheelAndDragZoom_data();
    void wheelAndDragZoom();
    void fitCentreOfRect();
    void zoomInSteps();
    void zoomOutSteps_data();
    void zoomOutSteps();
    void stateOfZoom_data();
    void stateOfZoom();
    void sliderSteps_data();
    void sliderSteps();
    void actionStates_data();
    void actionStates();
    void visibleRect_data();
    void visibleRect();
};

// Worked row: 6000 × 4000 in 1200 × 700 scales by min(1200/6000, 700/4000) = 0.175 to 1050 × 700,
// centred with left (1200 − 1050) / 2 = 75, right 1125, top 700 and bottom 0. maxZoom equals 2 /
// fitScale in every row (2 / 0.175 ≈ 11.43) except 100 × 100 in 1000 × 1000, where fitScale 10
// still gives 2.
void TestViewGeometry::fit_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<float>("fitScale");
    QTest::addColumn<float>("maxZoom");
    QTest::addColumn<QVector<int>>("topBottomLeftRight");
    QTest::newRow("6000 x 4000 in 1200 x 700")
        << QSize(1200, 700) << QSize(6000, 4000) << 0.175f << 11.428571f << QVector<int>{700, 0, 75, 1125};
    QTest::newRow("100 x 100 in 1000 x 1000")
        << QSize(1000, 1000) << QSize(100, 100) << 10.0f << 2.0f << QVector<int>{1000, 0, 0, 1000};
    QTest::newRow("wide picture") << QSize(400, 400) << QSize(800, 200) << 0.5f << 4.0f
                                  << QVector<int>{250, 150, 0, 400};
    QTest::newRow("tall picture") << QSize(1000, 500) << QSize(400, 800) << 0.625f << 3.2f
                                  << QVector<int>{500, 0, 375, 625};
    QTest::newRow("same size") << QSize(640, 427) << QSize(640, 427) << 1.0f << 2.0f
                               << QVector<int>{427, 0, 0, 640};
    // Here fitScale 1.5 is above 1, yet 2 / 1.5 = 1.333 is kept rather than raised to 2 as in the
    // 10× row.
    QTest::newRow("fit between 1 and 2")
        << QSize(900, 900) << QSize(600, 600) << 1.5f << 1.333333f << QVector<int>{900, 0, 0, 900};
}

void TestViewGeometry::fit()
{
    QFETCH(QSize, window);
    QFETCH(QSize, picture);
    QFETCH(float, fitScale);
    QFETCH(float, maxZoom);
    QFETCH(QVector<int>, topBottomLeftRight);

    const ViewFit fit = fitPicture(window.width(), window.height(), picture.width(), picture.height());
    QCOMPARE(fit.fitScale, fitScale);
    // The expected maxZoom values are rounded to six decimals, so they get an absolute tolerance;
    // fitScale goes through QCOMPARE's fuzzy float comparison.
    QVERIFY(qAbs(fit.maxZoom - maxZoom) < 1e-4f);
    // The rect is packed as {top, bottom, left, right} to match the column's order.
    QCOMPARE((QVector<int>{fit.rect.top, fit.rect.bottom, fit.rect.left, fit.rect.right}),
             topBottomLeftRight);
}

// The first tile's size shows the split: 6000 × 4000 in 4 columns by 2 rows gives 1500 × 2000, and
// 103 × 51 gives 103/4 = 25 by 51/2 = 25, leaving the spare pixels to later tiles. Widths under 4
// give one column per pixel, height 1 gives one row, and a limit of 64 forces 5 × 4 = 20 tiles of
// 60 × 50.
void TestViewGeometry::tiles_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("maxTextureSize");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("firstTile");
    QTest::newRow("6000 x 4000") << QSize(6000, 4000) << 16384 << 8 << QSize(1500, 2000);
    QTest::newRow("width not a multiple of 4, odd height") << QSize(103, 51) << 16384 << 8 << QSize(25, 25);
    QTest::newRow("narrower than 4 pixels") << QSize(3, 1) << 16384 << 3 << QSize(1, 1);
    QTest::newRow("one pixel") << QSize(1, 1) << 16384 << 1 << QSize(1, 1);
    QTest::newRow("tiles above the texture limit") << QSize(300, 200) << 64 << 20 << QSize(60, 50);
    // 4 × 16384 + 4 = 65540 columns split into 5 of 13108, each under the limit, in one row per
    // pixel of height.
    QTest::newRow("wider than 4 textures") << QSize(4 * 16384 + 4, 2) << 16384 << 10 << QSize(13108, 1);
}

void TestViewGeometry::tiles()
{
    QFETCH(QSize, picture);
    QFETCH(int, maxTextureSize);
    QFETCH(int, count);
    QFETCH(QSize, firstTile);

    const QVector<QRect> tiles = tileRects(picture, maxTextureSize);
    QCOMPARE(tiles.size(), count);
    QCOMPARE(tiles.first().size(), firstTile);

    // Every pixel lies in exactly one tile, and no tile exceeds the limit.
    QVector<int> cover(picture.width() * picture.height());
    for (const QRect &tile : tiles) {
        QVERIFY(tile.width() <= maxTextureSize && tile.height() <= maxTextureSize);
        QVERIFY(QRect(QPoint(), picture).contains(tile));
        // Above one million pixels, which only the 6000 × 4000 row reaches, the per-pixel tally is
        // skipped and the area check below runs instead.
        if (picture.width() * picture.height() > 1000000)
            continue;
        for (int y = tile.top(); y <= tile.bottom(); ++y) {
            for (int x = tile.left(); x <= tile.right(); ++x)
                ++cover[y * picture.width() + x];
        }
    }
    if (picture.width() * picture.height() <= 1000000) {
        // count(1) equal to the size means no pixel was left at 0 or counted 2 or more times.
        QCOMPARE(cover.count(1), cover.size());
    } else {
        // Areas are summed in qint64; with each tile already checked to lie inside the picture, a
        // total equal to the picture's area stands in for the per-pixel tally.
        qint64 area = 0;
        for (const QRect &tile : tiles)
            area += qint64(tile.width()) * tile.height();
        QCOMPARE(area, qint64(picture.width()) * picture.height());
    }
}

// Worked row: at zoom 1 and tx 0, window x 200 shows picture x 200; at zoom 1.12 that needs 200 /
// 1.12 − tx' = 200, so tx' ≈ −21.43.
void TestViewGeometry::zoomAboutKeepsPoint_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<float>("tx");
    QTest::addColumn<float>("ty");
    QTest::addColumn<float>("newZoom");
    QTest::addColumn<QPointF>("point");
    QTest::newRow("from the fit") << 1.0f << 0.0f << 0.0f << 1.12f << QPointF(200, 100);
    QTest::newRow("panned and zoomed") << 2.5f << -40.0f << 13.0f << 3.7f << QPointF(17, 290);
    QTest::newRow("zooming out") << 3.0f << -100.0f << -50.0f << 1.0f << QPointF(600, 350);
}

void TestViewGeometry::zoomAboutKeepsPoint()
{
    QFETCH(float, zoom);
    QFETCH(float, tx);
    QFETCH(float, ty);
    QFETCH(float, newZoom);
    QFETCH(QPointF, point);

    // The aggregate order is translationX, translationY, zoom.
    const QViewerViewPort before{tx, ty, zoom};
    const QViewerViewPort after = zoomAbout(before, newZoom, point.x(), point.y());
    QCOMPARE(after.zoom, newZoom);
    // The picture point drawn at window point p is p / zoom - translation.
    QVERIFY(qAbs((point.x() / after.zoom - after.translationX) - (point.x() / zoom - tx)) < 1e-3);
    QVERIFY(qAbs((point.y() / after.zoom - after.translationY) - (point.y() / zoom - ty)) < 1e-3);
}

void TestViewGeometry::panFollowsPointer()
{
    // Mouse y grows downwards, window y upwards.
    const QViewerViewPort after = panBy({10.0f, 20.0f, 2.0f}, 30, 8);
    // Translation moves by the pointer delta over the zoom: x is 10 + 30 / 2 = 25, and y is 20 − 8
    // / 2 = 16 because a downward mouse move is a negative window y.
    QCOMPARE(after.translationX, 25.0f);
    QCOMPARE(after.translationY, 16.0f);
    QCOMPARE(after.zoom, 2.0f);
}

// Every wheel row fits zoom × (1 + 0.12 × delta / 120) held to [1, maxZoom]: 2 × 1.24 = 2.48, 1 ×
// 0.88 is raised to 1 and 11 × 1.12 = 12.32 is cut to 11.43. Drag rows fit zoom × (1 + delta /
// 300) with no floor at 1: 1 × (1 − 0.5) = 0.5.
void TestViewGeometry::wheelAndDragZoom_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("delta");
    QTest::addColumn<float>("maxZoom");
    QTest::addColumn<float>("expected");
    QTest::newRow("one notch") << true << 1.0f << 120 << 11.43f << 1.12f;
    QTest::newRow("two notches") << true << 2.0f << 240 << 11.43f << 2.48f;
    QTest::newRow("notch back") << true << 2.0f << -120 << 11.43f << 1.76f;
    QTest::newRow("below the fit") << true << 1.0f << -120 << 11.43f << 1.0f;
    QTest::newRow("past the maximum") << true << 11.0f << 120 << 11.43f << 11.43f;
    // dragZoom takes no maximum, so drag rows carry 0 in that column.
    QTest::newRow("drag up") << false << 2.0f << 30 << 0.0f << 2.2f;
    QTest::newRow("drag down below the fit") << false << 1.0f << -150 << 0.0f << 0.5f;
}

void TestViewGeometry::wheelAndDragZoom()
{
    QFETCH(bool, wheel);
    QFETCH(float, zoom);
    QFETCH(int, delta);
    QFETCH(float, maxZoom);
    QFETCH(float, expected);
    const float z = wheel ? wheelZoom(zoom, delta, maxZoom) : dragZoom(zoom, delta);
    // On a miss of the 1e-5 tolerance the message prints the computed zoom.
    QVERIFY2(qAbs(z - expected) < 1e-5f, qPrintable(QString::number(z)));
}

// fitCentre writes through its two reference outputs. The first rect spans 75..1125 by 0..700,
// giving (600, 350); the second comes from a window one pixel larger than the picture each way and
// checks that the odd sizes land on (200, 150).
void TestViewGeometry::fitCentreOfRect()
{
    int cx = 0;
    int cy = 0;
    fitCentre(fitPicture(1200, 700, 6000, 4000).rect, cx, cy);
    QCOMPARE(cx, 600);
    QCOMPARE(cy, 350);
    fitCentre(fitPicture(401, 301, 400, 300).rect, cx, cy);
    QCOMPARE(cx, 200);
    QCOMPARE(cy, 150);
}

// Each step multiplies by 1.2 until the product passes maxZoom 2: 1.728 × 1.2 = 2.0736 is held to
// 2.0 and only then does the state turn ZoomMaximum.
void TestViewGeometry::zoomInSteps()
{
    const double expected[] = {1.2, 1.44, 1.728, 2.0};
    double zoom = 1.0;
    for (int i = 0; i < 4; ++i) {
        const ZoomStep step = zoomInStep(zoom, 2.0);
        QVERIFY(qAbs(step.zoom - expected[i]) < 1e-9);
        QCOMPARE(step.state, i < 3 ? int(ZoomBetween) : int(ZoomMaximum));
        zoom = step.zoom;
    }
    // A further step from the maximum keeps ZoomMaximum, and in that state the zoom-in action is
    // off.
    QVERIFY(!zoomActionStates(true, zoomInStep(zoom, 2.0).state).zoomIn);
}

// Each row fits zoom × 0.8 held to at least 1: 2 gives 1.6, while 1.2 gives 0.96, which is raised
// to 1.0 and reported as ZoomFitted.
void TestViewGeometry::zoomOutSteps_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("state");
    QTest::newRow("in between") << 2.0 << 1.6 << int(ZoomBetween);
    // 5.7142857 is 1 / 0.175, half the 11.43 maxZoom of the 6000 × 4000 fit.
    QTest::newRow("from actual size of 5.71") << 5.7142857 << 4.5714286 << int(ZoomBetween);
    QTest::newRow("below the fit") << 1.2 << 1.0 << int(ZoomFitted);
}

void TestViewGeometry::zoomOutSteps()
{
    QFETCH(double, zoom);
    QFETCH(double, expected);
    QFETCH(int, state);
    const ZoomStep step = zoomOutStep(zoom);
    QVERIFY(qAbs(step.zoom - expected) < 1e-6);
    QCOMPARE(step.state, state);
}

// In these rows ActualSize sits at half of maxZoom (2 of 4, 1 of 2), which is 1 / fitScale when
// maxZoom is 2 / fitScale; where that half is also the fit zoom 1, ActualSize wins over
// ZoomFitted.
void TestViewGeometry::stateOfZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("maxZoom");
    QTest::addColumn<int>("state");
    QTest::newRow("fitted") << 1.0 << 4.0 << int(ZoomFitted);
    QTest::newRow("in between") << 1.5 << 4.0 << int(ZoomBetween);
    QTest::newRow("actual size") << 2.0 << 4.0 << int(ZoomActualSize);
    QTest::newRow("maximum") << 4.0 << 4.0 << int(ZoomMaximum);
    QTest::newRow("fit is actual size") << 1.0 << 2.0 << int(ZoomActualSize);
}

void TestViewGeometry::stateOfZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, maxZoom);
    QFETCH(int, state);
    QCOMPARE(zoomStateOf(zoom, maxZoom), state);
}

// With a maximum of 4, each slider value is held to [1, 4] and the held zoom is classed as in
// stateOfZoom_data.
void TestViewGeometry::sliderSteps_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("state");
    QTest::newRow("below 1") << 0.5 << 1.0 << int(ZoomFitted);
    QTest::newRow("past the maximum") << 5.0 << 4.0 << int(ZoomMaximum);
    QTest::newRow("actual size") << 2.0 << 2.0 << int(ZoomActualSize);
    QTest::newRow("in between") << 3.0 << 3.0 << int(ZoomBetween);
}

void TestViewGeometry::sliderSteps()
{
    QFETCH(double, value);
    QFETCH(double, zoom);
    QFETCH(int, state);
    const ZoomStep step = sliderZoomStep(value, 4.0);
    QCOMPARE(step.zoom, zoom);
    QCOMPARE(step.state, state);
}

// Columns read actualSize, fitIn, zoomIn, zoomOut: with a picture, each state turns off only the
// action that would leave it unchanged, and without a picture all four are off whatever the state.
void TestViewGeometry::actionStates_data()
{
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<int>("state");
    QTest::addColumn<QVector<bool>>("actualFitInOut");
    QTest::newRow("no picture") << false << int(ZoomBetween) << QVector<bool>{false, false, false, false};
    QTest::newRow("fitted") << true << int(ZoomFitted) << QVector<bool>{true, false, true, false};
    QTest::newRow("actual size") << true << int(ZoomActualSize) << QVector<bool>{false, true, true, true};
    QTest::newRow("in between") << true << int(ZoomBetween) << QVector<bool>{true, true, true, true};
    QTest::newRow("maximum") << true << int(ZoomMaximum) << QVector<bool>{true, true, false, true};
}

void TestViewGeometry::actionStates()
{
    QFETCH(bool, hasPicture);
    QFETCH(int, state);
    QFETCH(QVector<bool>, actualFitInOut);
    const ZoomActionStates states = zoomActionStates(hasPicture, state);
    QCOMPARE((QVector<bool>{states.actualSize, states.fitIn, states.zoomIn, states.zoomOut}), actualFitInOut);
}

// Trace for zoom 2 at the origin: picture-space x = window x / 2 spans 0..200 and y spans 0..150;
// against the fit rect 50..350 × 0..300 that keeps x 50..200 and the lower half, 150 / (300/512) =
// 256 pixels each way, and since window y grows upwards the lower half is picture rows 256..511.
void TestViewGeometry::visibleRect_data()
{
    QTest::addColumn<QViewerViewPort>("viewPort");
    QTest::addColumn<QRect>("expected");

    // A 512 x 512 picture fitted into 400 x 300: fit rect left 50, right 350, scale 300/512.
    QTest::newRow("fitted: all of it") << QViewerViewPort{0.0f, 0.0f, 1.0f} << QRect(0, 0, 512, 512);
    // Zoom 2 about the window's origin (bottom left): the lower left quarter of the window.
    QTest::newRow("zoom 2 at the origin") << QViewerViewPort{0.0f, 0.0f, 2.0f} << QRect(0, 256, 256, 256);
    // Moved right by 200 window pixels at zoom 1: the picture's left part is off the window.
    QTest::newRow("panned half out") << QViewerViewPort{200.0f, 0.0f, 1.0f} << QRect(0, 0, 256, 512);
    // With picture x = window x / zoom − translationX, a shift of 1000 puts the window at
    // −1000..−600, clear of the rect's 50..350, so the result is an empty QRect; a shift of 200
    // overlaps only 50..200, the first 256 columns.
    QTest::newRow("panned out entirely") << QViewerViewPort{1000.0f, 0.0f, 1.0f} << QRect();
}

void TestViewGeometry::visibleRect()
{
    QFETCH(QViewerViewPort, viewPort);
    QFETCH(QRect, expected);
    const ViewFit fit = fitPicture(400, 300, 512, 512);
    // The window and picture sizes match those given to fitPicture, so the result is in picture
    // pixels with row 0 at the top.
    QCOMPARE(visiblePictureRect(viewPort, fit.rect, fit.fitScale, QSize(400, 300), QSize(512, 512)),
             expected);
}

// No widgets are built, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestViewGeometry)
#include "tst_viewgeometry.moc"
