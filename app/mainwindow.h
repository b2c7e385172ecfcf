#pragma once

#include <QImage>
#include <QMainWindow>

class IQAdjustingFrame;
class IQTilesFrame;
class QAction;
class QCloseEvent;
class QFrame;

namespace Ui {
class MainWindow;
}

// The program's only top-level window: the menus, the pages of the workflow and the close prompt.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The message shown for a failed merge of the given engine code.
    QString mergeErrorText(int errorCode) const;

    QAction *saveMenuAction() const { return saveAction; }
    QAction *importMenuAction() const { return importAction; }
    QAction *actualSizeMenuAction() const { return actualSizeAction; }
    QAction *fitInMenuAction() const { return fitInAction; }
    QAction *zoomInMenuAction() const { return zoomInAction; }
    QAction *zoomOutMenuAction() const { return zoomOutAction; }
    int page() const { return currentPage; }

    IQTilesFrame *tilesFrame();
    IQAdjustingFrame *adjustingFrame();

    // Next on the photo-set page: merges the handed-over photos behind the waiting dialog.
    void startMerge(QFrame *frame);
    // The worker's result, on the GUI thread.
    void hdrFinished(QImage image, int errorCode);

public slots:
    void finish(QFrame *frame);
    void import();
    void save();
    void zoomFit();
    void zoomActual();
    void zoomIn();
    void zoomOut();
    void onlineHelp();
    void faq();
    void ccs();
    void about();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void updateActions();

    QAction *actualSizeAction = nullptr;
    QAction *fitInAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *importAction = nullptr;
    Ui::MainWindow *form = nullptr;
    IQTilesFrame *tilesPage = nullptr;
    IQAdjustingFrame *adjustingPage = nullptr;
    int currentPage = 0;
};
