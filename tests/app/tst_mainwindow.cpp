/*
 * Tests the main window with the English catalogue installed before each test and removed after
 * it. The tests cover the order, texts and shortcuts of the fourteen menu entries, the page and
 * enabled actions at start, resizing, German menu titles, the message for each merge error code,
 * closing, the About box and bringing the window to the front. Most tests build their own window,
 * show it and wait until it is exposed, because shortcuts and activation need a mapped window.
 * Modal dialogs are answered from inside their own event loops, either by a ModalScript or by a
 * zero-delay single-shot timer.
 */
#include "iqadjustingframe.h"
#include "iqtilesframe.h"
#include "mainwindow.h"
#include "modalscript.h"
#include "startup.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

// Each slot is a test, apart from init and cleanup, which run around every test to install and
// remove the English translator.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menus_data();
    void menus();
    void opensOnThePhotoSetPage();
    void addPhotosShortcutOpensTheFileDialog();
    void statesAtStart();
    void germanMenus();
    void mergeErrorText_data();
    void mergeErrorText();
    void closesWithoutPromptOnPhotoSetPage();
    void aboutBoxShowsNameAndNotice();
    void secondStartBringsWindowToFront();

private:
    // Loaded again in every init. germanMenus takes it out so that only the German catalogue
    // applies while its window is built.
    QTranslator english;
};

namespace {

// One menu entry as it appears to the user: the title of its menu, its text ("-" for a separator)
// and its shortcut.
struct MenuItem
{
    QString menu;
    QString text;
    QKeySequence shortcut;
};

// Flattens the menu bar: menus in bar order and entries in menu order. An entry's index is
// therefore its position across all menus, which is the index used in menus_data. Each bar action
// must have a menu.
QList<MenuItem> menuItems(const MainWindow &window)
{
    QList<MenuItem> items;
    for (QAction *menuAction : window.menuBar()->actions()) {
        for (QAction *action : menuAction->menu()->actions())
            items.append({menuAction->text(), action->isSeparator() ? QStringLiteral("-") : action->text(),
                          action->shortcut()});
    }
    return items;
}

} // namespace

void TestMainWindow::init()
{
    // The menu and message texts are compared in English, so a catalogue that fails to load must
    // fail the test rather than leave the source texts in place.
    QVERIFY(english.load(QStringLiteral(":/qm/language_en.qm")));
    QCoreApplication::installTranslator(&english);
}

void TestMainWindow::cleanup()
{
    QCoreApplication::removeTranslator(&english);
}

void TestMainWindow::menus_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    // The full expected menu bar in order: three menus with fourteen entries, counting separators.
    // Ctrl+0, Ctrl+9, Ctrl+H and Ctrl+Q are fixed keys; the others are the platform's standard
    // shortcuts.
    const QList<MenuItem> expected = {
        {"File", "Save", QKeySequence(QKeySequence::Save)},
        {"File", "-", QKeySequence()},
        {"File", "Add Photos", QKeySequence(QKeySequence::Open)},
        {"File", "-", QKeySequence()},
        {"File", "Quit", QKeySequence(Qt::CTRL + Qt::Key_Q)},
        {"View", "Actual Size", QKeySequence(Qt::CTRL + Qt::Key_0)},
        {"View", "Fit In", QKeySequence(Qt::CTRL + Qt::Key_9)},
        {"View", "Zoom In", QKeySequence(QKeySequence::ZoomIn)},
        {"View", "Zoom Out", QKeySequence(QKeySequence::ZoomOut)},
        {"Help", "Online Help", QKeySequence(Qt::CTRL + Qt::Key_H)},
        {"Help", "Product FAQ", QKeySequence()},
        {"Help", "Contact Customer Service", QKeySequence()},
        {"Help", "-", QKeySequence()},
        {"Help", "About", QKeySequence()},
    };
    // Each row is named after its menu, index and text, so a failure names the entry at fault.
    for (int i = 0; i < expected.size(); ++i)
        QTest::addRow("%s %d %s", qPrintable(expected[i].menu), i, qPrintable(expected[i].text))
            << i << expected[i].menu << expected[i].text << expected[i].shortcut;
}

void TestMainWindow::menus()
{
    QFETCH(int, index);
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    MainWindow window;
    const QList<MenuItem> items = menuItems(window);
    // The count is checked first, so that items[index] below is always within range.
    QCOMPARE(items.size(), 14);
    QCOMPARE(items[index].menu, menu);
    QCOMPARE(items[index].text, text);
    QCOMPARE(items[index].shortcut, shortcut);
}

void TestMainWindow::opensOnThePhotoSetPage()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window's title is just the application's display name.
    QCOMPARE(window.windowTitle(), QGuiApplication::applicationDisplayName());
    auto *tiles = window.findChild<IQTilesFrame *>();
    QVERIFY(tiles && tiles->isVisible());
    // The adjusting page does not exist until a first merge creates it.
    QVERIFY(!window.findChild<IQAdjustingFrame *>()); // made by the first merge

    // The page takes whatever room the window gets.
    const QSize before = tiles->size();
    window.resize(window.size() + QSize(200, 100));
    // QTRY is needed because the layout settles in the event loop. All 200 × 100 of added room
    // must go to the photo-set page.
    QTRY_COMPARE(tiles->size(), before + QSize(200, 100));

    // At its smallest the window still shows the page's buttons whole.
    window.resize(1, 1);
    // A window asked to be 1 × 1 stays as large as its minimum size allows. The test only requires
    // it to end up narrower than the page was.
    QTRY_VERIFY(window.width() < before.width());
    const QList<QPushButton *> buttons = tiles->findChildren<QPushButton *>();
    QVERIFY(buttons.size() >= 3);
    for (QPushButton *button : buttons) {
        // Maps each button's top-left corner into window coordinates. Each whole button rectangle
        // must then lie inside the window.
        const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
        QVERIFY2(window.rect().contains(shown), qPrintable(button->text()));
    }
}

void TestMainWindow::addPhotosShortcutOpensTheFileDialog()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow(); // shortcuts reach the active window only
    QTRY_VERIFY(window.isActiveWindow());
    ModalScript script;
    QString dialogClass;
    // Any single modal is accepted here and its class is recorded, so the check below can name a
    // wrong dialog instead of failing silently.
    script.then([&dialogClass](QWidget *modal) {
        dialogClass = modal->metaObject()->className();
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
    // The file dialog runs its own event loop inside the shortcut's handling. When keyClick
    // returns, the handler has already run and the dialog has closed.
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(script.done());
    QCOMPARE(dialogClass, QStringLiteral("QFileDialog"));
    QVERIFY(script.unexpected.isEmpty());
    // Cancelled: the page is as it was.
    QCOMPARE(window.tilesFrame()->files(), QStringList());
    // Page 0 is the photo-set page.
    QCOMPARE(window.page(), 0);
}

void TestMainWindow::statesAtStart()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.page(), 0);
    // At start only Add Photos is enabled; Save and all four view actions are disabled.
    QVERIFY(!window.saveMenuAction()->isEnabled());
    QVERIFY(window.importMenuAction()->isEnabled());
    QVERIFY(!window.actualSizeMenuAction()->isEnabled());
    QVERIFY(!window.fitInMenuAction()->isEnabled());
    QVERIFY(!window.zoomInMenuAction()->isEnabled());
    QVERIFY(!window.zoomOutMenuAction()->isEnabled());

    // The shortcuts of disabled items do nothing.
    QSignalSpy save(window.saveMenuAction(), &QAction::triggered);
    QSignalSpy actual(window.actualSizeMenuAction(), &QAction::triggered);
    // Ctrl+S and Ctrl+0 are the shortcuts of the two spied actions, sent while those actions are
    // disabled.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(save.count(), 0);
    QCOMPARE(actual.count(), 0);
}

void TestMainWindow::germanMenus()
{
    // English is removed first, so texts can come only from the German catalogue.
    QCoreApplication::removeTranslator(&english);
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/qm/language_de.qm")));
    QCoreApplication::installTranslator(&german);
    MainWindow window;
    // The translator is needed only while the window builds its texts. The titles stay German
    // after it is removed, because they were set at construction.
    QCoreApplication::removeTranslator(&german);

    QStringList titles;
    for (QAction *menuAction : window.menuBar()->actions())
        titles << menuAction->text();
    QCOMPARE(titles, QStringList({"Datei", "Ansicht", "Hilfe"}));
    // Shortcuts keep working whatever the language: "Ctrl+0" has no translation.
    QCOMPARE(window.actualSizeMenuAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_0));
}

void TestMainWindow::mergeErrorText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // Each merge result code has its own message. Code 0 and any code not listed, such as −7, fall
    // back to the general "Unable to create HDR.".
    QTest::newRow("sizes differ") << -2
                                  << "Sorry, the source images resolution must be the same for each photo in "
                                     "the set.";
    QTest::newRow("unreadable")
        << -1 << "The selected image cannot be opened. It is either damaged or unsupported.";
    QTest::newRow("no common area") << -3
                                    << "Sorry, the photos could not be aligned: once shifted onto each other "
                                       "they have no area in common.";
    QTest::newRow("not enough memory") << -4
                                       << "There is not enough memory to merge these photos. Use fewer or "
                                          "smaller photos, or close other programs.";
    QTest::newRow("no picture with code 0") << 0 << "Unable to create HDR.";
    QTest::newRow("other code") << -7 << "Unable to create HDR.";
}

void TestMainWindow::mergeErrorText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    MainWindow window;
    // The text is produced by the window's mergeErrorText alone, without a merge or a message box.
    QCOMPARE(window.mergeErrorText(code), text);
}

void TestMainWindow::closesWithoutPromptOnPhotoSetPage()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No script answers dialogs here, so any unsaved-work prompt on the photo-set page would block
    // instead of letting close() return true.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

void TestMainWindow::aboutBoxShowsNameAndNotice()
{
    MainWindow window;
    QString title;
    QString text;
    // A zero-delay timer fires inside the About box's own event loop. If no message box is active,
    // it leaves title and text empty and the comparisons fail. The accept is queued so that the
    // box closes after the lambda returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
    });
    // About is the last entry of the third menu, Help, as listed in menus_data.
    QAction *about = window.menuBar()->actions().at(2)->menu()->actions().last();
    about->trigger();

    const QString name = QGuiApplication::applicationDisplayName();
    QCOMPARE(title, name);
    // The text must begin with the display name followed by "<p></p><p>".
    QVERIFY2(text.startsWith(name + "<p></p><p>"), qPrintable(text));
    QVERIFY(text.contains("Copyright"));
}

// What a second start of the program makes of the running window (the connection is in main).
void TestMainWindow::secondStartBringsWindowToFront()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A second window takes activation away, so that bringToFront has something to undo.
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());

    window.bringToFront();
    QTRY_VERIFY(window.isActiveWindow());

    // Minimised: restored. (Without a window manager the X server keeps no iconic state, so
    // this checks what the window asks for.)
    window.showMinimized();
    // showMinimized sets the state at once, so isMinimized holds without waiting.
    QVERIFY(window.isMinimized());
    window.bringToFront();
    QVERIFY(!window.isMinimized());
    // Besides being restored, the window must ask to be active.
    QVERIFY(window.windowState() & Qt::WindowActive);
    QVERIFY(window.isVisible());
}

// The widget main creates a full QApplication, which the window and its dialogs need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
