// Times the adjustment routines on a full-size picture and reports each figure as a multiple of
// one memcpy of the same buffer, measured in the same run, so that the figures can be compared
// across machines and against the targets (whole pipeline within 12x, a table stage within 2x).
//
// Usage: tvx-bench-adjust [--width W] [--height H] [--reps N] [--threads T] [--image FILE]
//                         [--skip-reference] [--avx2 | --baseline] [--breakdown]
// Without --image the picture is a synthetic photo-like field (smooth colour gradients, soft
// shapes and a little noise); with it the file is scaled to W x H. Every case starts from the
// same pixels; each time is the best of N runs, and the last column gives the processor time of
// the one-thread run, which other load on the machine does not inflate. --avx2 keeps the pixel
// code from AVX-512, --baseline from AVX2 as well. --breakdown adds the whole pipeline with one
// stage left out at a time, which shows what each stage costs inside the fused pass.

#include "adjustpipeline.h"
#include "brightnesscurve.h"
#include "iqadjustingparams.h"
#include "iqadjustingprocessor.h"
#include "iqbgrdata.h"
#include "referenceroutines.h"
#include "rowbands.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double g_lastCpuMs = 0; // processor time of the calling thread in the last elapsedMs()

double elapsedMs(const std::function<void()> &work)
{
    const double cpuStart = threadCpuMs();
    const auto start = Clock::now();
    work();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    g_lastCpuMs = threadCpuMs() - cpuStart;
    return wall;
}

// Best of `reps` runs: the machine is shared, and the fastest run is the one least disturbed.
// A memcpy of the buffer is timed before every run, so that the reference figure is taken under
// the same conditions as the figures it divides.
double bestMs(int reps, const std::function<void()> &prepare, const std::function<void()> &work,
              const std::function<void()> &copy, double &bestCopyMs, double *bestCpuMs = nullptr)
{
    double best = 1e300;
    for (int i = 0; i < reps; ++i) {
        bestCopyMs = std::min(bestCopyMs, elapsedMs(copy));
        prepare();
        best = std::min(best, elapsedMs(work));
        if (bestCpuMs != nullptr)
            *bestCpuMs = std::min(*bestCpuMs, g_lastCpuMs);
    }
    return best;
}

std::unique_ptr<IQBGRData> syntheticPicture(int width, int height)
{
    auto picture = std::make_unique<IQBGRData>(width, height);
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = picture->scanLine(y);
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // Sky-like gradient above, warm ground below, with soft blobs of saturated colour.
            const double blob = std::exp(-(std::pow(u - 0.3, 2) + std::pow(v - 0.6, 2)) * 40);
            const double blob2 = std::exp(-(std::pow(u - 0.75, 2) + std::pow(v - 0.35, 2)) * 25);
            double r = 60 + 150 * v + 120 * blob + 30 * std::sin(u * 17);
            double g = 90 + 100 * (1 - v) * u + 60 * blob2 + 20 * std::cos(v * 23);
            double b = 200 * (1 - v) + 40 * blob2 + 25 * std::sin((u + v) * 11);
            const int px[3] = {int(b) + noise(random), int(g) + noise(random), int(r) + noise(random)};
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = static_cast<uint8_t>(std::clamp(px[c], 0, 255));
        }
    }
    return picture;
}

struct Case
{
    const char *name;
    IQAdjustingParams params;
    bool tableStage;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int width = 6000, height = 4000, reps = 5, threads = 0;
    bool skipReference = false, breakdown = false;
    QString imagePath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == "--width")
            width = next().toInt();
        else if (a == "--height")
            height = next().toInt();
        else if (a == "--reps")
            reps = std::max(1, next().toInt());
        else if (a == "--threads")
            threads = next().toInt();
        else if (a == "--image")
            imagePath = next();
        else if (a == "--skip-reference")
            skipReference = true;
        else if (a == "--breakdown")
            breakdown = true;
        else if (a == "--baseline")
            tvx::AdjustPipeline::setCodePath(tvx::AdjustPipeline::CodePath::Baseline);
        else if (a == "--avx2")
            tvx::AdjustPipeline::setCodePath(tvx::AdjustPipeline::CodePath::Avx2);
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(a));
            return 2;
        }
    }
    if (threads <= 0)
        threads = tvx::defaultThreadCount();

    std::unique_ptr<IQBGRData> original;
    if (!imagePath.isEmpty()) {
        QImageReader reader(imagePath);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(imagePath));
            return 1;
        }
        original =
            IQBGRData::fromImage(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB888));
    } else {
        original = syntheticPicture(width, height);
    }
    IQBGRData work(width, height);
    const size_t bytes = original->sizeInBytes();
    auto restore = [&]() { std::memcpy(work.data(), original->data(), bytes); };

    std::vector<uint8_t> copyTarget(bytes, 1);
    auto copy = [&]() { std::memcpy(copyTarget.data(), original->data(), bytes); };
    double copyMs = 1e300;
    for (int i = 0; i < 5; ++i)
        copyMs = std::min(copyMs, elapsedMs(copy));

    std::vector<Case> cases;
    IQAdjustingParams p;
    p = {};
    p.contrast = 40;
    cases.push_back({"contrast", p, true});
    p = {};
    p.saturation = 40;
    cases.push_back({"saturation", p, false});
    p = {};
    p.brightness = 40;
    cases.push_back({"brightness", p, true});
    p = {};
    p.effectMode = IQAdjustingParams::ConceptArt;
    cases.push_back({"Concept Art", p, false});
    p = {};
    p.effectMode = IQAdjustingParams::BlackWhite;
    cases.push_back({"Black/White", p, true});
    p = {};
    p.filterRed = 255;
    p.filterGreen = 140;
    p.filterBlue = 40;
    p.filterOpacity = 60;
    cases.push_back({"colour filter", p, false});
    p = {};
    p.vignetting = 60;
    cases.push_back({"vignetting", p, false});
    p = {};
    p.contrast = 40;
    p.brightness = 30;
    cases.push_back({"contrast + brightness", p, true});
    p = {};
    p.effectMode = IQAdjustingParams::ConceptArt;
    p.filterRed = 255;
    p.filterGreen = 140;
    p.filterBlue = 40;
    p.filterOpacity = 60;
    p.contrast = 40;
    p.saturation = 40;
    p.brightness = 30;
    p.vignetting = 60;
    const size_t wholeCase = cases.size();
    cases.push_back({"whole pipeline, every stage on", p, false});
    if (breakdown) {
        const IQAdjustingParams whole = p;
        p.contrast = 0;
        p.brightness = 0;
        cases.push_back({"  without contrast, brightness", p, false});
        p = whole;
        p.saturation = 0;
        cases.push_back({"  without saturation", p, false});
        p = whole;
        p.effectMode = IQAdjustingParams::Classic;
        cases.push_back({"  without Concept Art", p, false});
        p = whole;
        p.filterOpacity = 0;
        cases.push_back({"  without colour filter", p, false});
        p = whole;
        p.vignetting = 0;
        cases.push_back({"  without vignetting", p, false});
    }

    std::unique_ptr<tvx::BrightnessCurve> curve;
    tvx::createBrightnessCurve(curve);
    IQAdjustingProcessor single;
    single.setThreadCount(1);
    IQAdjustingProcessor parallel;
    parallel.setThreadCount(threads);

    struct Figures
    {
        const Case *c;
        double referenceMs, singleMs, parallelMs, singleCpuMs;
    };
    std::vector<Figures> figures;
    for (const Case &c : cases) {
        Figures f = {&c, 0, 0, 0, 1e300};
        if (!skipReference) {
            f.referenceMs = bestMs(
                reps, restore,
                [&]() {
                    tvx::reference::process(c.params, curve.get(), work.data(), width, height,
                                            work.bytesPerLine());
                },
                copy, copyMs);
        }
        single.setParams(c.params);
        f.singleMs = bestMs(
            reps, restore, [&]() { single.process(work.data(), width, height, work.bytesPerLine()); }, copy,
            copyMs, &f.singleCpuMs);
        parallel.setParams(c.params);
        f.parallelMs = bestMs(
            reps, restore, [&]() { parallel.process(work.data(), width, height, work.bytesPerLine()); }, copy,
            copyMs);
        figures.push_back(f);
    }

    const char *code = tvx::AdjustPipeline::usesVbmi()   ? "AVX2, byte tables AVX-512 VBMI"
                       : tvx::AdjustPipeline::usesAvx2() ? "AVX2"
                                                         : "baseline";
    std::printf("picture %d x %d (%.1f MB), best of %d runs, pixel code %s, fast form on 1 and %d threads\n",
                width, height, bytes / 1e6, reps, code, threads);
    std::printf("memcpy of the buffer: %.2f ms; figures below are multiples of it\n\n", copyMs);
    std::printf("%-32s %10s %10s %10s %8s   %-26s %s\n", "case", "reference", "fast 1T", "fast", "target",
                "ms: reference/fast 1T/fast", "fast 1T CPU ns/pixel");
    for (const Figures &f : figures) {
        const Case &c = *f.c;
        const bool whole = &c == &cases[wholeCase];
        const char *target = c.tableStage ? "<= 2x" : whole ? "<= 12x" : "";
        char referenceText[32] = "-";
        if (!skipReference)
            std::snprintf(referenceText, sizeof referenceText, "%.2fx", f.referenceMs / copyMs);
        char msText[64];
        std::snprintf(msText, sizeof msText, "%.1f / %.1f / %.1f", f.referenceMs, f.singleMs, f.parallelMs);
        std::printf("%-32s %10s %9.2fx %9.2fx %8s   %-26s %.2f\n", c.name, referenceText, f.singleMs / copyMs,
                    f.parallelMs / copyMs, target, msText, f.singleCpuMs * 1e6 / (double(width) * height));
    }
    return 0;
}
