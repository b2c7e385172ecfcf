// The whole job through the main window: photos added, merged, finished, saved, started over.
#include "colorpickeritem.h"
#include "colorpickerpopup.h"
#include "iqadjustingframe.h"
#include "iqadjustingprocessor.h"
#include "iqhdrengine.h"
#include "iqsettings.h"
#include "iqtilesframe.h"
#include "mainwindow.h"
#include "modalscript.h"
#include "opengldriver.h"
#include "qcontinuesslider.h"
#include "qopenglimagewindow.h"
#include "qtcolorpicker.h"
#include "sliderhandle.h"
#include "testdata.h"
#include "tileselection.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <deque>
#include <functional>

namespace {

// Resolves a path inside the test data tree through testDataPath, so the photo set can be named
// relative to that tree.
QString sample(const QString &relative)
{
    return testDataPath(relative);
}

// Every comparison of pictures goes through this conversion to RGB888, so two images compare pixel
// by pixel whatever format or alpha channel each was stored with.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

// The picture the pipeline makes of the merged picture for a record.
QImage adjusted(const QImage &merged, const IQAdjustingParams &params)
{
    // Expected pictures come from adjustImage on the reference merge, so a test passes only when
    // the page displays exactly what the pipeline makes of its current params record.
    return adjustImage(merged, params);
}

} // namespace

// Qt Test runs the private slots in declaration order, and each test starts from the window the
// previous one left. The single merge in mergeShowsThePicture feeds every later check, the save
// and close tests expect an unsaved page, and secondMergeReusesThePage expects Startover to have
// returned to the tiles.
class TestWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mergeShowsThePicture();
    void sliderGestureRunsOnceAndShowsItsResult();
    void dragShowsPreviewBeforeTheRelease();
    void styleAndColourApply();
    void pointedColourPreviewsUntilChosen();
    void restoreBringsBackTheMergedPicture();
    void saveAsWritesEachFormat_data();
    void saveAsWritesEachFormat();
    void failedWriteKeepsOldFileAndStaysUnsaved();
    void closePromptAnswers();
    void startoverSaveAsCancelKeepsThePicture();
    void startoverKeepsTheTiles();
    void secondMergeReusesThePage();

private:
    // Selects the given photos on the tiles page and presses Next, which is expected to switch the
    // window to page 1.
    void merge(const QStringList &files);
    void screenshot(const QString &name);
    // Searches the window's children on each call and returns the first IQAdjustingFrame found;
    // shown() dereferences its window image, so both need that frame to exist.
    IQAdjustingFrame *page() const { return m_window->findChild<IQAdjustingFrame *>(); }
    QImage shown() const { return rgb(*page()->windowImage()); }

    // Installed in initTestCase so texts such as "Saved as ", "OK" and the close prompt compare
    // against the English strings.
    QTranslator m_english;
    // Receives every file the tests save; it is set as the last save directory so the save dialogs
    // open there, and it is removed with the test object.
    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
    // The three exposures in the order given to the engine and to the tiles frame;
    // startoverKeepsTheTiles expects the tiles to still hold exactly this list.
    QStringList m_set;
    // Tone-mapped merge made directly by the engine, the reference for every comparison of the
    // displayed picture.
    QImage m_merged;
};

void TestWorkflow::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    m_set = QStringList{sample("brackets/room/stack_room_exp_2.jpg"),
                        sample("brackets/room/stack_room_exp_3.jpg"),
                        sample("brackets/room/stack_room_exp_4.jpg")};
    // Test mode points standard locations at a test area, so removing the app data folder next
    // clears only test settings and each run starts from the same stored state.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QVERIFY(m_dir.isValid());
    IQSettings::instance()->setLastSaveDir(m_dir.path());
    QVERIFY(m_english.load(":/qm/language_en.qm"));
    QCoreApplication::installTranslator(&m_english);

    // The engine's own result for the set, to compare the page with.
    IQHDREngine ownEngine;
    IQHDREngine *engine = &ownEngine;
    engine->setFiles(m_set);
    QCOMPARE(engine->createHDR(), 0);
    m_merged = engine->toneMap(DefaultToneMapping);
    engine->clear();
    QVERIFY(!m_merged.isNull());

    // Built only once the reference exists; the window lives through every test and
    // cleanupTestCase deletes it.
    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestWorkflow::cleanupTestCase()
{
    delete m_window;
}

void TestWorkflow::screenshot(const QString &name)
{
    // Screenshots are taken only when TVX_SCREENSHOT_DIR is set; otherwise this returns at once.
    // For example, "photo-set-page" is saved as photo-set-page.png in that folder.
    const QString folder = qEnvironmentVariable("TVX_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(300); // let the GL window draw
    QScreen *screen = m_window->screen();
    // Grabs the screen area the window covers rather than rendering the widget, so the picture
    // drawn by the GL window appears in the file.
    screen->grabWindow(0, m_window->x(), m_window->y(), m_window->width(), m_window->height())
        .save(folder + "/" + name + ".png");
}

void TestWorkflow::merge(const QStringList &files)
{
    IQTilesFrame *tiles = m_window->tilesFrame();
    selectPhotos(tiles, files);
    screenshot("photo-set-page");
    QTest::mouseClick(tiles->findChild<QPushButton *>("nextButn"), Qt::LeftButton);
}

void TestWorkflow::mergeShowsThePicture()
{
    merge(m_set);
    // Page 1 is the adjusting page; startoverKeepsTheTiles later checks that page 0 is the tiles
    // page.
    QCOMPARE(m_window->page(), 1);
    pinOpenGLDriver();
    QVERIFY(page() && page()->isVisible());
    QVERIFY(!m_window->tilesFrame()->isVisible());
    QVERIFY(page()->isUnsaved());
    // Exact equality: right after a merge the page shows the plain merge with no adjustment
    // applied.
    QCOMPARE(shown(), rgb(m_merged));

    QVERIFY(m_window->saveMenuAction()->isEnabled());
    QVERIFY(!m_window->importMenuAction()->isEnabled());
    // Fitted: Fit In and Zoom Out have nothing to do.
    QVERIFY(!m_window->fitInMenuAction()->isEnabled());
    QVERIFY(!m_window->zoomOutMenuAction()->isEnabled());
    QVERIFY(m_window->zoomInMenuAction()->isEnabled());
    QVERIFY(m_window->actualSizeMenuAction()->isEnabled());
    QVERIFY(!page()->findChild<QPushButton *>("restoreButn")->isEnabled());

    // The zoom in percent of actual size beside the slider.
    auto *zoom = page()->findChild<QLabel *>("zoomLabel");
    QVERIFY(zoom);
    // The label reads like "137%": chopped(1) drops the percent sign and toInt gives 137.
    const int fitted = zoom->text().chopped(1).toInt();
    // The room's 640 x 427 merge is enlarged to fit the view: more than actual size.
    QVERIFY2(fitted > 100, qPrintable(zoom->text()));

    // Zooming in enables Fit In and Zoom Out; fitting again disables Fit In and must restore the
    // same percentage as before.
    m_window->zoomInMenuAction()->trigger();
    QVERIFY2(zoom->text().chopped(1).toInt() > fitted, qPrintable(zoom->text()));
    QVERIFY(m_window->fitInMenuAction()->isEnabled());
    QVERIFY(m_window->zoomOutMenuAction()->isEnabled());
    m_window->fitInMenuAction()->trigger();
    QVERIFY(!m_window->fitInMenuAction()->isEnabled());
    QCOMPARE(zoom->text(), QString::number(fitted) + '%');
}

void TestWorkflow::sliderGestureRunsOnceAndShowsItsResult()
{
    auto *slider = page()->findChild<QContinuesSlider *>("saturationSlider");
    QSignalSpy changed(slider, &QSlider::valueChanged);
    // dragHandle performs the whole press, move and release, and the spy must see a single
    // valueChanged for the gesture, not one per move.
    dragHandle(slider, 40);
    QCOMPARE(changed.count(), 1);
    const int value = slider->value();
    QVERIFY(value > 0);
    QCOMPARE(page()->params().saturation, value);
    QCOMPARE(page()->findChild<QLabel *>("saturationValueLabel")->text(), QString::number(value));
    QVERIFY(page()->findChild<QPushButton *>("restoreButn")->isEnabled());

    // The expected picture must differ from the plain merge, otherwise the comparison would not
    // prove the change reached the display; QTRY_COMPARE polls until the result is shown or the
    // timeout passes.
    const QImage expected = adjusted(m_merged, page()->params());
    QVERIFY(expected != rgb(m_merged));
    QTRY_COMPARE(shown(), expected);
    QCOMPARE(m_window->page(), 1);
}

// While the handle moves the view shows the look on a copy reduced to the view; the release
// reports once and the full-size result replaces the preview, byte for byte the pipeline's.
void TestWorkflow::dragShowsPreviewBeforeTheRelease()
{
    QOpenGLImageWindow *window = page()->imageWindow();
    QVERIFY(window);
    auto *slider = page()->findChild<QContinuesSlider *>("contrastSlider");
    QSignalSpy changed(slider, &QSlider::valueChanged);
    const IQAdjustingParams before = page()->params();

    // The press lands on the handle's centre so the slider takes the drag; the move is sent as a
    // raw event with the left button held and no release follows yet.
    const QRect handle = sliderHandleRect(slider);
    const QPoint from = handle.center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    // The preview must appear while the button is still held, before any value is reported.
    QTRY_VERIFY(window->hasPreview());
    screenshot("drag-preview");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(page()->params(), before);                      // nothing is decided before the release
    QCOMPARE(window->previewArea(), window->image().rect()); // fitted: the whole picture
    QVERIFY(window->previewArea().width() > 0);
    // The value label follows the handle.
    QCOMPARE(page()->findChild<QLabel *>("contrastValueLabel")->text(), QString::number(slider->value()));

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 0));
    QCOMPARE(changed.count(), 1);
    QVERIFY(page()->params().contrast != before.contrast);
    // After the release the preview must go and the full result must match the pipeline byte for
    // byte.
    QTRY_VERIFY(!window->hasPreview());
    QTRY_COMPARE(shown(), adjusted(m_merged, page()->params()));
    // Waiting for queued previews and then processing events lets any preview still in flight
    // arrive, so the next check would catch one drawn over the result.
    page()->waitForPreviews();
    QCoreApplication::processEvents();
    QVERIFY(!window->hasPreview()); // no late preview covers the result

    // Resets the image window's view before the next test.
    window->resetView();
}

void TestWorkflow::styleAndColourApply()
{
    // The third radio button must select effect mode 2.
    QTest::mouseClick(page()->findChild<QRadioButton *>("radioButton_3"), Qt::LeftButton);
    QCOMPARE(page()->params().effectMode, 2);
    // Setting the colour through the picker's API must write each channel straight into the params
    // record.
    page()->findChild<QtColorPicker *>("colorButn")->setCurrentColor(QColor(255, 0, 0));
    QCOMPARE(page()->params().filterRed, 255);
    QCOMPARE(page()->params().filterGreen, 0);
    // Waits for pending adjustment runs so the retried comparison sees the result for red and the
    // chosen effect mode.
    page()->waitForRuns();
    QTRY_COMPARE(shown(), adjusted(m_merged, page()->params()));
    screenshot("adjustment-page");
}

// In the open colour picker the cell under the pointer shows on the reduced copy; closing the
// picker without a choice brings the full result back, choosing the cell makes it the full result.
void TestWorkflow::pointedColourPreviewsUntilChosen()
{
    QOpenGLImageWindow *window = page()->imageWindow();
    auto *picker = page()->findChild<QtColorPicker *>("colorButn");
    auto *popup = picker->findChild<ColorPickerPopup *>();
    QVERIFY(popup);
    const IQAdjustingParams before = page()->params();
    const QColor current(before.filterRed, before.filterGreen, before.filterBlue);
    ColorPickerItem *target = nullptr;
    // Takes the first cell whose colour differs from the current filter, so choosing it changes
    // the params and its preview differs from what is shown.
    for (ColorPickerItem *item : popup->items())
        if (!target && item->color().rgb() != current.rgb())
            target = item;
    QVERIFY(target);

    // The popup closes after Escape and after a choice, so each use opens it again before pointing
    // at the target cell.
    auto pointAtTarget = [&]() {
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // From a corner of the popup: a move to where the pointer already is goes unreported.
        QTest::mouseMove(popup->windowHandle(), QPoint(1, 1));
        QTest::mouseMove(popup->windowHandle(), target->mapTo(popup, target->rect().center()));
        QTRY_VERIFY(window->hasPreview());
    };

    pointAtTarget();
    screenshot("picker-preview");
    QCOMPARE(page()->params(), before); // pointing decides nothing
    // Escape goes to the widget holding focus and closes the picker without a choice, so the
    // params must stay as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window->hasPreview());
    page()->waitForPreviews();
    QCoreApplication::processEvents();
    QVERIFY(!window->hasPreview());
    QCOMPARE(page()->params(), before);
    QCOMPARE(shown(), adjusted(m_merged, before));

    pointAtTarget();
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(popup, target->rect().center()));
    // After the click each channel of the params must equal the chosen cell's colour.
    const QRgb chosen = target->color().rgb();
    QCOMPARE(page()->params().filterRed, qRed(chosen));
    QCOMPARE(page()->params().filterGreen, qGreen(chosen));
    QCOMPARE(page()->params().filterBlue, qBlue(chosen));
    // Waits for the runs, then requires the preview gone and the full result matching the pipeline
    // for the new colour.
    page()->waitForRuns();
    QTRY_VERIFY(!window->hasPreview());
    QTRY_COMPARE(shown(), adjusted(m_merged, page()->params()));
}

void TestWorkflow::restoreBringsBackTheMergedPicture()
{
    auto *restore = page()->findChild<QPushButton *>("restoreButn");
    // Restore must disable itself, make the params neutral, put saturation at 0, show opacity 50
    // and check the first radio button.
    QTest::mouseClick(restore, Qt::LeftButton);
    QVERIFY(!restore->isEnabled());
    QVERIFY(page()->params().isNeutral());
    QCOMPARE(page()->findChild<QContinuesSlider *>("saturationSlider")->value(), 0);
    QCOMPARE(page()->findChild<QLabel *>("colorOpacitylValueLabel")->text(), QStringLiteral("50"));
    QVERIFY(page()->findChild<QRadioButton *>("radioButton")->isChecked());
    page()->waitForRuns();
    // With neutral params the display must return exactly to the reference merge.
    QTRY_COMPARE(shown(), rgb(m_merged));
}

void TestWorkflow::saveAsWritesEachFormat_data()
{
    // Each row gives the name typed in the dialog, the filter picked there (empty keeps the
    // dialog's default), the file expected on disk and the format QImageReader must report. The
    // PNG row types "merged" with the default filter and expects merged.png.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("PNG") << "merged" << QString() << "merged.png" << QByteArray("png");
    QTest::newRow("JPEG") << "merged"
                          << "JPEG Image (*.jpeg *.jpg)"
                          << "merged.jpg" << QByteArray("jpeg");
    QTest::newRow("BMP") << "merged"
                         << "Windows BMP image (*.bmp)"
                         << "merged.bmp" << QByteArray("bmp");
}

void TestWorkflow::saveAsWritesEachFormat()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(QByteArray, format);

    ModalScript script;
    // The script answers the save dialog that the click opens; afterwards every step must be done
    // and nothing unexpected recorded.
    script.then(saveAs(typed, filter));
    QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());

    QImageReader reader(m_dir.filePath(file));
    QCOMPARE(reader.format(), format);
    const QImage written = reader.read();
    QCOMPARE(written.size(), m_merged.size());
    // JPEG is lossy, so only its size is checked; PNG and BMP must match the displayed pixels
    // exactly.
    if (format != "jpeg")
        QCOMPARE(rgb(written), shown());
    QVERIFY(!page()->isUnsaved());
    // A successful save must mark the page saved and keep the temporary directory as the last save
    // directory.
    QCOMPARE(IQSettings::instance()->lastSaveDir(), m_dir.path());
    // A passing word on the bottom bar names the file.
    QCOMPARE(page()->findChild<QLabel *>("statusLabel")->text(), QStringLiteral("Saved as ") + file);
}

void TestWorkflow::failedWriteKeepsOldFileAndStaysUnsaved()
{
    page()->setImage(m_merged); // a new picture counts as not saved
    // A file already on disk under the name the save will use; its content is read back at the end
    // to show the failed write left it untouched.
    QFile old(m_dir.filePath("keep.xyz"));
    QVERIFY(old.open(QFile::WriteOnly));
    old.write("a good file");
    old.close();

    ModalScript script;
    QString warning;
    script.then(saveAs("keep.xyz"));
    // The dialog itself asks first whether to replace the existing file.
    script.then([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // The click is queued so it runs from the event loop after this step returns, while the
        // box is still open.
        QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
    });
    script.then([&warning](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The failure box must be a warning with a single OK button, and its text is kept to check
        // it is not empty.
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
        warning = box->text();
        QMetaObject::invokeMethod(box->buttons().first(), "click", Qt::QueuedConnection);
    });
    QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
    QVERIFY(script.done());
    QVERIFY(!warning.isEmpty()); // the writer's own message
    QVERIFY(page()->isUnsaved());
    QVERIFY(old.open(QFile::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("a good file"));
    old.close();
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(',')));
}

void TestWorkflow::closePromptAnswers()
{
    QVERIFY(page()->isUnsaved());
    // The prompt uses a typographic apostrophe, U+2019, not an ASCII quote.
    const QString prompt = QString::fromUtf8("Your changes will be lost if you don\u2019t save them.");
    {
        ModalScript script;
        QString text;
        // Cancel must refuse the close: close() returns false and the window stays visible.
        script.then(answerBox("Cancel", &text));
        QVERIFY(!m_window->close());
        QCOMPARE(text, prompt);
        QVERIFY(m_window->isVisible());
    }
    {
        ModalScript script;
        // Choosing Save and then cancelling the file dialog must also refuse the close.
        script.then(answerBox("Save"));
        script.then(cancelDialog());
        QVERIFY(!m_window->close());
        QVERIFY(m_window->isVisible());
        QVERIFY(script.done());
    }
    {
        // Don't Save closes; a second window shows the answer without losing the fixture.
        MainWindow other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Same steps as merge for the second window: add the set, select every row, press Next.
        other.tilesFrame()->addFiles(m_set);
        auto *list = other.tilesFrame()->findChild<QListWidget *>("tileListView");
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(true);
        QTest::mouseClick(other.tilesFrame()->findChild<QPushButton *>("nextButn"), Qt::LeftButton);
        QCOMPARE(other.page(), 1);
        ModalScript script;
        script.then(answerBox("Don't Save"));
        // After Don't Save the close must succeed; this window is destroyed at the end of the
        // block, leaving the fixture's window unchanged.
        QVERIFY(other.close());
        QVERIFY(!other.isVisible());
    }
}

void TestWorkflow::startoverSaveAsCancelKeepsThePicture()
{
    QVERIFY(page()->isUnsaved());
    const QImage before = shown();
    ModalScript script;
    // Save As followed by a cancelled file dialog must abandon Startover: still page 1, same
    // picture, still unsaved, Save still enabled.
    script.then(answerBox("Save As"));
    script.then(cancelDialog());
    QTest::mouseClick(page()->findChild<QPushButton *>("newButn"), Qt::LeftButton);
    QVERIFY(script.done());
    QVERIFY(script.unexpected.isEmpty());
    QCOMPARE(m_window->page(), 1);
    QVERIFY(page()->isVisible());
    QVERIFY(page()->isUnsaved());
    QCOMPARE(shown(), before);
    QVERIFY(m_window->saveMenuAction()->isEnabled());
}

void TestWorkflow::startoverKeepsTheTiles()
{
    ModalScript script;
    // Don't Save lets Startover proceed to the tiles page.
    script.then(answerBox("Don't Save"));
    QTest::mouseClick(page()->findChild<QPushButton *>("newButn"), Qt::LeftButton);
    QVERIFY(script.done());
    QCOMPARE(m_window->page(), 0);
    QVERIFY(m_window->tilesFrame()->isVisible());
    QVERIFY(!page()->isVisible());
    // The tiles must still list the same files in the same order, ready for another merge.
    QCOMPARE(m_window->tilesFrame()->files(), m_set);
    QVERIFY(!m_window->saveMenuAction()->isEnabled());
    QVERIFY(m_window->importMenuAction()->isEnabled());
    QVERIFY(!m_window->zoomInMenuAction()->isEnabled());
    QVERIFY(!m_window->actualSizeMenuAction()->isEnabled());
}

void TestWorkflow::secondMergeReusesThePage()
{
    // Kept to prove the second merge reuses this same frame instead of creating another.
    IQAdjustingFrame *first = page();
    // A look left on the controls after Startover.
    auto *contrast = first->findChild<QContinuesSlider *>("contrastSlider");
    // Values set straight on the sliders must appear in the params before the merge.
    contrast->setValue(25);
    first->findChild<QContinuesSlider *>("saturationSlider")->setValue(80);
    QCOMPARE(first->params().contrast, 25);
    QCOMPARE(first->params().saturation, 80);

    merge(m_set);
    QCOMPARE(m_window->page(), 1);
    // Exactly one adjusting frame exists after the second merge, and it is the one kept above.
    QCOMPARE(m_window->findChildren<IQAdjustingFrame *>().size(), 1);
    QCOMPARE(page(), first);
    // The new picture and its controls agree: the default look, shown as it came from the merge.
    QCOMPARE(first->params(), IQAdjustingParams());
    QCOMPARE(shown(), rgb(m_merged));
    QCOMPARE(contrast->value(), IQAdjustingParams().contrast);
    QCOMPARE(first->findChild<QLabel *>("contrastValueLabel")->text(),
             QString::number(IQAdjustingParams().contrast));
    QVERIFY(first->findChild<QRadioButton *>("radioButton")->isChecked());
    QVERIFY(!first->findChild<QPushButton *>("restoreButn")->isEnabled());

    // The first change applies that change alone.
    auto *vignetting = first->findChild<QContinuesSlider *>("vignettingSlider");
    vignetting->setValue(40);
    first->waitForRuns();
    // Default record with only vignetting changed: the comparison fails if the contrast 25 or
    // saturation 80 from before the merge were still applied.
    IQAdjustingParams expected;
    expected.vignetting = 40;
    QCOMPARE(first->params(), expected);
    QTRY_COMPARE(shown(), adjusted(m_merged, expected));
}

QTEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
