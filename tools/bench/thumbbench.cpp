// Time to fill the photo-set page with the thumbnails of 20 photos of 24 megapixels, against
// decoding one of them at full size. Not a test: run it on a Release build and read the figures.
//
// Usage: tvx-bench-thumbnails [--count N] [--photo FILE]
// The photos are made from FILE (default: a bracket photo of the sample data) scaled to
// 6000 x 4000 and written as JPEG into a temporary folder, each with a different stripe so
// that no decoder cache can help.

#include "iqtilesframe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int count = 20;
    QString source = QStringLiteral(TELLVOX_TESTDATA_DEFAULT "/brackets/ghost/IMG_0960.JPG");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--count"))
            count = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--photo"))
            source = args[i + 1];
    }

    const QImage photo = QImage(source).scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(source));
        return 1;
    }
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QImage copy = photo;
        QPainter(&copy).fillRect(i * 100, 0, 100, 4000, Qt::white);
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QImageWriter writer(path);
        writer.setQuality(90);
        if (!writer.write(copy)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    const QImage full = QImageReader(dir.filePath(QStringLiteral("photo00.jpg"))).read();
    const qint64 fullMs = timer.elapsed();

    IQTilesFrame page;
    auto *list = page.findChild<QListWidget *>(QStringLiteral("tileListView"));
    for (int i = 0; i < count; ++i)
        files << dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    timer.restart();
    page.addFiles(files);
    const qint64 addMs = timer.elapsed();
    auto filled = [&] {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->icon().isNull())
                return false;
        return true;
    };
    while (!filled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const qint64 fillMs = timer.elapsed();

    std::printf("photo size                       : %d x %d JPEG\n", full.width(), full.height());
    std::printf("one photo decoded at full size   : %lld ms\n", static_cast<long long>(fullMs));
    std::printf("%d tiles added (GUI thread busy) : %lld ms\n", count, static_cast<long long>(addMs));
    std::printf("%d thumbnails on their tiles     : %lld ms (%.1f ms a photo, %.2f x one full decode)\n",
                count, static_cast<long long>(fillMs), double(fillMs) / count,
                double(fillMs) / double(fullMs));
    std::printf("reader threads                   : %d\n", page.readerPool()->maxThreadCount());
    return 0;
}
