#include "exposurefixtures.h"
#include "hdrencoding.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <avif/avif.h>
#include <jxl/decode.h>

#include <algorithm>
#include <cmath>
#include <vector>

Q_DECLARE_METATYPE(cv::Mat)

namespace {

enum Format
{
    Avif,
    Jxl
};

constexpr int Width = 384;
constexpr int Height = 256;
// The HLG reference display's peak, as a multiple of the reference white.
constexpr double HlgPeak = 1000.0 / HdrReferenceWhiteNits;

struct Patch
{
    const char *name;
    cv::Rect area;
    cv::Vec3f bgr;
};

// Flat patches of the fixture: colours at SDR levels, and highlights up to three stops over the
// reference white.
const Patch patches[] = {
    {"red", {8, 136, 40, 40}, {0.08f, 0.10f, 0.80f}},
    {"green", {56, 136, 40, 40}, {0.10f, 0.70f, 0.12f}},
    {"blue", {104, 136, 40, 40}, {0.75f, 0.15f, 0.06f}},
    {"cyan", {152, 136, 40, 40}, {0.70f, 0.65f, 0.05f}},
    {"magenta", {200, 136, 40, 40}, {0.60f, 0.06f, 0.55f}},
    {"yellow", {248, 136, 40, 40}, {0.05f, 0.60f, 0.65f}},
    {"skin", {296, 136, 40, 40}, {0.28f, 0.38f, 0.62f}},
    {"reference white", {344, 136, 32, 40}, {1.0f, 1.0f, 1.0f}},
    {"bright 2", {8, 200, 48, 48}, {2.0f, 2.0f, 2.0f}},
    {"bright 4", {64, 200, 48, 48}, {4.0f, 4.0f, 4.0f}},
    {"bright 8", {120, 200, 48, 48}, {8.0f, 8.0f, 8.0f}},
    {"bright warm", {176, 200, 48, 48}, {1.5f, 2.0f, 3.0f}},
};
constexpr int BrightLineX = 340;
constexpr float BrightLineValue = 6.0f;

// A rendition as the HDR pipeline gives it: a neutral gradient over nine stops (0.016 to 5.7), a
// smooth colour gradient, the patches, and a bright line one pixel wide.
cv::Mat syntheticRendition()
{
    cv::Mat picture(Height, Width, CV_32FC3);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const float t = float(x) / float(Width - 1);
            cv::Vec3f value;
            if (y < 64) {
                const float v = std::exp2(-6.0f + 8.5f * t);
                value = {v, v, v};
            } else if (y < 128) {
                const float s = float(y - 64) / 63.0f;
                value = {0.05f + 0.75f * (1.0f - t), 0.1f + 0.5f * s, 0.05f + 0.75f * t};
            } else {
                value = {0.18f, 0.18f, 0.18f};
            }
            picture.at<cv::Vec3f>(y, x) = value;
        }
    }
    for (const Patch &patch : patches)
        picture(patch.area).setTo(cv::Scalar(patch.bgr[0], patch.bgr[1], patch.bgr[2]));
    picture.col(BrightLineX).setTo(cv::Scalar::all(BrightLineValue));
    return picture;
}

// What a transfer can carry of the rendition: HLG's reference display clips at its peak. Every value
// of the fixture above that peak is neutral, where clipping in Rec. 709 and in Rec. 2020 agree.
cv::Mat expectedAfter(const cv::Mat &picture, HdrEncodeOptions::Transfer transfer)
{
    if (transfer == HdrEncodeOptions::Pq)
        return picture;
    cv::Mat clipped;
    cv::min(picture, HlgPeak, clipped);
    return clipped;
}

double luminance(const cv::Vec3f &bgr)
{
    return 0.0722 * bgr[0] + 0.7152 * bgr[1] + 0.2126 * bgr[2];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The median relative luminance error over the pixels of area whose expected luminance is at
// least 0.05.
double medianLuminanceError(const cv::Mat &expected, const cv::Mat &decoded, const cv::Rect &area)
{
    std::vector<double> errors;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const double want = luminance(expected.at<cv::Vec3f>(y, x));
            if (want >= 0.05)
                errors.push_back(std::abs(luminance(decoded.at<cv::Vec3f>(y, x)) - want) / want);
        }
    }
    return median(errors);
}

// The content light level as the brightest channel and the mean of the brightest channels in
// Rec. 2020 cd/m² (ITU-R BT.2087 conversion), each clipped at the transfer's peak.
void contentLightLevel(const cv::Mat &picture, double peakNits, double &maxCll, double &maxFall)
{
    const double m[3][3] = {{0.6274040, 0.3292820, 0.0433136},
                            {0.0690970, 0.9195400, 0.0113612},
                            {0.0163916, 0.0880132, 0.8955950}};
    maxCll = 0.0;
    double sum = 0.0;
    for (int y = 0; y < picture.rows; ++y) {
        for (int x = 0; x < picture.cols; ++x) {
            const cv::Vec3f bgr = picture.at<cv::Vec3f>(y, x);
            double brightest = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double nits =
                    (m[c][0] * bgr[2] + m[c][1] * bgr[1] + m[c][2] * bgr[0]) * HdrReferenceWhiteNits;
                brightest = std::max(brightest, std::clamp(nits, 0.0, peakNits));
            }
            maxCll = std::max(maxCll, brightest);
            sum += brightest;
        }
    }
    maxFall = sum / (double(picture.rows) * picture.cols);
}

TiffEntry asciiEntry(quint16 tag, const QByteArray &text)
{
    const QByteArray bytes = text + '\0';
    return {tag, 2, quint32(bytes.size()), bytes};
}

// A little-endian Exif block as a camera writes one: IFD0 with make, model, orientation and
// resolution, and an Exif IFD with the exposure and the Exif version.
QByteArray cameraExif()
{
    QByteArray tiff("II*\0\0\0\0\0", 8);
    const quint32 exifIfd = appendIfd(tiff, {rationalEntry(0x829A, 1, 125),
                                             rationalEntry(0x829D, 56, 10),
                                             shortEntry(0x8827, {200}),
                                             {0x9000, 7, 4, QByteArray("0232")},
                                             shortEntry(0xA001, {1})});
    const quint32 ifd0 =
        appendIfd(tiff, {asciiEntry(0x010F, "Tellvox"), asciiEntry(0x0110, "HDR Bracket"),
                         shortEntry(0x0112, {1}), rationalEntry(0x011A, 72, 1), rationalEntry(0x011B, 72, 1),
                         shortEntry(0x0128, {2}), longEntry(0x8769, exifIfd)});
    qToLittleEndian(ifd0, tiff.data() + 4);
    return tiff;
}

QString encode(Format format, const cv::Mat &picture, const HdrEncodeOptions &options, QByteArray &file)
{
    return format == Avif ? encodeHdrAvif(picture, options, file) : encodeHdrJxl(picture, options, file);
}

QString decode(Format format, const QByteArray &file, HdrDecoded &decoded)
{
    return format == Avif ? decodeHdrAvif(file, decoded) : decodeHdrJxl(file, decoded);
}

QString exiftoolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// exiftool's output for the file written to a temporary folder, or a message starting with "!".
QString exiftool(const QByteArray &file, const QString &suffix, const QStringList &arguments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.") + suffix);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
        return QStringLiteral("!cannot write ") + path;
    out.close();
    QProcess process;
    process.start(exiftoolPath(), arguments + QStringList{path});
    if (!process.waitForFinished(60000))
        return QStringLiteral("!exiftool did not finish");
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// The reference white patch's mean signal (0..1) as the codec's own decoder gives it, in the
// file's encoding, without this program's reader: negative when the file cannot be decoded.
double avifWhiteSignal(const QByteArray &file, const cv::Rect &area)
{
    avifDecoder *decoder = avifDecoderCreate();
    avifImage *image = avifImageCreateEmpty();
    double mean = -1.0;
    if (avifDecoderReadMemory(decoder, image, reinterpret_cast<const uint8_t *>(file.constData()),
                              size_t(file.size())) == AVIF_RESULT_OK) {
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, image);
        rgb.format = AVIF_RGB_FORMAT_RGB;
        rgb.depth = 16;
        avifRGBImageAllocatePixels(&rgb);
        if (avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK) {
            double sum = 0.0;
            for (int y = area.y; y < area.y + area.height; ++y) {
                const auto *row = reinterpret_cast<const quint16 *>(rgb.pixels + size_t(y) * rgb.rowBytes);
                for (int x = area.x * 3; x < (area.x + area.width) * 3; ++x)
                    sum += row[x];
            }
            mean = sum / (3.0 * area.area() * 65535.0);
        }
        avifRGBImageFreePixels(&rgb);
    }
    avifImageDestroy(image);
    avifDecoderDestroy(decoder);
    return mean;
}

// Also gives the intensity target, the luminance that libjxl takes for the signal's 1.0.
double jxlWhiteSignal(const QByteArray &file, const cv::Rect &area, double &intensityTarget)
{
    JxlDecoder *decoder = JxlDecoderCreate(nullptr);
    JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()));
    JxlDecoderCloseInput(decoder);
    const JxlPixelFormat format{3, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<quint16> pixels;
    double mean = -1.0;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
        if (status == JXL_DEC_BASIC_INFO) {
            JxlDecoderGetBasicInfo(decoder, &info);
            intensityTarget = info.intensity_target;
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            JxlColorEncoding original;
            if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                   &original) != JXL_DEC_SUCCESS ||
                JxlDecoderSetPreferredColorProfile(decoder, &original) != JXL_DEC_SUCCESS)
                break;
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            pixels.assign(size_t(info.xsize) * info.ysize * 3, 0);
            JxlDecoderSetImageOutBuffer(decoder, &format, pixels.data(), pixels.size() * sizeof(quint16));
        } else if (status == JXL_DEC_FULL_IMAGE) {
            double sum = 0.0;
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x * 3; x < (area.x + area.width) * 3; ++x)
                    sum += pixels[size_t(y) * info.xsize * 3 + size_t(x)];
            mean = sum / (3.0 * area.area() * 65535.0);
        } else {
            break;
        }
    }
    JxlDecoderDestroy(decoder);
    return mean;
}

QByteArray be(int bytes, quint64 value)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

quint64 beAt(const QByteArray &data, int at, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | uchar(data[at + i]);
    return value;
}

QByteArray box(const char *type, const QByteArray &body)
{
    return be(4, quint64(body.size()) + 8) + QByteArray(type, 4) + body;
}

QByteArray fullBox(const char *type, int version, int flags, const QByteArray &body)
{
    return box(type, be(1, quint64(version)) + be(3, quint64(flags)) + body);
}

// The types and offsets of the boxes that exactly fill [from, to); empty when they do not.
QVector<QPair<QByteArray, int>> childBoxes(const QByteArray &data, int from, int to)
{
    QVector<QPair<QByteArray, int>> found;
    int at = from;
    while (at + 8 <= to) {
        const int size = int(beAt(data, at, 4));
        if (size < 8 || at + size > to)
            return {};
        found.append({data.mid(at + 4, 4), at});
        at += size;
    }
    return at == to ? found : QVector<QPair<QByteArray, int>>();
}

int childAt(const QVector<QPair<QByteArray, int>> &boxes, const char *type)
{
    for (const auto &child : boxes)
        if (child.first == type)
            return child.second;
    return -1;
}

// How an item location box may state where the item's data is.
enum LocationLayout
{
    ExtentOffset4, // version 0, 4-byte extent offsets: libavif's own
    ExtentOffset8, // version 1, 8-byte extent offsets
    BaseOffset8    // version 1, an 8-byte base offset plus 4-byte extent offsets
};

// A HEIF file of the structure libavif writes, with the item locations and the width of the
// property indices chosen: ftyp, meta (hdlr, pitm, iloc, iinf, iprp with two properties of the
// primary item 1), mdat with eight bytes of item data. locationAt is where iloc's location of the
// item starts (its base offset, or its first extent's offset).
QByteArray heifFile(LocationLayout layout, bool wideIndices, int &locationAt)
{
    const QByteArray payload("PAYLOAD!");
    const QByteArray ftyp = box("ftyp", QByteArray("avif") + be(4, 0) + "avifmif1");
    const QByteArray hdlr = fullBox("hdlr", 0, 0, be(4, 0) + "pict" + QByteArray(13, '\0'));
    const QByteArray pitm = fullBox("pitm", 0, 0, be(2, 1));
    const QByteArray iinf =
        fullBox("iinf", 0, 0, be(2, 1) + fullBox("infe", 2, 0, be(2, 1) + be(2, 0) + "av01" + '\0'));
    const QByteArray ipco =
        box("ipco", fullBox("ispe", 0, 0, be(4, 64) + be(4, 48)) +
                        fullBox("pixi", 0, 0, be(1, 3) + be(1, 10) + be(1, 10) + be(1, 10)));
    const QByteArray associations = wideIndices ? be(2, 0x8001) + be(2, 2) : be(1, 0x81) + be(1, 2);
    const QByteArray ipma =
        fullBox("ipma", 0, wideIndices ? 1 : 0, be(4, 1) + be(2, 1) + be(1, 2) + associations);
    const QByteArray iprp = box("iprp", ipco + ipma);
    auto iloc = [&](quint64 dataAt) {
        switch (layout) {
        case ExtentOffset4:
            return fullBox("iloc", 0, 0,
                           be(1, 0x44) + be(1, 0x00) + be(2, 1) + be(2, 1) + be(2, 0) + be(2, 1) +
                               be(4, dataAt) + be(4, 8));
        case ExtentOffset8:
            return fullBox("iloc", 1, 0,
                           be(1, 0x88) + be(1, 0x00) + be(2, 1) + be(2, 1) + be(2, 0) + be(2, 0) + be(2, 1) +
                               be(8, dataAt) + be(8, 8));
        case BaseOffset8:
            // The base is the mdat box, the extent the data within it.
            return fullBox("iloc", 1, 0,
                           be(1, 0x44) + be(1, 0x80) + be(2, 1) + be(2, 1) + be(2, 0) + be(2, 0) +
                               be(8, dataAt - 8) + be(2, 1) + be(4, 8) + be(4, 8));
        }
        return QByteArray();
    };
    auto meta = [&](quint64 dataAt) {
        return fullBox("meta", 0, 0, hdlr + pitm + iloc(dataAt) + iinf + iprp);
    };
    const quint64 dataAt = quint64(ftyp.size() + meta(0).size() + 8);
    locationAt = ftyp.size() + 12 + hdlr.size() + pitm.size() + 12 + (layout == ExtentOffset8 ? 12 : 10);
    return ftyp + meta(dataAt) + box("mdat", payload);
}

} // namespace

class tst_HdrEncoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void referenceWhiteSignal_data();
    void referenceWhiteSignal();
    void avifContentLightLevel_data();
    void avifContentLightLevel();
    void contentLightLevelLayouts_data();
    void contentLightLevelLayouts();
    void metadataIsValid_data();
    void metadataIsValid();
    void invalidInput_data();
    void invalidInput();
    void notAPicture_data();
    void notAPicture();

private:
    cv::Mat picture;
    QByteArray exif;
};

void tst_HdrEncoding::initTestCase()
{
    picture = syntheticRendition();
    exif = cameraExif();
    QVERIFY2(!exiftoolPath().isEmpty(), "exiftool (Debian package libimage-exiftool-perl) is not installed");
}

void tst_HdrEncoding::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("withExif");
    QTest::addColumn<int>("cicpMatrix");
    QTest::addColumn<int>("decodedDepth");

    QTest::newRow("avif pq 10") << int(Avif) << int(HdrEncodeOptions::Pq) << 10 << true << 9 << 10;
    QTest::newRow("avif pq 12") << int(Avif) << int(HdrEncodeOptions::Pq) << 12 << false << 9 << 12;
    QTest::newRow("avif hlg 10") << int(Avif) << int(HdrEncodeOptions::Hlg) << 10 << false << 9 << 10;
    QTest::newRow("avif hlg 12") << int(Avif) << int(HdrEncodeOptions::Hlg) << 12 << true << 9 << 12;
    // JPEG XL states no matrix (its own colour transform is always used) and keeps 16-bit samples.
    QTest::newRow("jxl pq 16") << int(Jxl) << int(HdrEncodeOptions::Pq) << 16 << true << 0 << 16;
    QTest::newRow("jxl hlg 16") << int(Jxl) << int(HdrEncodeOptions::Hlg) << 16 << false << 0 << 16;
}

// Encoding at quality 95 and decoding gives the picture back within 2 % of its luminance, in the
// whole and in each patch, with the colour encoding and the metadata the file should state.
void tst_HdrEncoding::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, transfer);
    QFETCH(int, depth);
    QFETCH(bool, withExif);
    QFETCH(int, cicpMatrix);
    QFETCH(int, decodedDepth);

    HdrEncodeOptions options;
    options.transfer = HdrEncodeOptions::Transfer(transfer);
    options.depth = depth;
    options.quality = 95;
    if (withExif)
        options.exif = exif;
    QByteArray file;
    const QString reason = encode(Format(format), picture, options, file);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    QVERIFY(!file.isEmpty());

    HdrDecoded decoded;
    const QString decodeReason = decode(Format(format), file, decoded);
    QVERIFY2(decodeReason.isEmpty(), qPrintable(decodeReason));
    QCOMPARE(decoded.colorPrimaries, 9);
    QCOMPARE(decoded.transfer, transfer == HdrEncodeOptions::Pq ? 16 : 18);
    QCOMPARE(decoded.matrix, cicpMatrix);
    QCOMPARE(decoded.depth, decodedDepth);
    QCOMPARE(decoded.exif, withExif ? exif : QByteArray());
    QCOMPARE(decoded.hdrLinear.type(), CV_32FC3);
    QCOMPARE(decoded.hdrLinear.cols, Width);
    QCOMPARE(decoded.hdrLinear.rows, Height);

    const cv::Mat expected = expectedAfter(picture, options.transfer);
    const double whole = medianLuminanceError(expected, decoded.hdrLinear, cv::Rect(0, 0, Width, Height));
    qInfo("median relative luminance error %.4f", whole);
    QVERIFY2(whole <= 0.02, qPrintable(QString::number(whole)));
    double worstPatch = 0.0;
    for (const Patch &patch : patches) {
        // The patch without its edges, where the codec's blocks meet the surroundings.
        const cv::Rect inner(patch.area.x + 4, patch.area.y + 4, patch.area.width - 8, patch.area.height - 8);
        const double error = medianLuminanceError(expected, decoded.hdrLinear, inner);
        worstPatch = std::max(worstPatch, error);
        QVERIFY2(error <= 0.02,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(patch.name)).arg(error)));
        // The hue as well: each channel's share of the patch's sum within 2 % of the sum.
        const cv::Scalar want = cv::mean(expected(inner));
        const cv::Scalar got = cv::mean(decoded.hdrLinear(inner));
        const double wantSum = want[0] + want[1] + want[2];
        const double gotSum = got[0] + got[1] + got[2];
        for (int c = 0; c < 3; ++c)
            QVERIFY2(std::abs(got[c] / gotSum - want[c] / wantSum) <= 0.02,
                     qPrintable(QStringLiteral("%1, channel %2: %3 for %4")
                                    .arg(QLatin1String(patch.name))
                                    .arg(c)
                                    .arg(got[c] / gotSum)
                                    .arg(want[c] / wantSum)));
    }
    qInfo("largest median relative luminance error of a patch %.4f", worstPatch);
    // The one-pixel line stays a bright line: its median within 5 % (it borders a dark gradient, so
    // the codec's ringing spreads it more than a patch).
    std::vector<double> line;
    const double lineWant = luminance(expected.at<cv::Vec3f>(0, BrightLineX));
    for (int y = 0; y < Height; ++y)
        line.push_back(luminance(decoded.hdrLinear.at<cv::Vec3f>(y, BrightLineX)));
    const double lineError = std::abs(median(line) - lineWant) / lineWant;
    qInfo("bright line: median relative error %.4f", lineError);
    QVERIFY2(lineError <= 0.05, qPrintable(QString::number(lineError)));
}

void tst_HdrEncoding::referenceWhiteSignal_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("transfer");
    QTest::addColumn<double>("signal");
    QTest::addColumn<double>("intensityTarget");

    // ITU-R BT.2408: the reference white of 203 cd/m² is at 58 % of the PQ signal (0.5807) and at
    // 75 % of the HLG signal on the 1000 cd/m² reference display. JPEG XL must say what 1.0 of the
    // signal is: PQ's absolute 10000 cd/m², HLG's display peak.
    QTest::newRow("avif pq") << int(Avif) << int(HdrEncodeOptions::Pq) << 0.5807 << 0.0;
    QTest::newRow("avif hlg") << int(Avif) << int(HdrEncodeOptions::Hlg) << 0.75 << 0.0;
    QTest::newRow("jxl pq") << int(Jxl) << int(HdrEncodeOptions::Pq) << 0.5807 << 10000.0;
    QTest::newRow("jxl hlg") << int(Jxl) << int(HdrEncodeOptions::Hlg) << 0.75 << 1000.0;
}

// The file puts 1.0 where an HDR screen shows the SDR white, as the codec's own decoder reads it:
// the transfer curves are checked against the standard, not against this program's reader.
void tst_HdrEncoding::referenceWhiteSignal()
{
    QFETCH(int, format);
    QFETCH(int, transfer);
    QFETCH(double, signal);
    QFETCH(double, intensityTarget);

    HdrEncodeOptions options;
    options.transfer = HdrEncodeOptions::Transfer(transfer);
    QByteArray file;
    const QString reason = encode(Format(format), picture, options, file);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    const Patch &white = *std::find_if(std::begin(patches), std::end(patches), [](const Patch &patch) {
        return QByteArray(patch.name) == "reference white";
    });
    const cv::Rect inner(white.area.x + 4, white.area.y + 4, white.area.width - 8, white.area.height - 8);
    double target = 0.0;
    const double got = format == Avif ? avifWhiteSignal(file, inner) : jxlWhiteSignal(file, inner, target);
    // A 10-bit code is 0.001; the codec's rounding stays within a few.
    QVERIFY2(std::abs(got - signal) <= 0.004, qPrintable(QString::number(got, 'f', 4)));
    QCOMPARE(target, intensityTarget);
}

void tst_HdrEncoding::avifContentLightLevel_data()
{
    QTest::addColumn<int>("transfer");
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("peakNits");
    QTest::addColumn<double>("maxCll");

    // The 8.0 patch is the brightest light: 8 × 203 cd/m² for PQ, HLG's 1000 cd/m² peak for HLG.
    QTest::newRow("pq 10") << int(HdrEncodeOptions::Pq) << 10 << 10000.0 << 1624.0;
    QTest::newRow("pq 12") << int(HdrEncodeOptions::Pq) << 12 << 10000.0 << 1624.0;
    QTest::newRow("hlg 10") << int(HdrEncodeOptions::Hlg) << 10 << 1000.0 << 1000.0;
}

// The content light level that libavif cannot write is in the file, measured from the picture, and
// another reader (exiftool) finds the same values in a property of the primary item.
void tst_HdrEncoding::avifContentLightLevel()
{
    QFETCH(int, transfer);
    QFETCH(int, depth);
    QFETCH(double, peakNits);
    QFETCH(double, maxCll);

    HdrEncodeOptions options;
    options.transfer = HdrEncodeOptions::Transfer(transfer);
    options.depth = depth;
    options.exif = exif;
    QByteArray file;
    const QString reason = encodeHdrAvif(picture, options, file);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));

    double wantCll = 0.0, wantFall = 0.0;
    contentLightLevel(picture, peakNits, wantCll, wantFall);
    QVERIFY2(std::abs(wantCll - maxCll) <= 1.0, qPrintable(QString::number(wantCll)));

    HdrDecoded decoded;
    const QString decodeReason = decodeHdrAvif(file, decoded);
    QVERIFY2(decodeReason.isEmpty(), qPrintable(decodeReason));
    QVERIFY2(std::abs(decoded.maxCll - wantCll) <= 1.0, qPrintable(QString::number(decoded.maxCll)));
    QVERIFY2(std::abs(decoded.maxFall - wantFall) <= 1.0,
             qPrintable(QStringLiteral("%1 for %2").arg(decoded.maxFall).arg(wantFall)));

    // exiftool has no name for the property but lists it, its bytes and the primary item's
    // associations in its dump of the boxes.
    const QString primary = exiftool(file, QStringLiteral("avif"),
                                     {QStringLiteral("-s3"), QStringLiteral("-PrimaryItemReference")});
    const QString dump = exiftool(file, QStringLiteral("avif"), {QStringLiteral("-v3")});
    const QRegularExpressionMatch property =
        QRegularExpression(
            QStringLiteral(
                R"((\d+)\)\s+Unknown_clli\b[^\n]*\n[^\n]*Tag 'clli' \(4 bytes\):\n[\s|]*[0-9a-f]+: )"
                R"(([0-9a-f]{2}) ([0-9a-f]{2}) ([0-9a-f]{2}) ([0-9a-f]{2}))"))
            .match(dump);
    QVERIFY2(property.hasMatch(), qPrintable(dump));
    auto byte = [&](int n) { return property.captured(n).toInt(nullptr, 16); };
    QCOMPARE(byte(2) * 256 + byte(3), decoded.maxCll);
    QCOMPARE(byte(4) * 256 + byte(5), decoded.maxFall);
    const QRegularExpressionMatch associations =
        QRegularExpression(QStringLiteral(R"(Item %1 properties:([ \d]+))").arg(primary.trimmed()))
            .match(dump);
    QVERIFY2(associations.hasMatch(), qPrintable(dump));
    QVERIFY2(
        associations.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(property.captured(1)),
        qPrintable(associations.captured(0)));
}

void tst_HdrEncoding::contentLightLevelLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("wideIndices");

    QTest::newRow("4-byte extent offsets, 8-bit indices") << int(ExtentOffset4) << false;
    QTest::newRow("4-byte extent offsets, 16-bit indices") << int(ExtentOffset4) << true;
    QTest::newRow("8-byte extent offsets, 8-bit indices") << int(ExtentOffset8) << false;
    QTest::newRow("8-byte base offset, 16-bit indices") << int(BaseOffset8) << true;
}

// The property goes into files laid out as other writers lay them out: every enclosing box grows
// by what it gained, the new property is the primary item's in the index width the file uses, and
// the item's data is still where iloc says, whichever way iloc says it.
void tst_HdrEncoding::contentLightLevelLayouts()
{
    QFETCH(int, layout);
    QFETCH(bool, wideIndices);

    int locationAt = 0;
    const QByteArray original = heifFile(LocationLayout(layout), wideIndices, locationAt);
    QByteArray file = original;
    const QString reason = addAvifContentLightLevel(file, 1624, 187);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));
    const int indexBytes = wideIndices ? 2 : 1;
    QCOMPARE(file.size(), original.size() + 12 + indexBytes);

    const auto top = childBoxes(file, 0, file.size());
    QCOMPARE(top.size(), 3);
    const int meta = childAt(top, "meta");
    QVERIFY(meta > 0);
    const auto inMeta = childBoxes(file, meta + 12, meta + int(beAt(file, meta, 4)));
    const int iprp = childAt(inMeta, "iprp");
    QVERIFY(iprp > 0);
    const auto inIprp = childBoxes(file, iprp + 8, iprp + int(beAt(file, iprp, 4)));
    const int ipco = childAt(inIprp, "ipco");
    const int ipma = childAt(inIprp, "ipma");
    QVERIFY(ipco > 0 && ipma > 0);
    const auto properties = childBoxes(file, ipco + 8, ipco + int(beAt(file, ipco, 4)));
    QCOMPARE(properties.size(), 3);
    QCOMPARE(properties.last().first, QByteArray("clli"));
    QCOMPARE(file.mid(properties.last().second + 8, 4), be(2, 1624) + be(2, 187));
    // ipma: version and flags, one entry, item 1 with three associations, the third one the new
    // property (index 3, not essential).
    const int entry = ipma + 16;
    QCOMPARE(beAt(file, entry, 2), quint64(1));
    QCOMPARE(beAt(file, entry + 2, 1), quint64(3));
    QCOMPARE(beAt(file, entry + 3 + 2 * indexBytes, indexBytes), quint64(3));

    const quint64 location = layout == ExtentOffset4 ? beAt(file, locationAt, 4)
                             : layout == ExtentOffset8
                                 ? beAt(file, locationAt, 8)
                                 : beAt(file, locationAt, 8) + beAt(file, locationAt + 10, 4);
    QCOMPARE(file.mid(int(location), 8), QByteArray("PAYLOAD!"));

    int maxCll = 0, maxFall = 0;
    readAvifContentLightLevel(file, maxCll, maxFall);
    QCOMPARE(maxCll, 1624);
    QCOMPARE(maxFall, 187);
    readAvifContentLightLevel(original, maxCll, maxFall);
    QCOMPARE(maxCll, 0);
    QCOMPARE(maxFall, 0);
}

void tst_HdrEncoding::metadataIsValid_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withExif");

    QTest::newRow("avif with exif") << int(Avif) << QStringLiteral("avif") << true;
    QTest::newRow("avif without exif") << int(Avif) << QStringLiteral("avif") << false;
    QTest::newRow("jxl with exif") << int(Jxl) << QStringLiteral("jxl") << true;
}

// exiftool's validation finds nothing wrong in the files' structure or their Exif, and reads the
// camera's tags from them.
void tst_HdrEncoding::metadataIsValid()
{
    QFETCH(int, format);
    QFETCH(QString, suffix);
    QFETCH(bool, withExif);

    HdrEncodeOptions options;
    if (withExif)
        options.exif = exif;
    QByteArray file;
    const QString reason = encode(Format(format), picture, options, file);
    QVERIFY2(reason.isEmpty(), qPrintable(reason));

    const QString validation = exiftool(file, suffix,
                                        {QStringLiteral("-validate"), QStringLiteral("-warning"),
                                         QStringLiteral("-a"), QStringLiteral("-s")});
    QCOMPARE(validation.simplified(), QStringLiteral("Validate : OK"));
    if (withExif) {
        const QString tags =
            exiftool(file, suffix, {QStringLiteral("-s3"), QStringLiteral("-Model"), QStringLiteral("-ISO")});
        QCOMPARE(tags.simplified(), QStringLiteral("HDR Bracket 200"));
    }
}

void tst_HdrEncoding::invalidInput_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<cv::Mat>("input");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("quality");

    const cv::Mat good(16, 16, CV_32FC3, cv::Scalar::all(0.5));
    cv::Mat withNan = good.clone();
    withNan.at<cv::Vec3f>(7, 9)[1] = std::nanf("");
    cv::Mat withInfinity = good.clone();
    withInfinity.at<cv::Vec3f>(15, 15)[0] = INFINITY;
    for (int format : {int(Avif), int(Jxl)}) {
        const char *name = format == Avif ? "avif" : "jxl";
        QTest::addRow("%s empty", name) << format << cv::Mat() << 10 << 95;
        QTest::addRow("%s 8-bit", name)
            << format << cv::Mat(16, 16, CV_8UC3, cv::Scalar::all(128)) << 10 << 95;
        QTest::addRow("%s one channel", name)
            << format << cv::Mat(16, 16, CV_32FC1, cv::Scalar(0.5)) << 10 << 95;
        QTest::addRow("%s double", name)
            << format << cv::Mat(16, 16, CV_64FC3, cv::Scalar::all(0.5)) << 10 << 95;
        QTest::addRow("%s not a number", name) << format << withNan << 10 << 95;
        QTest::addRow("%s infinite", name) << format << withInfinity << 10 << 95;
        QTest::addRow("%s quality 0", name) << format << good << 10 << 0;
        QTest::addRow("%s quality 101", name) << format << good << 10 << 101;
    }
    QTest::newRow("avif 8 bits") << int(Avif) << good << 8 << 95;
    QTest::newRow("avif 16 bits") << int(Avif) << good << 16 << 95;
}

// What cannot be encoded gives a reason and no file.
void tst_HdrEncoding::invalidInput()
{
    QFETCH(int, format);
    QFETCH(cv::Mat, input);
    QFETCH(int, depth);
    QFETCH(int, quality);

    HdrEncodeOptions options;
    options.depth = depth;
    options.quality = quality;
    QByteArray file("left over");
    const QString reason = encode(Format(format), input, options, file);
    QVERIFY(!reason.isEmpty());
    QVERIFY(file.isEmpty());
}

void tst_HdrEncoding::notAPicture_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("file");

    HdrEncodeOptions options;
    QByteArray avif, jxl;
    QVERIFY(encodeHdrAvif(picture, options, avif).isEmpty());
    QVERIFY(encodeHdrJxl(picture, options, jxl).isEmpty());
    for (int format : {int(Avif), int(Jxl)}) {
        const char *name = format == Avif ? "avif" : "jxl";
        const QByteArray &whole = format == Avif ? avif : jxl;
        QTest::addRow("%s empty", name) << format << QByteArray();
        QTest::addRow("%s text", name) << format << QByteArray("not a picture at all, only words");
        QTest::addRow("%s first half", name) << format << whole.left(whole.size() / 2);
        QTest::addRow("%s other format", name) << format << (format == Avif ? jxl : avif);
    }
}

// A reader given something other than a whole picture of its kind says why and gives no picture.
void tst_HdrEncoding::notAPicture()
{
    QFETCH(int, format);
    QFETCH(QByteArray, file);

    HdrDecoded decoded;
    const QString reason = decode(Format(format), file, decoded);
    QVERIFY(!reason.isEmpty());
    QVERIFY(decoded.hdrLinear.empty());
}

QTEST_GUILESS_MAIN(tst_HdrEncoding)
#include "tst_hdrencoding.moc"
