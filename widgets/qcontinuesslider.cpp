#include "qcontinuesslider.h"

#include <QMouseEvent>
#include <QWheelEvent>

QContinuesSlider::QContinuesSlider(QWidget *parent) : QSlider(parent)
{
    setSingleStep(1);
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
}

void QContinuesSlider::setValue(int Value, bool BlockSignals)
{
    blockSignals(BlockSignals);
    QAbstractSlider::setValue(Value);
    if (!BlockSignals)
        emit valueChanged(Value);
    blockSignals(false);
}

void QContinuesSlider::mousePressEvent(QMouseEvent *event)
{
    // Silent until the release, including the page-step auto-repeat while the button is held.
    blockSignals(true);
    QSlider::mousePressEvent(event);
}

void QContinuesSlider::mouseMoveEvent(QMouseEvent *event)
{
    QSlider::mouseMoveEvent(event);
    emit valueChanging(value());
}

void QContinuesSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    blockSignals(false);
    emit valueChanged(value());
}

void QContinuesSlider::wheelEvent(QWheelEvent *event)
{
    // Left to the parent: a surrounding scroll area scrolls instead of the value changing.
    event->ignore();
}
