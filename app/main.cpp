#include "imageconversion.h"
#include "imagereading.h"
#include "iqsettings.h"
#include "libraryscratch.h"
#include "mainwindow.h"
#include "platform.h"
#include "qopenglimagewindow.h"
#include "singleapplication.h"
#include "startup.h"

#include <QDesktopWidget>
#include <QFont>
#include <QStyleFactory>

namespace {

int runProgram(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    applyProductIdentity();
    QOpenGLImageWindow::paintWithoutIdleTime();

    // Ends this process at once when the same user already runs the program.
    SingleApplication app(argc, argv, false, SingleApplication::User, 1000, QString());

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    loadTranslation();
    setMaxMegapixels(IQSettings::instance()->maxMegapixels(DefaultMaxMegapixels));

    MainWindow window;
    window.show();
    window.move(centredPosition(QApplication::desktop()->geometry(), window.geometry().size()));
    QObject::connect(&app, &SingleApplication::instanceStarted, &window, &MainWindow::bringToFront);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any thread starts: the libraries' own memory kept to what the memory estimate counts.
    tvx::limitLibraryScratch();
    // Pictures of many megabytes on large pages: far fewer page faults when they are first touched.
    holdMatricesOnLargePages();
    // The window and the application are gone (settings saved) before the process may end at once.
    return tvx::exitCodeAfterLibraries(runProgram(argc, argv));
}
