#ifndef COLORPICKERPOPUP_H
#define COLORPICKERPOPUP_H

#include <QColor>
#include <QFrame>
#include <QList>
#include <QMap>

class ColorPickerButton;
class ColorPickerItem;
class QGridLayout;

// The picker's popup: a grid of colour cells, optionally ending in the cell that opens the colour
// dialog. It keeps every colour that was ever added.
class ColorPickerPopup : public QFrame
{
    Q_OBJECT

public:
    // columns -1 chooses the column count from the number of cells.
    ColorPickerPopup(int columns, bool withDialog, QWidget *parent = nullptr);

    void addColor(const QColor &color, const QString &text, int index = -1);
    ColorPickerItem *findItem(const QColor &color) const;
    void rebuildGrid();

    // The grid as it stands: the widget in a cell, or null for an empty one.
    QWidget *widgetAt(int row, int column) const;
    int columnCount() const { return m_columns; }
    int rowCount() const { return m_cellMap.size(); }
    QList<ColorPickerItem *> items() const { return m_itemList; }
    ColorPickerButton *dialogButton() const { return m_dialogButton; }
    QColor lastChosen() const { return m_lastChosen; }

signals:
    void selected(const QColor &color);
    // The colour of the cell that took the focus while the popup is open (pointer or arrow keys),
    // or the colour the colour dialog shows while it is open.
    void pointed(const QColor &color);
    // The colour dialog closed without a choice.
    void pointingEnded();
    void hid();

public slots:
    void getColorFromDialog();

protected slots:
    void updateSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeInGrid(QWidget *widget, int &row, int &column);

    QMap<int, QMap<int, QWidget *>> m_cellMap;
    QList<ColorPickerItem *> m_itemList;
    QGridLayout *m_gridLayout = nullptr;
    ColorPickerButton *m_dialogButton = nullptr;
    int m_columnSetting;
    int m_columns = 0;
    QColor m_lastChosen;
};

#endif // COLORPICKERPOPUP_H
