#ifndef QHISTOGRAMWIDGET_H
#define QHISTOGRAMWIDGET_H

#include <QWidget>

#include <array>
#include <cstdint>

// A compact histogram: luminance as a grey mountain, or red, green and blue laid over each other
// (where they overlap the colours add up, to white where all three meet). A click switches between
// the two. Two small triangles in the top corners light up when some pixels are clipped in the
// shadows (left) or the highlights (right).
class QHistogramWidget : public QWidget
{
    Q_OBJECT

public:
    enum Mode
    {
        Luminance,
        Channels
    };
    using Counts = std::array<uint32_t, 256>;

    explicit QHistogramWidget(QWidget *parent = nullptr);

    void setCounts(const Counts &luminance, const Counts &red, const Counts &green, const Counts &blue);
    // Pixels with nothing left in the shadows and in the highlights, out of `pixels`.
    void setClipped(uint64_t shadows, uint64_t highlights, uint64_t pixels);
    void clear();
    bool isEmpty() const { return m_empty; }
    const Counts &luminance() const { return m_luminance; }
    const Counts &red() const { return m_red; }
    const Counts &green() const { return m_green; }
    const Counts &blue() const { return m_blue; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void modeChanged(QHistogramWidget::Mode mode);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateToolTip();

    Counts m_luminance{};
    Counts m_red{};
    Counts m_green{};
    Counts m_blue{};
    bool m_empty = true;
    uint64_t m_shadows = 0;
    uint64_t m_highlights = 0;
    uint64_t m_pixels = 0;
    Mode m_mode = Luminance;
};

#endif // QHISTOGRAMWIDGET_H
