/*
 * Checks the picture adjustment code: the padded BGR buffer and its conversions to and from
 * QImage, the parameter record and its controls, the plain stage-by-stage reference pipeline
 * against fixed expected bytes, and the processor's fast form. The fast form must reproduce the
 * reference byte for byte, padding included, in every code path and at every thread count. Random
 * pixels come from seeded std::mt19937 generators, so each run sees the same data, and padding
 * bytes are filled with a guard value so that writes past a row's pixels show. Most tests clone a
 * buffer, send one copy through runReference and the other through runFast, and compare the whole
 * storage with sameStorage. The last tests drive IQAdjustingThread on a QThreadPool and
 * IQAdjustingPreview through QSignalSpy, checking run order, the delivered buffers, reuse of
 * preview frames and cancellation.
 */
#include "adjustpipeline.h"
#include "bgrresample.h"
#include "brightnesscurve.h"
#include "conceptarttable.h"
#include "iqadjustingparams.h"
#include "iqadjustingpreview.h"
#include "iqadjustingprocessor.h"
#include "iqadjustingthread.h"
#include "iqbgrdata.h"
#include "referenceroutines.h"

#include <QImage>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using Bytes = QVector<int>;

// Fill byte for row padding. paddingIntact looks for it, so a routine that writes past a row's 3 *
// width pixel bytes changes it and fails that check.
constexpr uint8_t kGuard = 0xA5;

// A buffer of `width` x `height` with random pixels and the guard byte in every row's padding.
std::unique_ptr<IQBGRData> randomBuffer(int width, int height, std::mt19937 &random)
{
    auto buffer = std::make_unique<IQBGRData>(width, height);
    // Draws are made row by row in memory order (B, G, R, then the next pixel), so a given seed
    // and size give the same picture on each run.
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = buffer->scanLine(y);
        for (int i = 0; i < 3 * width; ++i)
            row[i] = static_cast<uint8_t>(byte(random));
        // Bytes from 3 * width up to bytesPerLine are padding. For width 5 (stride 16) that is
        // byte 15 alone.
        for (int i = 3 * width; i < buffer->bytesPerLine(); ++i)
            row[i] = kGuard;
    }
    return buffer;
}

// One row of pixels given as B, G, R triples.
std::unique_ptr<IQBGRData> rowBuffer(const Bytes &bgr)
{
    // The row holds bgr.size() / 3 pixels. Bytes are written through data() because a single row
    // starts there, so a length that is not a multiple of three spills into the padding.
    auto buffer = std::make_unique<IQBGRData>(bgr.size() / 3, 1);
    for (int i = 0; i < bgr.size(); ++i)
        buffer->data()[i] = static_cast<uint8_t>(bgr[i]);
    for (int i = bgr.size(); i < buffer->bytesPerLine(); ++i)
        buffer->data()[i] = kGuard;
    return buffer;
}

// Collects only the 3 * width pixel bytes of each row, top to bottom, so comparisons with expected
// rows ignore padding; sameStorage is the check that includes it.
Bytes pixelsOf(const IQBGRData &buffer)
{
    Bytes bytes;
    for (int y = 0; y < buffer.height(); ++y)
        for (int i = 0; i < 3 * buffer.width(); ++i)
            bytes.append(buffer.scanLine(y)[i]);
    return bytes;
}

// Compares the whole storage byte for byte, padding included. Empty buffers compare equal without
// memcmp touching data().
bool sameStorage(const IQBGRData &a, const IQBGRData &b)
{
    return a.sizeInBytes() == b.sizeInBytes() &&
           (a.sizeInBytes() == 0 || std::memcmp(a.data(), b.data(), a.sizeInBytes()) == 0);
}

// Only meaningful for buffers whose padding was filled with kGuard, such as those from
// randomBuffer and rowBuffer, or clones of them.
bool paddingIntact(const IQBGRData &buffer)
{
    for (int y = 0; y < buffer.height(); ++y)
        for (int i = 3 * buffer.width(); i < buffer.bytesPerLine(); ++i)
            if (buffer.scanLine(y)[i] != kGuard)
                return false;
    return true;
}

void runReference(const IQAdjustingParams &params, IQBGRData &buffer)
{
    // A fresh brightness curve is made for each call. The return value of createBrightnessCurve is
    // not checked here; routineResults checks it.
    std::unique_ptr<tvx::BrightnessCurve> curve;
    tvx::createBrightnessCurve(curve);
    // The reference works in place on the whole storage, using the buffer's own stride.
    tvx::reference::process(params, curve.get(), buffer.data(), buffer.width(), buffer.height(),
                            buffer.bytesPerLine());
}

// The processor's fast form in every code path this CPU offers (baseline, AVX2, AVX-512 byte
// tables): each must give the same bytes. The last one writes `buffer`.
void runFast(const IQAdjustingParams &params, IQBGRData &buffer, int threads = 0)
{
    using Path = tvx::AdjustPipeline::CodePath;
    // The untouched input is kept so that each code path starts from the same bytes.
    const auto input = buffer.clone();
    std::unique_ptr<IQBGRData> baseline;
    // Baseline and Avx2 run on copies, while Best runs in place on buffer. After the loop, buffer
    // holds the Best result and the code path stays set to Best.
    for (Path path : {Path::Baseline, Path::Avx2, Path::Best}) {
        tvx::AdjustPipeline::setCodePath(path);
        std::unique_ptr<IQBGRData> copy = path == Path::Best ? nullptr : input->clone();
        IQBGRData &target = copy ? *copy : buffer;
        IQAdjustingProcessor processor;
        processor.setThreadCount(threads);
        processor.setParams(params);
        // process must return 1. Like the other QtTest macros in this helper, a failure returns
        // from runFast only, with the test already marked failed.
        QCOMPARE(processor.process(target.data(), target.width(), target.height(), target.bytesPerLine()), 1);
        // The first pass (Baseline) keeps its copy as the yardstick. Later passes compare target
        // against it, and for Best that target is buffer itself.
        if (!baseline)
            baseline = std::move(copy);
        else
            QVERIFY2(sameStorage(target, *baseline), path == Path::Avx2 ? "AVX2 differs" : "best differs");
    }
}

// Random stages switched on and off. A wild record also leaves the controls' ranges, which the
// record does not enforce: the fast form must still give the plain form's bytes.
IQAdjustingParams randomParams(std::mt19937 &random, bool wild)
{
    // The order of the draws fixes the data of every later round: reordering these calls changes
    // all random records that follow.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto on = [&]() { return pick(0, 1) == 1; };
    IQAdjustingParams params;
    // A wild record may draw one mode number more than a tame one.
    params.effectMode = pick(0, wild ? 3 : 2);
    // When the filter is off, its components keep the record's defaults. Only red leaves 0..255,
    // and only in a wild record, reaching -300..600.
    if (on()) {
        params.filterRed = wild ? pick(-300, 600) : pick(0, 255);
        params.filterGreen = pick(0, 255);
        params.filterBlue = pick(0, 255);
    }
    // Each slider on or at its default; a wild one reaches half its range beyond each end.
    for (const IQAdjustingControl &control : adjustingControls()) {
        // A control ranging -100..100 would get a margin of 100, so a wild value comes from
        // -200..200; a tame value stays within the control's range.
        const int margin = wild ? (control.maximum - control.minimum) / 2 : 0;
        // The condition is evaluated before pick, so each control costs one draw at its default or
        // two when switched on.
        params.*control.field =
            on() ? pick(control.minimum - margin, control.maximum + margin) : control.defaultValue();
    }
    return params;
}

// A fixed record with every stage away from its default: concept art, a coloured filter at 70 %
// opacity, and contrast, saturation, vignetting and brightness all non-zero.
IQAdjustingParams everyStage()
{
    IQAdjustingParams params;
    params.effectMode = IQAdjustingParams::ConceptArt;
    params.filterRed = 40;
    params.filterGreen = 90;
    params.filterBlue = 230;
    params.filterOpacity = 70;
    params.contrast = 35;
    params.saturation = -45;
    params.vignetting = 60;
    params.brightness = 25;
    return params;
}

} // namespace

// Lets QTest data columns and QFETCH carry the record by value.
Q_DECLARE_METATYPE(IQAdjustingParams)

class TestAdjust : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs private slots in declaration order and feeds each slot from the slot of the same
    // name ending in _data. This first group covers the preview, reduced copies and the buffer
    // type.
    void previewFollowsTheView_data();
    void previewFollowsTheView();
    void previewRunsGiveWay();
    void heldPreviewStaysIntact();
    void reducedCopies_data();
    void reducedCopies();
    void reducedCopyEdges();
    void rgb32Picture();
    void sharedPicture();
    void stride_data();
    void stride();
    void cloneCopiesPadding();
    void imageRoundTrip_data();
    void imageRoundTrip();
    void fromImageByteOrder();

    void params();

    // Fixed expected bytes for the plain pipeline and its single routines.
    void examples_data();
    void examples();
    void vignettingPicture_data();
    void vignettingPicture();
    void routineResults();
    void brightnessTables();
    void conceptArtNodes();

    // The fast form against the reference on random and exhaustive pictures.
    void unchangedPictures_data();
    void unchangedPictures();
    void blackWhiteIsGrey();
    void fastMatchesReference_data();
    void fastMatchesReference();
    void randomRecords();
    void conceptArtAllColours();
    void filterAllColours_data();
    void filterAllColours();
    void threadCountDoesNotMatter();
    void brightnessTablesKept();

    // The worker running on a thread pool.
    void threadRunsInOrder();
    void runFromSource_data();
    void runFromSource();
};

void TestAdjust::stride_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("bytesPerLine");
    // Width 0 gives stride 0. The other rows expect 3 * width rounded up to a multiple of four:
    // width 4 gives exactly 12, width 5 gives 15 rounded to 16, and 641 gives 1923 rounded to
    // 1924.
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("1") << 1 << 4;
    QTest::newRow("2") << 2 << 8;
    QTest::newRow("3") << 3 << 12;
    QTest::newRow("4") << 4 << 12;
    QTest::newRow("5") << 5 << 16;
    QTest::newRow("641") << 641 << 1924;
}

void TestAdjust::stride()
{
    QFETCH(int, width);
    QFETCH(int, bytesPerLine);
    const IQBGRData buffer(width, 3);
    QCOMPARE(buffer.width(), width);
    QCOMPARE(buffer.height(), 3);
    QCOMPARE(buffer.bytesPerLine(), bytesPerLine);
    // The size is three rows of the stride and nothing more; for width 5 that is 48 bytes.
    QCOMPARE(buffer.sizeInBytes(), size_t(3 * bytesPerLine));
}

void TestAdjust::cloneCopiesPadding()
{
    std::mt19937 random(1);
    // For each of these widths the last byte of a row is padding: the strides are 4, 16 and 1924
    // against 3, 15 and 1923 pixel bytes.
    for (int width : {1, 5, 641}) {
        const auto source = randomBuffer(width, 4, random);
        // Padding with varied content, not only the guard.
        for (int y = 0; y < 4; ++y)
            source->scanLine(y)[source->bytesPerLine() - 1] = static_cast<uint8_t>(y * 7 + 1);
        // Rows 0..3 hold 1, 8, 15 and 22 in that byte, none equal to kGuard or zero. A clone that
        // refilled the padding would therefore fail sameStorage.
        const std::unique_ptr<IQBGRData> copy = source->clone();
        // The clone must be a separate allocation, not shared storage.
        QVERIFY(copy->data() != source->data());
        QCOMPARE(copy->width(), width);
        QCOMPARE(copy->bytesPerLine(), source->bytesPerLine());
        QVERIFY(sameStorage(*copy, *source));
    }
    // Cloning an empty buffer gives an empty one.
    const IQBGRData empty(0, 0);
    QCOMPARE(empty.clone()->sizeInBytes(), size_t(0));
}

void TestAdjust::imageRoundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("format");
    // Widths 1, 3, 5 and 641 give 1, 3, 1 and 1 bytes of padding per BGR row.
    for (int width : {1, 3, 5, 641}) {
        QTest::addRow("RGB888 %d", width) << width << int(QImage::Format_RGB888);
        QTest::addRow("ARGB32 %d", width) << width << int(QImage::Format_ARGB32);
    }
    // One RGB32 row, a format other than the two used above.
    QTest::newRow("RGB32 converted") << 7 << int(QImage::Format_RGB32);
}

// Rows are read from their padded start: a sheared result would differ from the second row on.
void TestAdjust::imageRoundTrip()
{
    QFETCH(int, width);
    QFETCH(int, format);
    // Seeded by the width, so each data row has its own fixed picture.
    std::mt19937 random(static_cast<uint32_t>(width));
    std::uniform_int_distribution<int> byte(0, 255);
    QImage source(width, 5, QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y, qRgb(byte(random), byte(random), byte(random)));
    // The source is built in RGB888 and then converted, so the expected result is the same for
    // every input format; the colours carry no alpha that could be lost.
    const QImage input = source.convertToFormat(QImage::Format(format));

    const auto buffer = IQBGRData::fromImage(input);
    QCOMPARE(buffer->width(), width);
    QCOMPARE(buffer->height(), 5);
    const QImage output = buffer->toImage();
    QCOMPARE(output.format(), QImage::Format_RGB888);
    // toImage must return RGB888 equal to the source pixel for pixel.
    QCOMPARE(output, source);
}

void TestAdjust::fromImageByteOrder()
{
    QImage red(3, 1, QImage::Format_RGB888);
    red.fill(QColor(255, 0, 0));
    const auto buffer = IQBGRData::fromImage(red);
    // Memory order is B, G, R, so red 255 is stored last.
    QCOMPARE(pixelsOf(*buffer).mid(0, 3), (Bytes{0, 0, 255}));
    QCOMPARE(buffer->toImage().pixel(0, 0), qRgb(255, 0, 0));

    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 40));
    // The alpha of 40 is dropped, and the colour bytes are kept as they are, in reverse order.
    QCOMPARE(pixelsOf(*IQBGRData::fromImage(argb)), (Bytes{30, 20, 10}));

    // A null image gives a buffer whose own picture is null again.
    QVERIFY(IQBGRData::fromImage(QImage())->toImage().isNull());
}

void TestAdjust::params()
{
    const IQAdjustingParams defaults;
    QCOMPARE(defaults.effectMode, 0);
    QCOMPARE(defaults.filterRed, 255);
    QCOMPARE(defaults.filterGreen, 255);
    QCOMPARE(defaults.filterBlue, 255);
    QCOMPARE(defaults.filterOpacity, 50);
    // Only the sum of the four sliders is checked here; the loop over the controls below checks
    // each of them against its control's default.
    QCOMPARE(defaults.contrast + defaults.saturation + defaults.vignetting + defaults.brightness, 0);
    QVERIFY(defaults.isNeutral());

    // Every field takes part in equality; the sliders' defaults are the record's.
    for (int32_t IQAdjustingParams::*field :
         {&IQAdjustingParams::effectMode, &IQAdjustingParams::filterRed, &IQAdjustingParams::filterGreen,
          &IQAdjustingParams::filterBlue}) {
        // Raising any one of these four fields by 1 must break equality, so the comparison reads
        // each of them.
        IQAdjustingParams changed;
        changed.*field += 1;
        QVERIFY(changed != defaults);
    }
    // adjustingControls lists slider fields as pointers to members together with their ranges.
    // Each default must lie within its range and equal the record's default.
    for (const IQAdjustingControl &control : adjustingControls()) {
        QCOMPARE(control.defaultValue(), defaults.*control.field);
        QVERIFY(control.minimum <= control.defaultValue() && control.defaultValue() <= control.maximum);
        IQAdjustingParams changed;
        changed.*control.field += 1;
        QVERIFY2(changed != defaults, control.name);
        // Back at the default, the record equals the default record again.
        changed.*control.field -= 1;
        QVERIFY(changed == defaults);
    }

    IQAdjustingParams opacityOnly;
    // Opacity 0 alone is still not neutral by isNeutral, even though unchangedPictures shows that
    // it changes no pixel.
    opacityOnly.filterOpacity = 0;
    QVERIFY(!opacityOnly.isNeutral());

    IQAdjustingParams copy;
    copy.copyFrom(everyStage());
    QVERIFY(copy == everyStage());
    QVERIFY(!copy.isNeutral());
    // Copying from itself leaves the values unchanged.
    copy.copyFrom(copy);
    QVERIFY(copy == everyStage());
}

// Each row: a record, one row of B, G, R input pixels and the expected output. Both the plain
// stage-by-stage pipeline and the processor's fused form must give exactly the expected bytes.
void TestAdjust::examples_data()
{
    QTest::addColumn<IQAdjustingParams>("params");
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<Bytes>("expected");

    // Expands grey levels into B = G = R triples.
    auto grey = [](const Bytes &levels) {
        Bytes bytes;
        for (int level : levels)
            bytes << level << level << level;
        return bytes;
    };
    const Bytes levels = {0, 32, 64, 96, 127, 128, 160, 192, 224, 255};
    IQAdjustingParams p;

    p = {};
    p.contrast = 100;
    // Contrast 100 pulls 32 down to 16 and 64 to 32, and pushes 160 up to 176 and 192 to 224; 0,
    // 127, 128 and 255 stay as they are.
    QTest::newRow("contrast 100") << p << grey(levels) << grey({0, 16, 32, 80, 127, 128, 176, 224, 240, 255});
    p.contrast = -100;
    // Contrast -100 moves levels towards the middle instead: 32 becomes 48 and 224 becomes 208.
    QTest::newRow("contrast -100") << p << grey(levels)
                                   << grey({0, 48, 96, 112, 127, 128, 144, 160, 208, 255});
    // k comes out as 0.04999995, not 0.05 (which would give 19 and 38).
    p.contrast = 10;
    QTest::newRow("contrast 10") << p << grey({20, 40}) << grey({20, 39});

    const Bytes colour = {0, 100, 200};
    p = {};
    p.saturation = 100;
    // On the colour 0, 100, 200, saturation 100 drops the middle channel to 0 and keeps the other
    // two; 50 halves it to 50, and -50 gives 100, 150, 200.
    QTest::newRow("saturation 100") << p << colour << Bytes{0, 0, 200};
    p.saturation = 50;
    QTest::newRow("saturation 50") << p << colour << Bytes{0, 50, 200};
    p.saturation = -50;
    QTest::newRow("saturation -50") << p << colour << Bytes{100, 150, 200};
    p.saturation = -100;
    // In the rows here, -100 sets every channel to the pixel's largest one: 200 here, and 228 in
    // routineResults.
    QTest::newRow("saturation -100") << p << colour << Bytes{200, 200, 200};
    p.saturation = 100;
    QTest::newRow("saturation keeps grey") << p << grey({0, 77, 255}) << grey({0, 77, 255});
    p.saturation = 150;
    // 150 lies outside -100..100 and leaves the colour as it is.
    QTest::newRow("saturation 150 ignored") << p << colour << colour;
    p.contrast = 100;
    // The bytes equal routineResults' result for contrast 100 alone, so contrast still applies
    // while the out-of-range saturation is dropped. Grey 64 becomes 32, as in the contrast 100
    // row.
    QTest::newRow("saturation 150 after contrast")
        << p << (colour + grey({64})) << Bytes{0, 86, 228, 32, 32, 32};

    p = {};
    p.brightness = 100;
    // Brightness keeps 0 and 255 fixed and bends the levels in between: 128 becomes 177 at 100 and
    // 88 at -100.
    QTest::newRow("brightness 100") << p << grey({0, 64, 128, 192, 255}) << grey({0, 97, 177, 235, 255});
    p.brightness = -100;
    QTest::newRow("brightness -100") << p << grey({0, 64, 128, 192, 255}) << grey({0, 41, 88, 141, 255});
    p.brightness = 1;
    // The smallest steps still move a mid grey by one level.
    QTest::newRow("brightness 1") << p << grey({128}) << grey({129});
    p.brightness = -1;
    QTest::newRow("brightness -1") << p << grey({128}) << grey({127});

    p = {};
    p.effectMode = IQAdjustingParams::BlackWhite;
    // Black/white turns B 200, G 100, R 50 into grey 96.
    QTest::newRow("black/white") << p << Bytes{200, 100, 50} << grey({96});

    p.effectMode = IQAdjustingParams::ConceptArt;
    QTest::newRow("concept art black") << p << grey({0}) << grey({0});
    // White does not stay white: 255 comes out as 254 in all three channels.
    QTest::newRow("concept art white") << p << grey({255}) << grey({254});
    // A grey input can come out coloured.
    QTest::newRow("concept art grey 128") << p << grey({128}) << Bytes{100, 150, 126};
    QTest::newRow("concept art colour") << p << Bytes{200, 100, 50} << Bytes{200, 126, 12};
    QTest::newRow("concept art red") << p << Bytes{0, 0, 255} << Bytes{20, 69, 245};

    p = {};
    p.filterRed = 255;
    p.filterGreen = 0;
    p.filterBlue = 0;
    p.filterOpacity = 100;
    // The red filter on grey levels: 128 becomes 97, 100, 193; 50 becomes 34, 35, 83; 255 becomes
    // 253, 255, 255; and 0 stays 0.
    QTest::newRow("red filter 100") << p << grey({128, 50, 255, 0})
                                    << Bytes{97, 100, 193, 34, 35, 83, 253, 255, 255, 0, 0, 0};
    p.filterOpacity = 50;
    // Half opacity lands between the input 128 and the full-opacity result 97, 100, 193 in every
    // channel.
    QTest::newRow("red filter 50") << p << grey({128}) << Bytes{112, 114, 160};
    p.filterOpacity = 0;
    // Opacity 0 leaves the pixels as they are.
    QTest::newRow("red filter 0") << p << colour << colour;
    p = {};
    p.filterRed = 0;
    p.filterGreen = 0;
    p.filterBlue = 255;
    p.filterOpacity = 100;
    QTest::newRow("blue filter 100") << p << grey({128}) << Bytes{211, 118, 115};
    p = {};
    p.filterOpacity = 100;
    // A white filter (the default components 255, 255, 255) changes nothing, even at full opacity.
    QTest::newRow("white filter") << p << colour << colour;
    // Only the low eight bits of a filter component reach the routine.
    p.filterRed = 255 + 256;
    // With opacity still at 100, the components 511, 256 and 256 become 255, 0 and 0, and grey 128
    // gives the same bytes as in the red filter 100 row.
    p.filterGreen = 256;
    p.filterBlue = 256;
    QTest::newRow("filter low bits") << p << grey({128}) << Bytes{97, 100, 193};

    p = {};
    p.vignetting = 100;
    // With the centre at (1, 1), the single pixel at (0, 0) lies off centre and drops from 255 to
    // 15, the level of a corner in vignettingPicture.
    QTest::newRow("vignetting 1x1") << p << grey({255}) << grey({15});
    // The centre sits at ((width + 1) / 2, (height + 1) / 2): an odd row is not symmetric.
    QTest::newRow("vignetting 3x1") << p << grey({255, 255, 255}) << grey({15, 84, 146});

    // The order of the stages is visible: style after tone, filter after style.
    p = {};
    p.saturation = 100;
    p.effectMode = IQAdjustingParams::BlackWhite;
    // Saturation 100 first turns the colour into 0, 0, 200 (as in the saturation 100 row), which
    // black/white then makes 59.
    QTest::newRow("saturation then black/white") << p << colour << grey({59});
    p = {};
    p.effectMode = IQAdjustingParams::BlackWhite;
    p.filterRed = 255;
    p.filterGreen = 0;
    p.filterBlue = 0;
    p.filterOpacity = 100;
    // The result equals the red filter 100 row on grey 128, so black/white keeps that grey and the
    // filter works on its output.
    QTest::newRow("black/white then filter") << p << Bytes{128, 128, 128} << Bytes{97, 100, 193};
}

void TestAdjust::examples()
{
    QFETCH(IQAdjustingParams, params);
    QFETCH(Bytes, input);
    QFETCH(Bytes, expected);

    // The reference runs on its own row. Its pixels are compared first, and then the padding is
    // checked against the guard.
    const auto plain = rowBuffer(input);
    runReference(params, *plain);
    QCOMPARE(pixelsOf(*plain), expected);
    QVERIFY(paddingIntact(*plain));

    // One and two threads: on a single row both must give the reference's storage, padding
    // included.
    for (int threads : {1, 2}) {
        const auto fast = rowBuffer(input);
        runFast(params, *fast, threads);
        QCOMPARE(pixelsOf(*fast), expected);
        QVERIFY(sameStorage(*fast, *plain));
    }
}

void TestAdjust::vignettingPicture_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("level");
    // On a 100 x 100 white picture the centre is (50, 50), and it keeps 255.
    QTest::newRow("centre") << 50 << 50 << 255;
    QTest::newRow("top-left") << 0 << 0 << 15;
    // Bottom-right (99, 99) lies 49 pixels from the centre on each axis and top-left lies 50, so
    // the bottom-right corner stays a little brighter: 17 against 15.
    QTest::newRow("bottom-right") << 99 << 99 << 17;
    QTest::newRow("left edge middle") << 0 << 50 << 63;
}

void TestAdjust::vignettingPicture()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, level);
    IQAdjustingParams params;
    params.vignetting = 100;
    IQBGRData plain(100, 100);
    // Every byte is set to 255, so the picture is white.
    std::memset(plain.data(), 255, plain.sizeInBytes());
    const auto fast = plain.clone();
    runReference(params, plain);
    runFast(params, *fast);
    // The level is read from the reference's bytes; the fast form is then held to the same
    // storage.
    const uint8_t *pixel = plain.scanLine(y) + 3 * x;
    QCOMPARE((Bytes{pixel[0], pixel[1], pixel[2]}), (Bytes{level, level, level}));
    QVERIFY(sameStorage(plain, *fast));
}

void TestAdjust::routineResults()
{
    const Bytes colour = {0, 100, 200, 64, 64, 64};
    auto buffer = rowBuffer(colour);
    using namespace tvx::reference;
    // Returns 1 and applies contrast 100: 0, 100, 200 becomes 0, 86, 228, and grey 64 becomes 32.
    QCOMPARE(adjustContrastSaturation(buffer->data(), 2, 1, buffer->bytesPerLine(), 100, 0), 1);
    // Saturation 101 or -101 returns 0 and leaves the pixels alone, as the next check shows.
    QCOMPARE(adjustContrastSaturation(buffer->data(), 2, 1, buffer->bytesPerLine(), 0, 101), 0);
    QCOMPARE(adjustContrastSaturation(buffer->data(), 2, 1, buffer->bytesPerLine(), 0, -101), 0);
    QCOMPARE(pixelsOf(*buffer), (Bytes{0, 86, 228, 32, 32, 32}));
    // Saturation -100 is accepted and sets each channel to the pixel's largest one.
    QCOMPARE(adjustContrastSaturation(buffer->data(), 2, 1, buffer->bytesPerLine(), 0, -100), 1);
    QCOMPARE(pixelsOf(*buffer), (Bytes{228, 228, 228, 32, 32, 32}));

    buffer = rowBuffer(colour);
    // A null curve makes the routine return -2.
    QCOMPARE(applyBrightness(nullptr, 50, buffer->data(), 2, 1, buffer->bytesPerLine()), -2);
    std::unique_ptr<tvx::BrightnessCurve> curve;
    // 0 means the curve was created.
    QCOMPARE(tvx::createBrightnessCurve(curve), 0);
    QVERIFY(curve);
    // Brightness 0 returns 0 and changes nothing, and 50 returns 0 as well. So 0 is this routine's
    // success value, while the other routines return 1.
    QCOMPARE(applyBrightness(curve.get(), 0, buffer->data(), 2, 1, buffer->bytesPerLine()), 0);
    QCOMPARE(pixelsOf(*buffer), colour);
    QCOMPARE(applyBrightness(curve.get(), 50, buffer->data(), 2, 1, buffer->bytesPerLine()), 0);
    QVERIFY(pixelsOf(*buffer) != colour);

    buffer = rowBuffer(colour);
    // The remaining routines return 1, and even run one after another on the same row they leave
    // the padding guard alone.
    QCOMPARE(applyConceptArt(buffer->data(), 2, 1, buffer->bytesPerLine()), 1);
    QCOMPARE(applyBlackWhite(buffer->data(), 2, 1, buffer->bytesPerLine()), 1);
    QCOMPARE(applyColorFilter(buffer->data(), 2, 1, buffer->bytesPerLine(), 255, 0, 0, 100), 1);
    QCOMPARE(applyVignetting(buffer->data(), 2, 1, buffer->bytesPerLine(), 50), 1);
    QVERIFY(paddingIntact(*buffer));
}

void TestAdjust::brightnessTables()
{
    std::unique_ptr<tvx::BrightnessCurve> curve;
    QCOMPARE(tvx::createBrightnessCurve(curve), 0);
    for (int v = 0; v < 256; ++v) {
        // toLinear maps each of the 256 levels into 0..4095, and toDisplay maps that value back to
        // the same level, so the round trip is exact.
        QVERIFY(curve->toLinear()[v] <= 4095);
        QCOMPARE(int(curve->toDisplay()[curve->toLinear()[v]]), v);
    }
    for (int b : {-100, -1, 1, 100}) {
        // For each brightness tested, the curve keeps both ends: 0 maps to 0 and 4095 maps to
        // 4095.
        curve->buildCurve(b);
        QCOMPARE(int(curve->curve()[0]), 0);
        QCOMPARE(int(curve->curve()[4095]), 4095);
    }
}

void TestAdjust::conceptArtNodes()
{
    struct Node
    {
        // ri, gi and bi are node indices per axis; r, g and b are the table's values at that node.
        int ri, gi, bi, r, g, b;
    };
    const Node samples[] = {
        {0, 0, 0, 0, 0, 0},        {16, 16, 16, 255, 255, 255}, {16, 0, 0, 246, 70, 21},
        {0, 16, 16, 16, 242, 230}, {0, 16, 0, 69, 217, 1},      {16, 0, 16, 241, 129, 239},
        {0, 0, 16, 0, 37, 223},    {16, 16, 0, 255, 227, 9},    {8, 0, 0, 121, 11, 12},
        {16, 8, 8, 255, 177, 32},  {0, 8, 0, 22, 115, 1},       {8, 16, 8, 163, 239, 149},
        {0, 0, 8, 0, 9, 60},       {8, 8, 16, 71, 181, 234},
    };
    const int grey[17][3] = {
        {0, 0, 0},       {12, 8, 5},      {22, 17, 11},    {34, 26, 15},    {40, 42, 20},    {59, 66, 32},
        {82, 98, 51},    {97, 127, 65},   {126, 150, 100}, {154, 178, 144}, {183, 200, 181}, {205, 221, 211},
        {217, 236, 230}, {232, 247, 242}, {236, 252, 249}, {246, 255, 252}, {255, 255, 255}};
    // Each plane holds 17 x 17 x 17 nodes (289 = 17 * 17), with the red index slowest and blue
    // fastest. Plane 2 is read as red, 1 as green and 0 as blue.
    auto node = [](int plane, int ri, int gi, int bi) {
        return int(tvx::kConceptArtTable[plane * tvx::kConceptArtPlane + ri * 289 + gi * 17 + bi]);
    };
    for (const Node &n : samples) {
        const QString where = QStringLiteral("node %1 %2 %3").arg(n.ri).arg(n.gi).arg(n.bi);
        QVERIFY2(node(2, n.ri, n.gi, n.bi) == n.r, qPrintable(where));
        QVERIFY2(node(1, n.ri, n.gi, n.bi) == n.g, qPrintable(where));
        QVERIFY2(node(0, n.ri, n.gi, n.bi) == n.b, qPrintable(where));
    }
    // Along the grey diagonal, each of the 17 nodes is checked against its row in grey.
    for (int i = 0; i < 17; ++i) {
        QCOMPARE(node(2, i, i, i), grey[i][0]);
        QCOMPARE(node(1, i, i, i), grey[i][1]);
        QCOMPARE(node(0, i, i, i), grey[i][2]);
    }
}

void TestAdjust::unchangedPictures_data()
{
    QTest::addColumn<IQAdjustingParams>("params");
    IQAdjustingParams p;
    // Each record here must leave any picture untouched in both forms. The opacity-only record
    // does so even though params shows it is not neutral.
    QTest::newRow("neutral") << p;
    p.filterOpacity = 0;
    QTest::newRow("opacity only") << p;
    p.filterOpacity = 100;
    QTest::newRow("white filter") << p;
    p = {};
    p.filterGreen = 0;
    p.filterBlue = 0;
    p.filterOpacity = 0;
    QTest::newRow("red filter at opacity 0") << p;
    p = {};
    // An effect number outside the known modes must change nothing.
    p.effectMode = 7;
    QTest::newRow("unknown effect") << p;
}

void TestAdjust::unchangedPictures()
{
    QFETCH(IQAdjustingParams, params);
    std::mt19937 random(2);
    // Widths with 1 or 3 bytes of padding per row, plus a wide row, each 9 rows high.
    for (int width : {1, 3, 5, 641}) {
        const auto original = randomBuffer(width, 9, random);
        const auto plain = original->clone();
        const auto fast = original->clone();
        runReference(params, *plain);
        runFast(params, *fast);
        QVERIFY(sameStorage(*plain, *original));
        QVERIFY(sameStorage(*fast, *original));
    }
    // A 0 x 0 buffer goes through both forms with every stage on. Nothing is compared; the runs
    // only have to complete.
    IQBGRData empty(0, 0);
    runFast(everyStage(), empty);
    runReference(everyStage(), empty);
}

void TestAdjust::blackWhiteIsGrey()
{
    std::mt19937 random(3);
    IQAdjustingParams params;
    params.effectMode = IQAdjustingParams::BlackWhite;
    // 641 is prime, so no block of two or more pixels divides a row evenly, and the last pixels of
    // each row fall outside any full block.
    const auto buffer = randomBuffer(641, 7, random);
    runFast(params, *buffer);
    for (int y = 0; y < buffer->height(); ++y)
        for (int x = 0; x < buffer->width(); ++x) {
            const uint8_t *p = buffer->scanLine(y) + 3 * x;
            // Every pixel must come out with B = G = R.
            QVERIFY(p[0] == p[1] && p[1] == p[2]);
        }
}

// One stage at a time at its extremes, and everything at once, on random pictures of the awkward
// widths: the fused form must give the plain form's bytes and leave the padding alone.
void TestAdjust::fastMatchesReference_data()
{
    QTest::addColumn<IQAdjustingParams>("params");
    IQAdjustingParams p;
    // Values at both ends of each slider, plus some in between.
    for (int c : {-100, -37, 10, 100}) {
        p = {};
        p.contrast = c;
        QTest::addRow("contrast %d", c) << p;
    }
    for (int s : {-100, -13, 1, 100}) {
        p = {};
        p.saturation = s;
        QTest::addRow("saturation %d", s) << p;
    }
    for (int b : {-100, -1, 1, 100}) {
        p = {};
        p.brightness = b;
        QTest::addRow("brightness %d", b) << p;
    }
    p = {};
    p.effectMode = IQAdjustingParams::ConceptArt;
    QTest::newRow("concept art") << p;
    p.effectMode = IQAdjustingParams::BlackWhite;
    QTest::newRow("black/white") << p;
    p = {};
    p.filterRed = 0;
    p.filterGreen = 255;
    p.filterBlue = 0;
    for (int opacity : {1, 50, 100}) {
        p.filterOpacity = opacity;
        QTest::addRow("green filter %d", opacity) << p;
    }
    for (int v : {1, 50, 100}) {
        p = {};
        p.vignetting = v;
        QTest::addRow("vignetting %d", v) << p;
    }
    // Every stage at once, and then the same record with saturation 150, which the reference
    // ignores.
    p = everyStage();
    QTest::newRow("every stage") << p;
    p.saturation = 150;
    QTest::newRow("every stage, saturation out of range") << p;
    p = {};
    p.contrast = 60;
    p.brightness = -30;
    QTest::newRow("contrast and brightness") << p;
    p.saturation = 80;
    QTest::newRow("contrast, saturation, brightness") << p;
}

void TestAdjust::fastMatchesReference()
{
    QFETCH(IQAdjustingParams, params);
    std::mt19937 random(4);
    // Widths 1, 3, 5 and 641 give strides 4, 12, 16 and 1924, so 1 or 3 padding bytes end each
    // row.
    for (int width : {1, 3, 5, 641}) {
        // The same generator carries on between widths, so each width gets different pixels.
        const auto plain = randomBuffer(width, 11, random);
        const auto fast = plain->clone();
        runReference(params, *plain);
        runFast(params, *fast);
        QVERIFY2(sameStorage(*fast, *plain), qPrintable(QStringLiteral("width %1").arg(width)));
        QVERIFY(paddingIntact(*fast));
    }
}

void TestAdjust::randomRecords()
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> size(1, 300);
    for (int round = 0; round < 300; ++round) {
        // Every fifth round (4, 9, 14 and so on) uses a wild record.
        const IQAdjustingParams params = randomParams(random, round % 5 == 4);
        // The width lies in 1..300 and the height in 1..31, from size(random) / 10 + 1.
        const auto plain = randomBuffer(size(random), size(random) / 10 + 1, random);
        const auto fast = plain->clone();
        runReference(params, *plain);
        // round % 3 gives the thread counts 0, 1 and 2 in turn.
        runFast(params, *fast, round % 3);
        // On a mismatch the message lists the round and the whole record, so the case can be
        // rebuilt from seed 5.
        if (!sameStorage(*fast, *plain))
            QFAIL(qPrintable(QStringLiteral("round %1: effect %2 filter %3 %4 %5 opacity %6 contrast %7 "
                                            "saturation %8 vignetting %9 brightness %10")
                                 .arg(round)
                                 .arg(params.effectMode)
                                 .arg(params.filterRed)
                                 .arg(params.filterGreen)
                                 .arg(params.filterBlue)
                                 .arg(params.filterOpacity)
                                 .arg(params.contrast)
                                 .arg(params.saturation)
                                 .arg(params.vignetting)
                                 .arg(params.brightness)));
    }
}

// Every red and green level against blue levels at and around the cell borders.
void TestAdjust::conceptArtAllColours()
{
    IQAdjustingParams params;
    params.effectMode = IQAdjustingParams::ConceptArt;
    // Six blocks of 256 rows, one block per blue level. In a block, row g holds green g and column
    // r holds red r, so each block covers all 65,536 red-green pairs.
    IQBGRData plain(256, 256 * 6);
    const int blues[] = {0, 15, 16, 128, 239, 255};
    for (int i = 0; i < 6; ++i)
        for (int g = 0; g < 256; ++g) {
            uint8_t *row = plain.scanLine(i * 256 + g);
            for (int r = 0; r < 256; ++r) {
                row[3 * r] = static_cast<uint8_t>(blues[i]);
                row[3 * r + 1] = static_cast<uint8_t>(g);
                row[3 * r + 2] = static_cast<uint8_t>(r);
            }
        }
    const auto fast = plain.clone();
    runReference(params, plain);
    runFast(params, *fast);
    QVERIFY(sameStorage(plain, *fast));
}

void TestAdjust::filterAllColours_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QColor>("filter");
    QTest::addColumn<int>("opacity");
    QTest::newRow("warm filter at full opacity")
        << int(IQAdjustingParams::Classic) << QColor(255, 140, 40) << 100;
    QTest::newRow("Black/White, then a blue filter at 37 %")
        << int(IQAdjustingParams::BlackWhite) << QColor(10, 20, 250) << 37;
}

// The colour filter over every colour there is, where each intermediate reaches its extremes.
void TestAdjust::filterAllColours()
{
    QFETCH(int, effect);
    QFETCH(QColor, filter);
    QFETCH(int, opacity);
    IQAdjustingParams params;
    params.effectMode = effect;
    // QColor components lie in 0..255, so the filter stays in range here.
    params.filterRed = filter.red();
    params.filterGreen = filter.green();
    params.filterBlue = filter.blue();
    params.filterOpacity = opacity;
    // 4096 x 4096 = 16,777,216 pixels, one for each 24-bit colour.
    IQBGRData plain(4096, 4096);
    for (int y = 0; y < 4096; ++y) {
        uint8_t *row = plain.scanLine(y);
        for (int x = 0; x < 4096; ++x) {
            // colour counts through 0..16,777,215, once each. The low byte goes to blue, the next
            // to green and the top to red: pixel (1, 1) is colour 4097, giving B 1, G 16, R 0.
            const int colour = y * 4096 + x;
            row[3 * x] = static_cast<uint8_t>(colour & 0xff);
            row[3 * x + 1] = static_cast<uint8_t>((colour >> 8) & 0xff);
            row[3 * x + 2] = static_cast<uint8_t>(colour >> 16);
        }
    }
    const auto fast = plain.clone();
    runReference(params, plain);
    runFast(params, *fast);
    QVERIFY(sameStorage(plain, *fast));
}

// 301 rows of 641 pixels make more bands than eight threads.
void TestAdjust::threadCountDoesNotMatter()
{
    std::mt19937 random(6);
    const auto original = randomBuffer(641, 301, random);
    std::unique_ptr<IQBGRData> first;
    for (int threads : {1, 2, 8}) {
        const auto buffer = original->clone();
        runFast(everyStage(), *buffer, threads);
        // buffer is dropped at the end of each pass, so the first result is cloned to outlive it.
        if (!first)
            first = buffer->clone();
        else
            QVERIFY2(sameStorage(*buffer, *first), qPrintable(QStringLiteral("%1 threads").arg(threads)));
    }
    // Finally, the reference run on the untouched original must match, so every thread count
    // agrees with it.
    runReference(everyStage(), *original);
    QVERIFY(sameStorage(*original, *first));
}

void TestAdjust::brightnessTablesKept()
{
    IQAdjustingProcessor processor;
    // There is no curve before any run.
    QVERIFY(processor.brightnessCurve() == nullptr);
    std::mt19937 random(7);
    const auto buffer = randomBuffer(5, 5, random);

    processor.process(buffer->data(), 5, 5, buffer->bytesPerLine());
    // A neutral run does not create the curve.
    QVERIFY(processor.brightnessCurve() == nullptr);

    IQAdjustingParams params;
    params.brightness = 40;
    processor.setParams(params);
    processor.process(buffer->data(), 5, 5, buffer->bytesPerLine());
    const tvx::BrightnessCurve *tables = processor.brightnessCurve();
    // Brightness 40 makes the processor build the curve.
    QVERIFY(tables != nullptr);

    const auto before = buffer->clone();
    processor.setParams(IQAdjustingParams());
    processor.process(buffer->data(), 5, 5, buffer->bytesPerLine());
    // After returning to neutral, the same curve object is still there, and the neutral run leaves
    // the pixels unchanged.
    QCOMPARE(processor.brightnessCurve(), tables);
    QVERIFY(sameStorage(*buffer, *before));
}

// Three requests on a one-thread pool, as the adjustment page makes them: they run in start order,
// each with the record it was given, and the signals arrive on the receiving thread in that order.
void TestAdjust::threadRunsInOrder()
{
    // Shared by the three workers; on a one-thread pool they use it one after another.
    auto processor = std::make_shared<IQAdjustingProcessor>();
    QThreadPool pool;
    // With one thread the three runs cannot overlap, so start order is run order.
    pool.setMaxThreadCount(1);

    std::mt19937 random(8);
    const auto original = randomBuffer(321, 123, random);
    IQAdjustingParams records[3];
    records[0].brightness = 60;
    records[1] = everyStage();
    records[2].effectMode = IQAdjustingParams::BlackWhite;
    records[2].brightness = -20;

    std::vector<std::shared_ptr<IQBGRData>> buffers;
    QList<const IQBGRData *> arrived;
    QObject receiver;
    // current is overwritten with the defaults right after each worker is made. A worker that kept
    // a reference to it instead of a copy would run with the defaults.
    IQAdjustingParams current = records[0];
    for (const IQAdjustingParams &record : records) {
        current = record;
        // Each run gets its own clone, kept alive by buffers and by the worker alike.
        buffers.push_back(std::shared_ptr<IQBGRData>(original->clone()));
        auto *worker = new IQAdjustingThread(processor, current, buffers.back());
        current = IQAdjustingParams(); // the worker keeps its own copy
        // The pool deletes each worker after its run.
        QVERIFY(worker->autoDelete());
        // With receiver as the context, the lambda runs on the receiver's thread, which its first
        // line checks.
        connect(worker, &IQAdjustingThread::threadFinished, &receiver,
                [&arrived, &receiver](std::shared_ptr<const IQBGRData> bgrData) {
                    QCOMPARE(QThread::currentThread(), receiver.thread());
                    arrived.append(bgrData.get());
                });
        pool.start(worker);
    }
    // QTRY_COMPARE keeps processing events until all three queued signals have arrived.
    QTRY_COMPARE(arrived.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Arrival i must carry buffer i: the signals come in start order, each with its own
        // buffer.
        QCOMPARE(arrived[i], buffers[i].get());
        const auto expected = original->clone();
        runReference(records[i], *expected);
        QVERIFY2(sameStorage(*buffers[i], *expected), qPrintable(QStringLiteral("run %1").arg(i)));
    }
    // Run 0 used brightness, so the shared processor now holds a curve.
    QVERIFY(processor->brightnessCurve() != nullptr);
    // The pool is waited for before it, the buffers and the processor go out of scope.
    QVERIFY(pool.waitForDone(5000));
}

void TestAdjust::runFromSource_data()
{
    QTest::addColumn<IQAdjustingParams>("params");
    QTest::addColumn<QSize>("size");
    IQAdjustingParams contrast;
    contrast.contrast = 35;
    // 301 pixels: rows padded by one byte; one row and a single pixel: one band.
    QTest::newRow("every stage") << everyStage() << QSize(301, 97);
    QTest::newRow("contrast only") << contrast << QSize(301, 97);
    // A neutral record still yields a new buffer, equal to the source.
    QTest::newRow("nothing to change: a plain copy") << IQAdjustingParams() << QSize(301, 97);
    QTest::newRow("one row") << everyStage() << QSize(1000, 1);
    QTest::newRow("one pixel") << everyStage() << QSize(1, 1);
}

// A run from a source the caller keeps: the worker's own buffer holds exactly what a run in place
// on a copy gives, padding included, and the source is untouched.
void TestAdjust::runFromSource()
{
    QFETCH(IQAdjustingParams, params);
    QFETCH(QSize, size);
    std::mt19937 random(13);
    // The source is const for the run, which must leave it untouched.
    std::shared_ptr<const IQBGRData> source = randomBuffer(size.width(), size.height(), random);
    const auto untouched = source->clone();
    const auto expected = source->clone();
    runReference(params, *expected);

    auto processor = std::make_shared<IQAdjustingProcessor>();
    QThreadPool pool;
    // fromSource takes a source the caller keeps and writes into a buffer of its own.
    auto *run = IQAdjustingThread::fromSource(processor, params, source);
    // Asks for pictureFinished as well as threadFinished.
    run->setDeliverPicture(true);
    std::shared_ptr<const IQBGRData> result;
    QImage picture;
    QObject receiver;
    connect(run, &IQAdjustingThread::threadFinished, &receiver,
            [&result](std::shared_ptr<const IQBGRData> bgrData) { result = bgrData; });
    connect(run, &IQAdjustingThread::pictureFinished, &receiver,
            [&picture](QImage image) { picture = image; });
    pool.start(run);
    // Waits until the picture signal has been handled on this thread.
    QTRY_VERIFY(!picture.isNull());
    QVERIFY(pool.waitForDone(5000));

    // The result must be a new buffer, not the source.
    QVERIFY(result && result.get() != source.get());
    // The result equals an in-place reference run on a copy, padding included.
    QVERIFY(sameStorage(*result, *expected));
    QVERIFY(sameStorage(*source, *untouched));
    // The picture is the result buffer itself, not a copy of it.
    QCOMPARE(picture.format(), QImage::Format_BGR888);
    QCOMPARE(picture.constBits(), result->data());
}

void TestAdjust::reducedCopies_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("size");

    QTest::newRow("halved") << QRect(0, 0, 8, 6) << QSize(4, 3) << QSize(4, 3);
    // The factors differ per axis. 8 columns into 3 give the source spans 0-2, 2-5 and 5-8; 6 rows
    // into 4 give 0-1, 1-3, 3-4 and 4-6.
    QTest::newRow("uneven factor") << QRect(0, 0, 8, 6) << QSize(3, 4) << QSize(3, 4);
    QTest::newRow("a corner, halved") << QRect(4, 2, 4, 4) << QSize(2, 2) << QSize(2, 2);
    // A target larger than the area is not enlarged: the result keeps the area's 3 x 2.
    QTest::newRow("target larger: the area as it is") << QRect(1, 1, 3, 2) << QSize(10, 10) << QSize(3, 2);
    // The area 6..16 by 4..14, clipped to the 8 x 6 picture, is 2 x 2 at (6, 4), and again it is
    // not enlarged.
    QTest::newRow("area beyond the picture is clipped")
        << QRect(6, 4, 10, 10) << QSize(10, 10) << QSize(2, 2);
    // Everything goes into one pixel: the mean of all 48 pixels.
    QTest::newRow("to one pixel") << QRect(0, 0, 8, 6) << QSize(1, 1) << QSize(1, 1);
}

// Each pixel of the reduced copy is the rounded mean of the source pixels it stands for.
void TestAdjust::reducedCopies()
{
    QFETCH(QRect, area);
    QFETCH(QSize, target);
    QFETCH(QSize, size);

    std::mt19937 random(7);
    const auto source = randomBuffer(8, 6, random);
    const auto reduced = reduceBgr(*source, area, target);
    QVERIFY(reduced);
    QCOMPARE(QSize(reduced->width(), reduced->height()), size);
    // The expected values use the area clipped to the picture.
    const QRect from = area.intersected(QRect(0, 0, 8, 6));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The area is split with integer division: span x runs from x * w / n to (x + 1) * w /
            // n, so spans differ by at most one pixel and together cover the area.
            const int xa = from.left() + x * from.width() / size.width();
            const int xb = from.left() + (x + 1) * from.width() / size.width();
            const int ya = from.top() + y * from.height() / size.height();
            const int yb = from.top() + (y + 1) * from.height() / size.height();
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int sy = ya; sy < yb; ++sy)
                    for (int sx = xa; sx < xb; ++sx)
                        sum += source->scanLine(sy)[3 * sx + c];
                // Rounded mean: add count / 2, then divide. A count of 6 with a sum of 1003 gives
                // (1003 + 3) / 6 = 167.
                const int count = (xb - xa) * (yb - ya);
                QCOMPARE(int(reduced->scanLine(y)[3 * x + c]), (sum + count / 2) / count);
            }
        }
    }
}

void TestAdjust::reducedCopyEdges()
{
    std::mt19937 random(7);
    const auto source = randomBuffer(8, 6, random);
    // An area wholly outside the picture gives no copy.
    QVERIFY(!reduceBgr(*source, QRect(20, 20, 4, 4), QSize(2, 2)));
    // Nor does a target of zero width.
    QVERIFY(!reduceBgr(*source, QRect(0, 0, 8, 6), QSize(0, 3)));

    // A whole large picture into one pixel: the sums must not overflow.
    IQBGRData white(6000, 4000);
    // 6000 x 4000 = 24,000,000 pixels of 255 make 6,120,000,000 per channel, beyond the
    // 4,294,967,295 that 32 bits can hold.
    std::memset(white.data(), 255, white.sizeInBytes());
    const auto one = reduceBgr(white, QRect(0, 0, 6000, 4000), QSize(1, 1));
    QCOMPARE(int(one->scanLine(0)[0]), 255);
    // fittedSize scales by the smaller ratio, here 1000 / 4000 = 0.25 against 1600 / 6000, which
    // gives 1500 x 1000.
    QCOMPARE(fittedSize(QSize(6000, 4000), QSize(1600, 1000)), QSize(1500, 1000));
    // A size that already fits is kept, not enlarged.
    QCOMPARE(fittedSize(QSize(600, 400), QSize(1600, 1000)), QSize(600, 400));
}

void TestAdjust::rgb32Picture()
{
    std::mt19937 random(3);
    for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(301, 130)}) {
        const auto buffer = randomBuffer(size.width(), size.height(), random);
        // toImageRgb32 must equal toImage converted to RGB32; an empty buffer gives a null
        // picture.
        const QImage picture = buffer->toImageRgb32();
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QCOMPARE(picture, buffer->toImage().convertToFormat(QImage::Format_RGB32));
    }
    QVERIFY(IQBGRData(0, 0).toImageRgb32().isNull());
}

// The picture made of a buffer shares its bytes, keeps the buffer alive, and never writes to it.
void TestAdjust::sharedPicture()
{
    std::mt19937 random(14);
    std::shared_ptr<IQBGRData> buffer = randomBuffer(301, 7, random);
    const auto original = buffer->clone();
    // The address lets the test compare the bytes after its own pointer is reset.
    const IQBGRData *address = buffer.get();
    QImage picture = IQBGRData::sharedImage(buffer);
    QCOMPARE(picture.format(), QImage::Format_BGR888);
    QCOMPARE(picture.bytesPerLine(), buffer->bytesPerLine());
    // The picture uses the same bytes, with no copy.
    QCOMPARE(picture.constBits(), buffer->data());
    QCOMPARE(picture, buffer->toImage().convertToFormat(QImage::Format_BGR888));

    const std::weak_ptr<IQBGRData> watch = buffer;
    buffer.reset();
    QVERIFY(!watch.expired()); // the picture holds it
    QCOMPARE(picture.constBits(), address->data());

    picture = QImage();
    // Dropping the last picture releases the buffer.
    QVERIFY(watch.expired());

    // A write through the picture detaches a copy: the buffer keeps its bytes.
    buffer = original->clone();
    picture = IQBGRData::sharedImage(buffer);
    // setPixel on the picture must not reach the buffer: the picture's bytes move elsewhere.
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    QVERIFY(picture.constBits() != buffer->data());
    QVERIFY(sameStorage(*buffer, *original));

    // A null or empty buffer gives a null picture.
    QVERIFY(IQBGRData::sharedImage(nullptr).isNull());
    QVERIFY(IQBGRData::sharedImage(std::make_shared<IQBGRData>(0, 0)).isNull());
}

void TestAdjust::previewFollowsTheView_data()
{
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("size");

    // A 1200 x 800 picture in a view of 300 x 300 device pixels: fitted, 0.25 device pixels per
    // picture pixel, 300 x 200 on screen.
    const QRect whole(0, 0, 1200, 800);
    // Fitted, the 1200 x 800 picture at 0.25 is 300 x 200 on screen, so the whole picture is
    // reduced to that size.
    QTest::newRow("fitted: whole picture, reduced") << whole << 0.25 << whole << QSize(300, 200);
    // Panning while fitted moves part of the picture out of view, yet the preview still covers the
    // whole picture at 300 x 200.
    QTest::newRow("fitted and panned half out: still the reduced copy")
        << QRect(600, 0, 600, 800) << 0.25 << whole << QSize(300, 200);
    // At 0.5 the visible 600 x 400 shows as 300 x 200 device pixels, so only that part is reduced.
    QTest::newRow("zoom 2: the visible part at the view's resolution")
        << QRect(0, 0, 600, 400) << 0.5 << QRect(0, 0, 600, 400) << QSize(300, 200);
    // At 2.0 the visible 150 x 100 would show as 300 x 200, which is larger than the picture part,
    // so the preview keeps 150 x 100, the full resolution.
    QTest::newRow("zoom 8: the visible part at full resolution")
        << QRect(300, 200, 150, 100) << 2.0 << QRect(300, 200, 150, 100) << QSize(150, 100);
}

// The preview is exactly the pipeline's result on the reduced copy (or the visible part).
void TestAdjust::previewFollowsTheView()
{
    QFETCH(QRect, visible);
    QFETCH(QRect, area);
    QFETCH(QSize, size);

    std::mt19937 random(11);
    std::shared_ptr<const IQBGRData> source = randomBuffer(1200, 800, random);
    IQAdjustingPreview preview;
    preview.setSource(source);
    QSignalSpy ready(&preview, &IQAdjustingPreview::previewReady);
    const IQAdjustingParams params = everyStage();
    QFETCH(double, scale);
    // The scale and the 300 x 300 view decide the area and size as in the data rows; exactly one
    // previewReady must follow.
    preview.request(params, visible, scale, QSize(300, 300));
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.count(), 1);
    // previewReady carries the picture first and the covered area second.
    const QImage shown = ready.at(0).at(0).value<QImage>();
    QCOMPARE(ready.at(0).at(1).toRect(), area);
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.format(), QImage::Format_BGR888);

    // The expected preview is built the same way by hand: reduce the area, then process it in
    // place.
    std::shared_ptr<IQBGRData> expected = reduceBgr(*source, area, size);
    IQAdjustingProcessor processor;
    processor.setParams(params);
    processor.process(expected->data(), expected->width(), expected->height(), expected->bytesPerLine());
    QCOMPARE(shown, IQBGRData::sharedImage(expected));
}

// Preview frames are written into reused buffers: one the view still holds is never among them.
void TestAdjust::heldPreviewStaysIntact()
{
    std::mt19937 random(15);
    std::shared_ptr<const IQBGRData> source = randomBuffer(1200, 800, random);
    IQAdjustingPreview preview;
    preview.setSource(source);
    QSignalSpy ready(&preview, &IQAdjustingPreview::previewReady);
    const QRect whole(0, 0, 1200, 800);
    IQAdjustingParams params = everyStage();
    preview.request(params, whole, 0.25, QSize(300, 300));
    QVERIFY(ready.wait(10000));
    // takeFirst removes the signal, so the next wait looks at the next frame.
    const QImage held = ready.takeFirst().at(0).value<QImage>();
    // A deep copy, used later to check that the held frame's bytes were never written.
    const QImage heldBytes = held.copy();

    QList<const uchar *> frames{held.constBits()};
    for (int contrast : {-40, 0, 40, 80, -80}) {
        params.contrast = contrast;
        preview.request(params, whole, 0.25, QSize(300, 300));
        QVERIFY(ready.wait(10000));
        const QImage shown = ready.takeFirst().at(0).value<QImage>();
        // No new frame may use the held frame's bytes.
        QVERIFY(shown.constBits() != held.constBits());
        frames.append(shown.constBits());
        // The held frame keeps its bytes after every new run.
        QCOMPARE(held, heldBytes);
    }
    // Frames the view let go of are written again rather than allocated anew.
    QVERIFY(std::set<const uchar *>(frames.begin(), frames.end()).size() < size_t(frames.size()));
}

void TestAdjust::previewRunsGiveWay()
{
    std::mt19937 random(12);
    std::shared_ptr<const IQBGRData> source = randomBuffer(1200, 800, random);
    IQAdjustingPreview preview;
    preview.setSource(source);
    QSignalSpy ready(&preview, &IQAdjustingPreview::previewReady);
    const QRect whole(0, 0, 1200, 800);

    // Three requests in a row: only the last one is shown, whatever had started already.
    IQAdjustingParams params;
    // Three requests without waiting: the earlier ones may have started but must not be shown.
    for (int contrast : {10, 20, 30}) {
        params.contrast = contrast;
        preview.request(params, whole, 0.25, QSize(300, 300));
    }
    QVERIFY(ready.wait(10000));
    // Waits for every run and then handles queued signals, so a late frame would be counted.
    preview.waitForRuns();
    QCoreApplication::processEvents();
    QCOMPARE(ready.count(), 1);
    std::shared_ptr<IQBGRData> expected = reduceBgr(*source, whole, QSize(300, 200));
    IQAdjustingProcessor processor;
    // params now holds contrast 30, the last request.
    processor.setParams(params);
    processor.process(expected->data(), expected->width(), expected->height(), expected->bytesPerLine());
    QCOMPARE(ready.at(0).at(0).value<QImage>(), IQBGRData::sharedImage(expected));

    // Cancelled (the full-size result is coming): nothing more is shown.
    ready.clear();
    preview.request(params, whole, 0.25, QSize(300, 300));
    // A cancel right after a request: even a run that has already started shows nothing.
    preview.cancel();
    preview.waitForRuns();
    // Waits 200 ms without a signal.
    QVERIFY(!ready.wait(200));
    QCOMPARE(ready.count(), 0);

    // Without a picture nothing runs.
    preview.setSource(nullptr);
    // Without a source, a request shows nothing.
    preview.request(params, whole, 0.25, QSize(300, 300));
    QVERIFY(!ready.wait(200));
}

// Runs the test slots under a QCoreApplication; no GUI application is created.
QTEST_GUILESS_MAIN(TestAdjust)
#include "tst_adjust.moc"
