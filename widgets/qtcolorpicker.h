#ifndef QTCOLORPICKER_H
#define QTCOLORPICKER_H

#include <QColor>
#include <QPushButton>

class ColorPickerPopup;

// A push button showing the current colour as a swatch; pressing it opens a popup grid of the
// colours used so far and, optionally, a cell that opens the colour dialog.
class QtColorPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool colorDialog READ colorDialogEnabled WRITE setColorDialogEnabled)

public:
    QtColorPicker(QWidget *parent = nullptr, int columns = -1, bool withDialog = true);

    void addColor(const QColor &color, const QString &text, int index = -1);
    QColor pickedColor() const { return m_pickedColor; }

    // Changes only the flag: an existing popup keeps its dialog cell or its lack of one.
    void setColorDialogEnabled(bool enabled) { m_dialogEnabled = enabled; }
    bool colorDialogEnabled() const { return m_dialogEnabled; }

    ColorPickerPopup *popup() const { return m_popup; }

signals:
    void colorChanged(const QColor &color);
    // While the popup is open: the colour of the cell under the pointer (or reached with the
    // arrow keys), or the colour its colour dialog shows. popupHidden follows when the popup or
    // the dialog closes, after colorChanged if a colour was chosen.
    void colorPointed(const QColor &color);
    void popupHidden();

public slots:
    void setCurrentColor(const QColor &col);

private slots:
    void buttonPressed(bool toggled);
    void popupClosed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ColorPickerPopup *m_popup;
    QColor m_pickedColor = Qt::black;
    bool m_dialogEnabled;
    bool m_iconStale = true;
    bool m_hasFirstColor = false;
};

#endif // QTCOLORPICKER_H
