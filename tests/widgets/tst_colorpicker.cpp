// Mouse input goes through the window system layer, as a real click on the popup would.
#define QTEST_QPA_MOUSE_HANDLING

#include "colorpickerbutton.h"
#include "colorpickeritem.h"
#include "colorpickerpopup.h"
#include "qtcolorpicker.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using Cell = QPair<int, int>;

// Each slot builds its own picker; slots that need the popup on screen use PickerWindow so that
// clicks and focus reach real windows.
class TestColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void setCurrentColorIgnoresCurrentAndInvalid_data();
    void setCurrentColorIgnoresCurrentAndInvalid();
    void firstColorAddsUnnamedCell();
    void grid_data();
    void grid();
    void popupPlacement_data();
    void popupPlacement();
    void mousePick();
    void keyboardNavigation_data();
    void keyboardNavigation();
    void keyboardChoice_data();
    void keyboardChoice();
    void escapeCloses();
    void dialogCell_data();
    void dialogCell();
    void itemPainting_data();
    void itemPainting();
    void dialogCellPainting();
    void pickerSwatch();
};

namespace {

// 37 and 360 share no factor, so indices 0 to 359 all give distinct hues while saturation and
// value stay fixed.
QColor cellColor(int i)
{
    // 8-bit RGB, as the page and the colour dialog give colours: QColor compares form and precision.
    return QColor(QColor::fromHsv((i * 37) % 360, 200, 230).rgb());
}

// A picker in a shown window, with `cells` colours added through setCurrentColor.
struct PickerWindow
{
    // The picker is created with this window as parent, so it is destroyed along with it.
    QWidget window;
    QtColorPicker *picker;

    // columns and withDialog go straight to the QtColorPicker constructor, and at sets the window
    // position that popupPlacement uses to push the popup against a screen edge. The colours are
    // added before show, and the last one added is the current colour.
    explicit PickerWindow(int cells = 0, int columns = -1, bool withDialog = true,
                          QPoint at = QPoint(100, 100))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        picker = new QtColorPicker(&window, columns, withDialog);
        // Its text empties with the first colour: a fixed height keeps the layout still meanwhile.
        picker->setFixedSize(48, 26);
        layout->addWidget(picker);
        for (int i = 0; i < cells; ++i)
            picker->setCurrentColor(cellColor(i));
        window.move(at);
        window.show();
    }

    ColorPickerPopup *popup() const { return picker->popup(); }

    // Returns false if either the window or the popup is not exposed in time; the click on the
    // checkable picker is what shows the popup.
    bool open()
    {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::mouseClick(picker, Qt::LeftButton);
        return QTest::qWaitForWindowExposed(popup());
    }
};

// Answers the colour dialog as soon as it runs.
void answerColorDialog(const QColor &color, bool accept)
{
    // The dialog runs modally and blocks the click that opens it, so this must be armed before
    // that click; the timer then polls every 10 ms from inside the dialog's event loop. It has no
    // parent and stops and deletes itself once it finds the dialog, and setting the colour before
    // accept makes that colour the dialog's result.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, color, accept] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (accept) {
            dialog->setCurrentColor(color);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    timer->start();
}

// Scans every grid position for the widget. qMax keeps column 0 searchable when the popup reports
// 0 columns, as with no colour cells, where the dialog cell sits at (0, 0). Returns (-1, -1) when
// the widget is not in the grid.
Cell cellOf(const ColorPickerPopup *popup, const QWidget *widget)
{
    for (int row = 0; row < popup->rowCount(); ++row) {
        for (int column = 0; column < qMax(1, popup->columnCount()); ++column) {
            if (popup->widgetAt(row, column) == widget)
                return {row, column};
        }
    }
    return {-1, -1};
}

// Mouse events are sent to the popup's window handle, so positions are mapped into the given
// window's coordinates.
QPoint centreIn(QWidget *window, QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
}

} // namespace

// A new picker starts on black, with the colour's name as its text, before any colour cell exists.
void TestColorPicker::construction()
{
    QtColorPicker picker(nullptr);
    QCOMPARE(picker.text(), QStringLiteral("Black"));
    QCOMPARE(picker.pickedColor(), QColor(Qt::black));
    QVERIFY(picker.isCheckable());
    QVERIFY(!picker.autoDefault());
    QCOMPARE(picker.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(picker.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(picker.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(picker.property("colorDialog").toBool());

    ColorPickerPopup *popup = picker.popup();
    QCOMPARE(popup->parentWidget(), &picker);
    QCOMPARE(popup->windowType(), Qt::Popup);
    QVERIFY(popup->items().isEmpty());
    QVERIFY(popup->dialogButton());
    // The dialog cell has the 24 × 21 size of a colour cell, with its frame inset 2 pixels on each
    // side: 24 − 4 = 20 and 21 − 4 = 17.
    QCOMPARE(popup->dialogButton()->size(), QSize(24, 21));
    QCOMPARE(popup->dialogButton()->frameRect(), QRect(2, 2, 20, 17));
    // Nothing has been chosen yet, so the colour the dialog would open with is invalid.
    QVERIFY(!popup->lastChosen().isValid());

    // Writing the property later changes only the flag.
    picker.setProperty("colorDialog", false);
    QVERIFY(!picker.colorDialogEnabled());
    QVERIFY(popup->dialogButton());
}

// Black matches a new picker's starting colour and cellColor(2) is the last colour added, so each
// row asks for either the current colour or an invalid one; neither adds a cell nor emits
// colorChanged.
void TestColorPicker::setCurrentColorIgnoresCurrentAndInvalid_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<QColor>("color");
    QTest::newRow("black on a new picker") << 0 << QColor(Qt::black);
    QTest::newRow("invalid on a new picker") << 0 << QColor();
    QTest::newRow("the current colour") << 3 << cellColor(2);
    QTest::newRow("invalid") << 3 << QColor();
}

void TestColorPicker::setCurrentColorIgnoresCurrentAndInvalid()
{
    QFETCH(int, cells);
    QFETCH(QColor, color);
    QtColorPicker picker(nullptr);
    for (int i = 0; i < cells; ++i)
        picker.setCurrentColor(cellColor(i));
    const QColor before = picker.pickedColor();
    QSignalSpy changed(&picker, &QtColorPicker::colorChanged);

    picker.setCurrentColor(color);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(picker.popup()->items().size(), cells);
    QCOMPARE(picker.pickedColor(), before);
}

void TestColorPicker::firstColorAddsUnnamedCell()
{
    QtColorPicker picker(nullptr);
    QSignalSpy changed(&picker, &QtColorPicker::colorChanged);

    // The first colour gets a cell with empty text, and the picker's own text clears.
    picker.setCurrentColor(Qt::white);
    QCOMPARE(picker.popup()->items().size(), 1);
    ColorPickerItem *item = picker.popup()->items().first();
    QCOMPARE(item->color(), QColor(Qt::white));
    QCOMPARE(item->text(), QString());
    QVERIFY(item->isHighlighted());
    QCOMPARE(picker.text(), QString());
    QCOMPARE(picker.pickedColor(), QColor(Qt::white));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(Qt::white));

    // A colour that has a cell is not added twice.
    picker.setCurrentColor(Qt::red);
    ColorPickerItem *red = picker.popup()->findItem(Qt::red);
    QVERIFY(red && red->isHighlighted());
    picker.setCurrentColor(Qt::white);
    QCOMPARE(picker.popup()->items().size(), 2);
    // Three changes: white, red, then white again, which reuses the existing cell and only moves
    // the highlight back to it.
    QCOMPARE(changed.count(), 3);
    QVERIFY(item->isHighlighted());
    QVERIFY(!red->isHighlighted()); // one cell shows the current colour
}

// In every auto (-1) row the column count is ceil(sqrt(cells)), 5 → 3 and 10 → 4, counting colour
// cells only, since four cells give 2 with or without the dialog. The dialog cell takes the slot
// after the last colour cell: 5 cells in 3 columns end at (1, 1), so it lands at (1, 2), while 4
// in 2 fill two rows and it starts row 2.
void TestColorPicker::grid_data()
{
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("withDialog");
    QTest::addColumn<int>("expectedColumns");
    QTest::addColumn<Cell>("lastCell");
    QTest::addColumn<Cell>("dialogCell");
    // With no cells the popup reports 0 columns and the dialog cell sits at (0, 0); lastCell is
    // not checked here.
    QTest::newRow("empty") << 0 << -1 << true << 0 << Cell(-1, -1) << Cell(0, 0);
    QTest::newRow("one cell") << 1 << -1 << true << 1 << Cell(0, 0) << Cell(1, 0);
    QTest::newRow("two cells") << 2 << -1 << true << 2 << Cell(0, 1) << Cell(1, 0);
    QTest::newRow("four cells") << 4 << -1 << true << 2 << Cell(1, 1) << Cell(2, 0);
    QTest::newRow("five cells") << 5 << -1 << true << 3 << Cell(1, 1) << Cell(1, 2);
    QTest::newRow("ten cells") << 10 << -1 << true << 4 << Cell(2, 1) << Cell(2, 2);
    QTest::newRow("five cells in four columns") << 5 << 4 << true << 4 << Cell(1, 0) << Cell(1, 1);
    QTest::newRow("four cells without dialog") << 4 << -1 << false << 2 << Cell(1, 1) << Cell(-1, -1);
}

void TestColorPicker::grid()
{
    QFETCH(int, cells);
    QFETCH(int, columns);
    QFETCH(bool, withDialog);
    QFETCH(int, expectedColumns);
    QFETCH(Cell, lastCell);
    QFETCH(Cell, dialogCell);
    QtColorPicker picker(nullptr, columns, withDialog);
    for (int i = 0; i < cells; ++i)
        picker.setCurrentColor(cellColor(i));
    ColorPickerPopup *popup = picker.popup();

    QCOMPARE(popup->columnCount(), expectedColumns);
    const QList<ColorPickerItem *> items = popup->items();
    QCOMPARE(items.size(), cells);
    auto *layout = qobject_cast<QGridLayout *>(popup->layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins(1, 1, 1, 1));
    // Cells fill the rows in the order the colours came, and the layout agrees with the map.
    for (int i = 0; i < items.size(); ++i) {
        // Index i sits at row i / columns and column i % columns; the loop runs only when cells
        // exist, so the empty row's 0 columns are never divided by.
        const Cell expected(i / expectedColumns, i % expectedColumns);
        QCOMPARE(cellOf(popup, items[i]), expected);
        int row, column, rowSpan, columnSpan;
        layout->getItemPosition(layout->indexOf(items[i]), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(Cell(row, column), expected);
    }
    if (cells > 0)
        QCOMPARE(cellOf(popup, items.last()), lastCell);
    if (withDialog)
        QCOMPARE(cellOf(popup, popup->dialogButton()), dialogCell);
    else
        QVERIFY(!popup->dialogButton());
}

// The window is placed 60 pixels from an edge of the primary screen's available area, so a popup
// opened at the picker's bottom-left would reach past that edge.
void TestColorPicker::popupPlacement_data()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("atRightEdge");
    QTest::addColumn<bool>("atBottomEdge");
    QTest::newRow("room enough") << QPoint(100, 100) << false << false;
    QTest::newRow("near the right edge") << QPoint(available.right() - 60, 100) << true << false;
    QTest::newRow("near the bottom edge") << QPoint(100, available.bottom() - 60) << false << true;
}

void TestColorPicker::popupPlacement()
{
    QFETCH(QPoint, at);
    QFETCH(bool, atRightEdge);
    QFETCH(bool, atBottomEdge);
    PickerWindow w(6, -1, true, at);
    QVERIFY(w.open());
    ColorPickerPopup *popup = w.popup();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize hint = popup->sizeHint();
    // The default place is the picker's bottom-left corner in global coordinates.
    const QPoint below = w.picker->mapToGlobal(w.picker->rect().bottomLeft());

    // Against the right edge, the popup's right side lines up with the available area's right
    // edge; against the bottom, the popup is lifted by its hinted height from the available bottom
    // instead of opening below the picker.
    QCOMPARE(popup->x(), atRightEdge ? available.x() + available.width() - hint.width() : below.x());
    QCOMPARE(popup->y(), atBottomEdge ? available.bottom() - hint.height() : below.y());
    QVERIFY(popup->geometry().right() <= available.right());
    // The picker stays checked while its popup is open.
    QVERIFY(w.picker->isChecked());
}

void TestColorPicker::mousePick()
{
    PickerWindow w(4);
    // The checks below depend on focus, so the window is made active before the popup opens.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(w.open());
    ColorPickerPopup *popup = w.popup();
    // The current colour's cell is highlighted and has the focus.
    ColorPickerItem *current = popup->findItem(cellColor(3));
    QVERIFY(current->isHighlighted());
    QTRY_VERIFY(current->hasFocus());

    QSignalSpy changed(w.picker, &QtColorPicker::colorChanged);
    QSignalSpy pointed(w.picker, &QtColorPicker::colorPointed);
    QSignalSpy hidden(w.picker, &QtColorPicker::popupHidden);
    // Every report in order, to see that the close comes after the choice.
    QStringList order;
    connect(w.picker, &QtColorPicker::colorChanged, w.picker, [&order]() { order << "changed"; });
    connect(w.picker, &QtColorPicker::popupHidden, w.picker, [&order]() { order << "hidden"; });
    ColorPickerItem *target = popup->findItem(cellColor(1));
    const QPoint at = centreIn(popup, target);
    QTest::mouseMove(popup->windowHandle(), at);
    QVERIFY(target->hasFocus());
    // Pointing at a cell reports its colour and chooses nothing.
    QCOMPARE(pointed.count(), 1);
    QCOMPARE(pointed.at(0).at(0).value<QColor>(), cellColor(1));
    QCOMPARE(changed.count(), 0);
    // The click chooses the cell; colorChanged comes first, then the popup hides and popupHidden
    // arrives through the event loop, which is why QTRY waits for it.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_COMPARE(hidden.count(), 1);
    QCOMPARE(order, (QStringList{"changed", "hidden"}));

    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), cellColor(1));
    QCOMPARE(w.picker->pickedColor(), cellColor(1));
    QCOMPARE(popup->lastChosen(), cellColor(1));
    QVERIFY(target->isHighlighted());
    QVERIFY(!current->isHighlighted());
    QVERIFY(!popup->isVisible());
    QVERIFY(!w.picker->isChecked());
    // Focus goes back to the picker once the popup is closed, again through the event loop.
    QTRY_VERIFY(w.picker->hasFocus());
}

void TestColorPicker::keyboardNavigation_data()
{
    // Four cells in two columns, the dialog cell alone in the third row.
    QTest::addColumn<Cell>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<Cell>("to");
    QTest::newRow("right") << Cell(0, 0) << int(Qt::Key_Right) << Cell(0, 1);
    // Right and left wrap across rows in reading order and stop at the first and last cells of the
    // grid.
    QTest::newRow("right at the end of a full row") << Cell(0, 1) << int(Qt::Key_Right) << Cell(1, 0);
    QTest::newRow("right into the dialog row") << Cell(1, 1) << int(Qt::Key_Right) << Cell(2, 0);
    QTest::newRow("right at the very end") << Cell(2, 0) << int(Qt::Key_Right) << Cell(2, 0);
    QTest::newRow("left") << Cell(0, 1) << int(Qt::Key_Left) << Cell(0, 0);
    QTest::newRow("left from column 0") << Cell(1, 0) << int(Qt::Key_Left) << Cell(0, 1);
    QTest::newRow("left at the start") << Cell(0, 0) << int(Qt::Key_Left) << Cell(0, 0);
    QTest::newRow("up") << Cell(1, 1) << int(Qt::Key_Up) << Cell(0, 1);
    // Up in row 0 goes to the row's first cell instead of staying put.
    QTest::newRow("up in row 0") << Cell(0, 1) << int(Qt::Key_Up) << Cell(0, 0);
    QTest::newRow("down") << Cell(0, 1) << int(Qt::Key_Down) << Cell(1, 1);
    // Below (1, 1) is an empty slot, since the dialog cell is alone in row 2, so down moves to (2,
    // 0).
    QTest::newRow("down above an empty cell") << Cell(1, 1) << int(Qt::Key_Down) << Cell(2, 0);
    QTest::newRow("down in the last row") << Cell(2, 0) << int(Qt::Key_Down) << Cell(2, 0);
    // From the dialog cell, up keeps the column, and left goes back to the last colour cell.
    QTest::newRow("up from the dialog cell") << Cell(2, 0) << int(Qt::Key_Up) << Cell(1, 0);
    QTest::newRow("left from the dialog cell") << Cell(2, 0) << int(Qt::Key_Left) << Cell(1, 1);
}

void TestColorPicker::keyboardNavigation()
{
    QFETCH(Cell, from);
    QFETCH(int, key);
    QFETCH(Cell, to);
    PickerWindow w(4);
    QVERIFY(w.open());
    ColorPickerPopup *popup = w.popup();
    QCOMPARE(popup->columnCount(), 2);
    popup->widgetAt(from.first, from.second)->setFocus();
    QTRY_VERIFY(popup->widgetAt(from.first, from.second)->hasFocus());
    // The spies are made after focus has reached the start cell, so getting there is not counted
    // as pointing or choosing.
    QSignalSpy changed(w.picker, &QtColorPicker::colorChanged);

    QSignalSpy pointed(w.picker, &QtColorPicker::colorPointed);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(popup->widgetAt(to.first, to.second)->hasFocus());
    QVERIFY(popup->isVisible());
    QCOMPARE(changed.count(), 0);
    // A colour cell reached with the keys is reported like one under the pointer.
    auto *reached = qobject_cast<ColorPickerItem *>(popup->widgetAt(to.first, to.second));
    // The dialog button is no ColorPickerItem, so the cast gives null for it; reaching it, like
    // staying on the same cell, reports nothing.
    if (reached && to != from) {
        QCOMPARE(pointed.count(), 1);
        QCOMPARE(pointed.at(0).at(0).value<QColor>(), reached->color());
    } else {
        QCOMPARE(pointed.count(), 0);
    }
}

void TestColorPicker::keyboardChoice_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void TestColorPicker::keyboardChoice()
{
    QFETCH(int, key);
    PickerWindow w(4);
    QVERIFY(w.open());
    ColorPickerPopup *popup = w.popup();
    // Cell (1, 0) holds cellColor(2), not the current cellColor(3), so choosing it counts as a
    // change.
    auto *target = qobject_cast<ColorPickerItem *>(popup->widgetAt(1, 0));
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QSignalSpy changed(w.picker, &QtColorPicker::colorChanged);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.picker->pickedColor(), target->color());
    QCOMPARE(popup->lastChosen(), target->color());
    // Only the chosen cell stays highlighted.
    for (ColorPickerItem *item : popup->items())
        QCOMPARE(item->isHighlighted(), item == target);
    QVERIFY(!popup->isVisible());
    QVERIFY(!w.picker->isChecked());
}

void TestColorPicker::escapeCloses()
{
    PickerWindow w(3);
    QVERIFY(w.open());
    QSignalSpy changed(w.picker, &QtColorPicker::colorChanged);
    QSignalSpy hidden(w.picker, &QtColorPicker::popupHidden);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!w.popup()->isVisible());
    QVERIFY(!w.picker->isChecked());
    QTRY_COMPARE(hidden.count(), 1);
    // Nothing was chosen, so the current colour stays cellColor(2), the last of the three added.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.picker->pickedColor(), cellColor(2));
}

// cells is the count of colour cells after the dialog closes, and changes is the count of
// colorChanged signals. Only a new colour adds a cell; an existing colour reuses its cell;
// choosing the current colour or cancelling changes nothing. The alpha row checks that the
// dialog's alpha is kept.
void TestColorPicker::dialogCell_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QColor>("answer");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QColor>("current");
    // Two cells, the second current.
    QTest::newRow("new colour") << false << QColor(10, 20, 30) << true << 3 << 1 << QColor(10, 20, 30);
    QTest::newRow("new colour with alpha")
        << false << QColor(10, 20, 30, 128) << true << 3 << 1 << QColor(10, 20, 30, 128);
    QTest::newRow("new colour by key") << true << QColor(10, 20, 30) << true << 3 << 1 << QColor(10, 20, 30);
    QTest::newRow("existing colour") << false << cellColor(0) << true << 2 << 1 << cellColor(0);
    QTest::newRow("current colour") << false << cellColor(1) << true << 2 << 0 << cellColor(1);
    QTest::newRow("cancelled") << false << QColor(10, 20, 30) << false << 2 << 0 << cellColor(1);
}

void TestColorPicker::dialogCell()
{
    QFETCH(bool, byKey);
    QFETCH(QColor, answer);
    QFETCH(bool, accept);
    QFETCH(int, cells);
    QFETCH(int, changes);
    QFETCH(QColor, current);
    PickerWindow w(2);
    QVERIFY(w.open());
    ColorPickerPopup *popup = w.popup();
    ColorPickerButton *button = popup->dialogButton();
    QSignalSpy changed(w.picker, &QtColorPicker::colorChanged);
    QSignalSpy clicked(button, &ColorPickerButton::clicked);
    QSignalSpy pointed(w.picker, &QtColorPicker::colorPointed);
    QSignalSpy hidden(w.picker, &QtColorPicker::popupHidden);
    const QColor start = popup->lastChosen(); // the colour the dialog opens with

    // Armed before the click because the click does not return until the dialog closes; every
    // check after it runs with the dialog already gone.
    answerColorDialog(answer, accept);
    if (byKey) {
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
    } else {
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(popup, button));
    }
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(popup->items().size(), cells);
    QCOMPARE(changed.count(), changes);
    QCOMPARE(w.picker->pickedColor(), current);
    // The colour the dialog showed was reported as it changed, and a close follows a choice or
    // a cancel, so that whoever showed it can stop.
    if (accept && answer != start) {
        QVERIFY(!pointed.isEmpty());
        QCOMPARE(pointed.last().at(0).value<QColor>(), answer);
    }
    // An accepted current colour, with no change, is the one case where no close is required.
    if (changes == 1 || !accept)
        QTRY_VERIFY(!hidden.isEmpty());
    if (accept) {
        // findItem finds the reused cell for an existing colour, or the new unnamed cell for a new
        // one.
        ColorPickerItem *item = popup->findItem(answer);
        QVERIFY(item);
        QVERIFY(item->isHighlighted());
        QCOMPARE(item->text(), QString());
        QCOMPARE(popup->lastChosen(), answer);
    }
}

void TestColorPicker::itemPainting_data()
{
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("plain") << false;
    QTest::newRow("highlighted") << true;
}

void TestColorPicker::itemPainting()
{
    QFETCH(bool, highlighted);
    QWidget background;
    // An opaque, distinct background shows which pixels the cell leaves unpainted.
    background.setAutoFillBackground(true);
    QPalette palette = background.palette();
    palette.setColor(QPalette::Window, QColor(200, 200, 0));
    background.setPalette(palette);
    background.resize(24, 21);
    ColorPickerItem item(QColor(250, 10, 10), QStringLiteral("Red"), &background);
    item.setHighlighted(highlighted);
    QCOMPARE(item.size(), QSize(24, 21));
    QCOMPARE(item.toolTip(), QStringLiteral("Red"));

    const QImage image = background.grab().toImage();
    const QRgb gray = QColor(Qt::gray).rgb();
    // The grab reads rings of the 24 × 21 cell: x 1 and 22, y 1 and 19 are gray only when
    // highlighted; x 2 shows the background; x 3 and 20, y 3 and 17 are black; the colour fills
    // 4..19 by 4..16.
    QCOMPARE(image.pixel(1, 1) == gray, highlighted);
    QCOMPARE(image.pixel(22, 19) == gray, highlighted);
    QCOMPARE(image.pixel(2, 2), QColor(200, 200, 0).rgb());
    QCOMPARE(image.pixel(3, 3), QColor(Qt::black).rgb());
    QCOMPARE(image.pixel(20, 17), QColor(Qt::black).rgb());
    QCOMPARE(image.pixel(4, 4), QColor(250, 10, 10).rgb());
    QCOMPARE(image.pixel(19, 16), QColor(250, 10, 10).rgb());
    // No focus frame.
    QCOMPARE(image.pixel(0, 0), QColor(200, 200, 0).rgb());
}

void TestColorPicker::dialogCellPainting()
{
    PickerWindow w(1);
    QVERIFY(w.open());
    ColorPickerButton *button = w.popup()->dialogButton();
    const QRgb text = button->palette().buttonText().color().rgb();
    const QRgb face = button->palette().button().color().rgb();
    // Three dots, 4 pixels apart on the centre row, are drawn in the button text colour, with the
    // face colour between them at c + 2.
    const QPoint c = button->rect().center();

    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QImage image = button->grab().toImage();
    for (int dx : {-4, 0, 4})
        QCOMPARE(image.pixel(c.x() + dx, c.y()), text);
    QCOMPARE(image.pixel(c.x() + 2, c.y()), face);
    // With the focus set, the corner pixel is black.
    QCOMPARE(image.pixel(0, 0), QColor(Qt::black).rgb());

    // Pressed, the dots move one pixel right and down.
    QTest::mousePress(w.popup()->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(w.popup(), button));
    QCOMPARE(button->frameShadow(), QFrame::Sunken);
    image = button->grab().toImage();
    for (int dx : {-4, 0, 4}) {
        QCOMPARE(image.pixel(c.x() + dx + 1, c.y() + 1), text);
        QCOMPARE(image.pixel(c.x() + dx, c.y()), face);
    }
    // The release completes a click that opens the colour dialog, so a cancelling answer is armed
    // first.
    answerColorDialog(QColor(), false);
    QTest::mouseRelease(w.popup()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        centreIn(w.popup(), button));
    // Once released, the frame is raised again.
    QCOMPARE(button->frameShadow(), QFrame::Raised);
}

void TestColorPicker::pickerSwatch()
{
    QtColorPicker picker(nullptr);
    picker.resize(60, 30);
    picker.setCurrentColor(QColor(0, 128, 255));
    // grab renders the picker once before its icon is read.
    picker.grab();
    // The swatch is drawn at the style's small icon size: the colour at the centre, a gray ring 2
    // pixels in, and the button colour at the corner.
    const int extent = picker.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &picker);
    const QImage swatch = picker.icon().pixmap(extent).toImage();
    QCOMPARE(swatch.size(), QSize(extent, extent));
    QCOMPARE(swatch.pixel(extent / 2, extent / 2), QColor(0, 128, 255).rgb());
    QCOMPARE(swatch.pixel(2, 2), QColor(Qt::gray).rgb());
    QCOMPARE(swatch.pixel(extent - 3, extent - 3), QColor(Qt::gray).rgb());
    QCOMPARE(swatch.pixel(0, 0), picker.palette().button().color().rgb());
}

// Widgets need a full QApplication, unlike the geometry tests.
QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
