/*
 * Keeps a double value on an integer QSlider by storing value times m_scale as the position and
 * dividing on the way out. Every base-class value change is turned into the double valueChanged by
 * the setValue(int) slot connected in the constructor.
 */
#include "qdoubleslider.h"

QDoubleSlider::QDoubleSlider(QWidget *parent) : QSlider(parent), m_scale(10000.0)
{
    // Each integer position change, whether from the user or from QSlider::setValue, is re-emitted
    // as the double valueChanged.
    connect(this, QOverload<int>::of(&QSlider::valueChanged), this,
            QOverload<int>::of(&QDoubleSlider::setValue));
    setSingleStep(1);
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
}

int QDoubleSlider::toPosition(double value) const
{
    // The cast truncates toward zero, so steps finer than 1/m_scale are lost: 0.12345 gives
    // position 1234.
    return static_cast<int>(value * m_scale);
}

void QDoubleSlider::setValue(int value)
{
    emit valueChanged(value / m_scale);
}

void QDoubleSlider::setValue(double Value, bool BlockSignals)
{
    blockSignals(BlockSignals);
    QSlider::setValue(toPosition(Value));
    if (!BlockSignals)
        emit valueChanged(Value);
    blockSignals(false);
}

void QDoubleSlider::setMinimum(double Min)
{
    QSlider::setMinimum(toPosition(Min));
    emit rangeChanged(QSlider::minimum() / m_scale, QSlider::maximum() / m_scale);
}

void QDoubleSlider::setMaximum(double Max)
{
    QSlider::setMaximum(toPosition(Max));
    emit rangeChanged(QSlider::minimum() / m_scale, QSlider::maximum() / m_scale);
}

void QDoubleSlider::setRange(double Min, double Max)
{
    QSlider::setRange(toPosition(Min), toPosition(Max));
    // Emits Min and Max as given, not the truncated values the slider keeps.
    emit rangeChanged(Min, Max);
}

double QDoubleSlider::minimum() const
{
    return QSlider::minimum() / m_scale;
}

double QDoubleSlider::maximum() const
{
    return QSlider::maximum() / m_scale;
}

double QDoubleSlider::value() const
{
    return QSlider::value() / m_scale;
}
