/*
 * Tests QProgressIndicator by painting it onto transparent images and reading alpha, and by
 * counting the timer events its animation receives. render() paints one indicator with no
 * background. alphaAt and alphaAlong read alpha at a pixel, or at a polar position from the
 * centre. TickCounter counts timer events as an event filter without stopping them. Each test
 * builds its own parentless indicator, so no state carries between tests.
 */
#include "qprogressindicator.h"

#include <QPainter>
#include <QtMath>
#include <QtTest>

class TestProgressIndicator : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void barGeometry_data();
    void barGeometry();
    void stoppedPaintsNothing();
    void tickTurnsClockwise();
    void delayChange_data();
    void delayChange();
};

namespace {

// The indicator drawn alone on a transparent picture.
QImage render(QProgressIndicator &indicator)
{
    QImage image(indicator.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Without RenderFlags the background is not drawn, and an empty region renders the whole
    // widget, so only the indicator's own painting raises alpha above zero.
    indicator.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Alpha at `radius` from the centre, `degrees` clockwise from straight up. The bar's axis runs
// along pixel edges; half a pixel aside lands inside the bar.
int alphaAlong(const QImage &image, const QPoint &centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    // Example: centre (59, 59), radius 40.5 and 0 degrees give x = floor(58.5) = 58 and y =
    // floor(18) = 18; at -90 degrees sin is -1, so x = 18 and y = 58, left of the centre.
    const int x = static_cast<int>(std::floor(centre.x() + radius * std::sin(a) - 0.5));
    const int y = static_cast<int>(std::floor(centre.y() - radius * std::cos(a) - 0.5));
    return alphaAt(image, x, y);
}

// Counts the animation's timer ticks.
class TickCounter : public QObject
{
public:
    int ticks = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        // Returning false passes the timer event on, so the animation still advances while it is
        // counted.
        return false;
    }
};

} // namespace

void TestProgressIndicator::construction()
{
    QProgressIndicator indicator(nullptr);
    QVERIFY(!indicator.isAnimated());
    QCOMPARE(indicator.animationDelay(), 40);
    QVERIFY(!indicator.isDisplayedWhenStopped());
    QCOMPARE(indicator.color(), QColor(Qt::black));
    QCOMPARE(indicator.sizeHint(), QSize(20, 20));
    QCOMPARE(indicator.heightForWidth(37), 37);
    QCOMPARE(indicator.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(indicator.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(indicator.focusPolicy(), Qt::NoFocus);
    QCOMPARE(indicator.property("delay").toInt(), 40);
}

void TestProgressIndicator::barGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("barWidth");
    // A 120 square puts the centre at (59, 59), with bars from 22 to 59 pixels out and 8 wide; the
    // non-square rows keep these radii and move only the centre.
    QTest::newRow("120 x 120") << QSize(120, 120) << QPoint(59, 59) << 59 << 22 << 8;
    QTest::newRow("20 x 20") << QSize(20, 20) << QPoint(9, 9) << 9 << 3 << 2;
    QTest::newRow("200 x 120 uses its smaller side") << QSize(200, 120) << QPoint(99, 59) << 59 << 22 << 8;
    QTest::newRow("120 x 200 uses its smaller side") << QSize(120, 200) << QPoint(59, 99) << 59 << 22 << 8;
}

void TestProgressIndicator::barGeometry()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, centre);
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, barWidth);

    QProgressIndicator indicator(nullptr);
    indicator.resize(size);
    indicator.setColor(Qt::white);
    indicator.setDisplayedWhenStopped(true);
    const QImage image = render(indicator);

    // Bar 0 points straight up, opaque, from -outer to -inner, barWidth wide from -barWidth / 2.
    const int left = centre.x() - barWidth / 2;
    // In the 120 rows, left is 55 and right 62, the first and last columns of bar 0.
    const int right = left + barWidth - 1;
    // In the 120 rows this is 59 - 81 / 2 = 19, half way along bar 0.
    const int middleY = centre.y() - (outer + inner) / 2;
    QVERIFY(alphaAt(image, left, middleY) >= 250);
    QVERIFY(alphaAt(image, right, middleY) >= 250);
    QCOMPARE(alphaAt(image, left - 1, centre.y() - outer + 1), 0);
    QCOMPARE(alphaAt(image, right + 1, centre.y() - outer + 1), 0);
    QVERIFY(alphaAt(image, centre.x(), centre.y() - outer) > 0);
    // Only the 120 x 200 row has room above the bar (99 - 59 = 40); in the other rows the bar
    // reaches row 0.
    if (centre.y() - outer > 0)
        QCOMPARE(alphaAt(image, centre.x(), centre.y() - outer - 1), 0);
    QVERIFY(alphaAt(image, centre.x(), centre.y() - inner - 1) > 0);
    QCOMPARE(alphaAt(image, centre.x(), centre.y() - inner + 1), 0);
    QCOMPARE(alphaAt(image, centre.x(), centre.y()), 0);

    // The others trail counter-clockwise, each one twelfth fainter.
    const double middle = (outer + inner) / 2.0;
    const struct
    {
        int bar;
        // Negative angles run counter-clockwise from straight up, so bar 3 is sampled left of the
        // centre and bar 9 right of it.
        double degrees;
    } trailing[] = {{3, -90}, {6, -180}, {9, -270}};
    for (const auto &t : trailing) {
        // Bar 3 expects qRound(191.25) = 191, bar 6 qRound(127.5) = 128 and bar 9 qRound(63.75) =
        // 64; the tolerance of 2 allows for antialiasing.
        const int expected = qRound((1.0 - t.bar / 12.0) * 255);
        const int alpha = alphaAlong(image, centre, middle, t.degrees);
        QVERIFY2(
            qAbs(alpha - expected) <= 2,
            qPrintable(QStringLiteral("bar %1: alpha %2, expected %3").arg(t.bar).arg(alpha).arg(expected)));
    }
}

void TestProgressIndicator::stoppedPaintsNothing()
{
    QProgressIndicator indicator(nullptr);
    indicator.resize(40, 40);
    const QImage stopped = render(indicator);
    QImage empty(stopped.size(), stopped.format());
    empty.fill(Qt::transparent);
    // The default indicator is stopped and not displayed when stopped, so every pixel stays
    // transparent.
    QCOMPARE(stopped, empty);

    indicator.setDisplayedWhenStopped(true);
    QVERIFY(render(indicator) != empty);
}

void TestProgressIndicator::tickTurnsClockwise()
{
    QProgressIndicator indicator(nullptr);
    indicator.resize(120, 120);
    indicator.setColor(Qt::white);
    indicator.setDisplayedWhenStopped(true);
    // At 1000 ms the first tick lands well inside the 3000 ms wait, with little chance of a second
    // one before stopAnimation().
    indicator.setAnimationDelay(1000);
    TickCounter counter;
    indicator.installEventFilter(&counter);

    indicator.startAnimation();
    QVERIFY(indicator.isAnimated());
    QTRY_COMPARE_WITH_TIMEOUT(counter.ticks, 1, 3000);
    indicator.stopAnimation();
    QVERIFY(!indicator.isAnimated());

    // One tick: the opaque bar stands at 30 degrees, bar 1 straight up.
    QImage image = render(indicator);
    QVERIFY(qAbs(alphaAlong(image, QPoint(59, 59), 40.5, 30) - 255) <= 2);
    // Bar 1 expects qRound(11 / 12 * 255) = 234; 40.5 is the middle radius of the 120 x 120
    // layout.
    QVERIFY(qAbs(alphaAlong(image, QPoint(59, 59), 40.5, 0) - qRound(11.0 / 12 * 255)) <= 2);

    // Starting again begins at 0.
    indicator.startAnimation();
    // This render comes before any tick can arrive, so an opaque bar straight up shows that
    // startAnimation() resets the step.
    image = render(indicator);
    indicator.stopAnimation();
    QVERIFY(alphaAlong(image, QPoint(59, 59), 40.5, 0) >= 250);
}

void TestProgressIndicator::delayChange_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("while running") << true;
    QTest::newRow("while stopped") << false;
}

void TestProgressIndicator::delayChange()
{
    QFETCH(bool, running);
    QProgressIndicator indicator(nullptr);
    TickCounter counter;
    indicator.installEventFilter(&counter);
    // Starting at 10000 ms means no tick can come within the later 5000 ms wait unless the change
    // to 10 ms takes effect.
    indicator.setAnimationDelay(10000);
    if (running)
        indicator.startAnimation();

    indicator.setAnimationDelay(10);
    QCOMPARE(indicator.animationDelay(), 10);
    // Changing the delay neither starts nor stops the animation, and while stopped it brings no
    // tick.
    QCOMPARE(indicator.isAnimated(), running);
    if (!running) {
        QCOMPARE(counter.ticks, 0);
        indicator.startAnimation();
    }
    // At the old delay not even the first tick would come within the wait.
    QTRY_VERIFY_WITH_TIMEOUT(counter.ticks >= 3, 5000);
    indicator.stopAnimation();
}

QTEST_MAIN(TestProgressIndicator)
#include "tst_progressindicator.moc"
