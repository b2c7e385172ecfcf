#include "gainmapjpeg.h"

#include "hdrrendition.h"
#include "rowbands.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <opencv2/imgproc.hpp>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <vector>

// File layout written here:
//
//   primary JPEG:  SOI, [APP0 JFIF], [APP1 Exif], APP1 XMP (hdrgm:Version + GContainer directory),
//                  [APP2 ICC ...], APP2 ISO 21496-1 (version only), APP2 MPF (index of both
//                  images), then the primary's tables and coded data unchanged, EOI
//   gain-map JPEG: SOI, [APP0 JFIF], APP1 XMP (hdrgm parameters), APP2 ISO 21496-1 (full
//                  parameters), tables, coded data, EOI
//
// Readers of the Ultra HDR layout (Android, Chrome) take the XMP and find the gain map through the
// container directory or the MPF index; readers of ISO 21496-1 (Apple, Adobe) take the binary box.

namespace {

const QByteArray XmpId("http://ns.adobe.com/xap/1.0/\0", 29);
const QByteArray ExifId("Exif\0\0", 6);
const QByteArray IsoId("urn:iso:std:iso:ts:21496:-1\0", 28);
const QByteArray MpfId("MPF\0", 4);

const char *const HdrgmNs = "http://ns.adobe.com/hdr-gain-map/1.0/";
const char *const ContainerNs = "http://ns.google.com/photos/1.0/container/";
const char *const ItemNs = "http://ns.google.com/photos/1.0/container/item/";

constexpr int MaxSegmentBody = 65533; // a segment's length field counts itself

// MPF: an Individual Image Attribute of a baseline primary image (CIPA DC-007, 5.2.3.3.1).
constexpr quint32 MpTypeBaselinePrimary = 0x030000;
constexpr quint16 TiffUndefined = 7;
constexpr quint16 TiffLong = 4;
// The MP entries follow the TIFF header and an IFD of three entries; from the byte order mark.
constexpr int MpEntriesOffset = 8 + 2 + 3 * 12 + 4;

// ISO 21496-1 flags byte.
constexpr quint8 IsoMultichannel = 0x80;
constexpr quint8 IsoUseBaseColourSpace = 0x40;
constexpr quint8 IsoCommonDenominator = 0x08;

void initialiseXmp()
{
    // The toolkit and its namespace table are process-wide and not safe to set up from two
    // threads at once.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpProperties::registerNs(HdrgmNs, "hdrgm");
        Exiv2::XmpProperties::registerNs(ContainerNs, "Container");
        Exiv2::XmpProperties::registerNs(ItemNs, "Item");
    });
}

// ---- bytes

void putU16(QByteArray &out, quint32 v)
{
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void putU32(QByteArray &out, quint32 v)
{
    putU16(out, v >> 16);
    putU16(out, v & 0xFFFF);
}

void setU32(QByteArray &out, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

quint32 bigU16(const QByteArray &d, int at)
{
    return (quint32(uchar(d[at])) << 8) | uchar(d[at + 1]);
}

quint32 bigU32(const QByteArray &d, int at)
{
    return (bigU16(d, at) << 16) | bigU16(d, at + 2);
}

QByteArray segment(uchar marker, const QByteArray &body)
{
    QByteArray s("\xFF", 1);
    s += char(marker);
    putU16(s, quint32(body.size() + 2));
    return s + body;
}

// ---- JPEG structure

struct Segment
{
    int offset = 0; // of its 0xFF
    int size = 0;   // marker, length and body
    uchar marker = 0;
    int bodyOffset() const { return offset + 4; }
    int bodySize() const { return size - 4; }
};

bool hasSoi(const QByteArray &d, int at)
{
    return at >= 0 && at + 2 <= d.size() && uchar(d[at]) == 0xFF && uchar(d[at + 1]) == 0xD8;
}

// Reads the marker segments after the SOI at start, up to and with the first start of scan.
// Empty on success, else what is wrong.
QString readHeader(const QByteArray &d, int start, std::vector<Segment> &segments)
{
    if (!hasSoi(d, start))
        return QStringLiteral("it does not start with a JPEG start-of-image marker");
    int pos = start + 2;
    for (;;) {
        if (pos >= d.size())
            return QStringLiteral("it ends at byte %1, before its image data").arg(d.size());
        if (uchar(d[pos]) != 0xFF)
            return QStringLiteral("byte %1 is not a JPEG marker").arg(pos);
        while (pos + 1 < d.size() && uchar(d[pos + 1]) == 0xFF) // fill bytes
            ++pos;
        if (pos + 4 > d.size())
            return QStringLiteral("it ends at byte %1, inside a marker").arg(d.size());
        Segment s;
        s.offset = pos;
        s.marker = uchar(d[pos + 1]);
        if (s.marker == 0xD8 || s.marker == 0xD9 || (s.marker >= 0xD0 && s.marker <= 0xD7) ||
            s.marker == 0x01)
            return QStringLiteral("an unexpected marker 0x%1 at byte %2").arg(s.marker, 2, 16).arg(pos);
        const int length = int(bigU16(d, pos + 2));
        if (length < 2)
            return QStringLiteral("the segment at byte %1 states a length of %2").arg(pos).arg(length);
        s.size = 2 + length;
        if (pos + s.size > d.size())
            return QStringLiteral("the segment at byte %1 runs past the end of the data").arg(pos);
        segments.push_back(s);
        pos += s.size;
        if (s.marker == 0xDA)
            return QString();
    }
}

// The end (one past its EOI) of the JPEG that starts at start, found by walking its segments and
// its entropy-coded data; -1 when it has none.
int imageEnd(const QByteArray &d, int start)
{
    std::vector<Segment> header;
    if (!readHeader(d, start, header).isEmpty())
        return -1;
    int pos = header.back().offset + header.back().size;
    while (pos + 1 < d.size()) {
        if (uchar(d[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        const uchar next = uchar(d[pos + 1]);
        if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
            pos += next == 0xFF ? 1 : 2; // stuffed byte, fill byte or restart marker
            continue;
        }
        if (next == 0xD9)
            return pos + 2;
        // A table or another scan of a progressive image.
        if (pos + 4 > d.size())
            return -1;
        pos += 2 + int(bigU16(d, pos + 2));
    }
    return -1;
}

bool bodyStartsWith(const QByteArray &d, const Segment &s, const QByteArray &id)
{
    return s.bodySize() >= id.size() && std::equal(id.begin(), id.end(), d.constData() + s.bodyOffset());
}

QByteArray bodyAfter(const QByteArray &d, const Segment &s, const QByteArray &id)
{
    return d.mid(s.bodyOffset() + id.size(), s.bodySize() - id.size());
}

const Segment *findSegment(const QByteArray &d, const std::vector<Segment> &segments, uchar marker,
                           const QByteArray &id)
{
    for (const Segment &s : segments)
        if (s.marker == marker && bodyStartsWith(d, s, id))
            return &s;
    return nullptr;
}

// ---- XMP

QString xmpNumber(double v)
{
    return QString::number(v, 'g', 9);
}

// The packet in XMP's text form; empty when it cannot be written. A writable packet keeps the
// toolkit's padding, so that other programs can edit the primary's XMP in place; the gain map's is
// read-only and unpadded.
std::string encodeXmp(const Exiv2::XmpData &xmp, bool writable)
{
    std::string packet;
    const quint16 flags =
        Exiv2::XmpParser::useCompactFormat | (writable ? 0 : Exiv2::XmpParser::readOnlyPacket);
    if (Exiv2::XmpParser::encode(packet, xmp, flags) != 0)
        packet.clear();
    return packet;
}

// The primary's packet with the gain-map version and the container directory, which tells a reader
// that a gain-map JPEG of gainMapBytes follows the primary.
QString primaryXmp(const QByteArray &original, int gainMapBytes, std::string &packet)
{
    initialiseXmp();
    try {
        Exiv2::XmpData xmp;
        if (!original.isEmpty() &&
            Exiv2::XmpParser::decode(xmp, std::string(original.constData(), size_t(original.size()))) != 0)
            return QStringLiteral("its XMP packet cannot be parsed");
        // A directory from an earlier gain map would describe other bytes.
        for (auto it = xmp.begin(); it != xmp.end();)
            it = it->groupName() == "Container" ? xmp.erase(it) : std::next(it);
        xmp["Xmp.hdrgm.Version"] = "1.0";
        Exiv2::XmpTextValue seq;
        seq.setXmpArrayType(Exiv2::XmpValue::xaSeq);
        xmp.add(Exiv2::XmpKey("Xmp.Container.Directory"), &seq);
        const char *const items[2][2] = {{"Primary", nullptr}, {"GainMap", ""}};
        for (int i = 0; i < 2; ++i) {
            const std::string item = "Xmp.Container.Directory[" + std::to_string(i + 1) + "]/Container:Item";
            Exiv2::XmpTextValue structure;
            structure.setXmpStruct();
            xmp.add(Exiv2::XmpKey(item), &structure);
            xmp[item + "/Item:Semantic"] = items[i][0];
            xmp[item + "/Item:Mime"] = "image/jpeg";
            if (items[i][1])
                xmp[item + "/Item:Length"] = std::to_string(gainMapBytes);
        }
        packet = encodeXmp(xmp, true);
    } catch (const Exiv2::AnyError &e) {
        return QStringLiteral("its XMP packet cannot be rewritten: %1").arg(QString::fromStdString(e.what()));
    }
    if (packet.empty())
        return QStringLiteral("its XMP packet cannot be rewritten");
    return QString();
}

std::string gainMapXmp(const GainMapMetadata &m)
{
    initialiseXmp();
    Exiv2::XmpData xmp;
    xmp["Xmp.hdrgm.Version"] = "1.0";
    xmp["Xmp.hdrgm.GainMapMin"] = xmpNumber(m.gainMapMin).toStdString();
    xmp["Xmp.hdrgm.GainMapMax"] = xmpNumber(m.gainMapMax).toStdString();
    xmp["Xmp.hdrgm.Gamma"] = xmpNumber(m.gamma).toStdString();
    xmp["Xmp.hdrgm.OffsetSDR"] = xmpNumber(m.offsetSdr).toStdString();
    xmp["Xmp.hdrgm.OffsetHDR"] = xmpNumber(m.offsetHdr).toStdString();
    xmp["Xmp.hdrgm.HDRCapacityMin"] = xmpNumber(m.hdrCapacityMin).toStdString();
    xmp["Xmp.hdrgm.HDRCapacityMax"] = xmpNumber(m.hdrCapacityMax).toStdString();
    xmp["Xmp.hdrgm.BaseRenditionIsHDR"] = "False";
    try {
        return encodeXmp(xmp, false);
    } catch (const Exiv2::AnyError &) {
        return std::string();
    }
}

// The value of an hdrgm property; one of three per-channel values (rdf:Seq) counts as the first.
bool hdrgmValue(const Exiv2::XmpData &xmp, const char *name, double &value)
{
    const auto it = xmp.findKey(Exiv2::XmpKey(std::string("Xmp.hdrgm.") + name));
    if (it == xmp.end() || it->count() < 1)
        return false;
    bool ok = false;
    const double v = QString::fromStdString(it->toString(0)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// ---- ISO 21496-1

// x as numerator / 2^k, with the largest k (up to 30) that keeps the numerator in 31 bits.
void putRational(QByteArray &out, double x)
{
    int k = 30;
    while (k > 0 && std::abs(x) * double(1u << k) > 2147483647.0)
        --k;
    putU32(out, quint32(qint32(std::lround(x * double(1u << k)))));
    putU32(out, 1u << k);
}

// The full box of the gain map: version 0, one channel, in the base rendition's colour space.
QByteArray isoMetadata(const GainMapMetadata &m)
{
    QByteArray b;
    putU16(b, 0); // minimum version a reader must know
    putU16(b, 0); // writer version
    b += char(IsoUseBaseColourSpace);
    putRational(b, m.hdrCapacityMin); // base HDR headroom (log2)
    putRational(b, m.hdrCapacityMax); // alternate HDR headroom (log2)
    putRational(b, m.gainMapMin);
    putRational(b, m.gainMapMax);
    putRational(b, m.gamma);
    putRational(b, m.offsetSdr); // base offset
    putRational(b, m.offsetHdr); // alternate offset
    return b;
}

// Reads the full box; false when it is short, of a later version or states a zero denominator.
// A multichannel box gives its first channel.
bool readIsoMetadata(const QByteArray &b, GainMapMetadata &m)
{
    if (b.size() < 5 || bigU16(b, 0) != 0)
        return false;
    const quint8 flags = quint8(b[4]);
    const int channels = (flags & IsoMultichannel) ? 3 : 1;
    int pos = 5;
    std::vector<double> values;
    if (flags & IsoCommonDenominator) {
        if (b.size() < pos + 4 * (3 + 5 * channels))
            return false;
        const quint32 denominator = bigU32(b, pos);
        if (denominator == 0)
            return false;
        pos += 4;
        for (int i = 0; i < 2 + 5 * channels; ++i, pos += 4) {
            const bool isSigned = i >= 2 && (i - 2) % 5 != 2; // headrooms and gamma are unsigned
            const quint32 n = bigU32(b, pos);
            values.push_back((isSigned ? double(qint32(n)) : double(n)) / denominator);
        }
    } else {
        if (b.size() < pos + 8 * (2 + 5 * channels))
            return false;
        for (int i = 0; i < 2 + 5 * channels; ++i, pos += 8) {
            const bool isSigned = i >= 2 && (i - 2) % 5 != 2;
            const quint32 n = bigU32(b, pos), d = bigU32(b, pos + 4);
            if (d == 0)
                return false;
            values.push_back((isSigned ? double(qint32(n)) : double(n)) / d);
        }
    }
    m.hdrCapacityMin = values[0];
    m.hdrCapacityMax = values[1];
    m.gainMapMin = values[2];
    m.gainMapMax = values[3];
    m.gamma = values[4];
    m.offsetSdr = values[5];
    m.offsetHdr = values[6];
    return true;
}

bool agrees(const GainMapMetadata &a, const GainMapMetadata &b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) <= 1e-6 * std::max(1.0, std::abs(x)); };
    return near(a.gainMapMin, b.gainMapMin) && near(a.gainMapMax, b.gainMapMax) && near(a.gamma, b.gamma) &&
           near(a.offsetSdr, b.offsetSdr) && near(a.offsetHdr, b.offsetHdr) &&
           near(a.hdrCapacityMin, b.hdrCapacityMin) && near(a.hdrCapacityMax, b.hdrCapacityMax);
}

// ---- MPF

// An index of the primary and the gain map, big-endian. The sizes and the gain map's offset are
// filled in by setMpfEntries once the primary's size is final.
QByteArray mpfBody()
{
    QByteArray b = MpfId;
    b += QByteArray("MM\0\x2A", 4);
    putU32(b, 8); // first IFD, from the byte order mark
    putU16(b, 3);
    putU16(b, 0xB000); // MPFVersion
    putU16(b, TiffUndefined);
    putU32(b, 4);
    b += "0100";
    putU16(b, 0xB001); // NumberOfImages
    putU16(b, TiffLong);
    putU32(b, 1);
    putU32(b, 2);
    putU16(b, 0xB002); // MPEntry
    putU16(b, TiffUndefined);
    putU32(b, 2 * 16);
    putU32(b, MpEntriesOffset);
    putU32(b, 0); // no next IFD
    b += QByteArray(2 * 16, '\0');
    return b;
}

// entriesAt: the file offset of the first MP entry.
void setMpfEntries(QByteArray &file, int entriesAt, quint32 primarySize, quint32 gainMapSize,
                   quint32 gainMapOffset)
{
    setU32(file, entriesAt, MpTypeBaselinePrimary);
    setU32(file, entriesAt + 4, primarySize);
    setU32(file, entriesAt + 8, 0); // the first image's offset is 0 by definition
    setU32(file, entriesAt + 16, 0);
    setU32(file, entriesAt + 20, gainMapSize);
    setU32(file, entriesAt + 24, gainMapOffset);
}

struct MpImage
{
    quint32 size = 0;
    quint32 offset = 0;
};

// The images that an MPF body (after "MPF\0") lists; empty when it cannot be read.
std::vector<MpImage> readMpf(const QByteArray &t)
{
    if (t.size() < 8)
        return {};
    bool little;
    if (t.startsWith(QByteArray("II\x2A\0", 4)))
        little = true;
    else if (t.startsWith(QByteArray("MM\0\x2A", 4)))
        little = false;
    else
        return {};
    const auto u16 = [&](int at) -> quint32 {
        return little ? (quint32(uchar(t[at + 1])) << 8) | uchar(t[at]) : bigU16(t, at);
    };
    const auto u32 = [&](int at) -> quint32 {
        return little ? (u16(at + 2) << 16) | u16(at) : bigU32(t, at);
    };
    const quint32 ifd = u32(4);
    if (ifd < 8 || qint64(ifd) + 2 > t.size())
        return {};
    const int count = int(u16(int(ifd)));
    if (qint64(ifd) + 2 + qint64(count) * 12 > t.size())
        return {};
    for (int i = 0; i < count; ++i) {
        const int e = int(ifd) + 2 + 12 * i;
        if (u16(e) != 0xB002)
            continue;
        const quint32 bytes = u32(e + 4);
        const quint32 at = bytes <= 4 ? quint32(e + 8) : u32(e + 8);
        if (bytes < 16 || qint64(at) + bytes > t.size())
            return {};
        std::vector<MpImage> images(bytes / 16);
        for (size_t k = 0; k < images.size(); ++k) {
            images[k].size = u32(int(at + 16 * k + 4));
            images[k].offset = u32(int(at + 16 * k + 8));
        }
        return images;
    }
    return {};
}

// ---- pixels

// sRGB code value to linear light.
std::vector<float> srgbToLinearTable()
{
    std::vector<float> t(256);
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = srgbToLinear(float(i) / 255.0f);
    return t;
}

// Rec. 709 luminance of a blue-green-red pixel.
inline float luminance(float b, float g, float r)
{
    return 0.0722f * b + 0.7152f * g + 0.2126f * r;
}

constexpr int BandRows = 32;

} // namespace

QString encodeGainMapJpeg(const QByteArray &primaryJpeg, const cv::Mat &sdr, const cv::Mat &hdrLinear,
                          double headroomStops, int quality, QByteArray &out)
{
    out.clear();
    if (sdr.empty() || sdr.type() != CV_8UC3)
        return QStringLiteral("The SDR picture is not 8-bit colour.");
    if (hdrLinear.type() != CV_32FC3 || hdrLinear.size() != sdr.size())
        return QStringLiteral(
            "The HDR rendition is not a floating-point colour picture of the SDR picture's size.");
    if (!cv::checkRange(hdrLinear))
        return QStringLiteral("The HDR rendition holds values that are not numbers or infinite.");
    if (!(headroomStops > 0.0) || !std::isfinite(headroomStops))
        return QStringLiteral("The headroom of %1 stops is not positive.").arg(headroomStops);
    if (quality < 1 || quality > 100)
        return QStringLiteral("The JPEG quality %1 is outside 1 to 100.").arg(quality);
    std::vector<Segment> header;
    const QString headerProblem = readHeader(primaryJpeg, 0, header);
    if (!headerProblem.isEmpty())
        return QStringLiteral("The primary JPEG cannot be read: %1.").arg(headerProblem);

    // The gain of each pixel, log2 of how much brighter the HDR rendition is than the SDR one.
    GainMapMetadata metadata;
    metadata.hdrCapacityMin = 0.0;
    metadata.hdrCapacityMax = headroomStops;
    const std::vector<float> linear = srgbToLinearTable();
    const float offsetSdr = float(metadata.offsetSdr), offsetHdr = float(metadata.offsetHdr);
    cv::Mat gains(sdr.size(), CV_32F);
    tvx::forEachRowBand(sdr.rows, BandRows, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar *s = sdr.ptr<uchar>(y);
            const float *h = hdrLinear.ptr<float>(y);
            float *g = gains.ptr<float>(y);
            for (int x = 0; x < sdr.cols; ++x, s += 3, h += 3) {
                const float ySdr = luminance(linear[s[0]], linear[s[1]], linear[s[2]]);
                const float yHdr = std::max(0.0f, luminance(h[0], h[1], h[2]));
                g[x] = std::log2((yHdr + offsetHdr) / (ySdr + offsetSdr));
            }
        }
    });
    double low = 0.0, high = 0.0;
    cv::minMaxLoc(gains, &low, &high);
    if (high - low < 1e-6) // a flat map: any span codes it, and readers need max > min
        high = low + 1.0;
    metadata.gainMapMin = low;
    metadata.gainMapMax = high;

    // Gamma 1: the samples are linear in log2 gain.
    QImage map(gains.cols, gains.rows, QImage::Format_Grayscale8);
    const float scale = float(255.0 / (high - low)), lowF = float(low);
    tvx::forEachRowBand(gains.rows, BandRows, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            const float *g = gains.ptr<float>(y);
            uchar *m = map.scanLine(y);
            for (int x = 0; x < gains.cols; ++x)
                m[x] = uchar(std::clamp(std::lround((g[x] - lowF) * scale), 0L, 255L));
        }
    });
    gains.release();

    QByteArray mapJpeg;
    {
        QBuffer buffer(&mapJpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(map))
            return QStringLiteral("The gain map cannot be written as JPEG: %1.").arg(writer.errorString());
    }

    // The gain map's own metadata goes after its JFIF segment, which must come first.
    std::vector<Segment> mapHeader;
    if (!readHeader(mapJpeg, 0, mapHeader).isEmpty())
        return QStringLiteral("The JPEG writer made a gain map that cannot be read back.");
    const int mapInsertAt =
        mapHeader.front().marker == 0xE0 ? mapHeader.front().offset + mapHeader.front().size : 2;
    const std::string mapXmp = gainMapXmp(metadata);
    if (mapXmp.empty())
        return QStringLiteral("The gain map's XMP cannot be written.");
    const QByteArray gainMap = mapJpeg.left(mapInsertAt) +
                               segment(0xE1, XmpId + QByteArray(mapXmp.data(), int(mapXmp.size()))) +
                               segment(0xE2, IsoId + isoMetadata(metadata)) + mapJpeg.mid(mapInsertAt);

    // The primary: its XMP replaced by the merged packet, or a new one after the Exif block (after
    // the JFIF segment or the SOI without one); the ISO version box and the MPF index after the
    // last application segment; from there on its bytes as they are.
    const Segment *oldXmp = findSegment(primaryJpeg, header, 0xE1, XmpId);
    std::string packet;
    const QString xmpProblem =
        primaryXmp(oldXmp ? bodyAfter(primaryJpeg, *oldXmp, XmpId) : QByteArray(), gainMap.size(), packet);
    if (!xmpProblem.isEmpty())
        return QStringLiteral("The primary JPEG cannot take the gain map: %1.").arg(xmpProblem);
    const QByteArray xmpSegmentBody = XmpId + QByteArray(packet.data(), int(packet.size()));
    if (xmpSegmentBody.size() > MaxSegmentBody)
        return QStringLiteral("The primary JPEG's XMP packet of %1 bytes does not fit one segment.")
            .arg(packet.size());
    const QByteArray xmpSegment = segment(0xE1, xmpSegmentBody);

    const Segment *newXmpAfter = nullptr;
    if (!oldXmp) {
        if (const Segment *exif = findSegment(primaryJpeg, header, 0xE1, ExifId))
            newXmpAfter = exif;
        else if (header.front().marker == 0xE0)
            newXmpAfter = &header.front();
    }
    QByteArray primary = primaryJpeg.left(2);
    if (!oldXmp && !newXmpAfter)
        primary += xmpSegment;
    size_t next = 0;
    for (; next < header.size() && header[next].marker >= 0xE0 && header[next].marker <= 0xEF; ++next) {
        const Segment &s = header[next];
        // An index or a version box from an earlier gain map would be wrong for this file.
        if (s.marker == 0xE2 &&
            (bodyStartsWith(primaryJpeg, s, MpfId) || bodyStartsWith(primaryJpeg, s, IsoId)))
            continue;
        primary += &s == oldXmp ? xmpSegment : primaryJpeg.mid(s.offset, s.size);
        if (&s == newXmpAfter)
            primary += xmpSegment;
    }
    const int tablesAt = next < header.size() ? header[next].offset : primaryJpeg.size();
    primary += segment(0xE2, IsoId + QByteArray("\0\0\0\0", 4)); // minimum and writer version 0
    const int mpfAt = primary.size();
    primary += segment(0xE2, mpfBody());
    primary += primaryJpeg.mid(tablesAt);

    // Offsets count from the MPF body's byte order mark.
    const int byteOrderAt = mpfAt + 4 + MpfId.size();
    setMpfEntries(primary, byteOrderAt + MpEntriesOffset, quint32(primary.size()), quint32(gainMap.size()),
                  quint32(primary.size() - byteOrderAt));
    out = primary + gainMap;
    return QString();
}

QString decodeGainMapJpeg(const QByteArray &file, GainMapJpeg &out)
{
    out = GainMapJpeg();
    std::vector<Segment> header;
    const QString headerProblem = readHeader(file, 0, header);
    if (!headerProblem.isEmpty())
        return QStringLiteral("The file is not a readable JPEG: %1.").arg(headerProblem);

    // The gain map: where the MPF index says, else the next JPEG after the primary's end.
    int primaryEnd = -1, mapStart = -1, mapEnd = -1;
    if (const Segment *mpf = findSegment(file, header, 0xE2, MpfId)) {
        const std::vector<MpImage> images = readMpf(bodyAfter(file, *mpf, MpfId));
        const qint64 base = mpf->bodyOffset() + MpfId.size();
        if (images.size() >= 2 && images[0].size > 0 && base + images[1].offset >= images[0].size &&
            base + images[1].offset + images[1].size <= file.size() &&
            hasSoi(file, int(base + images[1].offset))) {
            primaryEnd = int(images[0].size);
            mapStart = int(base + images[1].offset);
            mapEnd = int(mapStart + images[1].size);
        }
    }
    if (mapStart < 0) {
        primaryEnd = imageEnd(file, 0);
        if (primaryEnd < 0)
            return QStringLiteral("The file's primary image has no end marker.");
        mapStart = file.indexOf(QByteArray("\xFF\xD8\xFF", 3), primaryEnd);
        if (mapStart < 0)
            return QStringLiteral("The file holds no gain map after its primary image.");
        mapEnd = imageEnd(file, mapStart);
        if (mapEnd < 0)
            return QStringLiteral("The gain map has no end marker: the file is cut short.");
    }
    const QByteArray gainMap = file.mid(mapStart, mapEnd - mapStart);
    std::vector<Segment> mapHeader;
    const QString mapProblem = readHeader(gainMap, 0, mapHeader);
    if (!mapProblem.isEmpty())
        return QStringLiteral("The gain map is not a readable JPEG: %1.").arg(mapProblem);
    const Segment *mapXmp = findSegment(gainMap, mapHeader, 0xE1, XmpId);
    if (!mapXmp)
        return QStringLiteral("The gain map has no XMP packet.");

    initialiseXmp();
    GainMapMetadata metadata;
    try {
        const QByteArray packet = bodyAfter(gainMap, *mapXmp, XmpId);
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, std::string(packet.constData(), size_t(packet.size()))) != 0)
            return QStringLiteral("The gain map's XMP packet cannot be parsed.");
        // GainMapMax and HDRCapacityMax have no default; the others default as Ultra HDR 1.0 says.
        if (!hdrgmValue(xmp, "GainMapMax", metadata.gainMapMax))
            return QStringLiteral("The gain map's XMP lacks hdrgm:GainMapMax.");
        if (!hdrgmValue(xmp, "HDRCapacityMax", metadata.hdrCapacityMax))
            return QStringLiteral("The gain map's XMP lacks hdrgm:HDRCapacityMax.");
        hdrgmValue(xmp, "GainMapMin", metadata.gainMapMin);
        hdrgmValue(xmp, "Gamma", metadata.gamma);
        hdrgmValue(xmp, "OffsetSDR", metadata.offsetSdr);
        hdrgmValue(xmp, "OffsetHDR", metadata.offsetHdr);
        hdrgmValue(xmp, "HDRCapacityMin", metadata.hdrCapacityMin);
        if (!(metadata.gainMapMax >= metadata.gainMapMin) || !(metadata.gamma > 0.0) ||
            !(metadata.hdrCapacityMax >= metadata.hdrCapacityMin))
            return QStringLiteral("The gain map's XMP states parameters that do not hold together.");

        if (const Segment *primaryXmpSegment = findSegment(file, header, 0xE1, XmpId)) {
            const QByteArray primaryPacket = bodyAfter(file, *primaryXmpSegment, XmpId);
            Exiv2::XmpData primary;
            if (Exiv2::XmpParser::decode(
                    primary, std::string(primaryPacket.constData(), size_t(primaryPacket.size()))) == 0) {
                const auto version = primary.findKey(Exiv2::XmpKey("Xmp.hdrgm.Version"));
                if (version != primary.end())
                    out.version = QString::fromStdString(version->toString());
            }
        }
    } catch (const Exiv2::AnyError &e) {
        return QStringLiteral("The file's XMP cannot be read: %1.").arg(QString::fromStdString(e.what()));
    }

    GainMapMetadata iso;
    if (const Segment *box = findSegment(gainMap, mapHeader, 0xE2, IsoId))
        out.hasIsoMetadata = readIsoMetadata(bodyAfter(gainMap, *box, IsoId), iso) && agrees(iso, metadata);
    out.primary = file.left(primaryEnd);
    out.gainMap = gainMap;
    out.metadata = metadata;
    return QString();
}

cv::Mat applyGainMap(const cv::Mat &sdr, const cv::Mat &gainMap, const GainMapMetadata &metadata,
                     double displayHeadroomStops)
{
    if (sdr.empty() || sdr.type() != CV_8UC3 || gainMap.empty() ||
        (gainMap.type() != CV_8UC1 && gainMap.type() != CV_8UC3) || !(metadata.gamma > 0.0))
        return cv::Mat();
    // How much of the map this screen shows: none up to HDRCapacityMin, all from HDRCapacityMax on.
    const double span = metadata.hdrCapacityMax - metadata.hdrCapacityMin;
    const double weight = span > 0.0
                              ? std::clamp((displayHeadroomStops - metadata.hdrCapacityMin) / span, 0.0, 1.0)
                              : (displayHeadroomStops >= metadata.hdrCapacityMax ? 1.0 : 0.0);
    // Each sample's factor, 2^(gain * weight), once per call.
    float factor[256];
    for (int i = 0; i < 256; ++i) {
        const double recovered = std::pow(i / 255.0, 1.0 / metadata.gamma);
        const double gain = metadata.gainMapMin + (metadata.gainMapMax - metadata.gainMapMin) * recovered;
        factor[i] = float(std::exp2(gain * weight));
    }
    const std::vector<float> linear = srgbToLinearTable();
    cv::Mat map = gainMap;
    if (map.size() != sdr.size())
        cv::resize(gainMap, map, sdr.size(), 0, 0, cv::INTER_LINEAR);
    const int mapStep = map.channels(); // a colour map gives each channel its own sample
    const int channelStep = mapStep == 3 ? 1 : 0;
    const float offsetSdr = float(metadata.offsetSdr), offsetHdr = float(metadata.offsetHdr);
    cv::Mat hdr(sdr.size(), CV_32FC3);
    tvx::forEachRowBand(sdr.rows, BandRows, [&](int, int first, int end) {
        for (int y = first; y < end; ++y) {
            const uchar *s = sdr.ptr<uchar>(y);
            const uchar *m = map.ptr<uchar>(y);
            float *h = hdr.ptr<float>(y);
            for (int x = 0; x < sdr.cols; ++x, s += 3, h += 3, m += mapStep)
                for (int c = 0; c < 3; ++c)
                    h[c] = (linear[s[c]] + offsetSdr) * factor[m[c * channelStep]] - offsetHdr;
        }
    });
    return hdr;
}
