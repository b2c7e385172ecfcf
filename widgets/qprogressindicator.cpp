/*
 * Draws a spinning busy indicator that a Qt timer drives. startAnimation starts the timer, each
 * timerEvent turns m_angle by one 30-degree step and schedules a repaint, and paintEvent draws
 * twelve bars rotated from that angle. isAnimated reads the running state from m_timerId, so every
 * path that kills the timer sets it back to -1.
 */
#include "qprogressindicator.h"

#include <QPainter>

#include <algorithm>

QProgressIndicator::QProgressIndicator(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize QProgressIndicator::sizeHint() const
{
    return QSize(20, 20);
}

int QProgressIndicator::heightForWidth(int w) const
{
    return w;
}

void QProgressIndicator::startAnimation()
{
    m_angle = 0;
    // A second start keeps the running timer and only resets the angle.
    if (m_timerId == -1)
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
}

void QProgressIndicator::stopAnimation()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
    update();
}

void QProgressIndicator::setAnimationDelay(int delay)
{
    // A running timer is replaced so the new delay takes effect at once.
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_delay = delay;
        m_timerId = startTimer(m_delay, Qt::CoarseTimer);
    } else {
        m_delay = delay;
    }
}

void QProgressIndicator::setDisplayedWhenStopped(bool state)
{
    m_displayedWhenStopped = state;
    update();
}

void QProgressIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void QProgressIndicator::timerEvent(QTimerEvent *)
{
    // Twelve steps make a full turn; at the default 40 ms delay that is 480 ms per turn.
    m_angle = (m_angle + 30) % 360;
    update();
}

void QProgressIndicator::paintEvent(QPaintEvent *)
{
    // When stopped, nothing is drawn unless m_displayedWhenStopped is set.
    if (!m_displayedWhenStopped && !isAnimated())
        return;

    const int size = std::min(width(), height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // For size 20: half 9.5, outer 9, inner 3, barLength 6, barWidth 2 (0.35 of the length below
    // 33 pixels), corner 1.
    const double half = (size - 1) * 0.5;
    const int outer = static_cast<int>(half);
    const int inner = static_cast<int>(half * 0.38);
    const int barLength = outer - inner;
    const int barWidth = static_cast<int>(size > 32 ? barLength * 0.23 : barLength * 0.35);
    const int corner = barWidth / 2;

    const QRect r = rect();
    for (int i = 0; i < 12; ++i) {
        QColor color = m_color;
        // Bar 0 is opaque and bar 11 has alpha 1/12, so the bars fade behind the leading one.
        color.setAlphaF(1.0f - i / 12.0f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.save();
        painter.translate((r.width() - 1) / 2, (r.height() - 1) / 2);
        // Each later bar sits 30 degrees further back from m_angle, giving the trail.
        painter.rotate(static_cast<float>(m_angle - 30 * i));
        painter.drawRoundedRect(static_cast<int>(-barWidth * 0.5), -outer, barWidth, barLength, corner,
                                corner, Qt::AbsoluteSize);
        painter.restore();
    }
}
