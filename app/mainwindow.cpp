#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "helppages.h"
#include "startup.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), form(new Ui::MainWindow)
{
    loadStyleSheet();
    createMenus();
    form->setupUi(this);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    currentPage = 0;
    updateActions();
}

MainWindow::~MainWindow()
{
    delete form;
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();

    // Shortcuts given as text pass through the catalogue too; an empty translation keeps them.
    const auto shortcut = [this](const char *text) {
        return QKeySequence(tr(text), QKeySequence::NativeText);
    };

    QMenu *fileMenu = bar->addMenu(tr("IDS_FILE"));
    saveAction = fileMenu->addAction(tr("IDS_SAVE"));
    saveAction->setShortcut(QKeySequence::Save);
    fileMenu->addSeparator();
    importAction = fileMenu->addAction(tr("IDS_IMPORT"));
    importAction->setShortcut(QKeySequence::Open);
    fileMenu->addSeparator();
    QAction *exitAction = fileMenu->addAction(tr("E&xit"));
    exitAction->setShortcut(shortcut("Ctrl+Q"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu *viewMenu = bar->addMenu(tr("IDS_VIEW"));
    actualSizeAction = viewMenu->addAction(tr("IDS_MENU_ACTUALSIZE"));
    actualSizeAction->setShortcut(shortcut("Ctrl+0"));
    fitInAction = viewMenu->addAction(tr("IDS_MENU_FITIN"));
    fitInAction->setShortcut(shortcut("Ctrl+9"));
    zoomInAction = viewMenu->addAction(tr("IDS_MENU_ZOOMIN"));
    zoomInAction->setShortcut(QKeySequence::ZoomIn);
    zoomOutAction = viewMenu->addAction(tr("IDS_MENU_ZOOMOUT"));
    zoomOutAction->setShortcut(QKeySequence::ZoomOut);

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
    saveAction->setEnabled(false);
    importAction->setEnabled(true);
    actualSizeAction->setEnabled(false);
    fitInAction->setEnabled(false);
    zoomInAction->setEnabled(false);
    zoomOutAction->setEnabled(false);
}

QString MainWindow::mergeErrorText(int errorCode) const
{
    if (errorCode == -2)
        return tr("IDS_SAME_SIZE");
    if (errorCode == -1)
        return tr("IDS_READ_FAILED");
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
    event->accept();
}
