#include "qhistogramwidget.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The outline of one channel's counts over the plot area, scaled so that `top` reaches its top.
// Bins above `top` (a spike of clipped pixels at an end) are cut at the top.
QPainterPath mountain(const QHistogramWidget::Counts &counts, const QRectF &area, double top)
{
    QPainterPath path;
    path.moveTo(area.left(), area.bottom());
    const double binWidth = area.width() / 256.0;
    for (int i = 0; i < 256; ++i) {
        const double height = top > 0 ? std::min(1.0, counts[size_t(i)] / top) * area.height() : 0.0;
        const double y = area.bottom() - height;
        path.lineTo(area.left() + i * binWidth, y);
        path.lineTo(area.left() + (i + 1) * binWidth, y);
    }
    path.lineTo(area.right(), area.bottom());
    path.closeSubpath();
    return path;
}

// The largest bin away from the two ends: the ends hold the clipped pixels, often a spike that
// would flatten the rest.
double innerPeak(const QHistogramWidget::Counts &counts)
{
    const auto peak = *std::max_element(counts.begin() + 1, counts.end() - 1);
    return peak > 0 ? double(peak) : double(std::max(counts.front(), counts.back()));
}

QString percent(uint64_t part, uint64_t whole)
{
    const double share = whole > 0 ? 100.0 * double(part) / double(whole) : 0.0;
    return QLocale().toString(share, 'f', share > 0 && share < 0.1 ? 2 : 1);
}

} // namespace

QHistogramWidget::QHistogramWidget(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    updateToolTip();
}

QSize QHistogramWidget::sizeHint() const
{
    return QSize(256, 80);
}

QSize QHistogramWidget::minimumSizeHint() const
{
    return QSize(128, 80);
}

void QHistogramWidget::setCounts(const Counts &luminance, const Counts &red, const Counts &green,
                                 const Counts &blue)
{
    m_luminance = luminance;
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_empty = false;
    update();
}

void QHistogramWidget::setClipped(uint64_t shadows, uint64_t highlights, uint64_t pixels)
{
    m_shadows = shadows;
    m_highlights = highlights;
    m_pixels = pixels;
    updateToolTip();
    update();
}

void QHistogramWidget::clear()
{
    m_luminance = m_red = m_green = m_blue = Counts{};
    m_empty = true;
    setClipped(0, 0, 0);
}

void QHistogramWidget::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    update();
    emit modeChanged(mode);
}

void QHistogramWidget::updateToolTip()
{
    // Without its catalogue the message is its bare key, with no places for the shares.
    const QString text = tr("IDS_HISTOGRAM_TIP");
    setToolTip(text.contains(QLatin1String("%2"))
                   ? text.arg(percent(m_shadows, m_pixels), percent(m_highlights, m_pixels))
                   : text);
}

void QHistogramWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        setMode(m_mode == Luminance ? Channels : Luminance);
    QWidget::mouseReleaseEvent(event);
}

void QHistogramWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(24, 24, 24));
    painter.setPen(QColor(70, 70, 70));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRectF area = QRectF(rect()).adjusted(2, 8, -2, -2);
    // Quarter lines, as on a camera's display.
    painter.setPen(QColor(48, 48, 48));
    for (int i = 1; i < 4; ++i) {
        const double x = area.left() + area.width() * i / 4.0;
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    if (!m_empty) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        if (m_mode == Luminance) {
            painter.setBrush(QColor(200, 200, 200));
            painter.drawPath(mountain(m_luminance, area, innerPeak(m_luminance)));
        } else {
            // One scale for all three, so that their heights compare.
            const double top = std::max({innerPeak(m_red), innerPeak(m_green), innerPeak(m_blue)});
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.setBrush(QColor(200, 0, 0));
            painter.drawPath(mountain(m_red, area, top));
            painter.setBrush(QColor(0, 200, 0));
            painter.drawPath(mountain(m_green, area, top));
            painter.setBrush(QColor(0, 0, 200));
            painter.drawPath(mountain(m_blue, area, top));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
    // The clipping lights: lit in the colours the picture marks clipped pixels in.
    const double s = 7;
    const QPointF shadow[3] = {{2, 1}, {2 + s, 1}, {2, 1 + s}};
    const QPointF highlight[3] = {{width() - 2.0, 1}, {width() - 2.0 - s, 1}, {width() - 2.0, 1 + s}};
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(m_shadows > 0 ? QColor(0, 64, 255) : QColor(40, 40, 40));
    painter.drawPolygon(shadow, 3);
    painter.setBrush(m_highlights > 0 ? QColor(255, 0, 0) : QColor(40, 40, 40));
    painter.drawPolygon(highlight, 3);
}
