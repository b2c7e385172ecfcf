/*
 * Implements a checkable button that opens a ColorPickerPopup under itself when checked and keeps
 * the picked colour, its text and a swatch icon. The popup's selected signal comes back through
 * setCurrentColor, which hides the popup before emitting colorChanged. The popup's hid signal
 * unchecks the button and queues popupHidden, so listeners hear popupHidden after colorChanged.
 */
#include "qtcolorpicker.h"

#include "colorpickeritem.h"
#include "colorpickerpopup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

QtColorPicker::QtColorPicker(QWidget *parent, int columns, bool withDialog)
    : QPushButton(parent), m_dialogEnabled(withDialog)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setAutoDefault(false);
    setAutoFillBackground(true);
    setCheckable(true);

    setText(tr("Black"));

    m_popup = new ColorPickerPopup(columns, withDialog, this);
    connect(m_popup, &ColorPickerPopup::selected, this, &QtColorPicker::setCurrentColor);
    connect(m_popup, &ColorPickerPopup::hid, this, &QtColorPicker::popupClosed);
    connect(m_popup, &ColorPickerPopup::pointed, this, &QtColorPicker::colorPointed);
    // Queued so the end of pointing reaches listeners after any colour change from the dialog.
    connect(m_popup, &ColorPickerPopup::pointingEnded, this, &QtColorPicker::popupHidden,
            Qt::QueuedConnection);
    connect(this, &QAbstractButton::toggled, this, &QtColorPicker::buttonPressed);
}

void QtColorPicker::addColor(const QColor &color, const QString &text, int index)
{
    m_popup->addColor(color, text, index);
    // Only the first colour added becomes the picked colour and button text, and without
    // colorChanged.
    if (!m_hasFirstColor) {
        m_pickedColor = color;
        setText(text);
        m_hasFirstColor = true;
    }
}

void QtColorPicker::setCurrentColor(const QColor &color)
{
    // Invalid colours and the current colour change nothing and emit no signal.
    if (color == m_pickedColor || !color.isValid())
        return;

    ColorPickerItem *item = m_popup->findItem(color);
    // A colour not in the grid is added with empty text, so the button text becomes empty.
    if (!item) {
        addColor(color, QString());
        item = m_popup->findItem(color);
    }

    m_pickedColor = color;
    setText(item->text());
    m_iconStale = true;

    // Hiding here sends hid, whose handler queues popupHidden to run after the colorChanged below.
    m_popup->hide();
    repaint();
    // One cell shows the current colour, as when the user picks it in the grid.
    for (ColorPickerItem *other : m_popup->items())
        if (other != item && other->isHighlighted())
            other->setHighlighted(false);
    item->setHighlighted(true);
    emit colorChanged(color);
}

void QtColorPicker::buttonPressed(bool toggled)
{
    // Unchecking, as popupClosed does, must not reopen the popup.
    if (!toggled)
        return;

    // Placement uses only the primary screen's available area, clamped first to its left and top
    // edges.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint pos = mapToGlobal(rect().bottomLeft());
    if (pos.x() < desktop.left())
        pos.setX(desktop.left());
    if (pos.y() < desktop.top())
        pos.setY(desktop.top());

    // Ends at the right edge of the available area, also when that area does not start at x 0.
    const QSize hint = m_popup->sizeHint();
    const int rightEdge = desktop.x() + desktop.width();
    if (pos.x() + hint.width() > rightEdge)
        pos.setX(rightEdge - hint.width());
    if (pos.y() + hint.height() > desktop.bottom())
        pos.setY(desktop.bottom() - hint.height());
    m_popup->move(pos);

    // Marks the current colour's cell when the popup opens.
    if (ColorPickerItem *item = m_popup->findItem(m_pickedColor))
        item->setHighlighted(true);

    clearFocus();
    update();
    m_popup->setFocus();
    m_popup->show();
}

void QtColorPicker::popupClosed()
{
    setChecked(false);
    setFocus();
    // A choice hides the popup before colorChanged goes out: report the close after it.
    QMetaObject::invokeMethod(this, &QtColorPicker::popupHidden, Qt::QueuedConnection);
}

void QtColorPicker::paintEvent(QPaintEvent *event)
{
    // The swatch is rebuilt only after the colour changed, not on every paint.
    if (m_iconStale) {
        const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        QPixmap swatch(extent, extent);
        swatch.fill(palette().button().color());

        QPainter p(&swatch);
        p.setPen(QPen(Qt::gray));
        p.setBrush(m_pickedColor);
        // For a 16-pixel icon this draws an 11-pixel square at (2, 2) with a gray border.
        p.drawRect(2, 2, swatch.width() - 5, swatch.height() - 5);
        p.end();

        setIcon(QIcon(swatch));
        m_iconStale = false;
    }
    QPushButton::paintEvent(event);
}
