#include "iqtilesframe.h"
#include "ui_iqtilesframe.h"

#include "filedialogs.h"
#include "iqhdrengine.h"
#include "iqsettings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>

IQTilesFrame::IQTilesFrame(QWidget *parent) : IQFileBrowserFrame(parent), m_ui(new Ui::IQTilesFrame)
{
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
    setAcceptDrops(true);

    connect(m_ui->tileListView, &QListWidget::itemSelectionChanged, this,
            &IQTilesFrame::on_list_selection_changed);
}

void IQTilesFrame::choosePhotos()
{
    IQSettings *settings = IQSettings::instance();
    QStringList files;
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
    m_ui->nextButn->setEnabled(selected > 2);
}

void IQTilesFrame::on_removeTileButn_clicked()
{
    removeSelectedFiles();
    m_ui->nextButn->setEnabled(false);
}

void IQTilesFrame::on_nextButn_clicked()
{
    IQHDREngine *engine = IQHDREngine::instance();
    engine->setGhostRemoval(m_ui->removeGhostsCheck->isChecked() ? GhostStrength::Medium
                                                                 : GhostStrength::Off);
    engine->setFiles(selectedFiles());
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
        if (info.isFile() && isOpenableFile(path))
            files << info.absoluteFilePath();
    }
    return files;
}

void IQTilesFrame::dragEnterEvent(QDragEnterEvent *event)
{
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
    const QStringList files = photoFilesOf(event->mimeData()->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addFiles(files);
}
