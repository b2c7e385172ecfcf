// How long saving a 24-megapixel picture keeps the event loop from running: written on the
// calling thread (the loop stalls for the whole write) and on a thread of its own while the
// loop runs (the longest gap between 2 ms timer ticks). Also the file sizes, with the photos'
// metadata, and a PNG written from a 32-bit picture with alpha for comparison.
// Usage: tvx-bench-save [folder for the files] (default: a temporary folder, removed).
#include "photometadata.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QString sample(const QString &relative)
{
    const QString root = qEnvironmentVariable("TELLVOX_TESTDATA", QStringLiteral(TELLVOX_TESTDATA_DEFAULT));
    return QDir(root).filePath(relative);
}

// The event loop runs while the picture is written on another thread; returns the longest
// time between two ticks of a 2 ms timer, in ms, and the whole time in *total.
double longestStall(const QString &path, const QImage &picture, const PictureSaveOptions &options,
                    double *total)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(2);
    QString error;
    QThread *writer = QThread::create([&] { error = savePicture(path, picture, options); });
    QObject::connect(writer, &QThread::finished, &loop, &QEventLoop::quit);
    writer->start();
    loop.exec();
    writer->wait();
    delete writer;
    *total = clock.nsecsElapsed() / 1e6;
    if (!error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
    return std::max(longest, clock.nsecsElapsed() - last) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);

    const QStringList photos{sample("brackets/ghost/IMG_0959.JPG"), sample("brackets/ghost/IMG_0960.JPG"),
                             sample("brackets/ghost/IMG_0961.JPG")};
    const QImage source(photos.first());
    if (source.isNull()) {
        std::fprintf(stderr, "sample photos not found: set TELLVOX_TESTDATA\n");
        return 1;
    }
    // 6000 x 4000 with a photo's content, as the view holds it (32-bit).
    const QImage picture = source.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PictureSaveOptions options;
    options.photos = photos;
    std::printf("picture %d x %d (%.1f megapixels)\n", picture.width(), picture.height(),
                picture.width() * picture.height() / 1e6);

    for (const char *suffix : {"jpg", "png", "bmp"}) {
        const QString onThread =
            QDir(folder).filePath(QStringLiteral("thread.%1").arg(QLatin1String(suffix)));
        const QString onCaller =
            QDir(folder).filePath(QStringLiteral("caller.%1").arg(QLatin1String(suffix)));
        double total = 0;
        const double stall = longestStall(onThread, picture, options, &total);
        QElapsedTimer clock;
        clock.start();
        savePicture(onCaller, picture, options);
        const double blocked = clock.nsecsElapsed() / 1e6;
        std::printf("%s: write %.0f ms; on the calling thread the loop stalls %.0f ms, on its own thread "
                    "at most %.1f ms; %.1f MB\n",
                    suffix, total, blocked, stall, QFileInfo(onThread).size() / 1e6);
    }
    // What a 32-bit picture with alpha costs as PNG.
    const QString alpha = QDir(folder).filePath(QStringLiteral("alpha.png"));
    QImageWriter(alpha).write(picture.convertToFormat(QImage::Format_ARGB32));
    std::printf("png with alpha (32-bit): %.1f MB\n", QFileInfo(alpha).size() / 1e6);
    return 0;
}
