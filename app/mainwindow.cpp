/*
 * Main window that switches between two pages in one layout: the photo set (m_currentPage 0) and
 * the adjustment page (1), each created on first use. Menu actions reach the adjustment page only
 * while it is current, and updateActions enables them to match. startMerge runs the merge engine
 * on a worker thread behind a waiting dialog. hdrFinished then opens the adjustment page or
 * reports the error, and finish leads back to the photo set. Closing while a picture is open asks
 * first.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "dngwriter.h"
#include "helppages.h"
#include "iqadjustingframe.h"
#include "iqhdrengine.h"
#include "iqhdrthread.h"
#include "iqtilesframe.h"
#include "iqwaitingdialog.h"
#include "rawdevelop.h"
#include "runbehinddialog.h"
#include "startup.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), m_form(new Ui::MainWindow)
{
    // createMenus must come before updateActions, which enables the actions it makes, and before
    // adjustingFrame, which hands them to the page.
    loadStyleSheet();
    createMenus();
    m_form->setupUi(this);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // The photo set page exists from the start; the adjustment page waits for a successful merge.
    tilesFrame()->setVisible(true);
    m_currentPage = 0;
    updateActions();
}

MainWindow::~MainWindow()
{
    delete m_tilesPage;
    delete m_adjustingPage;
    delete m_form;
}

IQAdjustingFrame *MainWindow::adjustingFrame()
{
    if (!m_adjustingPage) {
        m_adjustingPage = new IQAdjustingFrame(this);
        // Both pages sit in the same layout, and which one shows is set by hiding and showing
        // them.
        m_form->horizontalLayout->addWidget(m_adjustingPage);
        connect(m_adjustingPage, &IQAdjustingFrame::finish, this, &MainWindow::finish);
        // The zoom actions are shared; while the adjustment page is current, it sets their state
        // through updateZoomActions.
        m_adjustingPage->setZoomActions(m_actualSizeAction, m_fitInAction, m_zoomInAction, m_zoomOutAction);
    }
    return m_adjustingPage;
}

void MainWindow::bringToFront()
{
    // Clears only the minimized bit, so a maximized or full-screen state is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::finish(QFrame *frame)
{
    // Only the adjustment page's signal leads back; any other frame just refreshes the actions.
    if (frame && frame == m_adjustingPage) {
        m_adjustingPage->hideFrame();
        tilesFrame()->show();
        m_currentPage = 0;
        // The picture is left: its radiance map is no longer needed.
        IQHDREngine::instance()->clear();
    }
    updateActions();
}

void MainWindow::save()
{
    if (m_currentPage == 1)
        adjustingFrame()->saveImage();
}

void MainWindow::zoomFit()
{
    if (m_currentPage == 1)
        adjustingFrame()->zoomFit();
    // Refreshed after each zoom so that the page can set its zoom actions for the new zoom.
    updateActions();
}

void MainWindow::zoomActual()
{
    if (m_currentPage == 1)
        adjustingFrame()->zoomActual();
    updateActions();
}

void MainWindow::zoomIn()
{
    if (m_currentPage == 1)
        adjustingFrame()->zoomIn();
    updateActions();
}

void MainWindow::zoomOut()
{
    if (m_currentPage == 1)
        adjustingFrame()->zoomOut();
    updateActions();
}

IQTilesFrame *MainWindow::tilesFrame()
{
    if (!m_tilesPage) {
        m_tilesPage = new IQTilesFrame(this);
        m_form->horizontalLayout->addWidget(m_tilesPage);
        connect(m_tilesPage, &IQTilesFrame::next, this, &MainWindow::startMerge);
    }
    return m_tilesPage;
}

void MainWindow::import()
{
    if (m_currentPage == 0)
        tilesFrame()->choosePhotos();
}

void MainWindow::startMerge(QFrame *frame)
{
    // Only the photo set page starts a merge.
    if (frame != m_tilesPage)
        return;
    IQWaitingDialog dialog(this);
    IQHDREngine *engine = IQHDREngine::instance();
    // The paths are taken before the run, because hdrFinished hands them to the adjustment page.
    m_mergePhotos.clear();
    for (const IQExposureItem &item : engine->items())
        m_mergePhotos << item.path;
    // Reset for each run; the cancel handler sets it and hdrFinished reads it.
    m_mergeCancelled = false;

    // The engine reports on its worker thread; the text is set on this one.
    engine->setProgressObserver([this](IQHDREngine::Stage stage, int index, int count) {
        // Called on the engine's worker thread. The signal crosses to the dialog's thread, where
        // its slot sets the text.
        emit mergeProgress(int(stage), index, count);
    });
    connect(this, &MainWindow::mergeProgress, &dialog, [this, &dialog](int stage, int index, int count) {
        // After a cancel the dialog keeps its cancelling text even if reports still arrive.
        if (!m_mergeCancelled)
            dialog.setText(progressText(stage, index, count));
    });
    dialog.setCancelButton(tr("IDS_CANCEL"));
    connect(&dialog, &IQWaitingDialog::cancelRequested, this, [this, engine, &dialog] {
        m_mergeCancelled = true;
        engine->cancel();
        dialog.setText(tr("IDS_CANCELLING"));
    });

    // The photographer may choose exposure fusion on the adjustment page: it blends the photos.
    engine->setKeepFrames(true);
    // The worker is deleted once its thread has finished.
    auto *worker = new IQHDRThread(engine, DefaultToneMapping);
    connect(worker, &IQHDRThread::threadFinished, this, &MainWindow::hdrFinished);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    runBehindDialog(dialog, worker);
    // After runBehindDialog returns, the observer is removed and the connection dropped, before
    // the dialog on this stack frame is destroyed.
    engine->setProgressObserver(nullptr);
    disconnect(this, &MainWindow::mergeProgress, &dialog, nullptr);
    updateActions();
}

void MainWindow::hdrFinished(QImage image, int errorCode)
{
    // A cancelled run goes back to the photo set as it was, without a word.
    if (m_mergeCancelled || errorCode == IQHDREngine::Cancelled) {
        // A picture that came too late is not shown: nor is its map kept.
        IQHDREngine::instance()->clear();
        return;
    }
    // Only a picture together with Success is shown; anything else falls through to the error
    // message.
    if (!image.isNull() && errorCode == IQHDREngine::Success) {
        tilesFrame()->hide();
        IQAdjustingFrame *page = adjustingFrame();
        page->showFrame();
        m_currentPage = 1;
        page->setSourcePhotos(m_mergePhotos);
        // The light is written from the engine's map as it is at saving time, which the next
        // merge replaces. The page shares the same map and aligned photos for its tone mapping (no
        // copy of a map hundreds of megabytes large) and lets them go at Startover.
        page->setLightWriter([](const QString &path) {
            // Runs when the page saves the light. It returns an empty string on success, or else
            // the text to show.
            IQHDREngine *engine = IQHDREngine::instance();
            // An empty map means the engine has let it go since this merge.
            if (engine->hdr().empty())
                return QStringLiteral("The merged light is no longer held; merge the photos again.");
            DngMetadata meta = photoDngMetadata(engine->referencePath());
            // The reference white and the program name are filled in at saving time; the rest of
            // the metadata comes from the reference photo.
            meta.referenceWhite = engine->referenceWhite();
            meta.software = QGuiApplication::applicationDisplayName();
            QString error;
            return writeLinearDng(path, engine->hdr(), meta, 32, &error) ? QString() : error;
        });
        page->setThumbnail(image);
        // Then the engine's tone-mapping source, with the same default tone mapping the worker was
        // started with.
        page->setImage(image);
        page->setToneMapSource(IQHDREngine::instance()->toneMapSource(), DefaultToneMapping);
        return;
    }
    QString text = mergeErrorText(errorCode);
    // The engine's reason names the photo that could not be read.
    const QString reason = IQHDREngine::instance()->readError();
    // The engine's reason is added only for a read failure, and only when it gave one.
    if (errorCode == IQHDREngine::ReadFailed && !reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

QString MainWindow::progressText(int stage, int index, int count) const
{
    QString text;
    switch (IQHDREngine::Stage(stage)) {
    case IQHDREngine::Stage::Reading:
        // For the first of three photos, index is 0, so the text receives 1 and 3.
        text = tr("IDS_PROGRESS_READING").arg(index + 1).arg(count);
        break;
    case IQHDREngine::Stage::Aligning:
        text = tr("IDS_PROGRESS_ALIGNING");
        break;
    case IQHDREngine::Stage::Calibrating:
        text = tr("IDS_PROGRESS_CALIBRATING");
        break;
    case IQHDREngine::Stage::Merging:
        text = tr("IDS_PROGRESS_MERGING");
        break;
    case IQHDREngine::Stage::ToneMapping:
        text = tr("IDS_PROGRESS_TONEMAPPING");
        break;
    }
    // A stage outside the switch gives empty text and no percentage.
    if (text.isEmpty())
        return text;
    const int percent = IQHDREngine::progressPercent(IQHDREngine::Stage(stage), index, count);
    // The stage text and the engine's percentage, written in the window's locale, are placed into
    // the percent text.
    return tr("IDS_PROGRESS_PERCENT").arg(text, locale().toString(percent));
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();

    // Shortcuts given as text pass through the catalogue too; an empty translation keeps them.
    const auto shortcut = [this](const char *text) {
        // The text is translated first, then parsed in the platform's own shortcut notation.
        return QKeySequence(tr(text), QKeySequence::NativeText);
    };

    QMenu *fileMenu = bar->addMenu(tr("IDS_FILE"));
    m_saveAction = fileMenu->addAction(tr("IDS_SAVE"));
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &MainWindow::save);
    fileMenu->addSeparator();
    m_importAction = fileMenu->addAction(tr("IDS_IMPORT"));
    m_importAction->setShortcut(QKeySequence::Open);
    connect(m_importAction, &QAction::triggered, this, &MainWindow::import);
    fileMenu->addSeparator();
    QAction *exitAction = fileMenu->addAction(tr("E&xit"));
    exitAction->setShortcut(shortcut("Ctrl+Q"));
    // Exit closes the window, so it passes through closeEvent's save prompt like any other close.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu *viewMenu = bar->addMenu(tr("IDS_VIEW"));
    m_actualSizeAction = viewMenu->addAction(tr("IDS_MENU_ACTUALSIZE"));
    m_actualSizeAction->setShortcut(shortcut("Ctrl+0"));
    connect(m_actualSizeAction, &QAction::triggered, this, &MainWindow::zoomActual);
    m_fitInAction = viewMenu->addAction(tr("IDS_MENU_FITIN"));
    m_fitInAction->setShortcut(shortcut("Ctrl+9"));
    connect(m_fitInAction, &QAction::triggered, this, &MainWindow::zoomFit);
    m_zoomInAction = viewMenu->addAction(tr("IDS_MENU_ZOOMIN"));
    m_zoomInAction->setShortcut(QKeySequence::ZoomIn);
    connect(m_zoomInAction, &QAction::triggered, this, &MainWindow::zoomIn);
    m_zoomOutAction = viewMenu->addAction(tr("IDS_MENU_ZOOMOUT"));
    m_zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    connect(m_zoomOutAction, &QAction::triggered, this, &MainWindow::zoomOut);

    QMenu *helpMenu = bar->addMenu(tr("IDS_HELP"));
    QAction *helpAction = helpMenu->addAction(tr("IDS_MENU_ONLINE_HELP"));
    helpAction->setShortcut(shortcut("Ctrl+H"));
    connect(helpAction, &QAction::triggered, this, &MainWindow::onlineHelp);
    QAction *faqAction = helpMenu->addAction(tr("IDS_MENU_FAQ"));
    faqAction->setShortcut(QKeySequence());
    connect(faqAction, &QAction::triggered, this, &MainWindow::faq);
    QAction *ccsAction = helpMenu->addAction(tr("IDS_MENU_CCS"));
    ccsAction->setShortcut(QKeySequence());
    connect(ccsAction, &QAction::triggered, this, &MainWindow::ccs);
    helpMenu->addSeparator();
    QAction *aboutAction = helpMenu->addAction(tr("IDS_ABOUT"));
    aboutAction->setShortcut(QKeySequence());
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);
}

void MainWindow::updateActions()
{
    // On the adjustment page, saving is allowed and importing is not; the page decides the zoom
    // actions.
    if (m_currentPage == 1) {
        m_saveAction->setEnabled(true);
        m_importAction->setEnabled(false);
        adjustingFrame()->updateZoomActions();
        return;
    }
    // The photo set page has nothing to save or zoom.
    m_saveAction->setEnabled(false);
    m_importAction->setEnabled(true);
    m_actualSizeAction->setEnabled(false);
    m_fitInAction->setEnabled(false);
    m_zoomInAction->setEnabled(false);
    m_zoomOutAction->setEnabled(false);
}

QString MainWindow::mergeErrorText(int errorCode) const
{
    if (errorCode == IQHDREngine::SizeMismatch)
        return tr("IDS_SAME_SIZE");
    if (errorCode == IQHDREngine::ReadFailed)
        return tr("IDS_READ_FAILED");
    if (errorCode == IQHDREngine::NoCommonArea)
        return tr("IDS_NO_COMMON_AREA");
    if (errorCode == IQHDREngine::NotEnoughMemory)
        return tr("IDS_NOT_ENOUGH_MEMORY");
    // Any other code gets the general message.
    return tr("IDS_ERROR");
}

void MainWindow::onlineHelp()
{
    QDesktopServices::openUrl(QUrl(helpPageUrl(QStringLiteral("hdr/guide")), QUrl::TolerantMode));
}

void MainWindow::faq()
{
    QDesktopServices::openUrl(QUrl(helpPageUrl(QStringLiteral("faq/hdr")), QUrl::TolerantMode));
}

void MainWindow::ccs()
{
    QDesktopServices::openUrl(QUrl(helpPageUrl(QStringLiteral("support")), QUrl::TolerantMode));
}

void MainWindow::about()
{
    const QString name = QGuiApplication::applicationDisplayName();
    QMessageBox::about(this, name, name + QStringLiteral("<p></p>") + tr("IDS_ABOUT_NOTICE"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Off the adjustment page nothing can be lost, and the close event stays accepted.
    if (m_currentPage != 1)
        return;
    const IQAdjustingFrame::SavePrompt prompt{tr("IDS_SAVE_PROMPT"), tr("IDS_SAVE"), tr("IDS_CANCEL"),
                                              tr("IDS_DONT_SAVE")};
    // When mayLeavePicture returns false, the event is ignored and the window stays open.
    if (!adjustingFrame()->mayLeavePicture(this, prompt))
        event->ignore();
}
