/*
 * Implements a popup grid of ColorPickerItem cells, optionally followed by a ColorPickerButton
 * that opens QColorDialog. m_itemList keeps the order. rebuildGrid lays the cells out row by row
 * into a fresh QGridLayout and records each position in m_cellMap, which keyboard navigation and
 * showEvent read. A choice by click, key or dialog stores m_lastChosen, moves the highlight and
 * emits selected; clicks and keys also hide the popup. pointed reports the colour under focus or
 * shown in the dialog.
 */
#include "colorpickerpopup.h"

#include "colorpickerbutton.h"
#include "colorpickeritem.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

ColorPickerPopup::ColorPickerPopup(int columns, bool withDialog, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_columnSetting(columns)
{
    setFrameStyle(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    if (withDialog) {
        m_dialogButton = new ColorPickerButton(this);
        connect(m_dialogButton, &ColorPickerButton::clicked, this, &ColorPickerPopup::getColorFromDialog);
    }
    rebuildGrid();
}

ColorPickerItem *ColorPickerPopup::findItem(const QColor &color) const
{
    for (ColorPickerItem *item : m_itemList) {
        if (item->color() == color)
            return item;
    }
    return nullptr;
}

QWidget *ColorPickerPopup::widgetAt(int row, int column) const
{
    // A row or column outside the grid gives null without adding an entry.
    return m_cellMap.value(row).value(column, nullptr);
}

void ColorPickerPopup::addColor(const QColor &color, const QString &text, int index)
{
    ColorPickerItem *existing = findItem(color);
    ColorPickerItem *previous = findItem(m_lastChosen);

    // A colour already in the grid is not added twice; its cell takes the focus and the highlight
    // from the last chosen cell.
    if (existing) {
        if (previous && previous != existing)
            previous->setHighlighted(false);
        existing->setFocus();
        existing->setHighlighted(true);
        return;
    }

    auto *item = new ColorPickerItem(color, text, this);
    // The new cell is highlighted and becomes the last chosen only when no cell matches the last
    // chosen colour.
    if (previous) {
        previous->setHighlighted(false);
    } else {
        item->setHighlighted(true);
        m_lastChosen = color;
    }
    item->setFocus();
    connect(item, &ColorPickerItem::selected, this, &ColorPickerPopup::updateSelected);
    connect(item, &ColorPickerItem::focused, this, [this, item]() {
        // Focus moves made while the popup is hidden, such as the setFocus above, report no
        // colour.
        if (isVisible())
            emit pointed(item->color());
    });

    // An index of −1 appends.
    if (index == -1)
        index = m_itemList.size();
    m_itemList.insert(index, item);
    rebuildGrid();
    update();
}

void ColorPickerPopup::placeInGrid(QWidget *widget, int &row, int &column)
{
    m_gridLayout->addWidget(widget, row, column);
    m_cellMap[row][column] = widget;
    // Wraps after m_columns cells: 7 cells in 3 columns fill rows of 3, 3 and 1.
    if (++column == m_columns) {
        ++row;
        column = 0;
    }
}

void ColorPickerPopup::rebuildGrid()
{
    m_cellMap.clear();

    m_columns = m_columnSetting;
    // −1 asks for a near-square grid of ceil(√n) columns, 4 for 10 items. The dialog button is not
    // counted.
    if (m_columns == -1)
        m_columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(m_itemList.size()))));

    // The old layout is deleted first because a widget holds only one layout. The cells stay
    // children of the popup and are re-added below.
    delete m_gridLayout;
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setContentsMargins(1, 1, 1, 1);
    m_gridLayout->setSpacing(0);

    int row = 0;
    int column = 0;
    for (ColorPickerItem *item : qAsConst(m_itemList))
        placeInGrid(item, row, column);
    if (m_dialogButton)
        placeInGrid(m_dialogButton, row, column);

    updateGeometry();
}

void ColorPickerPopup::updateSelected()
{
    // The check is needed because sender() is not a ColorPickerItem when the slot is not reached
    // through an item's signal.
    auto *chosen = qobject_cast<ColorPickerItem *>(sender());
    for (ColorPickerItem *item : qAsConst(m_itemList)) {
        if (item != chosen)
            item->setHighlighted(false);
    }
    if (chosen) {
        m_lastChosen = chosen->color();
        emit selected(chosen->color());
    }
    hide();
}

void ColorPickerPopup::getColorFromDialog()
{
    // The dialog starts from the last chosen colour and lets the alpha be edited.
    QColorDialog dialog(m_lastChosen, parentWidget());
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    // The colour the dialog shows now, as the grid's cell under the pointer.
    connect(&dialog, &QColorDialog::currentColorChanged, this, &ColorPickerPopup::pointed);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const QColor color = dialog.selectedColor();
    if (!accepted || !color.isValid()) {
        // Lets listeners undo whatever they showed from pointed.
        emit pointingEnded();
        return;
    }

    addColor(color, QString(), -1);
    // Stored after addColor, which uses the previous value to find the cell to un-highlight.
    m_lastChosen = color;
    emit selected(color);
}

void ColorPickerPopup::showEvent(QShowEvent *event)
{
    bool found = false;
    // Focuses each highlighted cell, scanning column by column, so the last one scanned keeps the
    // focus. With none, the first cell takes it, or the popup itself when there are no colours, so
    // that keys still arrive.
    for (int column = 0; column < m_columns; ++column) {
        for (auto row = m_cellMap.cbegin(); row != m_cellMap.cend(); ++row) {
            auto *item = qobject_cast<ColorPickerItem *>(row->value(column, nullptr));
            if (item && item->isHighlighted()) {
                item->setFocus();
                found = true;
            }
        }
    }
    if (!found) {
        if (m_itemList.isEmpty())
            setFocus();
        else if (QWidget *first = widgetAt(0, 0))
            first->setFocus();
    }
    QFrame::showEvent(event);
}

void ColorPickerPopup::hideEvent(QHideEvent *event)
{
    setFocus();
    emit hid();
    QFrame::hideEvent(event);
}

void ColorPickerPopup::mouseReleaseEvent(QMouseEvent *event)
{
    // Only releases outside the popup's own rect close it.
    if (!rect().contains(event->pos()))
        hide();
}

void ColorPickerPopup::keyPressEvent(QKeyEvent *event)
{
    // The focused cell's position; (0, 0) when no cell has the focus.
    int curRow = 0;
    int curCol = 0;
    bool found = false;
    for (auto row = m_cellMap.cbegin(); row != m_cellMap.cend() && !found; ++row) {
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell) {
            if (cell.value() && cell.value()->hasFocus()) {
                curRow = row.key();
                curCol = cell.key();
                found = true;
                break;
            }
        }
    }

    // Rows are numbered 0 … n−1 without gaps by placeInGrid, so the count gives the last one.
    const int lastRow = m_cellMap.size() - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        // Left at a row's start wraps to the last column of the row above.
        if (curCol > 0) {
            --curCol;
        } else if (curRow > 0) {
            --curRow;
            curCol = m_columns - 1;
        }
        break;
    case Qt::Key_Right:
        // Right stops at the empty cells of a short last row, and otherwise wraps to the next
        // row's start.
        if (curCol < m_columns - 1 && widgetAt(curRow, curCol + 1)) {
            ++curCol;
        } else if (curRow < lastRow) {
            ++curRow;
            curCol = 0;
        }
        break;
    case Qt::Key_Up:
        // Up on the top row goes to its first cell.
        if (curRow > 0)
            --curRow;
        else
            curCol = 0;
        break;
    case Qt::Key_Down:
        if (curRow < lastRow) {
            if (widgetAt(curRow + 1, curCol)) {
                ++curRow;
            } else {
                // A short last row: go to its last filled cell.
                for (int column = 1; column < m_columns; ++column) {
                    if (!widgetAt(curRow + 1, column)) {
                        curCol = column - 1;
                        ++curRow;
                        break;
                    }
                }
            }
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Only colour cells select. The dialog button is no ColorPickerItem, so the cast gives
        // null and nothing happens here.
        auto *chosen = qobject_cast<ColorPickerItem *>(widgetAt(curRow, curCol));
        if (chosen) {
            chosen->setHighlighted(true);
            for (ColorPickerItem *item : qAsConst(m_itemList)) {
                if (item != chosen)
                    item->setHighlighted(false);
            }
            m_lastChosen = chosen->color();
            emit selected(chosen->color());
            hide();
        }
        break;
    }
    case Qt::Key_Escape:
        hide();
        break;
    default:
        // Ignored keys go on to the parent widget.
        event->ignore();
        return;
    }

    // The new cell's focusInEvent emits focused, and through it pointed.
    if (QWidget *widget = widgetAt(curRow, curCol))
        widget->setFocus();
}
