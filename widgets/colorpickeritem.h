#ifndef COLORPICKERITEM_H
#define COLORPICKERITEM_H

#include <QColor>
#include <QFrame>
#include <QString>

// One colour cell of the picker's popup grid.
class ColorPickerItem : public QFrame
{
    Q_OBJECT

public:
    ColorPickerItem(const QColor &color = Qt::white, const QString &text = QString(),
                    QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QString text() const { return m_text; }

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

signals:
    void selected();
    // The cell took the focus: the pointer is over it, or the arrow keys moved to it.
    void focused();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QColor m_color;
    QString m_text;
    bool m_highlighted = false;
};

#endif // COLORPICKERITEM_H
