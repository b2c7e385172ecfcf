/*
 * Implements one colour swatch. Pointer motion or a press gives it the focus, and focusInEvent
 * then emits focused. A release highlights it and emits selected, leaving the popup to clear the
 * other cells. Painting layers a gray ring when highlighted, a black-bordered swatch, and a black
 * outline when it has the focus.
 */
#include "colorpickeritem.h"

#include <QPainter>

ColorPickerItem::ColorPickerItem(const QColor &color, const QString &text, QWidget *parent)
    : QFrame(parent), m_color(color), m_text(text)
{
    setToolTip(m_text);
    setFixedSize(24, 21);
    // The cell under the pointer takes the focus also while no button is held.
    setMouseTracking(true);
}

void ColorPickerItem::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void ColorPickerItem::mousePressEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerItem::mouseMoveEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerItem::mouseReleaseEvent(QMouseEvent *)
{
    // The highlight is set before selected, so the popup's handler sees this cell already
    // highlighted when it clears the others.
    setHighlighted(true);
    emit selected();
}

void ColorPickerItem::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    emit focused();
}

void ColorPickerItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();

    QPen grayPen(Qt::gray, 0);
    QPen blackPen(Qt::black, 0);
    if (m_highlighted) {
        p.setPen(grayPen);
        // For 24×21 the ring spans 1…22 by 1…19, the swatch border 3…20 by 3…17, and the fill 4…19
        // by 4…16.
        p.drawRect(1, 1, w - 3, h - 3);
    }
    p.setPen(blackPen);
    p.drawRect(3, 3, w - 7, h - 7);
    p.fillRect(QRect(4, 4, w - 8, h - 8), QBrush(m_color));
    if (hasFocus()) {
        p.setPen(blackPen);
        p.drawRect(0, 0, w - 1, h - 1);
    }
}
