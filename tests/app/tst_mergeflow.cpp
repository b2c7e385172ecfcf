/*
 * Drives the main window's Next button on photo sets that must fail and checks what the user is
 * left with. There must be exactly one message box naming the problem and no waiting dialog still
 * alive. The photo-set page must be showing with all three tiles still selected, and the engine
 * must be empty. A ModalWatcher polls the active modal widget every 5 ms from within the nested
 * event loops, notes whether a waiting dialog appeared and clicks Ok on every message box, keeping
 * its text. A second test presses Escape on the waiting dialog of a seven-photo merge and checks
 * that the window comes back only after the engine is cleared.
 */
#include "iqhdrengine.h"
#include "iqtilesframe.h"
#include "iqwaitingdialog.h"
#include "mainwindow.h"
#include "opengldriver.h"
#include "testdata.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

QString sample(const QString &relative)
{
    return testDataPath(relative);
}

// Watches the modal widgets that appear while the window merges: notes the waiting dialog,
// answers message boxes and keeps their texts.
class ModalWatcher : public QObject
{
public:
    // With pressEscapeOnDialog set, the watcher sends Escape once, to the first waiting dialog it
    // sees.
    explicit ModalWatcher(bool pressEscapeOnDialog = false) : m_escape(pressEscapeOnDialog)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::look);
        // The timer keeps firing while a waiting dialog or message box runs its own event loop,
        // which is what lets it answer them.
        m_timer.start(5);
    }

    bool sawWaitingDialog = false;
    QStringList messages;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // Escape is sent only on the first sighting, because sawWaitingDialog is set straight
        // after.
        if (auto *dialog = qobject_cast<IQWaitingDialog *>(modal)) {
            if (!sawWaitingDialog && m_escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            sawWaitingDialog = true;
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            messages << box->text();
            // Clicking Ok synchronously ends the box's loop. Each box that appears is counted once
            // per sighting, and failedMergeShowsMessageAndKeepsTiles expects exactly one.
            box->button(QMessageBox::Ok)->click();
        }
    }

    QTimer m_timer;
    bool m_escape;
};

} // namespace

class TestMergeFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failedMergeShowsMessageAndKeepsTiles_data();
    void failedMergeShowsMessageAndKeepsTiles();
    void escapeDoesNotFreeTheWindowDuringMerge();

private:
    void runMerge(MainWindow &window, const QStringList &files, ModalWatcher &watcher);
    QTranslator m_english;
};

// Texts are compared in English, so the translator stays installed for every test in the case.
void TestMergeFlow::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets/room/stack_room_exp_0.jpg");
    QVERIFY(m_english.load(":/qm/language_en.qm"));
    QCoreApplication::installTranslator(&m_english);
}

void TestMergeFlow::runMerge(MainWindow &window, const QStringList &files, ModalWatcher &watcher)
{
    // The watcher is only passed along: it works by existing while Next runs, and the caller
    // creates it before calling.
    Q_UNUSED(watcher);
    IQTilesFrame *page = window.tilesFrame();
    page->addFiles(files);
    auto *list = page->findChild<QListWidget *>("tileListView");
    // Every tile is selected, so all the given files go into the merge.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(true);
    auto *next = page->findChild<QPushButton *>("nextButn");
    QVERIFY(next->isEnabled());
    // The click returns only after the merge, its waiting dialog and any message box have finished
    // in nested loops. That is why the callers check the outcome straight after.
    QTest::mouseClick(next, Qt::LeftButton);
}

void TestMergeFlow::failedMergeShowsMessageAndKeepsTiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("message");
    // A false value in "merged" means the window refuses before merging, so no waiting dialog may
    // appear.
    QTest::addColumn<bool>("merged"); // false: refused before the merge starts

    // Two room photos and one ghost photo of another size. The merge starts, then fails on the
    // differing sizes.
    QTest::newRow("different sizes")
        << QStringList{sample("brackets/room/stack_room_exp_1.jpg"), sample("brackets/ghost/IMG_0959.JPG"),
                       sample("brackets/room/stack_room_exp_3.jpg")}
        << "Sorry, the source images resolution must be the same for each photo in the set." << true;
    // A file no reader takes is named, and nothing is read.
    QTest::newRow("not a picture") << QStringList{sample("brackets/room/stack_room_exp_1.jpg"),
                                                  sample("brackets/memorial/README.txt"),
                                                  sample("brackets/room/stack_room_exp_3.jpg")}
                                   << "README.txt" << false;
}

void TestMergeFlow::failedMergeShowsMessageAndKeepsTiles()
{
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    QFETCH(bool, merged);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ModalWatcher watcher;
    runMerge(window, files, watcher);

    QCOMPARE(watcher.sawWaitingDialog, merged);
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages.front().contains(message), qPrintable(watcher.messages.front()));
    QVERIFY(window.findChildren<IQWaitingDialog *>().isEmpty());
    QCOMPARE(window.page(), 0);
    QVERIFY(window.tilesFrame()->isVisible());
    // The tiles stand in the order of their exposure times.
    QStringList kept = window.tilesFrame()->files();
    // The tiles are ordered by exposure time, not as given, so both lists are sorted before
    // comparing.
    kept.sort();
    files.sort();
    QCOMPARE(kept, files);
    // All three tiles stay selected after the failure, as they were before Next.
    QCOMPARE(window.tilesFrame()->selectedFiles().size(), 3);
    QVERIFY(window.importMenuAction()->isEnabled());
    QVERIFY(!window.saveMenuAction()->isEnabled());
    QVERIFY(IQHDREngine::instance()->items().isEmpty()); // cleared by the worker
}

void TestMergeFlow::escapeDoesNotFreeTheWindowDuringMerge()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Escape goes to the first waiting dialog of a merge that succeeds.
    ModalWatcher watcher(true);
    QStringList files;
    for (int i = 0; i < 7; ++i)
        files << sample(QStringLiteral("brackets/room/stack_room_exp_%1.jpg").arg(i));
    runMerge(window, files, watcher);

    pinOpenGLDriver(); // the merge succeeded: the picture window is up
    // Back from Next only when the worker is done with the engine.
    QVERIFY(watcher.sawWaitingDialog);
    QVERIFY(IQHDREngine::instance()->items().isEmpty());
    QVERIFY(window.findChildren<IQWaitingDialog *>().isEmpty());
}

QTEST_MAIN(TestMergeFlow)
#include "tst_mergeflow.moc"
