/*
 * Tests the photo-set page built around IQTilesFrame. The page turns added, dropped or chosen
 * files into tiles, reads thumbnails, sizes and exposure times on its reader pool, and hands the
 * selected photos to the IQHDREngine singleton. Each test builds its own frame, drives it through
 * public calls and synthetic mouse, drag and context-menu events, and checks the tile list, which
 * it finds by object name. Modal dialogs and menus block the click that opens them, so helpers
 * poll for them with timers and answer them from inside the nested event loop. Most tests wait for
 * the reader pool before the frame is destroyed, and they clear the engine after handing it
 * photos.
 */
#include "iqfilebrowserframe.h"
#include "iqhdrengine.h"
#include "iqiconreadthread.h"
#include "iqsettings.h"
#include "iqtilesframe.h"
#include "startup.h"
#include "testdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps every thread of a pool busy until released, so that later reads stay queued.
class Blocker : public QRunnable
{
public:
    // Only a reference is held, so the semaphore must outlive every Blocker still queued or
    // running in the pool.
    explicit Blocker(QSemaphore &gate) : m_gate(gate) {}
    // A default-constructed QSemaphore has no permits, so this acquire blocks until the test
    // releases one permit per Blocker.
    void run() override { m_gate.acquire(); }

private:
    QSemaphore &m_gate;
};

// QImageWriter picks the format from the suffix, so ".png" and ".jpg" paths give PNG and JPEG
// files. A failed write returns an empty string, which is why every caller checks isEmpty.
QString writeImage(const QString &path, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QImageWriter writer(path);
    if (!writer.write(image))
        return QString();
    return path;
}

QListWidget *tileList(QWidget *frame)
{
    // The list is found by object name, so if the name changes this returns null and the caller
    // crashes on first use.
    return frame->findChild<QListWidget *>(QStringLiteral("tileListView"));
}

// A linear scan compares each row's PathRole data with the path. The comparison is case-sensitive,
// and null comes back when no tile has that path.
QListWidgetItem *tileWithPath(QListWidget *list, const QString &path)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(IQFileBrowserFrame::PathRole).toString() == path)
            return list->item(row);
    return nullptr;
}

bool hasThumbnail(QListWidgetItem *item)
{
    // A null item counts as having no thumbnail, so QTRY loops can poll before the tile exists.
    return item && !item->icon().isNull();
}

QColor iconPixel(QListWidgetItem *item, int x, int y)
{
    // The icon is rendered at 120 x 120, so x and y are in that space, the same space the
    // thumbnail tests use when they reason about margins.
    return item->icon().pixmap(120, 120).toImage().pixelColor(x, y);
}

void clickRow(QListWidget *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The click goes to the viewport, where an item view takes its mouse events. It lands at the
    // centre of the row's visual rectangle, and the modifiers make Shift and Ctrl selection
    // possible.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

} // namespace

// Each private slot is one test, run in declaration order. initTestCase runs once before the
// others and fills the two shared fixtures.
class TestPhotoSetPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbnailSize_data();
    void thumbnailSize();
    void thumbnailIsCentredWithSizeInToolTip();
    void duplicatesIgnoreLetterCase();
    void unreadableFileStillGetsATile();
    void rawFileThumbnailFromPreview();
    void cutJpegTileSaysDamaged();
    void fifoDoesNotHoldTheReader();
    void removalCancelsQueuedReadsAndKeepsLaterTilesRight();
    void controlsAtStart();
    void tilesFlowWithThePageWidth();
    void longNamesKeepTheirEnds();
    void buttonsFollowTheSelection();
    void nextHandsSelectionToEngineInRowOrder();
    void addPhotosRemembersTheFolder();
    void exposureText_data();
    void exposureText();
    void tilesShowExposureTimes();
    void dropAddsOnlyNewPhotos();
    void dropOfNoPhotoIsRefused();
    void removeGhostsIsRememberedAndHandedToEngine();
    void tilesTakeTheirPlaceByExposure();
    void anyTilesCanBePicked();
    void noteCountsTheSelection();
    void unreadablePhotosAreRefusedByName();
    void exposureTimeSetOnATile_data();
    void exposureTimeSetOnATile();
    void exposureListGivesTimes();

private:
    // Holds every file the tests write; it is removed with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Five 64 x 48 PNGs, photo0 to photo4, filled red, green, blue, yellow and cyan. Tests pick
    // them by index, and some check those colours in thumbnails.
    QStringList m_photos;
};

void TestPhotoSetPage::initTestCase()
{
    // Test mode sends the standard locations to a separate test folder. Wiping its app-data folder
    // means nothing left there by an earlier run is found.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QVERIFY(m_dir.isValid());
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    // A failed write stops initTestCase, and Qt then skips every test, so none of them sees a
    // short m_photos list.
    for (int i = 0; i < 5; ++i) {
        const QString path =
            writeImage(m_dir.filePath(QStringLiteral("photo%1.png").arg(i)), QSize(64, 48), colors[i]);
        QVERIFY(!path.isEmpty());
        m_photos << path;
    }
}

void TestPhotoSetPage::thumbnailSize_data()
{
    QTest::addColumn<QSize>("original");
    QTest::addColumn<QSize>("thumbnail");
    // The longer side becomes 120 and the other side is scaled to match, so 4000 x 3000 gives 120
    // x 90 and 3000 x 4000 gives 90 x 120.
    QTest::newRow("4000 x 3000") << QSize(4000, 3000) << QSize(120, 90);
    QTest::newRow("portrait") << QSize(3000, 4000) << QSize(90, 120);
    // Images no larger than 120 on either side keep their own size.
    QTest::newRow("small kept") << QSize(100, 50) << QSize(100, 50);
    QTest::newRow("exactly 120") << QSize(120, 120) << QSize(120, 120);
    // 50 * 120 / 121 is about 49.6, and the expected 49 shows the fraction is dropped rather than
    // rounded.
    QTest::newRow("truncated") << QSize(121, 50) << QSize(120, 49);
}

void TestPhotoSetPage::thumbnailSize()
{
    QFETCH(QSize, original);
    QFETCH(QSize, thumbnail);
    QCOMPARE(IQIconReadThread::thumbnailSize(original), thumbnail);
}

void TestPhotoSetPage::thumbnailIsCentredWithSizeInToolTip()
{
    // A 4000 x 3000 source forces the downscaling path. A file written by Qt carries no EXIF.
    const QString path = writeImage(m_dir.filePath("wide.jpg"), QSize(4000, 3000), Qt::red);
    QVERIFY(!path.isEmpty());
    IQTilesFrame frame;
    frame.addFiles({path});
    QListWidgetItem *item = tileList(&frame)->item(0);
    // Thumbnails arrive from the reader pool, so the test polls until the icon is set.
    QTRY_VERIFY(hasThumbnail(item));

    // No EXIF in a file Qt wrote: the second line says the merge will estimate.
    QCOMPARE(item->text(), QStringLiteral("wide.jpg\n") + IQFileBrowserFrame::exposureText(0));
    // The tile's size hint is a fixed 120 x 160, whatever the photo's size.
    QCOMPARE(item->sizeHint(), QSize(120, 160));
    // The tooltip joins the file name and the original pixel size with CR LF.
    QCOMPARE(item->toolTip(), QStringLiteral("wide.jpg\r\n4000 x 3000"));
    // 120 x 90 drawn into 110 x 110 at (5, 0): 110 x 82, rows 14 to 95.
    QVERIFY(iconPixel(item, 60, 55).red() > 240 && iconPixel(item, 60, 55).green() < 20); // JPEG rounds
    // Rows 5 and 105 lie outside rows 14 to 95, and columns 2 and 117 lie outside columns 5 to
    // 114, so those pixels stay transparent. Columns 6 and 113 fall just inside the drawn picture.
    QCOMPARE(iconPixel(item, 60, 5).alpha(), 0);
    QCOMPARE(iconPixel(item, 60, 105).alpha(), 0);
    QCOMPARE(iconPixel(item, 2, 55).alpha(), 0);
    QCOMPARE(iconPixel(item, 117, 55).alpha(), 0);
    QCOMPARE(iconPixel(item, 6, 55).alpha(), 255);
    QCOMPARE(iconPixel(item, 113, 55).alpha(), 255);
}

void TestPhotoSetPage::duplicatesIgnoreLetterCase()
{
    IQTilesFrame frame;
    const QString lower = m_dir.filePath("a.jpg");
    const QString upper = m_dir.filePath("A.JPG");
    // a.jpg and A.JPG do not exist on disk; duplicates are judged on the path text, before any
    // read.
    frame.addFiles({lower, m_photos[0]});
    frame.addFiles({upper, m_photos[0].toUpper(), m_photos[1]});
    // The first spelling added is kept. The upper-case copies of both earlier paths are dropped,
    // so the second call adds only m_photos[1].
    QCOMPARE(frame.files(), QStringList({lower, m_photos[0], m_photos[1]}));
    QCOMPARE(tileList(&frame)->count(), 3);
    // Waits until the pool is idle so the frame is not destroyed while its reads are running.
    QTRY_VERIFY(frame.readerPool()->activeThreadCount() == 0);
}

void TestPhotoSetPage::unreadableFileStillGetsATile()
{
    // The photo suffix lets this text file in; reading it then fails.
    QFile text(m_dir.filePath("notes.jpg"));
    QVERIFY(text.open(QFile::WriteOnly));
    text.write("not a picture\n");
    text.close();

    IQTilesFrame frame;
    frame.addFiles({text.fileName()});
    QListWidgetItem *item = tileList(&frame)->item(0);
    // The tooltip is set only when the read finishes, so an empty tooltip means the read is still
    // pending.
    QTRY_VERIFY(!item->toolTip().isEmpty());
    // Marked as a damaged photo is, with no size it could not know.
    QCOMPARE(item->toolTip(), QStringLiteral("notes.jpg\r\nIDS_UNREADABLE"));
    // Besides the tooltip text, the failure is stored as item data under UnreadableRole.
    QVERIFY(item->data(IQFileBrowserFrame::UnreadableRole).toBool());
    // Pixel (10, 55) lies in a reddish band across the middle of the icon. Pixel (60, 20) above it
    // stays transparent, because no picture is drawn for the file. The colour is printed if the
    // check fails.
    const QColor band = iconPixel(item, 10, 55);
    QVERIFY2(band.red() > 120 && band.green() < 60 && band.alpha() > 200,
             qPrintable(band.name(QColor::HexArgb)));
    QCOMPARE(iconPixel(item, 60, 20).alpha(), 0);
}

void TestPhotoSetPage::cutJpegTileSaysDamaged()
{
    const QString whole = writeImage(m_dir.filePath("whole.jpg"), QSize(400, 300), Qt::blue);
    QVERIFY(!whole.isEmpty());
    QFile source(whole);
    QVERIFY(source.open(QFile::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile cut(m_dir.filePath("cut.jpg"));
    QVERIFY(cut.open(QFile::WriteOnly));
    // Keeping the first 60 percent of the bytes leaves the header intact, which is why the damaged
    // tile still reports 400 x 300, but the image data ends early.
    cut.write(bytes.left(bytes.size() * 6 / 10));
    cut.close();

    // The German catalogue for this test only: the caption is the catalogue's, not the key.
    QLocale::setDefault(QLocale(QLocale::German));
    // The default locale is German only around loadTranslation, as the catalogue follows it. C is
    // restored at once, so everything after it runs under the C locale.
    loadTranslation();
    QLocale::setDefault(QLocale::c());
    // QCOMPARE and QVERIFY return from the test on failure, so a destructor removes the
    // translator. This keeps the German catalogue from reaching later tests even when a check
    // fails.
    struct Uninstall
    {
        ~Uninstall() { QCoreApplication::removeTranslator(globalTranslator()); }
    } uninstall;

    IQTilesFrame frame;
    frame.addFiles({whole, cut.fileName()});
    QListWidgetItem *sound = tileWithPath(tileList(&frame), whole);
    QListWidgetItem *damaged = tileWithPath(tileList(&frame), cut.fileName());
    // Both reads run in the pool, so the test waits until both tooltips are filled.
    QTRY_VERIFY(!sound->toolTip().isEmpty() && !damaged->toolTip().isEmpty());

    QCOMPARE(sound->toolTip(), QStringLiteral("whole.jpg\r\n400 x 300"));
    // A third tooltip line marks the damage, here in German.
    QCOMPARE(damaged->toolTip(), QStringLiteral("cut.jpg\r\n400 x 300\r\nBesch\u00e4digt"));
    // A JPEG cut short has no end for the EXIF reader either: no time to show.
    QCOMPARE(damaged->text(), QStringLiteral("cut.jpg\nkeine EXIF-Zeit"));
    // The caption's band across the middle; no grey-filled thumbnail around it.
    const QColor band = iconPixel(damaged, 10, 55);
    QVERIFY2(band.red() > 120 && band.green() < 60 && band.alpha() > 200,
             qPrintable(band.name(QColor::HexArgb)));
    QCOMPARE(iconPixel(damaged, 60, 20).alpha(), 0);
    // The whole file gives a blue thumbnail at the same spot that is transparent on the damaged
    // tile.
    QVERIFY(iconPixel(sound, 60, 20).blue() > 200);

    // A picture of the frame is always saved in the temporary folder; the environment variable
    // only adds a second copy at a chosen path.
    frame.grab().save(m_dir.filePath("damaged-tile.png"));
    if (!qEnvironmentVariableIsEmpty("TVX_SCREENSHOT"))
        frame.grab().save(qEnvironmentVariable("TVX_SCREENSHOT"));
}

void TestPhotoSetPage::fifoDoesNotHoldTheReader()
{
    const QString fifo = m_dir.filePath("pipe.jpg");
    // Opening a FIFO for reading blocks until some process opens it for writing, and that is the
    // case the reader must come through.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    IQTilesFrame frame;
    // Destroyed before the frame, which waits for its readers: a reader blocked in the FIFO's
    // open is let go by a writer that comes and goes, so a failure cannot hang the test.
    struct Release
    {
        QString path;
        ~Release()
        {
            // With O_NONBLOCK this open fails at once when no reader is waiting, so the destructor
            // cannot block. When a reader is blocked, the open lets it through and the close gives
            // it end of file.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    } release{fifo};
    frame.addFiles({fifo, m_photos[0]});
    QListWidgetItem *pipe = tileWithPath(tileList(&frame), fifo);
    // The pipe must be marked unreadable within five seconds, even though no writer ever sends it
    // data.
    QTRY_VERIFY_WITH_TIMEOUT(!pipe->toolTip().isEmpty(), 5000);
    QCOMPARE(pipe->toolTip(), QStringLiteral("pipe.jpg\r\nIDS_UNREADABLE"));
    // The photo added with the pipe must still get its thumbnail.
    QTRY_VERIFY(hasThumbnail(tileWithPath(tileList(&frame), m_photos[0])));
}

void TestPhotoSetPage::rawFileThumbnailFromPreview()
{
    TVX_REQUIRE_TESTDATA("raw/canon_eos_d30.crw");
    const QString raw = testDataPath("raw/canon_eos_d30.crw");
    IQTilesFrame frame;
    frame.addFiles({raw});
    QListWidgetItem *item = tileList(&frame)->item(0);
    // The wait is twenty seconds instead of QTRY's default five, since the RAW file's preview is
    // read in the pool.
    QTRY_VERIFY_WITH_TIMEOUT(hasThumbnail(item), 20000);
    // Only the start of the size line is checked.
    QVERIFY2(item->toolTip().startsWith("canon_eos_d30.crw\r\n2"), qPrintable(item->toolTip()));
    QCOMPARE(iconPixel(item, 60, 55).alpha(), 255);
}

void TestPhotoSetPage::removalCancelsQueuedReadsAndKeepsLaterTilesRight()
{
    IQTilesFrame frame;
    QListWidget *list = tileList(&frame);
    QSemaphore gate;
    // Four Blockers are started before any file is added, so the photo reads queue behind them.
    for (int i = 0; i < 4; ++i)
        frame.readerPool()->start(new Blocker(gate));
    // The test waits until four Blockers are running before it queues any read.
    QTRY_COMPARE(frame.readerPool()->activeThreadCount(), 4);

    // Photos 0 to 3 are red, green, blue and yellow.
    frame.addFiles(m_photos.mid(0, 4));
    // Removing the green tile at row 1 while its read is still queued moves photos 2 and 3 up one
    // row.
    list->item(1)->setSelected(true);
    frame.removeSelectedFiles();
    QCOMPARE(frame.files(), QStringList({m_photos[0], m_photos[2], m_photos[3]}));
    QCOMPARE(list->count(), 3);

    // One permit per Blocker frees their threads and lets the queued reads run.
    gate.release(4);
    QTRY_VERIFY(hasThumbnail(tileWithPath(list, m_photos[3])));
    QTRY_VERIFY(hasThumbnail(tileWithPath(list, m_photos[2])));
    QTRY_VERIFY(hasThumbnail(tileWithPath(list, m_photos[0])));
    // Each thumbnail on its own tile: photo 2 is blue, photo 3 yellow.
    QCOMPARE(iconPixel(tileWithPath(list, m_photos[2]), 60, 55), QColor(Qt::blue));
    // The colours show each result reached the tile of its own path after the rows shifted.
    QCOMPARE(iconPixel(tileWithPath(list, m_photos[3]), 60, 55), QColor(Qt::yellow));
    // The pool must finish within ten seconds so no read outlives the frame; waitForDone returns
    // false on timeout.
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::controlsAtStart()
{
    IQTilesFrame frame;
    // The frame is shown at a fixed size, since the visibility checks need an exposed window.
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QListWidget *list = tileList(&frame);
    auto *add = frame.findChild<QPushButton *>("selectTileButn");
    auto *remove = frame.findChild<QPushButton *>("removeTileButn");
    auto *next = frame.findChild<QPushButton *>("nextButn");
    auto *note = frame.findChild<QLabel *>("noteLabel");
    QVERIFY(list && add && remove && next && note);
    for (QWidget *shown :
         {static_cast<QWidget *>(list), static_cast<QWidget *>(add), static_cast<QWidget *>(remove),
          static_cast<QWidget *>(next), static_cast<QWidget *>(note)})
        QVERIFY2(shown->isVisible(), shown->objectName().toLatin1().constData());
    // With no catalogue installed, texts appear as their keys, so this check proves which key each
    // widget uses.
    QCOMPARE(add->text(), QStringLiteral("IDS_ADD_PHOTOS")); // no catalogue installed here
    QCOMPARE(note->text(), QStringLiteral("IDS_NOTE"));
    // Nothing to remove or merge yet: only Add Photos can be pressed.
    QVERIFY(add->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(!next->isEnabled());
    // The spy proves that clicking the disabled button emits nothing.
    QSignalSpy nextSpy(&frame, &IQTilesFrame::next);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(nextSpy.count(), 0);
}

// Tiles fill the page's width row by row and flow onto more rows when the page narrows.
void TestPhotoSetPage::tilesFlowWithThePageWidth()
{
    // More tiles than one row holds at the page's smallest width.
    QStringList photos = m_photos;
    // The five photos plus three grey ones make eight tiles.
    for (int i = 0; i < 3; ++i) {
        photos << writeImage(m_dir.filePath(QStringLiteral("flow%1.png").arg(i)), QSize(64, 48), Qt::gray);
        QVERIFY(!photos.last().isEmpty());
    }
    IQTilesFrame frame;
    frame.resize(1400, 500);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(photos);
    QListWidget *list = tileList(&frame);
    QCOMPARE(list->count(), photos.size());
    const int last = list->count() - 1;
    auto tile = [list](int row) { return list->visualItemRect(list->item(row)); };
    // At 1400 pixels all eight tiles sit in the first row: the last tile has the same top as the
    // first, and each tile starts at or after the right edge of the one before.
    QTRY_VERIFY(tile(last).top() == tile(0).top());
    for (int row = 1; row <= last; ++row)
        QVERIFY(tile(row).left() >= tile(row - 1).right());
    QVERIFY(tile(0).width() >= 120 && tile(0).height() >= 120); // room for a whole thumbnail

    // The width from minimumSizeHint is the narrowest the page allows; at that width the tiles
    // must wrap onto a further row.
    frame.resize(frame.minimumSizeHint().width(), 500);
    QTRY_VERIFY(tile(last).top() > tile(0).top());
    // Every tile must end inside the viewport's width, so wrapping rather than a horizontal
    // scrollbar absorbs the narrowing.
    for (int row = 0; row <= last; ++row)
        QVERIFY(tile(row).right() < list->viewport()->width()); // no sideways scrolling
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

// Two photos of one bracket with long names that differ only at the end, and the same picture:
// their tiles must not look the same, so the names are cut in the middle, not at the end.
void TestPhotoSetPage::longNamesKeepTheirEnds()
{
    // Names ending in 1 and 2 differ only in the last digit, and both files get the same colour,
    // so only the captions can tell the tiles apart.
    const QString stem = m_dir.filePath("a_long_bracket_name_from_the_camera_exposure_");
    const QStringList photos{writeImage(stem + "1.png", QSize(64, 48), Qt::darkCyan),
                             writeImage(stem + "2.png", QSize(64, 48), Qt::darkCyan)};
    QVERIFY(!photos.contains(QString()));
    IQTilesFrame frame;
    frame.resize(900, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(photos);
    // The reads finish first, so the icons, and with them the drawn tiles, are final before
    // grabbing.
    QVERIFY(frame.readerPool()->waitForDone(10000));
    QListWidget *list = tileList(&frame);
    QCOMPARE(list->count(), 2);
    // Lets the list lay out and paint the new items before their rectangles are read.
    QCoreApplication::processEvents();
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    QCOMPARE(first.size(), second.size());
    // The caption under the icon, as drawn.
    const int iconBottom = list->iconSize().height();
    // The caption area is the part of the tile below the icon height, measured from the tile's
    // top-left corner. It is moved onto each tile before grabbing.
    const QRect caption(0, iconBottom, first.width(), first.height() - iconBottom);
    const QImage a = list->viewport()->grab(caption.translated(first.topLeft())).toImage();
    const QImage b = list->viewport()->grab(caption.translated(second.topLeft())).toImage();
    QVERIFY(!a.isNull() && a.size() == b.size());
    // If names were cut at the end, both captions would show the same shared stem and the two
    // images would match.
    QVERIFY2(a != b, "the two tiles' names look the same");
}

void TestPhotoSetPage::buttonsFollowTheSelection()
{
    IQTilesFrame frame;
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(m_photos);
    QListWidget *list = tileList(&frame);
    auto *remove = frame.findChild<QPushButton *>("removeTileButn");
    auto *next = frame.findChild<QPushButton *>("nextButn");

    // Adding selects nothing.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!next->isEnabled());

    // A plain click selects one tile, which is enough for Remove but not for Next.
    clickRow(list, 0);
    QVERIFY(remove->isEnabled());
    QVERIFY(!next->isEnabled());
    // Shift extends the selection from row 0. Two tiles are still too few, and the third enables
    // Next.
    clickRow(list, 1, Qt::ShiftModifier);
    QCOMPARE(list->selectedItems().size(), 2);
    QVERIFY(!next->isEnabled());
    clickRow(list, 2, Qt::ShiftModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QVERIFY(next->isEnabled());

    // Removing the three selected tiles leaves photos 3 and 4 and an empty selection, which
    // disables Next again.
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(frame.files(), QStringList({m_photos[3], m_photos[4]}));
    QVERIFY(!next->isEnabled());
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::nextHandsSelectionToEngineInRowOrder()
{
    IQTilesFrame frame;
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(m_photos);
    QListWidget *list = tileList(&frame);
    // Clicking row 3 and then Shift-clicking row 1 selects rows 1 to 3, from the bottom up.
    clickRow(list, 3);
    clickRow(list, 1, Qt::ShiftModifier);

    QSignalSpy next(&frame, &IQTilesFrame::next);
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    // The signal carries the frame as a QFrame pointer.
    QCOMPARE(next.at(0).at(0).value<QFrame *>(), &frame);

    QStringList handed;
    // items() follows row order, not click order, so the expected paths are photos 1, 2 and 3.
    for (const IQExposureItem &item : IQHDREngine::instance()->items())
        handed << item.path;
    QCOMPARE(handed, QStringList({m_photos[1], m_photos[2], m_photos[3]}));
    // The engine is a singleton shared by all tests, so its items are cleared before the next
    // test.
    IQHDREngine::instance()->clear();
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::addPhotosRemembersTheFolder()
{
    const QString start = m_dir.filePath("start");
    QVERIFY(QDir().mkpath(start));
    // The start folder is stored in the settings singleton, and the dialog is expected to open
    // there.
    IQSettings::instance()->setLastOpenTileDir(start);
    IQTilesFrame frame;
    // The click below opens a modal file dialog and returns only when it closes. A timer owned by
    // the frame therefore polls for the dialog from inside the dialog's event loop.
    auto *timer = new QTimer(&frame);
    timer->setInterval(20);
    QString startedIn;
    connect(timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped first, so this slot does not run again while the dialog is being
        // answered.
        timer->stop();
        startedIn = dialog->directory().absolutePath();
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        // Set at once: typing would let the completer rewrite the first name.
        edit->setText(QStringLiteral("\"%1\" \"%2\"").arg(m_photos[1], m_photos[0]));
        // Queued, so accept runs after this slot returns, from the dialog's own event loop.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start();
    QTest::mouseClick(frame.findChild<QPushButton *>("selectTileButn"), Qt::LeftButton);

    // The dialog opened at the saved folder. After the choice, the setting moves to the folder
    // that holds the chosen photos.
    QCOMPARE(startedIn, start);
    QCOMPARE(IQSettings::instance()->lastOpenTileDir(), m_dir.path());
    QCOMPARE(frame.files().size(), 2);
    // Only membership is checked, not the order of the two chosen files.
    QVERIFY(frame.files().contains(m_photos[0]) && frame.files().contains(m_photos[1]));
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::exposureText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // Whole and decimal seconds from one second up are written in seconds, without trailing zeros.
    QTest::newRow("2 s") << 2.0 << "2 s";
    QTest::newRow("30 s") << 30.0 << "30 s";
    QTest::newRow("1.3 s") << 1.3 << "1.3 s";
    QTest::newRow("1 s") << 1.0 << "1 s";
    // Below one second, a value whose inverse is a whole number is written as 1/n. 1.0 / 3 is not
    // exactly a third as a double, yet it still gives 1/3.
    QTest::newRow("1/2") << 0.5 << "1/2 s";
    QTest::newRow("1/3 as stored") << 1.0 / 3 << "1/3 s";
    QTest::newRow("1/250") << 0.004 << "1/250 s";
    QTest::newRow("1/4000") << 1.0 / 4000 << "1/4000 s";
    // The inverse of 0.4 is 2.5, not a whole number, so the value stays a decimal.
    QTest::newRow("0.4 is no fraction of 1") << 0.4 << "0.4 s";
}

void TestPhotoSetPage::exposureText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(IQFileBrowserFrame::exposureText(seconds), text);
}

void TestPhotoSetPage::tilesShowExposureTimes()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    // As the expected texts show, exp_0 and exp_6 are the longest and shortest frames of the room
    // bracket.
    const QString longest = testDataPath("brackets/room/stack_room_exp_0.jpg");
    const QString shortest = testDataPath("brackets/room/stack_room_exp_6.jpg");
    const QString noExif = m_photos.first(); // written by Qt, no EXIF

    IQTilesFrame frame;
    frame.addFiles({longest, shortest, noExif});
    QListWidget *list = tileList(&frame);
    // The order is checked only after every read has finished, since the times come from the
    // reads.
    QTRY_VERIFY(frame.readerPool()->activeThreadCount() == 0);
    QTRY_VERIFY(hasThumbnail(list->item(2)));
    // In the order of their times, the photo without one last.
    QCOMPARE(list->item(0)->text(), QStringLiteral("stack_room_exp_6.jpg\n1/4000 s"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("stack_room_exp_0.jpg\n2 s"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("photo0.png\n") + IQFileBrowserFrame::exposureText(0));
    // Besides the text, the time in seconds is kept as item data under ExposureRole.
    QCOMPARE(list->item(0)->data(IQFileBrowserFrame::ExposureRole).toDouble(), 1.0 / 4000);
    // The engine reads the same times from the same files, camera RAW files included.
    QCOMPARE(IQIconReadThread::exposureTimeOf(longest), 2.0);
    // The RAW file's time is 10/300, that is 1/30 of a second.
    QCOMPARE(IQIconReadThread::exposureTimeOf(testDataPath("raw/nikon_d7100_preview_only.nef")), 10.0 / 300);

    frame.resize(700, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // A screenshot is saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("TVX_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        frame.grab().save(folder + QStringLiteral("/tiles-with-times.png"));
}

namespace {

// Sends a file manager's drag over the page and drops it there; returns whether the page took it.
bool dropOn(QWidget *page, const QList<QUrl> &urls, bool *enterAccepted = nullptr)
{
    // The URLs are packed as a file manager packs them.
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = page->rect().center();
    // The drop is sent only when the enter event was accepted, as Qt delivers drops only to a
    // widget that accepted the drag. If the enter is refused, the function returns false with no
    // drop sent.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    if (enterAccepted)
        *enterAccepted = enter.isAccepted();
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
    return drop.isAccepted();
}

} // namespace

void TestPhotoSetPage::dropAddsOnlyNewPhotos()
{
    QFile text(m_dir.filePath("readme.txt"));
    QVERIFY(text.open(QFile::WriteOnly));
    text.write("not a photo\n");
    text.close();

    IQTilesFrame frame;
    // Drops must be enabled on the frame itself for the drag events to reach it.
    QVERIFY(frame.acceptDrops());
    frame.addFiles({m_photos[0]});
    // A photo already there, a new one, a text file, a folder and a remote address: one tile more.
    QVERIFY(dropOn(&frame, {QUrl::fromLocalFile(m_photos[0]), QUrl::fromLocalFile(m_photos[1]),
                            QUrl::fromLocalFile(text.fileName()), QUrl::fromLocalFile(m_dir.path()),
                            QUrl(QStringLiteral("https://example.com/photo.jpg"))}));
    // The drop counts as accepted even though four of the five URLs are filtered out; only
    // m_photos[1] is added.
    QCOMPARE(frame.files(), (QStringList{m_photos[0], m_photos[1]}));
    QCOMPARE(tileList(&frame)->count(), 2);
    // The new tile is read like one added by addFiles.
    QTRY_VERIFY(hasThumbnail(tileList(&frame)->item(1)));
    // The upper-case suffix of a camera's file is a photo type all the same.
    const QString upper = m_dir.filePath(QStringLiteral("IMG_0001.PNG"));
    // A copy of a PNG under an upper-case suffix.
    QVERIFY(QFile::copy(m_photos[2], upper));
    QVERIFY(dropOn(&frame, {QUrl::fromLocalFile(upper)}));
    QCOMPARE(frame.files().size(), 3);
}

void TestPhotoSetPage::dropOfNoPhotoIsRefused()
{
    QFile text(m_dir.filePath("list.txt"));
    QVERIFY(text.open(QFile::WriteOnly));
    // The file's text names a photo, but the file itself is a .txt file.
    text.write("photo0.png\n");
    text.close();

    IQTilesFrame frame;
    // Starts true, so the check after the call proves that dropOn set it to false.
    bool entered = true;
    QVERIFY(!dropOn(&frame, {QUrl::fromLocalFile(text.fileName())}, &entered));
    QVERIFY(!entered); // the cursor says no before the drop
    QCOMPARE(frame.files(), QStringList());
    QCOMPARE(tileList(&frame)->count(), 0);
    // Plain text naming a photo is not a file drop either.
    QMimeData data;
    // The mime data carries text and no URLs.
    data.setText(m_photos[0]);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QVERIFY(!enter.isAccepted());
}

void TestPhotoSetPage::removeGhostsIsRememberedAndHandedToEngine()
{
    // Starting from an unticked setting, the loop's first page shows the box unticked.
    IQSettings::instance()->setRemoveGhosts(false);
    IQHDREngine *engine = IQHDREngine::instance();
    // The first pass ticks the box and the second unticks it. Each pass uses a new page, which
    // reads the setting left by the page before.
    for (bool ticked : {true, false}) {
        IQTilesFrame frame;
        frame.resize(800, 400);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto *box = frame.findChild<QCheckBox *>("removeGhostsCheck");
        QVERIFY(box);
        QCOMPARE(box->text(), QString("IDS_REMOVE_GHOSTS"));
        // Each page starts as the last one was left.
        QCOMPARE(box->isChecked(), !ticked);
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->isChecked(), ticked);
        QCOMPARE(IQSettings::instance()->removeGhosts(), ticked);
        // The value reaches the ini file at once under /app/removeGhosts, as a separate QSettings
        // reading it shows.
        QCOMPARE(QSettings(IQSettings::instance()->fileName(), QSettings::IniFormat)
                     .value("/app/removeGhosts")
                     .toBool(),
                 ticked);
        if (ticked && qEnvironmentVariableIsSet("TVX_SCREENSHOT"))
            frame.grab().save(qEnvironmentVariable("TVX_SCREENSHOT"));

        // The engine is first set to the opposite of what the box implies. The check after Next
        // then proves the page set the strength: Medium when ticked, Off when unticked.
        engine->setGhostRemoval(ticked ? GhostStrength::Off : GhostStrength::High);
        frame.addFiles(m_photos);
        QListWidget *list = tileList(&frame);
        // Selects rows 0 to 2, three tiles, which is enough for Next.
        clickRow(list, 0);
        clickRow(list, 2, Qt::ShiftModifier);
        QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
        QCOMPARE(int(engine->ghostRemoval()), int(ticked ? GhostStrength::Medium : GhostStrength::Off));
        engine->clear();
        QVERIFY(frame.readerPool()->waitForDone(10000));
    }
    // The last pass unticked the box, so the engine ends with ghost removal off.
    QCOMPARE(int(engine->ghostRemoval()), int(GhostStrength::Off));
}

namespace {

// Runs step from the event loop every 10 ms until it returns true: it answers the menu or the
// modal dialog that a click is about to open.
void whenOpen(QObject *owner, std::function<bool()> step)
{
    // The timer is parented to owner, so it is deleted along with the owner if step never
    // succeeds.
    auto *timer = new QTimer(owner);
    timer->setInterval(10);
    // step is copied into the slot, so the caller's callable may go out of scope. The timer keeps
    // firing while a menu or modal dialog runs its own event loop.
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (step())
            timer->deleteLater();
        else
            return;
        // The timer is stopped as well, so no further timeout fires before the deferred deletion.
        timer->stop();
    });
    timer->start();
}

// Opens the tile list's context menu over the row (or an empty spot for row -1) and clicks the
// action of that object name.
void chooseFromTileMenu(QListWidget *list, int row, const QString &action)
{
    // For row -1, the point is 5 pixels in from the bottom-right corner of the viewport.
    const QPoint at = row >= 0 ? list->visualItemRect(list->item(row)).center()
                               : QPoint(list->viewport()->width() - 5, list->viewport()->height() - 5);
    whenOpen(list, [action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return false;
        // Actions are found by object name among the menu's children.
        QAction *chosen = menu->findChild<QAction *>(action);
        // When the action is not found, the menu is closed and polling ends, so the test fails on
        // its later checks instead of hanging inside the menu's loop.
        if (!chosen) {
            menu->close();
            return true;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        return true;
    });
    // The answer is installed before the event is sent, because sending it opens the menu and
    // blocks until the menu closes. The global position is mapped from the viewport point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
}

// The text and icon of the next message box, which is then closed with its first button.
struct BoxSeen
{
    QString text;
    // The default values mark a box that has not been seen yet.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
};

// seen must stay valid until the box appears. Its flag lets QTRY_VERIFY wait for the answer.
void answerBox(QObject *owner, BoxSeen *seen)
{
    whenOpen(owner, [seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        seen->seen = true;
        // Text and icon are copied before the click, which closes the box.
        seen->text = box->text();
        seen->icon = box->icon();
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        return true;
    });
}

// Installs the English catalogue for one test, so that texts with numbers can be read.
struct EnglishCatalogue
{
    // The same locale steps as the German test: English only around the load, then C again.
    EnglishCatalogue()
    {
        QLocale::setDefault(QLocale(QLocale::English));
        loadTranslation();
        QLocale::setDefault(QLocale::c());
    }
    // Removed in the destructor, so a failed check that returns early still uninstalls the
    // catalogue.
    ~EnglishCatalogue() { QCoreApplication::removeTranslator(globalTranslator()); }
};

// Writes frame1 to frameN at 32 x 24, with hues 30 degrees apart so each frame has its own colour.
// A failed write leaves an empty path in the list.
QStringList writePhotos(const QString &folder, int count)
{
    QStringList paths;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i)
        paths << writeImage(QDir(folder).filePath(QStringLiteral("frame%1.png").arg(i + 1)), QSize(32, 24),
                            QColor::fromHsv(i * 30, 200, 200));
    return paths;
}

} // namespace

void TestPhotoSetPage::tilesTakeTheirPlaceByExposure()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    const QString room = testDataPath("brackets/room");
    IQTilesFrame frame;
    // Added in two goes, neither in time order: each tile goes to its place among the others.
    frame.addFiles({room + "/stack_room_exp_3.jpg", m_photos[1], room + "/stack_room_exp_0.jpg"});
    frame.addFiles({room + "/stack_room_exp_6.jpg", m_photos[0], room + "/stack_room_exp_1.jpg",
                    room + "/stack_room_exp_5.jpg"});
    QListWidget *list = tileList(&frame);
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << QFileInfo(list->item(row)->data(IQFileBrowserFrame::PathRole).toString()).fileName();
    // exp_6 to exp_0 go shortest first. The two photos without a time follow, photo0 before
    // photo1, even though photo1 was added first.
    QCOMPARE(names,
             QStringList({"stack_room_exp_6.jpg", "stack_room_exp_5.jpg", "stack_room_exp_3.jpg",
                          "stack_room_exp_1.jpg", "stack_room_exp_0.jpg", "photo0.png", "photo1.png"}));
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::anyTilesCanBePicked()
{
    const QStringList frames = writePhotos(m_dir.filePath("nine"), 9);
    IQTilesFrame frame;
    frame.resize(900, 500);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(frames);
    QListWidget *list = tileList(&frame);
    auto *next = frame.findChild<QPushButton *>("nextButn");

    // Frames 1, 5 and 9 of a bracket, picked in that order from the last.
    clickRow(list, 8);
    clickRow(list, 0, Qt::ControlModifier);
    clickRow(list, 4, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 3);
    QVERIFY(next->isEnabled());
    // A second Ctrl+click takes a tile back.
    clickRow(list, 4, Qt::ControlModifier);
    QCOMPARE(list->selectedItems().size(), 2);
    // Back to two selected tiles, Next turns off; Ctrl-clicking row 4 again restores three.
    QVERIFY(!next->isEnabled());
    clickRow(list, 4, Qt::ControlModifier);

    QSignalSpy spy(&frame, &IQTilesFrame::next);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QStringList handed;
    for (const IQExposureItem &item : IQHDREngine::instance()->items())
        handed << item.path;
    // In the order of the tiles, not of the clicks.
    QCOMPARE(handed, QStringList({frames[0], frames[4], frames[8]}));
    IQHDREngine::instance()->clear();

    // Shift+click adds the range from the last tile clicked to a run picked with Ctrl.
    clickRow(list, 1);
    clickRow(list, 3, Qt::ShiftModifier);
    clickRow(list, 7, Qt::ControlModifier);
    // selectedFiles gives paths in row order: rows 1 to 3 from the Shift range, plus row 7.
    QCOMPARE(frame.selectedFiles(), QStringList({frames[1], frames[2], frames[3], frames[7]}));
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::noteCountsTheSelection()
{
    EnglishCatalogue english;
    const QStringList frames = writePhotos(m_dir.filePath("nine"), 9);
    IQTilesFrame frame;
    frame.resize(900, 500);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(frames);
    QListWidget *list = tileList(&frame);
    auto *note = frame.findChild<QLabel *>("noteLabel");
    // With nothing selected, the note only states the rule.
    QCOMPARE(note->text(), QStringLiteral("Select at least 3 photos with different exposures."));

    clickRow(list, 0);
    clickRow(list, 2, Qt::ControlModifier);
    // Below three selected, the note adds the rule after the count.
    QCOMPARE(note->text(),
             QStringLiteral("2 of 9 photos selected. Select at least 3 with different exposures."));
    // The range runs from the last tile clicked; the first stays picked.
    clickRow(list, 8, Qt::ShiftModifier);
    // The anchor is row 2, the last plain or Ctrl click, so the range covers rows 2 to 8. That is
    // seven tiles, plus row 0, making eight.
    QCOMPARE(note->text(), QStringLiteral("8 of 9 photos selected."));

    // Removing tiles changes the count of all tiles too.
    clickRow(list, 0);
    // Selects rows 0 to 2 and removes them, leaving six tiles.
    clickRow(list, 2, Qt::ShiftModifier);
    QTest::mouseClick(frame.findChild<QPushButton *>("removeTileButn"), Qt::LeftButton);
    QCOMPARE(list->count(), 6);
    QCOMPARE(note->text(), QStringLiteral("Select at least 3 photos with different exposures."));
    clickRow(list, 0);
    clickRow(list, 5, Qt::ShiftModifier);
    QCOMPARE(note->text(), QStringLiteral("6 of 6 photos selected."));
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

void TestPhotoSetPage::unreadablePhotosAreRefusedByName()
{
    EnglishCatalogue english;
    QFile text(m_dir.filePath("renamed-notes.jpg"));
    QVERIFY(text.open(QFile::WriteOnly));
    text.write("shopping list\n");
    text.close();

    IQTilesFrame frame;
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles({m_photos[0], m_photos[1], text.fileName(), m_photos[2]});
    QListWidget *list = tileList(&frame);
    // The reads finish before selecting, so each tile carries its read result.
    QVERIFY(frame.readerPool()->waitForDone(10000));
    clickRow(list, 0);
    // Selects all four tiles, the fake photo among them.
    clickRow(list, list->count() - 1, Qt::ShiftModifier);

    // The engine is cleared first, so the emptiness check below shows that this Next handed over
    // nothing.
    IQHDREngine::instance()->clear();
    QSignalSpy spy(&frame, &IQTilesFrame::next);
    BoxSeen box;
    // The answer is installed before the click that opens the box.
    answerBox(&frame, &box);
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Warning);
    // The bad file's name stands on a line of its own, and readable photos are not listed.
    QVERIFY2(box.text.contains(QStringLiteral("\nrenamed-notes.jpg\n")), qPrintable(box.text));
    QVERIFY(!box.text.contains(QStringLiteral("photo0.png")));
    // Nothing was handed over: no merge starts, no exposure is estimated.
    QCOMPARE(spy.count(), 0);
    QVERIFY(IQHDREngine::instance()->items().isEmpty());

    // A photo whose file went away after its tile was read is named as well.
    const QString gone = writeImage(m_dir.filePath("gone.png"), QSize(32, 24), Qt::gray);
    frame.addFiles({gone});
    QVERIFY(frame.readerPool()->waitForDone(10000));
    // Deleted after its read succeeded, so only a check made at Next can find it missing.
    QVERIFY(QFile::remove(gone));
    list->clearSelection();
    // Three selected tiles are enough for Next, yet the vanished one must still stop the handover.
    for (const QString &path : {m_photos[0], m_photos[1], gone})
        tileWithPath(list, path)->setSelected(true);
    BoxSeen second;
    answerBox(&frame, &second);
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QTRY_VERIFY(second.seen);
    QVERIFY2(second.text.contains(QStringLiteral("gone.png")), qPrintable(second.text));
    QCOMPARE(spy.count(), 0);
}

void TestPhotoSetPage::exposureTimeSetOnATile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("seconds"); // 0: refused
    QTest::addColumn<QString>("shown");

    // The input takes a fraction, whole seconds or a decimal, and the tile shows the time as
    // exposureText formats it.
    QTest::newRow("fraction") << "1/250" << 1.0 / 250 << "1/250 s";
    QTest::newRow("seconds") << "2" << 2.0 << "2 s";
    QTest::newRow("decimal") << "0.4" << 0.4 << "0.4 s";
    // Times out of range, and text that is no number, are refused.
    QTest::newRow("too short") << "1/5000000" << 0.0 << "";
    QTest::newRow("too long") << "200000" << 0.0 << "";
    QTest::newRow("words") << "fast" << 0.0 << "";
}

void TestPhotoSetPage::exposureTimeSetOnATile()
{
    QFETCH(QString, typed);
    QFETCH(double, seconds);
    QFETCH(QString, shown);

    EnglishCatalogue english;
    IQTilesFrame frame;
    frame.resize(800, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles({m_photos[0], m_photos[1], m_photos[2]});
    QListWidget *list = tileList(&frame);
    QVERIFY(frame.readerPool()->waitForDone(10000));
    // Before any time is set, the tile shows the English caption for a missing time.
    QCOMPARE(list->item(1)->text(), QStringLiteral("photo1.png\nno EXIF time"));

    whenOpen(&frame, [typed] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return false;
        // The line edit's text is selected and replaced by typing, then Return accepts the dialog.
        auto *edit = dialog->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    });
    BoxSeen box;
    // The warning answer is installed only for rows that expect a refusal.
    if (seconds == 0.0)
        answerBox(&frame, &box);
    // Opens the context menu on row 1 and picks the action that opens the input dialog answered
    // above.
    chooseFromTileMenu(list, 1, QStringLiteral("setExposureAction"));

    if (seconds == 0.0) {
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY2(box.text.contains(typed), qPrintable(box.text));
        // A refused value leaves the tile's caption unchanged.
        QCOMPARE(list->item(1)->text(), QStringLiteral("photo1.png\nno EXIF time"));
        return;
    }
    QTRY_COMPARE(list->item(1)->text(), QStringLiteral("photo1.png\n") + shown);

    // The time reaches the merge only with a time for every photo.
    list->selectAll();
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QVERIFY(IQHDREngine::instance()->exposureTimes().isEmpty());
    IQHDREngine::instance()->clear();

    const QVector<double> others = {1.0 / 60, 1.0 / 4};
    // setGivenExposure sets a tile's time directly, without the dialog.
    frame.setGivenExposure(list->item(0), others[0]);
    frame.setGivenExposure(list->item(2), others[1]);
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    // Times arrive in row order, with row 1 holding the typed value.
    QCOMPARE(IQHDREngine::instance()->exposureTimes(), (QVector<double>{others[0], seconds, others[1]}));
    IQHDREngine::instance()->clear();

    // Cleared, the tile goes back to what its file says.
    chooseFromTileMenu(list, 1, QStringLiteral("clearExposureAction"));
    QTRY_COMPARE(list->item(1)->text(), QStringLiteral("photo1.png\nno EXIF time"));
}

void TestPhotoSetPage::exposureListGivesTimes()
{
    TVX_REQUIRE_TESTDATA("brackets/memorial");
    EnglishCatalogue english;
    const QString folder = testDataPath("brackets/memorial");
    const QStringList names = {"memorial0062.png", "memorial0065.png", "memorial0068.png", "memorial0071.png",
                               "memorial0074.png"};
    QStringList photos;
    for (const QString &name : names)
        photos << folder + QLatin1Char('/') + name;
    photos << m_photos[0];

    IQTilesFrame frame;
    frame.resize(900, 500);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.addFiles(photos);
    QListWidget *list = tileList(&frame);

    // The file-dialog answer and the optional box answer are installed before the menu click that
    // opens the dialog. Each polling step matches only its own widget type, so both can wait at
    // the same time.
    const auto loadList = [&](const QString &path, BoxSeen *box) {
        whenOpen(&frame, [path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return false;
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        if (box)
            answerBox(&frame, box);
        chooseFromTileMenu(list, -1, QStringLiteral("loadExposureListAction"));
    };

    // A list that names a photo twice changes nothing.
    QFile twice(m_dir.filePath("twice.txt"));
    QVERIFY(twice.open(QFile::WriteOnly));
    // The two lines give the same file name in different folders. The list is refused as a whole
    // because that name appears twice.
    twice.write("memorial0062.png 16\nother/memorial0062.png 8\n");
    twice.close();
    BoxSeen refused;
    loadList(twice.fileName(), &refused);
    QTRY_VERIFY(refused.seen);
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(refused.text, QStringLiteral("The exposure list twice.txt names memorial0062.png twice."));
    // The first memorial tile still has no time, so nothing from the refused list was applied.
    QCOMPARE(tileWithPath(list, photos[0])->text(), QStringLiteral("memorial0062.png\nno EXIF time"));

    // The data set's own list: every memorial frame gets its time, the other photo is named.
    BoxSeen missing;
    loadList(folder + QStringLiteral("/image_list.txt"), &missing);
    QTRY_VERIFY(missing.seen);
    // The photo missing from the list is named in a warning, while the listed photos still get
    // their times.
    QCOMPARE(missing.text, QStringLiteral("The exposure list image_list.txt gives no time for: photo0.png"));
    const QStringList shown = {"16 s", "2 s", "1/4 s", "1/32 s", "1/256 s"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(tileWithPath(list, photos[i])->text(), names[i] + QLatin1Char('\n') + shown[i]);

    list->clearSelection();
    // Only the five memorial tiles are selected, all of them with times.
    for (int i = 0; i < names.size(); ++i)
        tileWithPath(list, photos[i])->setSelected(true);
    QTest::mouseClick(frame.findChild<QPushButton *>("nextButn"), Qt::LeftButton);
    QStringList handed;
    for (const IQExposureItem &item : IQHDREngine::instance()->items())
        handed << QFileInfo(item.path).fileName();
    const QVector<double> times = IQHDREngine::instance()->exposureTimes();
    // One time is handed over per photo.
    QCOMPARE(times.size(), handed.size());
    const QHash<QString, double> expected = {
        {names[0], 16.0}, {names[1], 2.0}, {names[2], 0.25}, {names[3], 1.0 / 32}, {names[4], 1.0 / 256}};
    // Times are matched through the file name, so the check does not depend on the order in which
    // the engine received the photos.
    for (int i = 0; i < handed.size(); ++i)
        QCOMPARE(times[i], expected.value(handed[i]));
    IQHDREngine::instance()->clear();
    QVERIFY(frame.readerPool()->waitForDone(10000));
}

// QTEST_MAIN creates the application object and runs the test slots. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPhotoSetPage)
#include "tst_photosetpage.moc"
