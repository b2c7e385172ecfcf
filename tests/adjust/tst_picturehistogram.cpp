// The histogram and the clipping marks of the adjustment page's pictures.
#include "iqbgrdata.h"
#include "picturehistogram.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

namespace {

// Fifteen pixels of five known colours in a row of five (24-bit rows of five pixels end in one
// padding byte, set to 255 so that counting it would show): 2 black, 3 white, 4 pure red, 5 grey,
// 1 almost black.
const QRgb fixtureColours[] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 0),     qRgb(255, 0, 0),     qRgb(255, 0, 0),     qRgb(128, 128, 128),
    qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(0, 0, 1),
};

// Builds the five-by-three fixture in the given format. Each row is first filled with 255 and then
// every pixel is set through setPixel, so only bytes outside the fifteen pixels keep 255. For the
// 24-bit formats a row holds 15 bytes of pixels in 16 bytes of storage, which leaves one such byte
// per row. Format_RGB32 rows are 5 × 4 = 20 bytes and have none.
QImage fixture(QImage::Format format)
{
    QImage picture(5, 3, format);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *line = picture.scanLine(y);
        std::fill(line, line + picture.bytesPerLine(), uchar(255));
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, fixtureColours[y * 5 + x]);
    }
    return picture;
}

// Counts pixel by pixel through QImage::pixel: the plain form the fast one is held to.
PictureHistogram plainHistogram(const QImage &picture)
{
    PictureHistogram histogram;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // QImage::pixel converts whatever the storage format is into a QRgb. This path
            // therefore reads the same colours from every layout, at the price of one call per
            // pixel.
            const QRgb c = picture.pixel(x, y);
            ++histogram.red[size_t(qRed(c))];
            ++histogram.green[size_t(qGreen(c))];
            ++histogram.blue[size_t(qBlue(c))];
            // The bins come from the same pixelLuminance that the code under test uses, so this
            // reference checks the counting and the memory layout, not the weighting.
            ++histogram.luminance[size_t(pixelLuminance(qRed(c), qGreen(c), qBlue(c)))];
            // A comparison adds 0 or 1. Shadow and highlight are decided by the same pixelClipping
            // as the fast path, so a pixel adds to at most one of the two counts.
            histogram.shadowsClipped += pixelClipping(qRed(c), qGreen(c), qBlue(c)) == Clipping::Shadow;
            histogram.highlightsClipped += pixelClipping(qRed(c), qGreen(c), qBlue(c)) == Clipping::Highlight;
            ++histogram.pixels;
        }
    return histogram;
}

// Makes a picture whose content is the same on every run, because the generator has the fixed seed
// 1234. A failure with one thread count can then be repeated.
QImage noise(int width, int height, QImage::Format format)
{
    QRandomGenerator random(1234);
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Plenty of pixels at the ends, where the clipping counts look.
            const auto level = [&random]() {
                // bounded(300) gives 0 to 299, and subtracting 22 gives −22 to 277. Clamping sends
                // the 23 values from −22 to 0 to level 0 and the 23 values from 255 to 277 to
                // level 255, so about one channel value in 13 lies at an end.
                const int v = int(random.bounded(300)) - 22;
                return std::clamp(v, 0, 255);
            };
            const bool black = random.bounded(20) == 0;
            const bool white = random.bounded(20) == 0;
            picture.setPixel(x, y,
                             black   ? qRgb(0, 0, 0)
                             : white ? qRgb(255, 255, 255)
                                     : qRgb(level(), level(), level()));
        }
    return picture;
}

} // namespace

// Holds pictureHistogram to hand counts on the fixture, to the per-pixel reference on noise for
// several thread counts, and checks pixelLuminance on greys, markClippedPixels and a null picture.
class TestPictureHistogram : public QObject
{
    Q_OBJECT

private slots:
    void knownPictureCounts_data();
    void knownPictureCounts();
    void sameForAnyThreadCount_data();
    void sameForAnyThreadCount();
    void greyKeepsItsLevel();
    void clippedPixelsAreMarked();
    void nullPicture();
};

// The format is carried as an int so that the data column needs no metatype for QImage::Format.
// The two 24-bit rows have one padding byte per row; the 32-bit row has none.
void TestPictureHistogram::knownPictureCounts_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("blue-green-red") << int(QImage::Format_BGR888);
    QTest::newRow("red-green-blue") << int(QImage::Format_RGB888);
    QTest::newRow("32-bit") << int(QImage::Format_RGB32);
    QTest::newRow("converted") << int(QImage::Format_RGB16);
}

void TestPictureHistogram::knownPictureCounts()
{
    QFETCH(int, format);
    const PictureHistogram h = pictureHistogram(fixture(QImage::Format(format)));
    QCOMPARE(h.pixels, uint64_t(15));
    // Sixteen-bit storage rounds most levels: grey 128 no longer lands on 128, for example. So for
    // that row only the three whites at luminance 255 and the pixel count are checked.
    if (format == QImage::Format_RGB16) {
        QCOMPARE(h.luminance[255], 3u); // 16-bit colours keep only black and white exact
        return;
    }
    // Worked from the fixture: red 0 is 2 black + 1 almost black = 3, and red 255 is 3 white + 4
    // red = 7. Green 0 is 2 + 4 + 1 = 7. Blue 0 is 2 black + 4 red = 6, and the almost black alone
    // sits at blue 1.
    QCOMPARE(h.red[0], 3u);
    QCOMPARE(h.red[128], 5u);
    QCOMPARE(h.red[255], 7u);
    QCOMPARE(h.green[0], 7u);
    QCOMPARE(h.green[128], 5u);
    QCOMPARE(h.green[255], 3u);
    QCOMPARE(h.blue[0], 6u);
    QCOMPARE(h.blue[1], 1u);
    QCOMPARE(h.blue[128], 5u);
    QCOMPARE(h.blue[255], 3u);
    // Red weighs 54/256: (54 * 255 + 128) >> 8.
    QCOMPARE(h.luminance[0], 3u);
    // (54 × 255 + 128) >> 8 = 13898 >> 8 = 54, so all four reds share bin 54. The almost black's
    // blue of 1 rounds to 0, which puts three pixels in bin 0.
    QCOMPARE(h.luminance[54], 4u);
    QCOMPARE(h.luminance[128], 5u);
    QCOMPARE(h.luminance[255], 3u);
    // The bins add up to 3 + 4 + 5 + 3 = 15. A 255 padding byte read as a pixel would raise this
    // total.
    uint64_t total = 0;
    for (const uint32_t count : h.luminance)
        total += count;
    QCOMPARE(total, uint64_t(15)); // no padding byte counted
    // Only all three channels at an end: not the red, not the almost black.
    QCOMPARE(h.shadowsClipped, uint64_t(2));
    QCOMPARE(h.highlightsClipped, uint64_t(3));
}

// The threads run over 1, 2 and 7, for a 24-bit format with padded rows and a 32-bit format with
// alpha.
void TestPictureHistogram::sameForAnyThreadCount_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("threads");
    for (const int threads : {1, 2, 7}) {
        QTest::addRow("blue-green-red, %d threads", threads) << int(QImage::Format_BGR888) << threads;
        QTest::addRow("32-bit, %d threads", threads) << int(QImage::Format_ARGB32) << threads;
    }
}

void TestPictureHistogram::sameForAnyThreadCount()
{
    QFETCH(int, format);
    QFETCH(int, threads);
    // Odd sizes: a last band shorter than the others, rows with padding.
    const QImage picture = noise(333, 517, QImage::Format(format));
    const PictureHistogram expected = plainHistogram(picture);
    // Checks the premise of the comparison: without clipped pixels in the noise, a mistake in the
    // clipping counts would go unseen.
    QVERIFY(expected.shadowsClipped > 0 && expected.highlightsClipped > 0);
    // The check needs PictureHistogram's equality to cover every bin and count, so any band
    // counted twice or missed makes the two differ.
    QVERIFY(pictureHistogram(picture, threads) == expected);
}

void TestPictureHistogram::greyKeepsItsLevel()
{
    // Equal channels must come back as their own level for all 256 levels, so a grey picture fills
    // exactly the bins of its levels.
    for (int level = 0; level < 256; ++level)
        QCOMPARE(pixelLuminance(level, level, level), level);
    QCOMPARE(pixelLuminance(255, 255, 255), 255);
}

void TestPictureHistogram::clippedPixelsAreMarked()
{
    const QImage picture = fixture(QImage::Format_RGB32);
    const std::shared_ptr<IQBGRData> marked = markClippedPixels(picture, 2);
    QVERIFY(marked);
    QCOMPARE(QSize(marked->width(), marked->height()), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // The marked picture is read as three bytes per pixel at offset 3 × x, in the same
            // blue, green, red order as kept below.
            const uint8_t *out = marked->scanLine(y) + 3 * x;
            const uint8_t *expected = nullptr;
            // Only pure black and pure white are replaced by their marks. Red and the almost
            // black, which are not fully clipped, keep their colours.
            if (c == qRgb(0, 0, 0))
                expected = shadowMark;
            else if (c == qRgb(255, 255, 255))
                expected = highlightMark;
            const uint8_t kept[3] = {uint8_t(qBlue(c)), uint8_t(qGreen(c)), uint8_t(qRed(c))};
            if (!expected)
                expected = kept;
            QVERIFY2(std::equal(out, out + 3, expected),
                     qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        }
    // The marks stand out from what they mark.
    QVERIFY(pixelClipping(shadowMark[2], shadowMark[1], shadowMark[0]) == Clipping::None);
    // The marks are stored blue first, so index 2 is red, while pixelClipping takes red, green,
    // blue. A mark that counted as clipped itself would be counted again by the histogram.
    QVERIFY(pixelClipping(highlightMark[2], highlightMark[1], highlightMark[0]) == Clipping::None);
}

void TestPictureHistogram::nullPicture()
{
    // A null QImage gives an empty histogram and no marked picture, which makes both calls usable
    // before a picture exists.
    QVERIFY(pictureHistogram(QImage()).isEmpty());
    QVERIFY(!markClippedPixels(QImage()));
}

// The tests need no widgets, so the GUI-less main runs them with a plain core application.
QTEST_GUILESS_MAIN(TestPictureHistogram)
#include "tst_picturehistogram.moc"
