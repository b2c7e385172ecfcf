// A photographer's path through the main window: progress and Cancel while merging, and saving
// that keeps the photos' metadata, takes the JPEG quality setting and never replaces a photo of
// the set unasked.
#include "hdrmerge.h"
#include "iqadjustingframe.h"
#include "iqexifrecord.h"
#include "iqhdrengine.h"
#include "iqsettings.h"
#include "iqtilesframe.h"
#include "iqwaitingdialog.h"
#include "mainwindow.h"
#include "modalscript.h"
#include "opengldriver.h"
#include "photometadata.h"
#include "testdata.h"
#include "tileselection.h"

#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Follows every waiting dialog that opens: the lines it shows, and an action on each line.
class WaitingWatcher : public QObject
{
public:
    // Installed on the application, so it sees the Show events of every object, including dialogs
    // created after it.
    WaitingWatcher() { qApp->installEventFilter(this); }
    // Removed on destruction, because the application outlives each watcher.
    ~WaitingWatcher() override { qApp->removeEventFilter(this); }
    QStringList texts;
    std::function<void(IQWaitingDialog *, const QString &)> onText;

protected:
    // Always returns false, so watching never stops a Show event from reaching the dialog.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *dialog = qobject_cast<IQWaitingDialog *>(object);
            // Each dialog is connected only once, even if shown again. QPointer entries turn null
            // when a dialog is deleted.
            if (dialog && !m_seen.contains(dialog)) {
                m_seen << dialog;
                // A text the dialog already shows when it appears is recorded as its first line.
                if (!dialog->text().isEmpty())
                    texts << dialog->text();
                // The watcher is the connection's context, so the lambda stops being called once
                // the watcher is destroyed.
                connect(dialog, &IQWaitingDialog::textShown, this, [this, dialog](const QString &text) {
                    texts << text;
                    if (onText)
                        onText(dialog, text);
                });
            }
        }
        return false;
    }

private:
    QList<QPointer<IQWaitingDialog>> m_seen;
};

std::string exifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string("<none>") : it->toString();
}

// The quantisation tables of a JPEG file: the bodies of its DQT segments.
QByteArray quantisationTables(const QByteArray &jpeg)
{
    // Walks the JPEG segments starting after the two-byte start marker. Each segment is 0xFF, a
    // marker byte, then a big-endian length that counts itself. The body is therefore length − 2
    // bytes from i + 4, and the next segment starts at i + 2 + length. The bodies of DQT (0xDB)
    // segments are appended in file order.
    QByteArray tables;
    int i = 2;
    // The walk stops at the end of the data or at any byte that does not start a segment.
    while (i + 4 <= jpeg.size() && uchar(jpeg[i]) == 0xFF) {
        const uchar marker = uchar(jpeg[i + 1]);
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        if (marker == 0xDB)
            tables += jpeg.mid(i + 4, length - 2);
        // Start of scan (0xDA) is followed by entropy-coded data, not by more segments, so the
        // walk ends there.
        if (marker == 0xDA)
            break;
        i += 2 + length;
    }
    return tables;
}

// An unreadable file gives an empty array, which the comparisons that follow then reject.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests share one window and run in declaration order. savedJpegCarriesPhotoMetadata and the
// tests after it work on the picture that saveProposesNameAfterFirstPhoto merged.
class TestPhotoWorkflow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void progressTextsInOrder();
    void cancelDuringNinePhotoMerge();
    void saveProposesNameAfterFirstPhoto();
    void savedJpegCarriesPhotoMetadata();
    void savedPngHasNoAlphaAndKeepsMetadata();
    void jpegQualitySetting();
    void replacingAPhotoOfTheSetAsks();
    void colourProfileCarried();

private:
    void select(const QStringList &files);
    void merge(const QStringList &files);
    void startOver();
    // The adjusting page exists only after a first merge; before that this returns null.
    IQAdjustingFrame *page() const { return m_window->findChild<IQAdjustingFrame *>(); }
    // The name hides the free saveAs of modalscript.h, so the body reaches it as ::saveAs.
    void saveAs(const QString &name, const QString &filter);

    QTranslator m_english;
    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
    // The three ghost photos, in name order: 0959, 0960, 0961.
    QStringList m_ghost;
};

void TestPhotoWorkflow::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    m_ghost =
        QStringList{testDataPath("brackets/ghost/IMG_0959.JPG"), testDataPath("brackets/ghost/IMG_0960.JPG"),
                    testDataPath("brackets/ghost/IMG_0961.JPG")};
    // Test mode points the standard locations at test folders, so the next line removes only the
    // test's own application data.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QVERIFY(m_dir.isValid());
    // The save dialog opens in the temporary folder, which saveProposesNameAfterFirstPhoto
    // compares, and saves land where the tests read them.
    IQSettings::instance()->setLastSaveDir(m_dir.path());
    QVERIFY(m_english.load(":/qm/language_en.qm"));
    QCoreApplication::installTranslator(&m_english);
    // One window for the whole case, deleted in cleanupTestCase. The fixed size gives the
    // screenshots the same frame.
    m_window = new MainWindow;
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestPhotoWorkflow::cleanupTestCase()
{
    delete m_window;
}

void TestPhotoWorkflow::select(const QStringList &files)
{
    IQTilesFrame *tiles = m_window->tilesFrame();
    selectPhotos(tiles, files);
}

void TestPhotoWorkflow::merge(const QStringList &files)
{
    select(files);
    // Next runs the merge in nested event loops, so the click returns with the merge done and the
    // adjusting page, page 1, showing.
    QTest::mouseClick(m_window->tilesFrame()->findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QCOMPARE(m_window->page(), 1);
    pinOpenGLDriver(); // the picture's view has opened the driver
}

void TestPhotoWorkflow::startOver()
{
    ModalScript script;
    // A "Don't Save" answer is queued only when a prompt will actually come, so the script never
    // answers a modal that was not expected.
    if (page()->isUnsaved())
        script.then(answerBox("Don't Save"));
    QTest::mouseClick(page()->findChild<QPushButton *>("newButn"), Qt::LeftButton);
    QCOMPARE(m_window->page(), 0);
}

void TestPhotoWorkflow::saveAs(const QString &name, const QString &filter)
{
    ModalScript script;
    // The single expected modal is the file dialog; its name and filter are set and it is accepted
    // through a queued call.
    script.then(::saveAs(name, filter));
    QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
    QVERIFY(script.done());
    // Any modal beyond the file dialog was rejected and named. The join lists their classes in the
    // failure.
    QVERIFY2(script.unexpected.isEmpty(), qPrintable(script.unexpected.join(',')));
}

void TestPhotoWorkflow::progressTextsInOrder()
{
    const QStringList room{testDataPath("brackets/room/stack_room_exp_2.jpg"),
                           testDataPath("brackets/room/stack_room_exp_3.jpg"),
                           testDataPath("brackets/room/stack_room_exp_4.jpg")};
    // A merge slow enough to be seen: the box is photographed while it says "Merging".
    IQHDREngine::instance()->setMergeStage([](const std::vector<cv::Mat> &aligned,
                                              const std::vector<float> &times, const cv::Mat &response,
                                              cv::Mat &hdr) {
        QThread::msleep(800);
        mergeDebevecFused(aligned, times, response, hdr);
    });
    WaitingWatcher watcher;
    // Screenshots are taken only when TVX_SCREENSHOT_DIR is set; otherwise only the texts are
    // checked.
    const QString folder = qEnvironmentVariable("TVX_SCREENSHOT_DIR");
    watcher.onText = [this, folder](IQWaitingDialog *, const QString &text) {
        if (text.startsWith(QLatin1String("Merging")) && !folder.isEmpty())
            QTimer::singleShot(400, this, [this, folder] {
                m_window->screen()
                    ->grabWindow(0)
                    .copy(m_window->frameGeometry())
                    .save(folder + "/waiting-dialog-progress.png");
            });
    };
    merge(room);
    // Passing null restores the default merge stage for the tests that follow.
    IQHDREngine::instance()->setMergeStage(nullptr);
    // Each stage with how far the merge has come, a figure that only grows.
    QCOMPARE(
        watcher.texts,
        (QStringList{QString::fromUtf8("Reading photo 1 of 3 \u2014 0%"),
                     QString::fromUtf8("Reading photo 2 of 3 \u2014 5%"),
                     QString::fromUtf8("Reading photo 3 of 3 \u2014 10%"),
                     QString::fromUtf8("Aligning \u2014 15%"), QString::fromUtf8("Calibrating \u2014 65%"),
                     QString::fromUtf8("Merging \u2014 85%"), QString::fromUtf8("Tone mapping \u2014 95%")}));
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/adjustment-after-merge.png");
    startOver();
}

void TestPhotoWorkflow::cancelDuringNinePhotoMerge()
{
    // Nine photos: the seven of the room and two of them again under other names (the repeated
    // times make the engine estimate, which reads every photo twice over: the longer path).
    QStringList nine;
    for (int i = 0; i < 7; ++i)
        nine << testDataPath(QStringLiteral("brackets/room/stack_room_exp_%1.jpg").arg(i));
    for (int i = 0; i < 2; ++i) {
        // Links under other names make the two repeated photos count as nine distinct files for
        // the tile list.
        const QString link = m_dir.filePath(QStringLiteral("again_%1.jpg").arg(i));
        QVERIFY(QFile::link(nine[i], link));
        nine << link;
    }
    IQTilesFrame *tiles = m_window->tilesFrame();
    const QString noExif = testDataPath("brackets/memorial/memorial0062.png");
    // This tile is added but left unselected, which is why the list holds 9 + 1 = 10 items.
    tiles->addFiles({noExif}); // a tile, not selected
    select(nine);
    const QString folder = qEnvironmentVariable("TVX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        m_window->grab().save(folder + "/tiles-with-times.png");
    auto *list = tiles->findChild<QListWidget *>("tileListView");
    const QStringList filesBefore = tiles->files();
    const QStringList selectedBefore = tiles->selectedFiles();
    QCOMPARE(selectedBefore.size(), 9);

    WaitingWatcher watcher;
    QElapsedTimer sinceCancel;
    // Cancel is clicked when the second of nine reads begins. The clock starts just before the
    // click, so it measures from Cancel to the return of Next.
    watcher.onText = [&sinceCancel](IQWaitingDialog *dialog, const QString &text) {
        if (!text.startsWith(QLatin1String("Reading photo 2 of 9")))
            return;
        auto *cancel = dialog->findChild<QPushButton *>("cancelButn");
        QVERIFY(cancel && cancel->isVisible());
        sinceCancel.start();
        QTest::mouseClick(cancel, Qt::LeftButton);
    };
    // The worker is the thread that reports the stages.
    QMutex workerLock;
    QPointer<QThread> worker;
    bool workerCaptured = false;
    // The lambda runs in the thread that emits, which is the worker, so currentThread names it.
    // The mutex guards the two variables, which the main thread reads later.
    connect(
        m_window, &MainWindow::mergeProgress, this,
        [&] {
            QMutexLocker locker(&workerLock);
            if (!workerCaptured) {
                worker = QThread::currentThread();
                workerCaptured = true;
            }
        },
        Qt::DirectConnection);
    // No message box may follow a cancelled merge. A box that does appear is rejected and named,
    // so the test cannot hang.
    auto noBoxes = std::make_unique<ModalScript>(); // a cancelled merge says nothing
    // The click returns when the run has ended and the window is back on the photo-set page.
    QTest::mouseClick(tiles->findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QVERIFY(sinceCancel.isValid());
    const qint64 took = sinceCancel.elapsed();
    qInfo() << "back on the photo set" << took << "ms after Cancel";
    // The window must be usable again within a second of Cancel.
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    QVERIFY(noBoxes->unexpected.isEmpty());
    // The script's timer is stopped here, before the later merge and startOver, which use their
    // own scripts.
    noBoxes.reset();
    // The run stopped while reading: no stage after it began.
    QVERIFY(std::none_of(watcher.texts.begin(), watcher.texts.end(),
                         [](const QString &text) { return text.startsWith(QLatin1String("Aligning")); }));

    QCOMPARE(m_window->page(), 0);
    QVERIFY(tiles->isVisible());
    QCOMPARE(tiles->files(), filesBefore);
    QCOMPARE(tiles->selectedFiles(), selectedBefore);
    QVERIFY(tiles->findChild<QPushButton *>("nextButn")->isEnabled());
    QCOMPARE(list->count(), 10);
    // The run is gone: nothing of it in the engine, its threads ended.
    IQHDREngine *engine = IQHDREngine::instance();
    QVERIFY(engine->items().isEmpty());
    QVERIFY(engine->hdr().empty());
    QVERIFY(!engine->isComputed());
    QVERIFY(!engine->isCancelled());
    // Disconnecting before the check stops the lambda from writing while the main thread reads.
    disconnect(m_window, &MainWindow::mergeProgress, this, nullptr);
    {
        QMutexLocker locker(&workerLock);
        QVERIFY(workerCaptured);
        // A null QPointer means the worker thread is already deleted; otherwise it must have
        // finished.
        QVERIFY(!worker || worker->isFinished());
    }
    // Waits until the finished thread has also been deleted.
    QTRY_VERIFY(worker.isNull()); // finished, then deleted

    // The next Next merges as usual.
    list->clearSelection();
    // The selection is cleared first so that only entries 2 to 4 of the nine, stack_room_exp_2 to
    // stack_room_exp_4, are merged.
    merge(nine.mid(2, 3));
    QVERIFY(page()->windowImage() && !page()->windowImage()->isNull());
    startOver();
    // All tiles are removed so that the next test begins with an empty photo set.
    tiles->findChild<QListWidget *>("tileListView")->selectAll();
    tiles->removeSelectedFiles();
}

void TestPhotoWorkflow::saveProposesNameAfterFirstPhoto()
{
    merge(m_ghost);
    // Handed over in the tiles' order, by exposure time; the name comes from the first photo of
    // the bracket by name, as it was shot.
    QStringList sources = page()->sourcePhotos();
    // The tiles are ordered by exposure time, so the shortest exposure, IMG_0960 at 1/100 s, comes
    // first. The proposed name is nonetheless taken from the first photo by name.
    QCOMPARE(QFileInfo(sources.first()).fileName(), QStringLiteral("IMG_0960.JPG")); // 1/100 s
    sources.sort();
    QCOMPARE(sources, m_ghost);
    QString proposed, folder, afterJpeg;
    ModalScript script;
    script.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        proposed = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        folder = dialog->directory().absolutePath();
        dialog->selectNameFilter("JPEG Image (*.jpeg *.jpg)");
        // The signal is emitted by hand because selecting a filter in code does not emit it. The
        // file name is read again after the window has reacted to the change.
        emit dialog->filterSelected("JPEG Image (*.jpeg *.jpg)");
        afterJpeg = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
    QVERIFY(script.done());
    // The proposal is the first photo's base name with "_HDR" and, by default, .png. After
    // choosing JPEG it becomes .jpg.
    QCOMPARE(proposed, QStringLiteral("IMG_0959_HDR.png"));
    QCOMPARE(afterJpeg, QStringLiteral("IMG_0959_HDR.jpg"));
    QCOMPARE(folder, QDir(m_dir.path()).absolutePath());
    // The dialog was rejected, so the picture stays unsaved for the next test, which saves it.
    QVERIFY(page()->isUnsaved());
}

void TestPhotoWorkflow::savedJpegCarriesPhotoMetadata()
{
    // The test relies on the ghost picture still being on the page, merged by the test before.
    QVERIFY(page() && m_window->page() == 1); // the ghost picture from the test before
    const QSize size = page()->windowImage()->size();
    saveAs("ghost.jpg", "JPEG Image (*.jpeg *.jpg)");
    QVERIFY(!page()->isUnsaved());
    const QString path = m_dir.filePath("ghost.jpg");

    // The project's own reader finds a sound EXIF segment and, on purpose, no exposure time.
    const QByteArray bytes = fileBytes(path);
    IQExifRecord record;
    QCOMPARE(
        record.parseJpeg(reinterpret_cast<const unsigned char *>(bytes.constData()), unsigned(bytes.size())),
        int(IQExifRecord::Success));
    QCOMPARE(record.exposureTime(), 0.0);

    // The reference is the middle photo by exposure time: 1/100, 1/25 (IMG_0959), 1/6.
    auto source = Exiv2::ImageFactory::open(QFile::encodeName(m_ghost[0]).toStdString());
    source->readMetadata();
    auto saved = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    saved->readMetadata();
    const Exiv2::ExifData &exif = saved->exifData();
    QCOMPARE(exifText(exif, "Exif.Image.Make"), std::string("Canon"));
    QCOMPARE(exifText(exif, "Exif.Image.Model"), std::string("Canon EOS REBEL T2i"));
    QCOMPARE(exifText(exif, "Exif.Photo.DateTimeOriginal"),
             exifText(source->exifData(), "Exif.Photo.DateTimeOriginal"));
    QCOMPARE(exifText(exif, "Exif.Photo.ISOSpeedRatings"),
             exifText(source->exifData(), "Exif.Photo.ISOSpeedRatings"));
    QCOMPARE(exifText(exif, "Exif.Photo.FNumber"), exifText(source->exifData(), "Exif.Photo.FNumber"));
    QCOMPARE(exifText(exif, "Exif.Photo.FocalLength"),
             exifText(source->exifData(), "Exif.Photo.FocalLength"));
    QCOMPARE(exifText(exif, "Exif.Photo.LensModel"), std::string("Canon EF-S 18-55mm f/3.5-5.6 IS"));
    // The saved picture's orientation is 1 and its dimensions are those of the picture itself.
    QCOMPARE(exifText(exif, "Exif.Image.Orientation"), std::string("1"));
    QCOMPARE(exifText(exif, "Exif.Photo.PixelXDimension"), std::to_string(size.width()));
    QCOMPARE(exifText(exif, "Exif.Photo.PixelYDimension"), std::to_string(size.height()));
    QCOMPARE(exifText(exif, "Exif.Image.Software"), std::string("Tellvox HDR 1.0.0.80"));
    QCOMPARE(exifText(exif, "Exif.Photo.ExposureTime"), std::string("<none>"));
    // The photo's colour space goes with its pixels.
    QCOMPARE(exifText(exif, "Exif.Photo.ColorSpace"), exifText(source->exifData(), "Exif.Photo.ColorSpace"));
    QCOMPARE(exifText(exif, "Exif.Photo.ColorSpace"), std::string("1"));
    // The time of saving with its own offset: together they name the moment of the save, wherever
    // the camera was.
    const int offset = QDateTime::currentDateTime().offsetFromUtc() / 60;
    const QString offsetText = QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60,
                                                 std::abs(offset) % 60);
    QCOMPARE(QString::fromStdString(exifText(exif, "Exif.Photo.OffsetTime")), offsetText);
    // DateTime is written in local time without a zone. Adding the offset makes it an absolute
    // moment, which must lie within 300 s of now.
    QDateTime stamped = QDateTime::fromString(QString::fromStdString(exifText(exif, "Exif.Image.DateTime")),
                                              QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    QVERIFY(stamped.isValid());
    stamped.setOffsetFromUtc(offset * 60);
    QVERIFY2(std::abs(stamped.secsTo(QDateTime::currentDateTimeUtc())) < 300,
             qPrintable(stamped.toString(Qt::ISODate)));
    // No thumbnail tags are kept, and no tag group whose name starts with the maker's prefix found
    // in the source files.
    for (const Exiv2::Exifdatum &datum : exif)
        QVERIFY2(datum.groupName() != "Thumbnail" && datum.groupName().rfind("Canon", 0) != 0,
                 datum.key().c_str());
    // No thumbnail data is embedded either.
    QVERIFY(Exiv2::ExifThumbC(exif).copy().size_ == 0);
    QCOMPARE(QImageReader(path).size(), size);
}

void TestPhotoWorkflow::savedPngHasNoAlphaAndKeepsMetadata()
{
    // Setting the same image again marks the page unsaved, so the Save button saves once more.
    page()->setImage(*page()->windowImage()); // unsaved again
    saveAs("IMG_0959_HDR.png", QString());
    const QString path = m_dir.filePath("IMG_0959_HDR.png");
    const QByteArray bytes = fileBytes(path);
    // IHDR: colour type 2 (RGB), 8 bits per sample.
    QVERIFY(bytes.startsWith("\x89PNG"));
    // After the 8-byte signature come IHDR's length (4), type (4), width (4) and height (4). So
    // bit depth is byte 24 and colour type is byte 25.
    QCOMPARE(int(uchar(bytes[24])), 8);
    QCOMPARE(int(uchar(bytes[25])), 2);
    const QImage read(path);
    QVERIFY(!read.hasAlphaChannel());
    // Compared in a common format, the saved pixels equal the page's picture.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB888),
             page()->windowImage()->convertToFormat(QImage::Format_RGB888));
    // The EXIF in the standard eXIf chunk, before the picture data; not in a text chunk that
    // validators flag.
    const int exifChunk = bytes.indexOf("eXIf");
    // The eXIf chunk must appear, and must come before the first IDAT chunk.
    QVERIFY(exifChunk > 0 && exifChunk < bytes.indexOf("IDAT"));
    QVERIFY(!bytes.contains("Raw profile type exif"));

    auto saved = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    saved->readMetadata();
    QCOMPARE(exifText(saved->exifData(), "Exif.Image.Model"), std::string("Canon EOS REBEL T2i"));
    QCOMPARE(exifText(saved->exifData(), "Exif.Image.Orientation"), std::string("1"));
}

void TestPhotoWorkflow::jpegQualitySetting()
{
    IQSettings *settings = IQSettings::instance();
    // 95 is the default. 0 is refused and leaves the stored value unchanged.
    QCOMPARE(settings->jpegQuality(), 95); // unset
    settings->setJpegQuality(0);
    QCOMPARE(settings->jpegQuality(), 95); // out of range
    settings->setJpegQuality(40);
    QCOMPARE(settings->jpegQuality(), 40);
    page()->setImage(*page()->windowImage());
    saveAs("q40.jpg", "JPEG Image (*.jpeg *.jpg)");
    settings->setJpegQuality(95);
    page()->setImage(*page()->windowImage());
    saveAs("q95.jpg", "JPEG Image (*.jpeg *.jpg)");
    // The settings file is read directly, to check that the last value was written there and not
    // only kept in memory.
    QSettings file(settings->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value("/app/jpegQuality").toInt(), 95);

    const QByteArray low = fileBytes(m_dir.filePath("q40.jpg"));
    const QByteArray high = fileBytes(m_dir.filePath("q95.jpg"));
    // The same picture at quality 95 must be more than one and a half times the size of the
    // quality 40 file.
    QVERIFY2(high.size() > low.size() * 3 / 2,
             qPrintable(QStringLiteral("%1 %2").arg(high.size()).arg(low.size())));
    const QByteArray lowTables = quantisationTables(low);
    const QByteArray highTables = quantisationTables(high);
    QVERIFY(!lowTables.isEmpty());
    // Both files carry tables of the same layout but different values.
    QCOMPARE(lowTables.size(), highTables.size());
    QVERIFY(lowTables != highTables);
    // Quality 95 quantises finely: its first luminance step (after the table's id) is small.
    QVERIFY(uchar(highTables[1]) <= 3);
    QVERIFY(uchar(lowTables[1]) > uchar(highTables[1]));
}

void TestPhotoWorkflow::replacingAPhotoOfTheSetAsks()
{
    // The page still holds the picture from earlier tests; this returns to the photo-set page.
    startOver();
    // Copies of the photos, so that the one at stake is ours to lose.
    QStringList copies;
    for (const QString &photo : m_ghost) {
        copies << m_dir.filePath(QFileInfo(photo).fileName());
        QVERIFY(QFile::copy(photo, copies.last()));
    }
    m_window->tilesFrame()->findChild<QListWidget *>("tileListView")->clearSelection();
    merge(copies);
    // copies[1] is IMG_0960, the file the saves below try to replace.
    const QByteArray photo = fileBytes(copies[1]);

    const auto confirmOverwrite = [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
    };
    {
        ModalScript script;
        QString question;
        // Three modals in order: the file dialog, its own overwrite question, and then the
        // window's question about replacing a source photo, answered Cancel.
        script.then(::saveAs("IMG_0960.JPG", "JPEG Image (*.jpeg *.jpg)"));
        script.then(confirmOverwrite); // the file dialog's own question
        script.then(answerBox("Cancel", &question));
        QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
        QVERIFY(script.done());
        QVERIFY(script.unexpected.isEmpty());
        QCOMPARE(question,
                 QString::fromUtf8("\u201cIMG_0960.JPG\u201d is one of the photos this picture was made "
                                   "from. Replace the photo with the picture?"));
        // After Cancel the photo's bytes are unchanged and the picture is still unsaved.
        QCOMPARE(fileBytes(copies[1]), photo);
        QVERIFY(page()->isUnsaved());
    }
    {
        ModalScript script;
        script.then(::saveAs("IMG_0960.JPG", "JPEG Image (*.jpeg *.jpg)"));
        script.then(confirmOverwrite);
        // With Replace, the photo is overwritten by the picture, which then counts as saved.
        script.then(answerBox("Replace"));
        QTest::mouseClick(page()->findChild<QPushButton *>("saveButn"), Qt::LeftButton);
        QVERIFY(script.done());
        QVERIFY(fileBytes(copies[1]) != photo);
        QVERIFY(!page()->isUnsaved());
    }
}

void TestPhotoWorkflow::colourProfileCarried()
{
    // The room photos share one embedded profile: the picture carries it, in JPEG and PNG.
    const QStringList room{testDataPath("brackets/room/stack_room_exp_2.jpg"),
                           testDataPath("brackets/room/stack_room_exp_3.jpg")};
    const QByteArray profile = photoIccProfile(room[0]);
    QVERIFY(!profile.isEmpty());
    QCOMPARE(photoIccProfile(room[1]), profile);
    const QImage picture(room[0]);
    PictureSaveOptions options;
    options.photos = room;
    for (const QString name : {"shared.jpg", "shared.png"}) {
        const QString path = m_dir.filePath(name);
        // savePicture is called directly, without dialogs; an empty string means it succeeded.
        QCOMPARE(savePicture(path, picture, options), QString());
        QCOMPARE(QImage(path).colorSpace(), QColorSpace::fromIccProfile(profile));
    }
    // Photos with different profiles (one has none): converted to sRGB and tagged so.
    const QString plain = m_dir.filePath("plain.png");
    // A copy saved with its colour space removed, which leaves it without an embedded profile.
    QImage untagged = QImage(room[1]).convertToFormat(QImage::Format_RGB32);
    untagged.setColorSpace(QColorSpace());
    QVERIFY(untagged.save(plain));
    QVERIFY(photoIccProfile(plain).isEmpty());
    options.photos = QStringList{room[0], plain};
    const QString mixed = m_dir.filePath("mixed.jpg");
    QCOMPARE(savePicture(mixed, picture, options), QString());
    // The two photos' profiles differ, so the picture is written as sRGB.
    QCOMPARE(QImage(mixed).colorSpace(), QColorSpace(QColorSpace::SRgb));
    // Without photos: no metadata at all.
    const QString bare = m_dir.filePath("bare.jpg");
    // Default options name no photos, so the saved file carries no EXIF at all.
    QCOMPARE(savePicture(bare, picture, PictureSaveOptions()), QString());
    auto saved = Exiv2::ImageFactory::open(QFile::encodeName(bare).toStdString());
    saved->readMetadata();
    QVERIFY(saved->exifData().empty());
}

// The window and its dialogs need a full QApplication, which this main creates.
QTEST_MAIN(TestPhotoWorkflow)
#include "tst_photoworkflow.moc"
