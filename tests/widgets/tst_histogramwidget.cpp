// The histogram widget: what it draws from the counts it is given, and the click that switches
// between luminance and the three channels.
#include "qhistogramwidget.h"

#include <QtTest>

namespace {

using Counts = QHistogramWidget::Counts;

Counts spike(int level, uint32_t count = 1000)
{
    Counts counts{};
    counts[size_t(level)] = count;
    return counts;
}

// The x of the middle of a bin, as the widget lays 256 bins over its plot area.
int binX(const QWidget &widget, int level)
{
    const double left = 2;
    const double width = widget.width() - 4;
    return int(left + (level + 0.5) * width / 256.0);
}

// A pixel low in the plot, where any bin with counts is filled.
QRgb plotted(const QImage &shot, const QWidget &widget, int level)
{
    return shot.pixel(binX(widget, level), widget.height() - 6);
}

bool dark(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TestHistogramWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void luminanceDrawsItsBins();
    void clickSwitchesToChannelsAndBack();
    void clippingLights_data();
    void clippingLights();

private:
    QImage shot() { return m_widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    std::unique_ptr<QHistogramWidget> m_widget;
};

void TestHistogramWidget::init()
{
    m_widget = std::make_unique<QHistogramWidget>();
    m_widget->resize(260, 80);
    m_widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void TestHistogramWidget::cleanup()
{
    m_widget.reset();
}

void TestHistogramWidget::luminanceDrawsItsBins()
{
    QVERIFY(m_widget->isEmpty());
    QVERIFY(dark(plotted(shot(), *m_widget, 64)));
    Counts luminance{};
    luminance[64] = 500;
    luminance[190] = 250; // half as high
    m_widget->setCounts(luminance, spike(10), spike(20), spike(30));
    QVERIFY(!m_widget->isEmpty());
    const QImage image = shot();
    QVERIFY(!dark(plotted(image, *m_widget, 64)));
    QVERIFY(!dark(plotted(image, *m_widget, 190)));
    QVERIFY(dark(plotted(image, *m_widget, 128)));
    // In luminance the channels' bins are not drawn.
    QVERIFY(dark(plotted(image, *m_widget, 10)));
    // The highest inner bin reaches the top, the half one half way.
    const int top = 10;
    QVERIFY(!dark(image.pixel(binX(*m_widget, 64), top)));
    QVERIFY(dark(image.pixel(binX(*m_widget, 190), top)));
    QVERIFY(!dark(image.pixel(binX(*m_widget, 190), m_widget->height() / 2 + 8)));
}

void TestHistogramWidget::clickSwitchesToChannelsAndBack()
{
    m_widget->setCounts(spike(128), spike(40), spike(120), spike(200));
    QSignalSpy switched(m_widget.get(), &QHistogramWidget::modeChanged);
    QTest::mouseClick(m_widget.get(), Qt::LeftButton, Qt::NoModifier, m_widget->rect().center());
    QCOMPARE(m_widget->mode(), QHistogramWidget::Channels);
    QCOMPARE(switched.count(), 1);
    const QImage image = shot();
    QVERIFY(dark(plotted(image, *m_widget, 128)));
    const QRgb red = plotted(image, *m_widget, 40);
    const QRgb green = plotted(image, *m_widget, 120);
    const QRgb blue = plotted(image, *m_widget, 200);
    QVERIFY(qRed(red) > 150 && qGreen(red) < 60 && qBlue(red) < 60);
    QVERIFY(qGreen(green) > 150 && qRed(green) < 60 && qBlue(green) < 60);
    QVERIFY(qBlue(blue) > 150 && qRed(blue) < 60 && qGreen(blue) < 60);

    QTest::mouseClick(m_widget.get(), Qt::LeftButton, Qt::NoModifier, m_widget->rect().center());
    QCOMPARE(m_widget->mode(), QHistogramWidget::Luminance);
    QCOMPARE(switched.count(), 2);
    QVERIFY(!dark(plotted(shot(), *m_widget, 128)));
}

void TestHistogramWidget::clippingLights_data()
{
    QTest::addColumn<int>("shadows");
    QTest::addColumn<int>("highlights");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("shadows") << 12 << 0;
    QTest::newRow("highlights") << 0 << 1;
    QTest::newRow("both") << 3 << 4;
}

void TestHistogramWidget::clippingLights()
{
    QFETCH(int, shadows);
    QFETCH(int, highlights);
    m_widget->setCounts(spike(128), spike(128), spike(128), spike(128));
    m_widget->setClipped(uint64_t(shadows), uint64_t(highlights), 1000);
    const QImage image = shot();
    // Inside the two corner triangles.
    const QRgb left = image.pixel(4, 3);
    const QRgb right = image.pixel(m_widget->width() - 5, 3);
    QCOMPARE(qBlue(left) > 200 && qRed(left) < 60, shadows > 0);
    QCOMPARE(qRed(right) > 200 && qBlue(right) < 60, highlights > 0);
}

QTEST_MAIN(TestHistogramWidget)
#include "tst_histogramwidget.moc"
