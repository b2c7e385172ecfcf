#ifndef IQTILESFRAME_H
#define IQTILESFRAME_H

#include "iqfilebrowserframe.h"

#include <QList>
#include <QUrl>

class QListWidgetItem;

namespace Ui {
class IQTilesFrame;
}

// The photo-set page: the user gathers the bracketed photos as tiles, selects at least three
// and presses Next, which hands them to the HDR engine. Photos may also be dropped on it from a
// file manager.
class IQTilesFrame : public IQFileBrowserFrame
{
    Q_OBJECT

public:
    explicit IQTilesFrame(QWidget *parent = nullptr);
    ~IQTilesFrame() override;

    void initUi() override;

public slots:
    void choosePhotos();
    // Asks for an exposure list and gives its times to the tiles it names.
    void loadExposureList();

    // The local files among dropped or pasted URLs that Add Photos would offer.
    static QStringList photoFilesOf(const QList<QUrl> &urls);

signals:
    void next(QFrame *frame);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void on_selectTileButn_clicked();
    void on_nextButn_clicked();
    void on_removeTileButn_clicked();

private:
    // Connected by hand: no object is named "list", so this is not a slot for connection by name.
    void on_list_selection_changed();
    void showNote();
    void showTileMenu(const QPoint &position);
    void askExposure(QListWidgetItem *item);

    Ui::IQTilesFrame *m_ui;
};

#endif // IQTILESFRAME_H
