/*
 * Builds the photo-set page on the tile list. It has buttons to add and remove photos, a Next
 * button enabled from three selected tiles, a note counting the selection, and a tile menu for
 * exposure times. Photos come from a file dialog or a drop and go through addFiles. A time set by
 * hand or by an exposure list is stored on the tile; at Next it is passed to the HDR engine with
 * the selected paths and the ghost setting, and then next is emitted.
 */
#include "iqtilesframe.h"
#include "ui_iqtilesframe.h"

#include "exposurelist.h"
#include "filedialogs.h"
#include "iqhdrengine.h"
#include "iqiconreadthread.h"
#include "iqsettings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>

IQTilesFrame::IQTilesFrame(QWidget *parent) : IQFileBrowserFrame(parent), m_ui(new Ui::IQTilesFrame)
{
    // setupUi must come first: initUi reads the form's widgets and sets m_listWidget, which
    // addFiles needs.
    m_ui->setupUi(this);
    initUi();
}

IQTilesFrame::~IQTilesFrame()
{
    delete m_ui;
}

void IQTilesFrame::initUi()
{
    IQFileBrowserFrame::initUi();
    m_listWidget = m_ui->tileListView;

    m_ui->bottomLine->setStyleSheet(QStringLiteral("background-color: black;"));

    m_ui->selectTileButn->setText(tr("IDS_ADD_PHOTOS"));
    m_ui->nextButn->setText(tr("IDS_NEXT"));
    m_ui->nextButn->setEnabled(false);
    m_ui->nextButn->setDefault(true);
    m_ui->removeTileButn->setText(tr("IDS_REMOVE_PHOTOS"));
    m_ui->removeGhostsCheck->setText(tr("IDS_REMOVE_GHOSTS"));
    m_ui->removeGhostsCheck->setChecked(IQSettings::instance()->removeGhosts());
    // Each toggle is written to the settings at once.
    connect(m_ui->removeGhostsCheck, &QCheckBox::toggled, this,
            [](bool on) { IQSettings::instance()->setRemoveGhosts(on); });
    m_ui->removeTileButn->setEnabled(false);
    m_ui->noteLabel->setText(tr("IDS_NOTE"));

    m_ui->tileListView->setViewMode(QListView::IconMode);
    m_ui->tileListView->setDragEnabled(false);
    m_ui->tileListView->setIconSize(QSize(120, 120));
    // A bracket's names differ at their end ("..._exp_3.jpg"): keep that part in sight.
    m_ui->tileListView->setTextElideMode(Qt::ElideMiddle);
    m_ui->tileListView->setStyleSheet(QStringLiteral(
        "QListWidget::Item{padding-top:0px; padding-bottom:0px; }QListWidget::Item:hover{background:skyblue; "
        "}QListWidget::item:selected:!active{border-width:2px; background:skyblue; }"));

    // The list itself takes no drops: they reach the page, whatever part of it is under the cursor.
    m_ui->tileListView->setAcceptDrops(false);
    m_ui->tileListView->viewport()->setAcceptDrops(false);
    // Because the list and its viewport refuse drops, the frame's own drag handlers below receive
    // them.
    setAcceptDrops(true);

    connect(m_ui->tileListView, &QListWidget::itemSelectionChanged, this,
            &IQTilesFrame::on_list_selection_changed);
    // The note counts the tiles too.
    connect(m_ui->tileListView->model(), &QAbstractItemModel::rowsInserted, this, &IQTilesFrame::showNote);
    connect(m_ui->tileListView->model(), &QAbstractItemModel::rowsRemoved, this, &IQTilesFrame::showNote);

    m_ui->tileListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui->tileListView, &QWidget::customContextMenuRequested, this, &IQTilesFrame::showTileMenu);
}

void IQTilesFrame::showNote()
{
    const int selected = m_ui->tileListView->selectedItems().size();
    const int tiles = m_ui->tileListView->count();
    // Example: 2 of 5 tiles selected shows the too-few note filled with 2 and 5; from 3 up the
    // plain count; with none, the default note.
    if (selected == 0)
        m_ui->noteLabel->setText(tr("IDS_NOTE"));
    else if (selected < 3)
        m_ui->noteLabel->setText(tr("IDS_SELECTED_TOO_FEW").arg(selected).arg(tiles));
    else
        m_ui->noteLabel->setText(tr("IDS_SELECTED").arg(selected).arg(tiles));
}

void IQTilesFrame::showTileMenu(const QPoint &position)
{
    // With no tile under the cursor, the menu offers only the exposure list.
    QListWidgetItem *item = m_ui->tileListView->itemAt(position);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("tileMenu"));
    if (item) {
        QAction *set = menu.addAction(tr("IDS_SET_EXPOSURE"));
        set->setObjectName(QStringLiteral("setExposureAction"));
        connect(set, &QAction::triggered, this, [this, item] { askExposure(item); });
        // Clear appears only while a given time is set.
        if (item->data(GivenExposureRole).toDouble() > 0.0) {
            QAction *clear = menu.addAction(tr("IDS_CLEAR_EXPOSURE"));
            clear->setObjectName(QStringLiteral("clearExposureAction"));
            connect(clear, &QAction::triggered, this, [this, item] { setGivenExposure(item, 0.0); });
        }
        menu.addSeparator();
    }
    QAction *load = menu.addAction(tr("IDS_LOAD_EXPOSURE_LIST"));
    load->setObjectName(QStringLiteral("loadExposureListAction"));
    connect(load, &QAction::triggered, this, &IQTilesFrame::loadExposureList);
    menu.exec(m_ui->tileListView->viewport()->mapToGlobal(position));
}

void IQTilesFrame::askExposure(QListWidgetItem *item)
{
    const QString name = QFileInfo(item->data(PathRole).toString()).fileName();
    const double current = exposureOf(item);
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("exposureDialog"));
    dialog.setWindowTitle(QGuiApplication::applicationDisplayName());
    dialog.setLabelText(tr("IDS_EXPOSURE_PROMPT").arg(name));
    // chopped(2) drops " s", so "1/250 s" opens as "1/250" and "2 s" as "2"; a tile with no time
    // opens empty.
    dialog.setTextValue(current > 0.0 ? exposureText(current).chopped(2) : QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double seconds = parseExposureSeconds(dialog.textValue());
    // Zero or less means the text gave no usable time; the warning quotes it trimmed.
    if (seconds <= 0.0) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             tr("IDS_BAD_EXPOSURE").arg(dialog.textValue().trimmed()));
        return;
    }
    // The item may be gone while the dialog was open.
    if (m_ui->tileListView->row(item) >= 0)
        setGivenExposure(item, seconds);
}

void IQTilesFrame::loadExposureList()
{
    QFileDialog dialog(this, tr("IDS_LOAD_EXPOSURE_LIST"), IQSettings::instance()->lastOpenTileDir());
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    const ExposureList list = readExposureList(path);
    const QString listName = QFileInfo(path).fileName();
    QString problem;
    // Any failing status names the list and its cause (read error, bad line number, or the photo
    // named twice) and returns before any tile is changed.
    switch (list.status) {
    case ExposureList::Unreadable:
        problem = tr("IDS_LIST_UNREADABLE").arg(listName, list.reason);
        break;
    case ExposureList::BadLine:
        problem = tr("IDS_LIST_BAD_LINE").arg(listName).arg(list.line);
        break;
    case ExposureList::NamedTwice:
        problem = tr("IDS_LIST_TWICE").arg(listName, list.name);
        break;
    case ExposureList::Read:
        break;
    }
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), problem);
        return;
    }
    QStringList missing;
    for (int row = 0; row < m_ui->tileListView->count(); ++row) {
        QListWidgetItem *item = m_ui->tileListView->item(row);
        const QString photo = item->data(PathRole).toString();
        // Tiles are matched by full path. A tile the list gives no time keeps any time set before
        // and is named in the report.
        const double seconds = list.timeOf(photo);
        if (seconds > 0.0)
            setGivenExposure(item, seconds);
        else
            missing << QFileInfo(photo).fileName();
    }
    if (!missing.isEmpty())
        QMessageBox::information(this, QGuiApplication::applicationDisplayName(),
                                 tr("IDS_LIST_MISSING").arg(listName, missing.join(QStringLiteral(", "))));
}

void IQTilesFrame::choosePhotos()
{
    IQSettings *settings = IQSettings::instance();
    QStringList files;
    // Photos are added only for a result of 1 with at least one file; the first file's folder is
    // remembered for the next dialog.
    const int result = getOpenFiles(this, files, settings->lastOpenTileDir(), QFileDialog::ExistingFiles);
    if (result != 1 || files.isEmpty())
        return;
    settings->setLastOpenTileDir(QFileInfo(files.first()).path());
    addFiles(files);
}

void IQTilesFrame::on_selectTileButn_clicked()
{
    choosePhotos();
}

void IQTilesFrame::on_list_selection_changed()
{
    const int selected = m_ui->tileListView->selectedItems().size();
    m_ui->removeTileButn->setEnabled(selected > 0);
    // Next needs three or more photos, the same threshold as the note.
    m_ui->nextButn->setEnabled(selected > 2);
    showNote();
}

void IQTilesFrame::on_removeTileButn_clicked()
{
    removeSelectedFiles();
    // The selected tiles are gone, so Next is switched off.
    m_ui->nextButn->setEnabled(false);
}

void IQTilesFrame::on_nextButn_clicked()
{
    // A photo no reader takes is named now, before any is read: the merge would first fall back
    // to estimated exposures, then fail on it without a name.
    QStringList unreadable;
    QStringList files;
    QVector<double> times;
    bool timesGiven = false;
    // Walking rows instead of selectedItems() keeps files and times in tile order.
    for (int row = 0; row < m_ui->tileListView->count(); ++row) {
        const QListWidgetItem *item = m_ui->tileListView->item(row);
        if (!item->isSelected())
            continue;
        const QString path = item->data(PathRole).toString();
        // The header is checked again even for tiles the reader decoded, so a file changed or
        // deleted since then is caught.
        if (item->data(UnreadableRole).toBool() || !IQIconReadThread::isReadablePhoto(path))
            unreadable << QFileInfo(path).fileName();
        files << path;
        times << exposureOf(item);
        // times holds 0 for a tile with neither a given nor an EXIF time.
        timesGiven = timesGiven || item->data(GivenExposureRole).toDouble() > 0.0;
    }
    if (!unreadable.isEmpty()) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             tr("IDS_UNREADABLE_PHOTOS").arg(unreadable.join(QLatin1Char('\n'))));
        return;
    }

    IQHDREngine *engine = IQHDREngine::instance();
    engine->setGhostRemoval(m_ui->removeGhostsCheck->isChecked() ? GhostStrength::Medium
                                                                 : GhostStrength::Off);
    // Example: one tile given 1/60 s and two with EXIF times pass all three times; if one had no
    // time at all, times would hold 0 and none would be passed.
    engine->setFiles(files);
    // Given times count only with a time for every photo: the others' EXIF times complete them.
    if (timesGiven && !times.contains(0.0))
        engine->setExposureTimes(times);
    emit next(this);
}

QStringList IQTilesFrame::photoFilesOf(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        // Directories and other non-files are skipped; the absolute path gives addFiles' duplicate
        // check one form of the path.
        if (info.isFile() && isOpenableFile(path))
            files << info.absoluteFilePath();
    }
    return files;
}

void IQTilesFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only while it carries at least one such photo; both enter and move
    // decide, because a refused move stops the drop.
    if (event->mimeData()->hasUrls() && !photoFilesOf(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void IQTilesFrame::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls() && !photoFilesOf(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void IQTilesFrame::dropEvent(QDropEvent *event)
{
    // The list is rebuilt from the drop's own data; URLs that are not photos are dropped without a
    // message.
    const QStringList files = photoFilesOf(event->mimeData()->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addFiles(files);
}
