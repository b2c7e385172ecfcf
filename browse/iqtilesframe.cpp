/*
 * The photo-set page, where photos are added through a file dialog into an icon list, selected,
 * removed or passed on. initUi runs the base class's setup and then points listWidget at this
 * page's list. The selection count decides which buttons are live. Next gives the selected files
 * to the HDR engine and then emits next(this).
 */
#include "iqtilesframe.h"
#include "ui_iqtilesframe.h"

#include "filedialogs.h"
#include "iqhdrengine.h"
#include "iqsettings.h"

#include <QFileInfo>

IQTilesFrame::IQTilesFrame(QWidget *parent) : IQFileBrowserFrame(parent), ui(new Ui::IQTilesFrame)
{
    ui->setupUi(this);
    initUi();
}

IQTilesFrame::~IQTilesFrame()
{
    delete ui;
}

void IQTilesFrame::initUi()
{
    IQFileBrowserFrame::initUi();
    // Assigned after the base initUi has run and before any photo is added.
    listWidget = ui->tileListView;

    ui->bottomLine->setStyleSheet(QStringLiteral("background-color: black;"));

    ui->selectTileButn->setText(tr("IDS_ADD_PHOTOS"));
    ui->nextButn->setText(tr("IDS_NEXT"));
    // Next and Remove start disabled because nothing is selected yet; on_list_selection_changed
    // turns them on.
    ui->nextButn->setEnabled(false);
    ui->nextButn->setDefault(true);
    ui->removeTileButn->setText(tr("IDS_REMOVE_PHOTOS"));
    ui->removeTileButn->setEnabled(false);
    ui->noteLabel->setText(tr("IDS_NOTE"));

    ui->tileListView->setViewMode(QListView::IconMode);
    ui->tileListView->setDragEnabled(false);
    ui->tileListView->setIconSize(QSize(120, 120));
    ui->tileListView->setStyleSheet(QStringLiteral(
        "QListWidget::Item{padding-top:0px; padding-bottom:0px; }QListWidget::Item:hover{background:skyblue; "
        "}QListWidget::item:selected:!active{border-width:2px; background:skyblue; }"));

    connect(ui->tileListView, &QListWidget::itemSelectionChanged, this, &IQTilesFrame::on_list_selection_changed);
}

void IQTilesFrame::choosePhotos()
{
    IQSettings *settings = IQSettings::instance();
    QStringList files;
    // Only a result of 1 with at least one file goes on. The folder of the first file chosen
    // becomes the next dialog's starting folder.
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
    const int selected = ui->tileListView->selectedItems().size();
    ui->removeTileButn->setEnabled(selected > 0);
    // Next needs at least three selected photos. With two selected, Remove is enabled and Next is
    // not; with three, both are.
    ui->nextButn->setEnabled(selected > 2);
}

void IQTilesFrame::on_removeTileButn_clicked()
{
    removeSelectedFiles();
    // Next stays off after a removal until the selection changes again.
    ui->nextButn->setEnabled(false);
}

void IQTilesFrame::on_nextButn_clicked()
{
    // The engine gets only the selected files, not every photo in the list.
    IQHDREngine::instance()->setFiles(selectedFiles());
    emit next(this);
}
