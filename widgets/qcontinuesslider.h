#ifndef QCONTINUESSLIDER_H
#define QCONTINUESSLIDER_H

#include <QSlider>

// A horizontal slider that reports its value once per mouse gesture, at the release, so that an
// expensive listener runs once per drag instead of once per pixel.
class QContinuesSlider : public QSlider
{
    Q_OBJECT

public:
    explicit QContinuesSlider(QWidget *parent = nullptr);

signals:
    void valueChanging(int Value);

public slots:
    // Listeners always hear an unblocked call, even when the value stays the same.
    void setValue(int Value, bool BlockSignals = false);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

#endif // QCONTINUESSLIDER_H
