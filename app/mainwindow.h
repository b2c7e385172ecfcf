#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QImage>
#include <QMainWindow>
#include <QStringList>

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
    // What the waiting dialog says for an engine stage (IQHDREngine::Stage; index from 0).
    QString progressText(int stage, int index, int count) const;

    QAction *saveMenuAction() const { return m_saveAction; }
    QAction *importMenuAction() const { return m_importAction; }
    QAction *actualSizeMenuAction() const { return m_actualSizeAction; }
    QAction *fitInMenuAction() const { return m_fitInAction; }
    QAction *zoomInMenuAction() const { return m_zoomInAction; }
    QAction *zoomOutMenuAction() const { return m_zoomOutAction; }
    int page() const { return m_currentPage; }

    IQTilesFrame *tilesFrame();
    IQAdjustingFrame *adjustingFrame();

    // Next on the photo-set page: merges the handed-over photos behind the waiting dialog, which
    // tells the stage and offers Cancel. Returns once the worker has ended.
    void startMerge(QFrame *frame);
    // The worker's result, on the GUI thread.
    void hdrFinished(QImage image, int errorCode);

signals:
    // Sent on the engine's thread before each stage of a merge.
    void mergeProgress(int stage, int index, int count);

public slots:
    // A second start of the program: shows this window restored, in front and active.
    void bringToFront();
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

    QAction *m_actualSizeAction = nullptr;
    QAction *m_fitInAction = nullptr;
    QAction *m_zoomInAction = nullptr;
    QAction *m_zoomOutAction = nullptr;
    QAction *m_saveAction = nullptr;
    QAction *m_importAction = nullptr;
    Ui::MainWindow *m_form = nullptr;
    IQTilesFrame *m_tilesPage = nullptr;
    IQAdjustingFrame *m_adjustingPage = nullptr;
    int m_currentPage = 0;
    // The photos of the running or last merge, and whether the user cancelled it.
    QStringList m_mergePhotos;
    bool m_mergeCancelled = false;
};

#endif // MAINWINDOW_H
