#ifndef QDOUBLESLIDER_H
#define QDOUBLESLIDER_H

#include <QSlider>

// A horizontal slider over double values; the integer position is the value times 10000,
// truncated toward zero.
class QDoubleSlider : public QSlider
{
    Q_OBJECT

public:
    explicit QDoubleSlider(QWidget *parent = nullptr);

    void setMinimum(double Min);
    void setMaximum(double Max);
    void setRange(double Min, double Max);
    double minimum() const;
    double maximum() const;
    double value() const;

signals:
    void valueChanged(double Value);
    void rangeChanged(double Min, double Max);

public slots:
    void setValue(double Value, bool BlockSignals = false);
    void setValue(int value);

private:
    int toPosition(double value) const;

    double m_scale;
};

#endif // QDOUBLESLIDER_H
