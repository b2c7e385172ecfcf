/*
 * Implements a three-dot frame that acts as a push button, driven by the mouse and by Space,
 * Return and Enter. A press sinks the frame; a release raises it, repaints at once and emits
 * clicked. Arrow keys go on to the parent widget. Pointer motion takes the focus, so the pointer
 * and the arrows move one shared focus.
 */
#include "colorpickerbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isActivation(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ColorPickerButton::ColorPickerButton(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel);
    setFixedSize(24, 21);
    // The frame sits 2 pixels inside the fixed 24×21 size, which leaves the widget's edge free for
    // the focus outline drawn in paintEvent.
    setFrameRect(QRect(2, 2, 20, 17));
    // The cell under the pointer takes the focus also while no button is held.
    setMouseTracking(true);
}

void ColorPickerButton::mousePressEvent(QMouseEvent *)
{
    setFrameShadow(Sunken);
    update();
}

void ColorPickerButton::mouseMoveEvent(QMouseEvent *)
{
    setFocus();
    update();
}

void ColorPickerButton::mouseReleaseEvent(QMouseEvent *)
{
    setFrameShadow(Raised);
    // repaint draws the raised frame before clicked's receivers run, and one of them, the popup's
    // colour dialog, blocks in exec.
    repaint();
    emit clicked();
}

void ColorPickerButton::keyPressEvent(QKeyEvent *event)
{
    // Arrows belong to the popup's grid navigation.
    if (isArrow(event->key())) {
        QApplication::sendEvent(parent(), event);
    } else if (isActivation(event->key())) {
        setFrameShadow(Sunken);
        update();
    } else {
        QFrame::keyPressEvent(event);
    }
}

void ColorPickerButton::keyReleaseEvent(QKeyEvent *event)
{
    if (isArrow(event->key())) {
        // Releases of arrow keys follow their presses to the parent.
        QApplication::sendEvent(parent(), event);
    } else if (isActivation(event->key())) {
        setFrameShadow(Raised);
        repaint();
        emit clicked();
    } else {
        QFrame::keyReleaseEvent(event);
    }
}

void ColorPickerButton::focusInEvent(QFocusEvent *event)
{
    // Any change of focus raises the frame, so a press cut off by a focus change does not leave it
    // sunken.
    setFrameShadow(Raised);
    update();
    QFrame::focusInEvent(event);
}

void ColorPickerButton::focusOutEvent(QFocusEvent *event)
{
    setFrameShadow(Raised);
    update();
    QFrame::focusOutEvent(event);
}

void ColorPickerButton::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);

    QPainter p(this);
    p.fillRect(contentsRect(), palette().button());

    const QRect r = rect();
    // While sunken, the three dots, 4 pixels apart around the centre, shift one pixel down and
    // right.
    const int offset = frameShadow() == Sunken ? 1 : 0;
    const int x = r.center().x() + offset;
    const int y = r.center().y() + offset;
    p.setPen(QPen(palette().buttonText(), 1));
    p.drawRect(x - 4, y, 1, 1);
    p.drawRect(x, y, 1, 1);
    p.drawRect(x + 4, y, 1, 1);

    if (hasFocus()) {
        // The focus outline runs around the whole widget, outside the frame rect.
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
}
