/*
 * Tests the gain-map JPEG encoder and decoder on a synthetic scene whose HDR rendition goes beyond
 * what its SDR picture can show. initTestCase builds the scene once, together with two primaries
 * from its SDR picture: one bare, and one carrying Exif, XMP and ICC from sample photos. Every
 * test reuses these. Each test encodes with encodeGainMapJpeg and decodes with decodeGainMapJpeg.
 * It then checks one of four things: the pixels applyGainMap rebuilds, the file's segments as
 * walked by a marker parser of its own, exiftool's reading of the file, or how the decoder handles
 * files damaged byte by byte.
 */
#include "gainmapjpeg.h"
#include "imageconversion.h"
#include "photometadata.h"
#include "testdata.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The headroom in log2 stops, passed to the encoder as the HDR capacity; the decoded
// HDRCapacityMax must equal it. 2^3 = 8 matches the brightest patch.
constexpr double Headroom = 3.0;

// A scene for the gain map: a horizontal ramp of tinted light from 0.02 to 1.0 with a little fixed
// noise, and highlights the SDR picture clips: a patch at 2^3, one at 2^1.5 and a soft spot.
struct Scene
{
    cv::Mat hdr; // CV_32FC3 BGR linear
    cv::Mat sdr; // CV_8UC3 BGR sRGB, the clipped scene
};

// The brightest patch, where the SDR picture is white.
const cv::Rect BrightPatch(20, 20, 40, 30);
// A patch at 2^1.5 ≈ 2.83, between SDR white and the brightest patch, and placed apart from both
// the bright patch and the soft spot.
const cv::Rect MiddlePatch(100, 110, 40, 30);

// The sRGB transfer curve. Linear light is clipped to 0..1, then encoded with the linear segment
// below 0.0031308 and the 1/2.4 power above it. Every value over 1 maps to 1, which is how the SDR
// picture clips the highlights.
double srgbEncode(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// The inverse of srgbEncode for an 8-bit code; for example, 128 gives about 0.2158 in linear
// light.
double srgbDecode(int code)
{
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Rec. 709 luminance weights applied in OpenCV's BGR order, so index 0 is blue, weighted 0.0722.
double luminance(const cv::Vec3f &bgr)
{
    return 0.0722 * bgr[0] + 0.7152 * bgr[1] + 0.2126 * bgr[2];
}

// The fixed seed makes the ±2% noise identical on every run, so the error limits below are
// repeatable. Blue is 0.8 of the ramp level, and red rises from 0.7 to 1.0 down the rows. The soft
// spot multiplies light by up to 6 at its centre, 60 px from the right and 50 px from the bottom,
// falling off as a Gaussian with 20 px spread.
Scene makeScene(int width, int height, bool highlights = true)
{
    Scene s;
    s.hdr.create(height, width, CV_32FC3);
    QRandomGenerator random(1982);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 makes the last column exactly 1.0; this needs a width of at
            // least 2.
            const double level = 0.02 + 0.98 * x / (width - 1);
            const double noise = 1.0 + 0.04 * (random.generateDouble() - 0.5);
            s.hdr.at<cv::Vec3f>(y, x) = cv::Vec3f(float(level * 0.8 * noise), float(level * noise),
                                                  float(level * (0.7 + 0.3 * y / height) * noise));
        }
    if (highlights) {
        s.hdr(BrightPatch).setTo(cv::Scalar(8.0, 8.0, 8.0));
        s.hdr(MiddlePatch).setTo(cv::Scalar(std::exp2(1.5), std::exp2(1.5), std::exp2(1.5)));
        const cv::Point centre(width - 60, height - 50);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double d2 = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
                // Applied after the patches, so it multiplies whatever lies under it. In the 320
                // by 240 scene its centre is at (260, 190), far from both patches.
                s.hdr.at<cv::Vec3f>(y, x) *= float(1.0 + 5.0 * std::exp(-d2 / (2.0 * 20.0 * 20.0)));
            }
    }
    s.sdr.create(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                s.sdr.at<cv::Vec3b>(y, x)[c] =
                    uchar(std::lround(255.0 * srgbEncode(s.hdr.at<cv::Vec3f>(y, x)[c])));
    return s;
}

// Encodes at quality 95 through Qt's JPEG writer. An empty array means writing failed, which
// initTestCase checks.
QByteArray plainJpeg(const cv::Mat &sdr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    return writer.write(matToQImage(sdr)) ? bytes : QByteArray();
}

// The plain JPEG as a save with metadata writes it: Exif and XMP (with a dc:creator) from a sample
// photo, and that of another sample's colour profile.
QByteArray jpegWithMetadata(const cv::Mat &sdr)
{
    QByteArray bytes = plainJpeg(sdr);
    // The ICC profile comes from one sample and the Exif and XMP from another. An empty profile or
    // a non-empty problem text yields an empty array.
    const QByteArray icc = photoIccProfile(testDataPath(QStringLiteral("exif/canon_40d_le.jpg")));
    if (icc.isEmpty())
        return QByteArray();
    const QString problem =
        embedPhotoMetadata(bytes, testDataPath(QStringLiteral("exif/xmp_app1_before_exif.jpg")),
                           QSize(sdr.cols, sdr.rows), icc, false);
    return problem.isEmpty() ? bytes : QByteArray();
}

cv::Mat decodeColour(const QByteArray &jpeg)
{
    return qImageToMat(QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB888), true);
}

cv::Mat decodeGrey(const QByteArray &jpeg)
{
    const QImage image = QImage::fromData(jpeg, "JPEG");
    // Returns an empty Mat unless the JPEG decodes as 8-bit grey, so a colour gain map fails the
    // size checks that follow.
    if (image.format() != QImage::Format_Grayscale8)
        return cv::Mat();
    // The Mat only wraps the QImage's pixels, so bytesPerLine is used as the step because Qt pads
    // rows to four bytes. clone copies the pixels before image is destroyed on return.
    return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<uchar *>(image.constBits()),
                   size_t(image.bytesPerLine()))
        .clone();
}

// One marker segment. offset is the position of its 0xFF byte, size counts the two marker bytes
// plus the length field's value, and marker is the code.
struct Marker
{
    int offset;
    int size;
    uchar marker;
};

// The marker segments of a JPEG from its SOI up to its first start of scan, walked independently
// of the code under test.
std::vector<Marker> markers(const QByteArray &jpeg)
{
    std::vector<Marker> list;
    // Starts after the two-byte SOI. The loop stops on a byte that is not 0xFF, when fewer than
    // four bytes are left, or after the start of scan, whose entropy-coded data has no segment
    // length.
    int pos = 2;
    while (pos + 4 <= jpeg.size() && uchar(jpeg[pos]) == 0xFF) {
        // The big-endian length counts its own two bytes, so size = 2 + length reaches the next
        // marker. An APP0 with length 16 spans 18 bytes.
        const Marker m{pos, 2 + ((uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3])), uchar(jpeg[pos + 1])};
        list.push_back(m);
        if (m.marker == 0xDA)
            break;
        pos += m.size;
    }
    return list;
}

// Where the tables start: the first segment that is not an application segment.
int tablesOffset(const QByteArray &jpeg)
{
    // Everything from the first table or frame segment to the end is the coded picture, which the
    // encoder must pass through unchanged. Returns -1 when only application segments were seen.
    for (const Marker &m : markers(jpeg))
        if (m.marker < 0xE0 || m.marker > 0xEF)
            return m.offset;
    return -1;
}

QByteArray segmentBytes(const QByteArray &jpeg, const Marker &m)
{
    return jpeg.mid(m.offset, m.size);
}

int countSegments(const QByteArray &jpeg, uchar marker, const QByteArray &prefix)
{
    int n = 0;
    // The prefix is compared at offset + 4, just past the marker and the length field, where an
    // application segment's identifier begins.
    for (const Marker &m : markers(jpeg))
        n += m.marker == marker && jpeg.mid(m.offset + 4, prefix.size()) == prefix;
    return n;
}

// Appends big-endian, highest byte first: 0x00100000 gives 00 10 00 00.
void putU32(QByteArray &out, quint32 v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 0xFF);
}

// The gain map's ISO 21496-1 box in its compact form, as other writers make it: one denominator
// (2^20) for all values, then the numerators.
QByteArray compactIsoBox(const GainMapMetadata &m)
{
    // The identifier's 28 bytes include its terminating NUL, hence the explicit length.
    QByteArray b("urn:iso:std:iso:ts:21496:-1\0", 28);
    b += QByteArray("\0\0\0\0", 4);
    b += char(0x40 | 0x08); // base colour space, common denominator
    const double denominator = 1 << 20;
    putU32(b, 1u << 20);
    for (double v :
         {m.hdrCapacityMin, m.hdrCapacityMax, m.gainMapMin, m.gainMapMax, m.gamma, m.offsetSdr, m.offsetHdr})
        putU32(b, quint32(qint32(std::lround(v * denominator))));
    return b;
}

QString exiftool(const QStringList &arguments, QByteArray *binary = nullptr)
{
    // Only stdout goes to binary, so extracted image bytes are not mixed with messages. The
    // returned text joins stdout and stderr so warnings can be searched as well. A run longer than
    // 60 seconds returns a message instead of output.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/exiftool"), arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("exiftool did not finish");
    const QByteArray output = process.readAllStandardOutput();
    if (binary)
        *binary = output;
    return QString::fromUtf8(output + process.readAllStandardError());
}

// The values exiftool prints for a tag in its short form ("Tag : value"), one per line it prints.
QStringList exiftoolValues(const QString &output, const QString &tag)
{
    QStringList values;
    // Splits at the first colon only, so values containing colons stay whole. Lines with no colon,
    // or with the colon first, are ignored.
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0 && line.left(colon).trimmed() == tag)
            values << line.mid(colon + 1).trimmed();
    }
    return values;
}

QString exiftoolValue(const QString &output, const QString &tag)
{
    const QStringList values = exiftoolValues(output, tag);
    // Returns empty when the tag is printed zero times or more than once, so a duplicated tag
    // fails the comparisons instead of passing on its first copy.
    return values.size() == 1 ? values.front() : QString();
}

// The warnings and errors of exiftool's validation of a file.
QStringList validationProblems(const QString &path)
{
    // -a keeps duplicate tags so that every warning is listed, and -s prints the short tag names
    // that exiftoolValues matches.
    const QString output = exiftool({QStringLiteral("-validate"), QStringLiteral("-warning"),
                                     QStringLiteral("-a"), QStringLiteral("-s"), path});
    return exiftoolValues(output, QStringLiteral("Warning")) +
           exiftoolValues(output, QStringLiteral("Error"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double median(std::vector<double> values)
{
    // nth_element on the copy puts the middle element in place without a full sort. With an even
    // count it takes the upper of the two middle values, for example index 2 of 4.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Median and 95th percentile of the relative error of the reconstruction's luminance.
std::vector<double> relativeErrors(const cv::Mat &reconstructed, const cv::Mat &expected)
{
    // One error per pixel: |rebuilt − expected| / expected luminance. In this scene the darkest
    // pixels are about 0.02, so the denominator stays above zero.
    std::vector<double> errors;
    for (int y = 0; y < expected.rows; ++y)
        for (int x = 0; x < expected.cols; ++x) {
            const double want = luminance(expected.at<cv::Vec3f>(y, x));
            errors.push_back(std::abs(luminance(reconstructed.at<cv::Vec3f>(y, x)) - want) / want);
        }
    return errors;
}

double meanLuminance(const cv::Mat &hdr, const cv::Rect &area)
{
    // cv::mean gives per-channel means in BGR order, which are weighted as in luminance.
    const cv::Scalar mean = cv::mean(hdr(area));
    return 0.0722 * mean[0] + 0.7152 * mean[1] + 0.2126 * mean[2];
}

} // namespace

class TestGainMapJpeg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void headroomWeightsTheMap_data();
    void headroomWeightsTheMap();
    void flatPicture();
    void exiftoolReadsTheFile_data();
    void exiftoolReadsTheFile();
    void primaryMetadataKept();
    void isoBoxWithCommonDenominator();
    void damagedFiles_data();
    void damagedFiles();
    void badInput_data();
    void badInput();

private:
    // Built once in initTestCase and shared by every test, so tests that alter pictures work on
    // copies.
    Scene scene;
    QByteArray plain;
    QByteArray withMetadata;
};

void TestGainMapJpeg::initTestCase()
{
    // 320 by 240 is even, so the half-size map in roundTrip is exactly 160 by 120.
    scene = makeScene(320, 240);
    plain = plainJpeg(scene.sdr);
    QVERIFY(!plain.isEmpty());
    QVERIFY2(QFile::exists(testDataPath(QStringLiteral("exif/xmp_app1_before_exif.jpg"))),
             "the sample photos are missing: set TELLVOX_TESTDATA");
    withMetadata = jpegWithMetadata(scene.sdr);
    QVERIFY(!withMetadata.isEmpty());
    // There is exactly one XMP packet before encoding. Finding exactly one afterwards in
    // primaryMetadataKept therefore shows the gain-map XMP was merged into it rather than added
    // beside it.
    QCOMPARE(countSegments(withMetadata, 0xE1, "http://ns.adobe.com/xap/1.0/"), 1);
    QVERIFY(QFile::exists(QStringLiteral("/usr/bin/exiftool")));
}

void TestGainMapJpeg::roundTrip_data()
{
    QTest::addColumn<bool>("metadata");
    QTest::newRow("plain JPEG") << false;
    QTest::newRow("JPEG with Exif, XMP and ICC") << true;
}

void TestGainMapJpeg::roundTrip()
{
    QFETCH(bool, metadata);
    const QByteArray primaryIn = metadata ? withMetadata : plain;
    // As the program makes it: the map from the picture and its rendition at half the size.
    cv::Mat halfSdr, halfHdr;
    // INTER_AREA averages each two-by-two block, so each map sample stands for the same area in
    // both renditions.
    const cv::Size half(scene.sdr.cols / 2, scene.sdr.rows / 2);
    cv::resize(scene.sdr, halfSdr, half, 0, 0, cv::INTER_AREA);
    cv::resize(scene.hdr, halfHdr, half, 0, 0, cv::INTER_AREA);
    QByteArray file;
    // An empty string means success; any text is the reason for a failure.
    QCOMPARE(encodeGainMapJpeg(primaryIn, halfSdr, halfHdr, Headroom, 95, file), QString());

    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    QCOMPARE(decoded.version, QStringLiteral("1.0"));
    QVERIFY(decoded.hasIsoMetadata);
    // The two sizes add up to the file's size, which shows the file is the primary followed
    // directly by the gain map, with nothing before, between or after.
    QCOMPARE(decoded.primary.size() + decoded.gainMap.size(), file.size());
    QCOMPARE(decoded.metadata.hdrCapacityMin, 0.0);
    QCOMPARE(decoded.metadata.hdrCapacityMax, Headroom);
    QCOMPARE(decoded.metadata.gamma, 1.0);
    QCOMPARE(decoded.metadata.offsetSdr, 1.0 / 64);
    QCOMPARE(decoded.metadata.offsetHdr, 1.0 / 64);
    // The brightest patch is 8 where the SDR picture is 1: log2((8 + 1/64) / (1 + 1/64)).
    QVERIFY(std::abs(decoded.metadata.gainMapMax - std::log2((8.0 + 1.0 / 64) / (1.0 + 1.0 / 64))) < 0.2);
    // The darker parts of the scene need no gain, so the map's lower end stays near 0.
    QVERIFY(decoded.metadata.gainMapMin < 0.1);

    // The primary's coded picture is the one given, byte for byte, and decodes to the same pixels.
    const int tables = tablesOffset(primaryIn);
    QVERIFY(tables > 0);
    QCOMPARE(decoded.primary.mid(tablesOffset(decoded.primary)), primaryIn.mid(tables));
    const cv::Mat sdr = decodeColour(decoded.primary);
    const cv::Mat sdrGiven = decodeColour(primaryIn);
    QCOMPARE(sdr.size(), sdrGiven.size());
    // A NORM_INF of 0 means no channel of any pixel differs.
    QCOMPARE(cv::norm(sdr, sdrGiven, cv::NORM_INF), 0.0);

    // One grey sample per two by two pixels.
    const cv::Mat map = decodeGrey(decoded.gainMap);
    QCOMPARE(map.cols, scene.sdr.cols / 2);
    QCOMPARE(map.rows, scene.sdr.rows / 2);

    // The screen has exactly the picture's capacity, so the whole gain applies.
    const cv::Mat hdr = applyGainMap(sdr, map, decoded.metadata, Headroom);
    QCOMPARE(hdr.type(), CV_32FC3);
    // The median tolerates the edges of the patches and the spot, where the half-size map blurs
    // the gain.
    std::vector<double> errors = relativeErrors(hdr, scene.hdr);
    const double medianError = median(errors);
    qInfo("median relative luminance error %.4f", medianError);
    QVERIFY2(medianError <= 0.02, qPrintable(QString::number(medianError)));
    // Inside the brightest patch, away from the edges that the smaller map blurs.
    QVERIFY(std::abs(meanLuminance(hdr, cv::Rect(BrightPatch.x + 4, BrightPatch.y + 4, BrightPatch.width - 8,
                                                 BrightPatch.height - 8)) /
                         8.0 -
                     1.0) < 0.02);
}

void TestGainMapJpeg::headroomWeightsTheMap_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("weight");
    // The rows treat the weight as the screen's headroom over the picture's 3 stops, held to 0..1.
    // So 1.5 gives 0.5, while -1 and 6 are held at 0 and 1.
    QTest::newRow("SDR screen") << 0.0 << 0.0;
    QTest::newRow("below the capacity range") << -1.0 << 0.0;
    QTest::newRow("half the headroom") << 1.5 << 0.5;
    QTest::newRow("full headroom") << 3.0 << 1.0;
    QTest::newRow("more than the picture needs") << 6.0 << 1.0;
}

// The bright patch is white in the SDR picture and 8 in the HDR rendition; a screen with part of the
// headroom gets that part of the gain in log2 units.
void TestGainMapJpeg::headroomWeightsTheMap()
{
    QFETCH(double, screen);
    QFETCH(double, weight);
    QByteArray file;
    // The map is full size here, so the patch's gain is not blurred by halving.
    QCOMPARE(encodeGainMapJpeg(plain, scene.sdr, scene.hdr, Headroom, 95, file), QString());
    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    const cv::Mat hdr =
        applyGainMap(decodeColour(decoded.primary), decodeGrey(decoded.gainMap), decoded.metadata, screen);
    const double o = 1.0 / 64;
    // The gain applies in log2 with the 1/64 offset on both sides. At weight 0.5 this is 1.015625
    // · √7.892 − 0.015625 ≈ 2.84. At weight 1 it gives exactly 8, and at weight 0 the SDR white of
    // 1.
    const double expected = (1.0 + o) * std::pow((8.0 + o) / (1.0 + o), weight) - o;
    // A 30 by 20 area inset by 5 px inside the 40 by 30 patch keeps the patch's edges out of the
    // mean.
    const double got = meanLuminance(hdr, cv::Rect(BrightPatch.x + 5, BrightPatch.y + 5, 30, 20));
    QVERIFY2(std::abs(got / expected - 1.0) < 0.02,
             qPrintable(QStringLiteral("%1 for %2").arg(got).arg(expected)));
    // Without weight, the SDR picture's own light.
    if (weight == 0.0) {
        // At weight 0, every channel of every pixel, not only the patch, must equal the sRGB
        // decoding of the primary to within 1e-5.
        const cv::Mat sdr = decodeColour(decoded.primary);
        double worst = 0.0;
        for (int y = 0; y < sdr.rows; ++y)
            for (int x = 0; x < sdr.cols; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(
                        worst, std::abs(hdr.at<cv::Vec3f>(y, x)[c] - srgbDecode(sdr.at<cv::Vec3b>(y, x)[c])));
        QVERIFY2(worst < 1e-5, qPrintable(QString::number(worst)));
    }
}

// No highlights: every gain is about 0, the map's range must still be usable. Odd sides: the map
// has the size it was given.
void TestGainMapJpeg::flatPicture()
{
    Scene flat;
    flat.sdr = cv::Mat(33, 47, CV_8UC3, cv::Scalar(128, 128, 128));
    // The HDR rendition is the linear value of grey 128 (about 0.2158), so every pixel's gain is
    // about 0. The checks below still require a finite range with max above min.
    flat.hdr = cv::Mat(33, 47, CV_32FC3, cv::Scalar::all(srgbDecode(128)));
    const QByteArray primary = plainJpeg(flat.sdr);
    QByteArray file;
    QCOMPARE(encodeGainMapJpeg(primary, flat.sdr, flat.hdr, Headroom, 95, file), QString());
    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    QVERIFY(std::isfinite(decoded.metadata.gainMapMin) && std::isfinite(decoded.metadata.gainMapMax));
    QVERIFY(decoded.metadata.gainMapMax > decoded.metadata.gainMapMin);
    QVERIFY(decoded.hasIsoMetadata);
    const cv::Mat sdr = decodeColour(decoded.primary);
    const cv::Mat map = decodeGrey(decoded.gainMap);
    QCOMPARE(map.cols, 47);
    QCOMPARE(map.rows, 33);
    const cv::Mat hdr = applyGainMap(sdr, map, decoded.metadata, Headroom);
    QCOMPARE(hdr.size(), sdr.size());
    const double expected = srgbDecode(128);
    // Each channel's mean in the rebuilt picture must stay within 2% of 0.2158.
    for (int c = 0; c < 3; ++c)
        QVERIFY(std::abs(cv::mean(hdr)[c] / expected - 1.0) < 0.02);
}

void TestGainMapJpeg::exiftoolReadsTheFile_data()
{
    // Runs once with the plain primary and once with the primary carrying metadata.
    roundTrip_data();
}

// An independent reader: exiftool validates the structure, finds the gain map through the MPF index
// and reads both XMP packets.
void TestGainMapJpeg::exiftoolReadsTheFile()
{
    QFETCH(bool, metadata);
    QByteArray file;
    QCOMPARE(encodeGainMapJpeg(metadata ? withMetadata : plain, scene.sdr, scene.hdr, Headroom, 95, file),
             QString());
    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ultrahdr.jpg"));
    QVERIFY(writeFile(path, file));

    // Nothing that the primary given to us did not have already, but one: this exiftool (12.57)
    // predates ISO 21496-1 and calls its version box in the primary an unknown APP2 segment.
    const QString givenPath = dir.filePath(QStringLiteral("given.jpg"));
    // The given primary is validated as well, so problems it already had drop out of the
    // comparison.
    QVERIFY(writeFile(givenPath, metadata ? withMetadata : plain));
    const QStringList given = validationProblems(givenPath);
    QStringList added;
    for (const QString &problem : validationProblems(path))
        if (!given.contains(problem))
            added << problem;
    QCOMPARE(added, QStringList{QStringLiteral("[minor] Unknown APP2 segment")});

    QByteArray second;
    // -b -MPImage2 writes the second image's bytes to stdout as exiftool locates it, and those
    // bytes land in second.
    exiftool({QStringLiteral("-b"), QStringLiteral("-MPImage2"), path}, &second);
    QCOMPARE(second.size(), decoded.gainMap.size());
    QVERIFY(second == decoded.gainMap);
    // The gain map must be the file's tail, byte for byte.
    QVERIFY(file.endsWith(second));

    const QString primaryTags =
        exiftool({QStringLiteral("-s"), QStringLiteral("-a"), QStringLiteral("-XMP-hdrgm:Version"),
                  QStringLiteral("-XMP-Container:all"), QStringLiteral("-MPF:all"), path});
    QCOMPARE(exiftoolValue(primaryTags, QStringLiteral("Version")), QStringLiteral("1.0"));
    // Both directory entries of the container XMP, in order: the primary first, then the gain map.
    QCOMPARE(exiftoolValues(primaryTags, QStringLiteral("DirectoryItemSemantic")),
             QStringList({QStringLiteral("Primary"), QStringLiteral("GainMap")}));
    QCOMPARE(exiftoolValues(primaryTags, QStringLiteral("DirectoryItemMime")),
             QStringList({QStringLiteral("image/jpeg"), QStringLiteral("image/jpeg")}));
    QCOMPARE(exiftoolValue(primaryTags, QStringLiteral("DirectoryItemLength")),
             QString::number(second.size()));
    QCOMPARE(exiftoolValue(primaryTags, QStringLiteral("NumberOfImages")), QStringLiteral("2"));
    QCOMPARE(exiftoolValues(primaryTags, QStringLiteral("MPImageType")),
             QStringList({QStringLiteral("Baseline MP Primary Image"), QStringLiteral("Undefined")}));
    // The MPF lengths of the two images; the primary's length is everything before the gain map.
    QCOMPARE(exiftoolValues(primaryTags, QStringLiteral("MPImageLength")),
             QStringList({QString::number(file.size() - second.size()), QString::number(second.size())}));

    const QString mapPath = dir.filePath(QStringLiteral("gainmap.jpg"));
    QVERIFY(writeFile(mapPath, second));
    const QString mapTags =
        exiftool({QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("-XMP-hdrgm:all"),
                  QStringLiteral("-ColorComponents"), mapPath});
    const auto number = [&](const char *tag) {
        return exiftoolValue(mapTags, QLatin1String(tag)).toDouble();
    };
    QCOMPARE(exiftoolValue(mapTags, QStringLiteral("Version")), QStringLiteral("1.0"));
    QCOMPARE(number("GainMapMax"), decoded.metadata.gainMapMax);
    QCOMPARE(number("GainMapMin"), decoded.metadata.gainMapMin);
    QCOMPARE(number("HDRCapacityMax"), Headroom);
    QCOMPARE(number("HDRCapacityMin"), 0.0);
    QCOMPARE(number("Gamma"), 1.0);
    QCOMPARE(number("OffsetSDR"), 1.0 / 64);
    QCOMPARE(number("OffsetHDR"), 1.0 / 64);
    // A single colour component: the gain map is a one-channel JPEG.
    QCOMPARE(exiftoolValue(mapTags, QStringLiteral("ColorComponents")), QStringLiteral("1"));
}

// The primary's own metadata goes through unchanged, next to one merged XMP packet.
void TestGainMapJpeg::primaryMetadataKept()
{
    QByteArray file;
    QCOMPARE(encodeGainMapJpeg(withMetadata, scene.sdr, scene.hdr, Headroom, 95, file), QString());
    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    // The primary must hold one XMP, one MPF and one ISO box, and the gain map one ISO box.
    QCOMPARE(countSegments(decoded.primary, 0xE1, "http://ns.adobe.com/xap/1.0/"), 1);
    QCOMPARE(countSegments(decoded.primary, 0xE2, QByteArray("MPF\0", 4)), 1);
    QCOMPARE(countSegments(decoded.primary, 0xE2, QByteArray("urn:iso:std:iso:ts:21496:-1\0", 28)), 1);
    QCOMPARE(countSegments(decoded.gainMap, 0xE2, QByteArray("urn:iso:std:iso:ts:21496:-1\0", 28)), 1);

    // Every segment but the XMP packet, in its order and byte for byte.
    QList<QByteArray> before, after;
    // before holds the given primary's application segments except its XMP. after holds the
    // output's, except the XMP, the MPF and the ISO box. Equal lists mean JFIF, Exif and ICC kept
    // their order and their bytes.
    for (const Marker &m : markers(withMetadata))
        if (m.marker >= 0xE0 && m.marker <= 0xEF &&
            withMetadata.mid(m.offset + 4, 28) != "http://ns.adobe.com/xap/1.0/")
            before << segmentBytes(withMetadata, m);
    for (const Marker &m : markers(decoded.primary))
        if (m.marker >= 0xE0 && m.marker <= 0xEF &&
            decoded.primary.mid(m.offset + 4, 28) != "http://ns.adobe.com/xap/1.0/" &&
            decoded.primary.mid(m.offset + 4, 4) != QByteArray("MPF\0", 4) &&
            decoded.primary.mid(m.offset + 4, 27) != "urn:iso:std:iso:ts:21496:-1")
            after << segmentBytes(decoded.primary, m);
    QVERIFY(before.size() >= 3); // JFIF, Exif, ICC
    QCOMPARE(after, before);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ultrahdr.jpg"));
    QVERIFY(writeFile(path, file));
    const QString tags =
        exiftool({QStringLiteral("-s"), QStringLiteral("-XMP-dc:all"), QStringLiteral("-XMP-xmp:all"),
                  QStringLiteral("-XMP-hdrgm:Version"), path});
    // Values from the given XMP must survive the merge; CreatorTool is checked only by its start.
    QCOMPARE(exiftoolValue(tags, QStringLiteral("Creator")), QStringLiteral("CREDIT"));
    QCOMPARE(exiftoolValue(tags, QStringLiteral("Title")), QStringLiteral("Der Goalie bin ig"));
    QVERIFY(exiftoolValue(tags, QStringLiteral("CreatorTool")).startsWith(QLatin1String("Tellvox HDR")));
    QCOMPARE(exiftoolValue(tags, QStringLiteral("Version")), QStringLiteral("1.0"));
}

// A box in the compact form that other writers use is read as well; the MPF index is made to
// match the shorter gain map, so that the reader takes the index's way.
void TestGainMapJpeg::isoBoxWithCommonDenominator()
{
    QByteArray file;
    QCOMPARE(encodeGainMapJpeg(plain, scene.sdr, scene.hdr, Headroom, 95, file), QString());
    GainMapJpeg good;
    QCOMPARE(decodeGainMapJpeg(file, good), QString());
    const int mapAt = good.primary.size();
    // Searching from mapAt skips the primary's own box. Subtracting 4 steps back over the marker
    // and the length field to the segment's start.
    const int box = file.indexOf("urn:iso:std:iso:ts:21496:-1", mapAt) - 4;
    QVERIFY(box > mapAt);
    // The segment's size counting the marker, as in Marker::size.
    const int oldSize = 2 + ((uchar(file[box + 2]) << 8) | uchar(file[box + 3]));
    const QByteArray body = compactIsoBox(good.metadata);
    QByteArray segment("\xFF\xE2", 2);
    // The new length, big-endian, counts its own two bytes.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    // The compact box differs in size from the encoder's, so the gain map's length changes. Its
    // offset, right after the unchanged primary, does not.
    file.replace(box, oldSize, segment + body);
    // entries lies 50 bytes past the identifier, as in damagedFiles. The second entry starts 16
    // bytes later and its size is the second four-byte field, hence + 16 + 4.
    const int entries = file.indexOf(QByteArray("MPF\0", 4)) + 4 + 50;
    const int mapSize = file.size() - mapAt;
    for (int i = 0; i < 4; ++i)
        file[entries + 16 + 4 + i] = char((mapSize >> (24 - 8 * i)) & 0xFF);

    GainMapJpeg decoded;
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    // The decoded gainMap length follows the patched MPF size.
    QCOMPARE(decoded.gainMap.size(), mapSize);
    QVERIFY(decoded.hasIsoMetadata);

    // The same box with a value that disagrees with the XMP.
    GainMapMetadata other = good.metadata;
    // A quarter stop above what the XMP states. The compact box has a fixed length, so replacing
    // its body in place keeps every offset valid.
    other.gainMapMax += 0.25;
    file.replace(box + 4, body.size(), compactIsoBox(other));
    // A disagreeing box is not an error: decoding still succeeds, and only hasIsoMetadata drops to
    // false.
    QCOMPARE(decodeGainMapJpeg(file, decoded), QString());
    QVERIFY(!decoded.hasIsoMetadata);
}

void TestGainMapJpeg::damagedFiles_data()
{
    // damage names the change made to a good file. decodes says whether decoding must still
    // succeed, and iso whether the ISO box must then be accepted.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<bool>("iso");
    QTest::newRow("empty") << "empty" << false << false;
    QTest::newRow("not a JPEG") << "png" << false << false;
    QTest::newRow("cut inside the primary's segments") << "cut 300" << false << false;
    QTest::newRow("primary alone") << "primary only" << false << false;
    QTest::newRow("cut inside the gain map") << "cut map" << false << false;
    QTest::newRow("segment length past the end") << "long segment" << false << false;
    QTest::newRow("gain map without XMP") << "no map xmp" << false << false;
    QTest::newRow("gain map XMP without GainMapMax") << "no max" << false << false;
    QTest::newRow("gain map XMP not XML") << "bad xml" << false << false;
    QTest::newRow("MPF offset wrong: found by scanning") << "bad mpf" << true << true;
    QTest::newRow("no MPF segment: found by scanning") << "no mpf" << true << true;
    QTest::newRow("ISO box disagrees") << "iso" << true << false;
    QTest::newRow("ISO box of a later version") << "iso version" << true << false;
}

void TestGainMapJpeg::damagedFiles()
{
    QFETCH(QString, damage);
    QFETCH(bool, decodes);
    QFETCH(bool, iso);
    QByteArray file;
    QCOMPARE(encodeGainMapJpeg(plain, scene.sdr, scene.hdr, Headroom, 95, file), QString());
    GainMapJpeg good;
    QCOMPARE(decodeGainMapJpeg(file, good), QString());
    const int mapAt = good.primary.size();
    // Replaces the first match after the primary. Each replacement used has the same length as the
    // text it replaces, so segment lengths and MPF offsets stay correct and only the meaning
    // changes.
    const auto replaceInMap = [&](const QByteArray &from, const QByteArray &to) {
        const int at = file.indexOf(from, mapAt);
        QVERIFY(at > 0);
        file.replace(at, from.size(), to);
    };
    // The first MPF identifier in the file, which lies in the primary.
    const int mpfAt = file.indexOf(QByteArray("MPF\0", 4));
    QVERIFY(mpfAt > 0);

    if (damage == QLatin1String("empty")) {
        file.clear();
    } else if (damage == QLatin1String("png")) {
        // Only the first 8 bytes change, to the PNG signature; the rest of the file is intact.
        file = QByteArray("\x89PNG\r\n\x1a\n", 8) + file.mid(8);
    } else if (damage == QLatin1String("cut 300")) {
        file.truncate(300);
    } else if (damage == QLatin1String("primary only")) {
        file.truncate(mapAt);
    } else if (damage == QLatin1String("cut map")) {
        file.truncate(mapAt + good.gainMap.size() / 2);
    } else if (damage == QLatin1String("long segment")) {
        // Bytes 4 and 5 hold the length of the segment right after SOI. 0xFFF0 is 65520, more than
        // the 60000 bytes left after truncation.
        file[4] = char(0xFF); // the JFIF segment's length
        file[5] = char(0xF0);
        file.truncate(60000);
    } else if (damage == QLatin1String("no map xmp")) {
        replaceInMap("http://ns.adobe.com/xap/1.0/", "http://ns.example.com/xxx/1/");
    } else if (damage == QLatin1String("no max")) {
        replaceInMap("GainMapMax", "GainMapMay");
    } else if (damage == QLatin1String("bad xml")) {
        replaceInMap("<rdf:RDF", "<rdf:RD<");
    } else if (damage == QLatin1String("bad mpf")) {
        // The gain map's offset (the second entry's third field) points into the primary.
        const int entries = mpfAt + 4 + 50;
        // A big-endian 16 is an offset inside the primary, so the reader must find the map by
        // scanning instead.
        file[entries + 24] = 0;
        file[entries + 25] = 0;
        file[entries + 26] = 0;
        file[entries + 27] = 16;
    } else if (damage == QLatin1String("no mpf")) {
        // Renaming the identifier makes the MPF segment unrecognisable, so again only scanning
        // finds the map.
        file.replace(mpfAt, 3, "XYZ");
    } else if (damage == QLatin1String("iso")) {
        // The numerator of GainMapMax: its highest byte.
        const int box = file.indexOf("urn:iso:std:iso:ts:21496:-1", mapAt) + 28;
        // Flipping one bit makes the box disagree with the XMP, which must still decode but
        // without ISO metadata.
        file[box + 5 + 16 + 8] = char(file[box + 5 + 16 + 8] ^ 0x01);
    } else if (damage == QLatin1String("iso version")) {
        const int box = file.indexOf("urn:iso:std:iso:ts:21496:-1", mapAt) + 28;
        // box points just past the identifier's NUL. The data row expects decoding to succeed with
        // hasIsoMetadata false.
        file[box + 1] = 1;
    }

    GainMapJpeg decoded;
    const QString reason = decodeGainMapJpeg(file, decoded);
    QCOMPARE(reason.isEmpty(), decodes);
    // On failure both outputs must be empty, so no half-decoded result is handed on.
    if (!decodes) {
        qInfo("%s", qPrintable(reason));
        QVERIFY(decoded.gainMap.isEmpty());
        QVERIFY(decoded.primary.isEmpty());
        return;
    }
    QCOMPARE(decoded.hasIsoMetadata, iso);
    // Even when found by scanning, the map must be exactly the file's tail and the primary its
    // whole first part, with GainMapMax unchanged.
    QVERIFY(decoded.gainMap == file.mid(mapAt));
    QCOMPARE(decoded.primary.size(), mapAt);
    QCOMPARE(decoded.metadata.gainMapMax, good.metadata.gainMapMax);
}

void TestGainMapJpeg::badInput_data()
{
    // Each row breaks one input while the others stay as in a valid call.
    QTest::addColumn<QString>("fault");
    QTest::newRow("primary not a JPEG") << "primary";
    QTest::newRow("SDR picture of four channels") << "sdr type";
    QTest::newRow("HDR rendition of another size") << "hdr size";
    QTest::newRow("HDR rendition of 8 bits") << "hdr type";
    QTest::newRow("HDR rendition with NaN") << "nan";
    QTest::newRow("no headroom") << "headroom";
    QTest::newRow("quality 0") << "quality";
}

void TestGainMapJpeg::badInput()
{
    QFETCH(QString, fault);
    QByteArray primary = plain;
    // hdr is cloned so the NaN and the 8-bit conversion leave the shared scene untouched. sdr is
    // only replaced, by the new four-channel matrix that cvtColor allocates.
    cv::Mat sdr = scene.sdr, hdr = scene.hdr.clone();
    double headroom = Headroom;
    int quality = 95;
    if (fault == QLatin1String("primary"))
        primary = "GIF89a" + plain.mid(6);
    else if (fault == QLatin1String("sdr type"))
        cv::cvtColor(scene.sdr, sdr, cv::COLOR_BGR2BGRA);
    else if (fault == QLatin1String("hdr size"))
        hdr = hdr(cv::Rect(0, 0, 100, 100)).clone();
    else if (fault == QLatin1String("hdr type"))
        hdr.convertTo(hdr, CV_8UC3);
    else if (fault == QLatin1String("nan"))
        hdr.at<cv::Vec3f>(10, 10)[1] = std::numeric_limits<float>::quiet_NaN();
    else if (fault == QLatin1String("headroom"))
        headroom = 0.0;
    else if (fault == QLatin1String("quality"))
        quality = 0;
    // out starts non-empty, so the check below proves the encoder clears its output on every
    // failure.
    QByteArray out("left over");
    const QString reason = encodeGainMapJpeg(primary, sdr, hdr, headroom, quality, out);
    QVERIFY(!reason.isEmpty());
    QVERIFY(out.isEmpty());
}

QTEST_GUILESS_MAIN(TestGainMapJpeg)
#include "tst_gainmapjpeg.moc"
