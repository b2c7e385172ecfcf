// What a photographer waits for on the adjustment page, on a 24-megapixel picture in a view of
// 1600 x 1000 (run under Xvfb; Mesa's software OpenGL draws):
//   (a) a preview frame while a slider moves: the pipeline on the copy reduced to the view, the
//       upload of that copy and the frame drawn;
//   (b) the release: the worker's full-size run into a fresh buffer, the upload of that buffer
//       as it is (textures rewritten in place) and the frame drawn;
//   (c) the full-size pipeline alone, in multiples of one memcpy of the buffer in the same run.
// Every stage is on (Concept Art, a colour filter, saturation, contrast, brightness, vignetting).
// Each figure is the median of N runs.
//
// Usage: tvx-bench-preview [--width W] [--height H] [--reps N] [--avx2 | --baseline]
// --avx2 keeps the pixel code from AVX-512, --baseline from AVX2 as well.

#include "adjustpipeline.h"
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
    if (swapped.isEmpty() && !swapped.wait(10000))
        return -1.0;
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QOpenGLImageWindow::paintWithoutIdleTime(); // as the program does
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
        else if (args[i] == "--avx2")
            tvx::AdjustPipeline::setCodePath(tvx::AdjustPipeline::CodePath::Avx2);
        else if (args[i] == "--baseline")
            tvx::AdjustPipeline::setCodePath(tvx::AdjustPipeline::CodePath::Baseline);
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
    const char *code = tvx::AdjustPipeline::usesVbmi()   ? "AVX-512 VBMI"
                       : tvx::AdjustPipeline::usesAvx2() ? "AVX2"
                                                         : "baseline";
    std::printf("picture %d x %d, view %d x %d device pixels, %d runs each (median), pixel code %s\n", width,
                height, screen.width(), screen.height(), reps, code);

    // (a) Preview frames: what a drag shows, one request at a time.
    IQAdjustingPreview preview;
    preview.setSource(source);
    QElapsedTimer clock;
    double arrivedMs = 0, uploadedMs = 0;
    QObject::connect(&preview, &IQAdjustingPreview::previewReady, &window, [&](QImage picture, QRect area) {
        arrivedMs = clock.nsecsElapsed() / 1e6;
        window.showPreview(picture, area);
        uploadedMs = clock.nsecsElapsed() / 1e6;
    });
    std::vector<double> frames, arrivals, uploads;
    for (int i = 0; i <= reps; ++i) {
        QSignalSpy ready(&preview, &IQAdjustingPreview::previewReady);
        QSignalSpy swapped(&window, &QOpenGLWindow::frameSwapped);
        clock.start();
        preview.request(everyStage(i), window.visiblePictureRect(), double(screen.width()) / width, screen);
        if (!ready.wait(10000) || (swapped.isEmpty() && !swapped.wait(10000)))
            return 1;
        if (i == 0) // the first request also makes the reduced copy
            continue;
        frames.push_back(clock.nsecsElapsed() / 1e6);
        arrivals.push_back(arrivedMs);
        uploads.push_back(uploadedMs - arrivedMs);
    }
    std::printf("(a) preview frame (pipeline on the reduced copy, upload, draw): %7.1f ms   goal <= 16 ms\n",
                median(frames));
    std::printf("      of which the run until the frame arrives %.1f ms, upload %.1f ms, draw %.1f ms\n",
                median(arrivals), median(uploads), median(frames) - median(arrivals) - median(uploads));

    // (b) The release as the page does it: the worker writes the result into a fresh buffer
    // (each band copied from the picture and processed in cache), hands the buffer itself to the
    // view, which uploads it into the textures in place and draws.
    IQAdjustingProcessor processor;
    std::vector<double> releases, runs;
    for (int i = 0; i < reps; ++i) {
        QImage picture;
        double runMs = 0;
        const double total = untilDrawn(window, [&]() {
            QElapsedTimer step;
            step.start();
            auto result = std::make_shared<IQBGRData>(width, height);
            processor.setParams(everyStage(10 + i));
            processor.process(source->data(), source->bytesPerLine(), result->data(), width, height,
                              result->bytesPerLine());
            picture = IQBGRData::sharedImage(result);
            runMs = step.nsecsElapsed() / 1e6;
            window.showImage(picture);
        });
        releases.push_back(total);
        runs.push_back(runMs);
    }
    std::printf("(b) release to full result on screen:                          %7.1f ms   goal <= 150 ms\n",
                median(releases));
    std::printf("      of which the worker's run into a fresh buffer %.1f ms, upload and draw %.1f ms\n",
                median(runs), median(releases) - median(runs));

    // The pipeline alone, in place on a buffer already in memory.
    std::vector<double> pipelines;
    auto working = source->clone();
    for (int i = 0; i < reps; ++i) {
        std::memcpy(working->data(), source->data(), source->sizeInBytes());
        QElapsedTimer clock;
        clock.start();
        processor.setParams(everyStage(10 + i));
        processor.process(working->data(), width, height, working->bytesPerLine());
        pipelines.push_back(clock.nsecsElapsed() / 1e6);
    }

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
