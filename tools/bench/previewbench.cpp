// What a photographer waits for on the adjustment page, on a 24-megapixel picture in a view of
// 1600 x 1000 (run under Xvfb; Mesa's software OpenGL draws):
//   (a) a preview frame while a slider moves: the pipeline on the copy reduced to the view, the
//       upload of that copy and the frame drawn;
//   (b) the release: the full-size pipeline, the worker's RGB32 copy, the upload (textures
//       rewritten in place) and the frame drawn;
//   (c) the full-size pipeline alone, in multiples of one memcpy of the buffer in the same run.
// Every stage is on (Concept Art, a colour filter, saturation, contrast, brightness, vignetting).
// Each figure is the median of N runs.
//
// Usage: tvx-bench-preview [--width W] [--height H] [--reps N]

#include "bgrresample.h"
#include "iqadjustingparams.h"
#include "iqadjustingpreview.h"
#include "iqadjustingprocessor.h"
#include "iqbgrdata.h"
#include "qopenglimagewindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A photo-like field: smooth gradients and a little noise, so that no stage meets flat data.
std::shared_ptr<IQBGRData> syntheticPicture(int width, int height)
{
    auto picture = std::make_shared<IQBGRData>(width, height);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = picture->scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const int r = int(128 + 100 * std::sin(6.0 * u + 2.0 * v)) + noise(random);
            const int g = int(128 + 90 * std::cos(4.0 * v - 3.0 * u)) + noise(random);
            const int b = int(110 + 80 * std::sin(5.0 * (u + v))) + noise(random);
            row[3 * x] = uint8_t(std::clamp(b, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(g, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(r, 0, 255));
        }
    }
    return picture;
}

IQAdjustingParams everyStage(int contrast)
{
    IQAdjustingParams params;
    params.effectMode = IQAdjustingParams::ConceptArt;
    params.filterRed = 40;
    params.filterGreen = 90;
    params.filterBlue = 230;
    params.filterOpacity = 70;
    params.contrast = contrast;
    params.saturation = -45;
    params.brightness = 30;
    params.vignetting = 60;
    return params;
}

// Milliseconds until the window has drawn what work() asked it to show.
double untilDrawn(QOpenGLImageWindow &window, const std::function<void()> &work)
{
    QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
    QElapsedTimer clock;
    clock.start();
    work();
    window.update();
    if (!swapped.wait(10000))
        return -1.0;
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int width = 6000, height = 4000, reps = 7;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        auto next = [&]() { return i + 1 < args.size() ? args[++i].toInt() : 0; };
        if (args[i] == "--width")
            width = next();
        else if (args[i] == "--height")
            height = next();
        else if (args[i] == "--reps")
            reps = std::max(1, next());
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }

    const std::shared_ptr<IQBGRData> source = syntheticPicture(width, height);
    QOpenGLImageWindow window;
    window.resize(1600, 1000);
    window.showImage(source->toImageRgb32());
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!window.isExposed() && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    untilDrawn(window, [] {});
    const QSize screen = window.deviceSize();
    std::printf("picture %d x %d, view %d x %d device pixels, %d runs each (median)\n", width, height,
                screen.width(), screen.height(), reps);

    // (a) Preview frames: what a drag shows, one request at a time.
    IQAdjustingPreview preview;
    preview.setSource(source);
    QObject::connect(&preview, &IQAdjustingPreview::previewReady, &window,
                     [&window](QImage picture, QRect area) { window.showPreview(picture, area); });
    std::vector<double> frames;
    for (int i = 0; i <= reps; ++i) {
        QSignalSpy ready(&preview, &IQAdjustingPreview::previewReady);
        QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
        QElapsedTimer clock;
        clock.start();
        preview.request(everyStage(i), window.visiblePictureRect(), double(screen.width()) / width, screen);
        if (!ready.wait(10000) || !swapped.wait(10000))
            return 1;
        if (i > 0) // the first request also makes the reduced copy
            frames.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("(a) preview frame (pipeline on the reduced copy, upload, draw): %7.1f ms   goal <= 16 ms\n",
                median(frames));

    // (b) The release: the full-size run as the worker does it, then the upload and the frame.
    IQAdjustingProcessor processor;
    std::vector<double> releases, pipelines, conversions;
    for (int i = 0; i < reps; ++i) {
        auto working = source->clone();
        QImage picture;
        double pipelineMs = 0, conversionMs = 0;
        const double total = untilDrawn(window, [&]() {
            QElapsedTimer step;
            step.start();
            processor.setParams(everyStage(10 + i));
            processor.process(working->data(), working->width(), working->height(), working->bytesPerLine());
            pipelineMs = step.nsecsElapsed() / 1e6;
            step.restart();
            picture = working->toImageRgb32();
            conversionMs = step.nsecsElapsed() / 1e6;
            window.showImage(picture);
        });
        releases.push_back(total);
        pipelines.push_back(pipelineMs);
        conversions.push_back(conversionMs);
    }
    std::printf("(b) release to full result on screen:                          %7.1f ms   goal <= 150 ms\n",
                median(releases));
    std::printf("      of which full-size pipeline %.1f ms, RGB32 copy on the worker %.1f ms, upload and "
                "draw %.1f ms\n",
                median(pipelines), median(conversions),
                median(releases) - median(pipelines) - median(conversions));

    // (c) The pipeline against one memcpy of the same buffer.
    std::vector<uint8_t> copy(source->sizeInBytes());
    std::vector<double> memcpys;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer clock;
        clock.start();
        std::memcpy(copy.data(), source->data(), copy.size());
        memcpys.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("(c) full-size pipeline: %.1f ms = %.1fx one memcpy of the buffer (%.2f ms)   goal <= 12x\n",
                median(pipelines), median(pipelines) / median(memcpys), median(memcpys));
    return 0;
}
