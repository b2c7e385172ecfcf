#include "hdrencoding.h"

#include "rowbands.h"

#include <QtEndian>

#include <avif/avif.h>
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int BandRows = 32;

// ITU-R BT.2087: linear Rec. 709 to linear Rec. 2020, and back.
constexpr double Rec709To2020[3][3] = {
    {0.6274040, 0.3292820, 0.0433136}, {0.0690970, 0.9195400, 0.0113612}, {0.0163916, 0.0880132, 0.8955950}};
constexpr double Rec2020To709[3][3] = {{1.6604910, -0.5876411, -0.0728499},
                                       {-0.1245505, 1.1328999, -0.0083494},
                                       {-0.0181508, -0.1005789, 1.1187297}};

// SMPTE ST 2084.
constexpr double PqM1 = 2610.0 / 16384.0;
constexpr double PqM2 = 2523.0 / 4096.0 * 128.0;
constexpr double PqC1 = 3424.0 / 4096.0;
constexpr double PqC2 = 2413.0 / 4096.0 * 32.0;
constexpr double PqC3 = 2392.0 / 4096.0 * 32.0;
constexpr double PqPeakNits = 10000.0;

// ARIB STD-B67 as ITU-R BT.2100 gives it, with its reference display: peak 1000 cd/m², black 0,
// system gamma 1.2.
constexpr double HlgA = 0.17883277;
constexpr double HlgB = 1.0 - 4.0 * HlgA;
const double HlgC = 0.5 - HlgA * std::log(4.0 * HlgA);
constexpr double HlgPeakNits = 1000.0;
constexpr double HlgGamma = 1.2;
// Rec. 2020 luminance weights, as the HLG OOTF uses them.
constexpr double LumaR = 0.2627, LumaG = 0.6780, LumaB = 0.0593;

double pqFromNits(double nits)
{
    const double y = std::pow(std::clamp(nits / PqPeakNits, 0.0, 1.0), PqM1);
    return std::pow((PqC1 + PqC2 * y) / (1.0 + PqC3 * y), PqM2);
}

double nitsFromPq(double signal)
{
    const double e = std::pow(std::clamp(signal, 0.0, 1.0), 1.0 / PqM2);
    return PqPeakNits * std::pow(std::max(e - PqC1, 0.0) / (PqC2 - PqC3 * e), 1.0 / PqM1);
}

double hlgOetf(double scene)
{
    scene = std::clamp(scene, 0.0, 1.0);
    return scene <= 1.0 / 12.0 ? std::sqrt(3.0 * scene) : HlgA * std::log(12.0 * scene - HlgB) + HlgC;
}

double hlgInverseOetf(double signal)
{
    signal = std::clamp(signal, 0.0, 1.0);
    return signal <= 0.5 ? signal * signal / 3.0 : (std::exp((signal - HlgC) / HlgA) + HlgB) / 12.0;
}

// Display light in cd/m² (Rec. 2020, each at most the peak) to the HLG signal: the inverse OOTF
// gives scene light, the OETF the signal.
std::array<double, 3> hlgFromDisplay(const std::array<double, 3> &nits)
{
    const double displayY = LumaR * nits[0] + LumaG * nits[1] + LumaB * nits[2];
    if (displayY <= 0.0)
        return {0.0, 0.0, 0.0};
    const double sceneY = std::pow(displayY / HlgPeakNits, 1.0 / HlgGamma);
    const double gain = HlgPeakNits * std::pow(sceneY, HlgGamma - 1.0);
    return {hlgOetf(nits[0] / gain), hlgOetf(nits[1] / gain), hlgOetf(nits[2] / gain)};
}

std::array<double, 3> displayFromHlg(const std::array<double, 3> &signal)
{
    const std::array<double, 3> scene{hlgInverseOetf(signal[0]), hlgInverseOetf(signal[1]),
                                      hlgInverseOetf(signal[2])};
    const double sceneY = LumaR * scene[0] + LumaG * scene[1] + LumaB * scene[2];
    if (sceneY <= 0.0)
        return {0.0, 0.0, 0.0};
    const double gain = HlgPeakNits * std::pow(sceneY, HlgGamma - 1.0);
    return {gain * scene[0], gain * scene[1], gain * scene[2]};
}

// pqFromNits through a table over the bits of the single-precision value: 2048 steps an octave
// from 2^-32 of the peak up to the peak, linear between them, which is within 1e-6 of the signal
// (a 16-bit step is 1.5e-5). pow() twice a channel took a quarter of a 24 MP AVIF's time.
class PqTable
{
public:
    PqTable() : m_values(size_t(Octaves * Steps + 1))
    {
        for (size_t i = 0; i < m_values.size(); ++i) {
            const int octave = int(i / Steps);
            const int step = int(i % Steps);
            m_values[i] = pqFromNits(PqPeakNits * std::ldexp(1.0 + double(step) / Steps, octave - Octaves));
        }
    }

    double operator()(double nits) const
    {
        const float y = float(std::clamp(nits / PqPeakNits, 0.0, 1.0));
        if (y < std::ldexp(1.0f, -Octaves))
            return pqFromNits(nits);
        uint32_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        const int exponent = int(bits >> 23) - 127; // -Octaves .. 0
        const uint32_t mantissa = bits & 0x7FFFFFu;
        const size_t index = size_t(exponent + Octaves) * Steps + (mantissa >> (23 - StepBits));
        if (index + 1 >= m_values.size())
            return m_values.back();
        const double fraction =
            double(mantissa & ((1u << (23 - StepBits)) - 1)) / double(1u << (23 - StepBits));
        return m_values[index] + fraction * (m_values[index + 1] - m_values[index]);
    }

private:
    static constexpr int Octaves = 32;
    static constexpr int StepBits = 11;
    static constexpr int Steps = 1 << StepBits;
    std::vector<double> m_values;
};

std::array<double, 3> pqFromDisplay(const std::array<double, 3> &nits)
{
    static const PqTable table;
    return {table(nits[0]), table(nits[1]), table(nits[2])};
}

std::array<double, 3> displayFromPq(const std::array<double, 3> &signal)
{
    return {nitsFromPq(signal[0]), nitsFromPq(signal[1]), nitsFromPq(signal[2])};
}

// Display light in Rec. 2020 cd/m² to the signal, or back.
using TransferFunction = std::array<double, 3> (*)(const std::array<double, 3> &);

QString checkInput(const cv::Mat &hdrLinear)
{
    if (hdrLinear.empty())
        return QStringLiteral("the picture is empty");
    if (hdrLinear.type() != CV_32FC3)
        return QStringLiteral("the picture is not linear light in three 32-bit float channels");
    return QString();
}

QString checkOptions(const HdrEncodeOptions &options)
{
    if (options.quality < 1 || options.quality > 100)
        return QStringLiteral("quality %1 is outside 1 to 100").arg(options.quality);
    if (options.transfer != HdrEncodeOptions::Pq && options.transfer != HdrEncodeOptions::Hlg)
        return QStringLiteral("unknown transfer function");
    return QString();
}

// The encoded picture: 16-bit RGB signals (Rec. 2020, PQ or HLG) interleaved, and its content
// light level in cd/m².
struct EncodedSignal
{
    std::vector<quint16> rgb;
    int maxCll = 0;
    int maxFall = 0;
};

// The one mapping both encoders share: Rec. 709 to Rec. 2020, to display light (1.0 at the
// reference white), clamped to what the transfer can carry, then to the 16-bit signal. A picture
// with a value that is not finite is refused.
bool encodeSignal(const cv::Mat &hdrLinear, HdrEncodeOptions::Transfer transfer, EncodedSignal &out)
{
    const int width = hdrLinear.cols;
    const int height = hdrLinear.rows;
    const double peak = transfer == HdrEncodeOptions::Pq ? PqPeakNits : HlgPeakNits;
    const TransferFunction toSignal = transfer == HdrEncodeOptions::Pq ? pqFromDisplay : hlgFromDisplay;
    out.rgb.assign(size_t(width) * size_t(height) * 3, 0);
    // Per band: the brightest channel, the sum of every pixel's brightest channel, and whether a
    // value is not finite; combined in band order, so the result does not depend on the threads.
    std::vector<std::array<double, 3>> bands(size_t(tvx::rowBandCount(height, BandRows)), {0.0, 0.0, 0.0});
    tvx::forEachRowBand(height, BandRows, [&](int band, int firstRow, int endRow) {
        std::array<double, 3> &partial = bands[size_t(band)];
        for (int y = firstRow; y < endRow; ++y) {
            const float *in = hdrLinear.ptr<float>(y);
            quint16 *row = out.rgb.data() + size_t(y) * size_t(width) * 3;
            for (int x = 0; x < width; ++x, in += 3, row += 3) {
                const double rgb709[3] = {in[2], in[1], in[0]};
                if (!std::isfinite(rgb709[0]) || !std::isfinite(rgb709[1]) || !std::isfinite(rgb709[2])) {
                    partial[2] = 1.0;
                    continue;
                }
                std::array<double, 3> nits;
                for (int c = 0; c < 3; ++c) {
                    const double v = Rec709To2020[c][0] * rgb709[0] + Rec709To2020[c][1] * rgb709[1] +
                                     Rec709To2020[c][2] * rgb709[2];
                    nits[size_t(c)] = std::clamp(v * HdrReferenceWhiteNits, 0.0, peak);
                }
                const double brightest = std::max({nits[0], nits[1], nits[2]});
                partial[0] = std::max(partial[0], brightest);
                partial[1] += brightest;
                const std::array<double, 3> signal = toSignal(nits);
                for (int c = 0; c < 3; ++c)
                    row[c] = quint16(std::lround(signal[size_t(c)] * 65535.0));
            }
        }
    });
    double brightest = 0.0, sum = 0.0;
    for (const std::array<double, 3> &band : bands) {
        if (band[2] != 0.0)
            return false;
        brightest = std::max(brightest, band[0]);
        sum += band[1];
    }
    out.maxCll = int(std::lround(brightest));
    out.maxFall = int(std::lround(sum / (double(width) * double(height))));
    return true;
}

// Linear Rec. 709 (1.0 at the reference white) from display light in Rec. 2020 cd/m².
void storeLinear709(const std::array<double, 3> &nits, float *bgr)
{
    for (int c = 0; c < 3; ++c) {
        const double v =
            Rec2020To709[c][0] * nits[0] + Rec2020To709[c][1] * nits[1] + Rec2020To709[c][2] * nits[2];
        bgr[2 - c] = float(v / HdrReferenceWhiteNits);
    }
}

// The content light level property, which libavif 0.11 can neither write nor read, is added to
// and read from the ISO base media file structure directly.

quint64 readBe(const QByteArray &data, qint64 at, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | uchar(data[int(at + i)]);
    return v;
}

void writeBe(QByteArray &data, qint64 at, int bytes, quint64 v)
{
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        data[int(at + i)] = char(v & 0xFF);
}

QByteArray be(int bytes, quint64 v)
{
    QByteArray b(bytes, '\0');
    writeBe(b, 0, bytes, v);
    return b;
}

struct Box
{
    qint64 start = -1; // the size field
    qint64 body = -1;  // after the header
    qint64 end = -1;
    int sizeBytes = 4; // 8 for a box with a large size
    bool valid() const { return start >= 0; }
};

// The first box of type within [from, to) (any type for ""), or an invalid box.
Box findBox(const QByteArray &data, qint64 from, qint64 to, const char *type)
{
    qint64 at = from;
    while (at + 8 <= to) {
        Box box;
        box.start = at;
        quint64 size = readBe(data, at, 4);
        box.body = at + 8;
        if (size == 1) {
            if (at + 16 > to)
                return Box();
            size = readBe(data, at + 8, 8);
            box.body = at + 16;
            box.sizeBytes = 8;
        } else if (size == 0) {
            size = quint64(to - at);
        }
        if (size < quint64(box.body - at) || size > quint64(to - at))
            return Box();
        box.end = at + qint64(size);
        if (!*type || std::memcmp(data.constData() + at + 4, type, 4) == 0)
            return box;
        at = box.end;
    }
    return Box();
}

// The size field of box after growing by bytes (a large size stays large; a size of 0, meaning
// "to the end of the file", stays 0).
void growBox(QByteArray &data, const Box &box, qint64 bytes)
{
    if (box.sizeBytes == 8)
        writeBe(data, box.start + 8, 8, readBe(data, box.start + 8, 8) + quint64(bytes));
    else if (readBe(data, box.start, 4) != 0)
        writeBe(data, box.start, 4, readBe(data, box.start, 4) + quint64(bytes));
}

struct MetaBoxes
{
    Box meta, iloc, iprp, ipco, ipma;
    quint32 primaryItem = 0;
};

QString findMetaBoxes(const QByteArray &file, MetaBoxes &boxes)
{
    boxes.meta = findBox(file, 0, file.size(), "meta");
    if (!boxes.meta.valid() || boxes.meta.body + 4 > boxes.meta.end)
        return QStringLiteral("the file has no meta box");
    const qint64 children = boxes.meta.body + 4; // the meta box is a full box
    const Box pitm = findBox(file, children, boxes.meta.end, "pitm");
    if (!pitm.valid() || pitm.body + 6 > pitm.end)
        return QStringLiteral("the file names no primary item");
    boxes.primaryItem = quint32(readBe(file, pitm.body + 4, uchar(file[int(pitm.body)]) == 0 ? 2 : 4));
    boxes.iloc = findBox(file, children, boxes.meta.end, "iloc");
    boxes.iprp = findBox(file, children, boxes.meta.end, "iprp");
    if (!boxes.iprp.valid())
        return QStringLiteral("the file has no item properties");
    boxes.ipco = findBox(file, boxes.iprp.body, boxes.iprp.end, "ipco");
    boxes.ipma = findBox(file, boxes.iprp.body, boxes.iprp.end, "ipma");
    if (!boxes.ipco.valid() || !boxes.ipma.valid())
        return QStringLiteral("the item properties lack their container or their associations");
    return QString();
}

// Where the associations of item end in ipma (the offset of the byte after them), the offset of
// its association count, and the size of one index; false when the item has no entry.
bool findAssociations(const QByteArray &file, const Box &ipma, quint32 item, qint64 &countAt, qint64 &endAt,
                      int &indexBytes, std::vector<int> &indices)
{
    if (ipma.body + 8 > ipma.end)
        return false;
    const int version = uchar(file[int(ipma.body)]);
    const quint64 flags = readBe(file, ipma.body + 1, 3);
    indexBytes = (flags & 1) ? 2 : 1;
    const int itemBytes = version < 1 ? 2 : 4;
    const quint64 entries = readBe(file, ipma.body + 4, 4);
    qint64 at = ipma.body + 8;
    for (quint64 e = 0; e < entries; ++e) {
        if (at + itemBytes + 1 > ipma.end)
            return false;
        const quint32 id = quint32(readBe(file, at, itemBytes));
        const qint64 count = uchar(file[int(at + itemBytes)]);
        const qint64 next = at + itemBytes + 1 + count * indexBytes;
        if (next > ipma.end)
            return false;
        if (id == item) {
            countAt = at + itemBytes;
            endAt = next;
            indices.clear();
            for (qint64 i = 0; i < count; ++i) {
                const quint64 raw = readBe(file, countAt + 1 + i * indexBytes, indexBytes);
                indices.push_back(int(raw & (indexBytes == 2 ? 0x7FFF : 0x7F)));
            }
            return true;
        }
        at = next;
    }
    return false;
}

// Every offset into the file that iloc states (construction method 0), moved as if bytes were
// inserted at each of the positions: an offset at or after a position moves by its count.
QString shiftItemLocations(QByteArray &file, const Box &iloc,
                           const std::vector<std::pair<qint64, qint64>> &inserts)
{
    auto shifted = [&](quint64 offset) {
        quint64 moved = offset;
        for (const auto &insert : inserts)
            if (offset >= quint64(insert.first))
                moved += quint64(insert.second);
        return moved;
    };
    const QString broken = QStringLiteral("the item locations cannot be read");
    if (iloc.body + 8 > iloc.end)
        return broken;
    const int version = uchar(file[int(iloc.body)]);
    qint64 at = iloc.body + 4;
    const int offsetSize = uchar(file[int(at)]) >> 4;
    const int lengthSize = uchar(file[int(at)]) & 0xF;
    const int baseOffsetSize = uchar(file[int(at + 1)]) >> 4;
    const int indexSize = version >= 1 ? uchar(file[int(at + 1)]) & 0xF : 0;
    at += 2;
    const int countBytes = version < 2 ? 2 : 4;
    const quint64 items = readBe(file, at, countBytes);
    at += countBytes;
    for (quint64 i = 0; i < items; ++i) {
        const int headerBytes = countBytes + (version >= 1 ? 2 : 0) + 2 + baseOffsetSize + 2;
        if (at + headerBytes > iloc.end)
            return broken;
        at += countBytes;
        int method = 0;
        if (version >= 1) {
            method = int(readBe(file, at, 2) & 0xF);
            at += 2;
        }
        at += 2; // data reference index
        const qint64 baseAt = at;
        const quint64 base = readBe(file, at, baseOffsetSize);
        at += baseOffsetSize;
        const quint64 extents = readBe(file, at, 2);
        at += 2;
        const int extentBytes = indexSize + offsetSize + lengthSize;
        if (at + qint64(extents) * extentBytes > iloc.end)
            return broken;
        if (method == 0 && baseOffsetSize > 0) {
            // All extents of the item are relative to the base: moving it moves them.
            const quint64 first = extents > 0 ? base + readBe(file, at + indexSize, offsetSize) : base;
            const quint64 moved = shifted(first) - first + base;
            if (baseOffsetSize == 4 && moved > 0xFFFFFFFFull)
                return QStringLiteral("an item would move beyond 4 GB");
            writeBe(file, baseAt, baseOffsetSize, moved);
        } else if (method == 0) {
            if (extents > 0 && offsetSize == 0)
                return QStringLiteral("an item's place in the file cannot be moved");
            for (quint64 e = 0; e < extents; ++e) {
                const qint64 offsetAt = at + qint64(e) * extentBytes + indexSize;
                const quint64 moved = shifted(readBe(file, offsetAt, offsetSize));
                if (offsetSize == 4 && moved > 0xFFFFFFFFull)
                    return QStringLiteral("an item would move beyond 4 GB");
                writeBe(file, offsetAt, offsetSize, moved);
            }
        }
        at += qint64(extents) * extentBytes;
    }
    return QString();
}

// Appends a content light level property ('clli': MaxCLL and MaxFALL, 16 bits each, in cd/m²) to
// the item properties and associates it with the primary item: the enclosing boxes grow, and the
// item data after the insertions moves, so iloc's offsets follow.
QString insertContentLightLevel(QByteArray &file, int maxCll, int maxFall)
{
    MetaBoxes boxes;
    QString reason = findMetaBoxes(file, boxes);
    if (!reason.isEmpty())
        return reason;
    qint64 countAt = 0, associationsEnd = 0;
    int indexBytes = 1;
    std::vector<int> indices;
    if (!findAssociations(file, boxes.ipma, boxes.primaryItem, countAt, associationsEnd, indexBytes, indices))
        return QStringLiteral("the primary item has no properties");
    if (uchar(file[int(countAt)]) == 255)
        return QStringLiteral("the primary item has too many properties");
    int properties = 0;
    for (qint64 at = boxes.ipco.body; at < boxes.ipco.end; ++properties) {
        const Box property = findBox(file, at, boxes.ipco.end, "");
        if (!property.valid())
            return QStringLiteral("the item properties cannot be read");
        at = property.end;
    }
    const int index = properties + 1;
    if (index > (indexBytes == 2 ? 0x7FFF : 0x7F))
        return QStringLiteral("the item properties are too many to add one");

    const QByteArray clli = be(4, 12) + QByteArray("clli", 4) + be(2, quint64(std::clamp(maxCll, 0, 65535))) +
                            be(2, quint64(std::clamp(maxFall, 0, 65535)));
    // Not essential: a reader that does not know it shows the picture all the same.
    const QByteArray association = be(indexBytes, quint64(index));
    const std::vector<std::pair<qint64, qint64>> inserts{{boxes.ipco.end, clli.size()},
                                                         {associationsEnd, association.size()}};
    const qint64 grown = clli.size() + association.size();

    // Sizes and offsets first, while every position is still the original one.
    if (boxes.iloc.valid()) {
        reason = shiftItemLocations(file, boxes.iloc, inserts);
        if (!reason.isEmpty())
            return reason;
    }
    growBox(file, boxes.meta, grown);
    growBox(file, boxes.iprp, grown);
    growBox(file, boxes.ipco, clli.size());
    growBox(file, boxes.ipma, association.size());
    file[int(countAt)] = char(uchar(file[int(countAt)]) + 1);
    // ipma follows ipco in libavif's files; insert the later one first either way.
    if (associationsEnd > boxes.ipco.end) {
        file.insert(int(associationsEnd), association);
        file.insert(int(boxes.ipco.end), clli);
    } else {
        file.insert(int(boxes.ipco.end), clli);
        file.insert(int(associationsEnd), association);
    }
    return QString();
}

} // namespace

QString addAvifContentLightLevel(QByteArray &file, int maxCll, int maxFall)
{
    // Offsets are moved before anything is inserted: a failure half-way must not reach the caller.
    QByteArray patched = file;
    const QString reason = insertContentLightLevel(patched, maxCll, maxFall);
    if (reason.isEmpty())
        file = patched;
    return reason;
}

void readAvifContentLightLevel(const QByteArray &file, int &maxCll, int &maxFall)
{
    maxCll = maxFall = 0;
    MetaBoxes boxes;
    if (!findMetaBoxes(file, boxes).isEmpty())
        return;
    qint64 countAt = 0, associationsEnd = 0;
    int indexBytes = 1;
    std::vector<int> indices;
    if (!findAssociations(file, boxes.ipma, boxes.primaryItem, countAt, associationsEnd, indexBytes, indices))
        return;
    int index = 0;
    for (qint64 at = boxes.ipco.body; at < boxes.ipco.end;) {
        const Box property = findBox(file, at, boxes.ipco.end, "");
        if (!property.valid())
            return;
        ++index;
        if (std::memcmp(file.constData() + at + 4, "clli", 4) == 0 && property.end - property.body >= 4 &&
            std::find(indices.begin(), indices.end(), index) != indices.end()) {
            maxCll = int(readBe(file, property.body, 2));
            maxFall = int(readBe(file, property.body + 2, 2));
            return;
        }
        at = property.end;
    }
}

namespace {

// unique_ptr's deleter that calls a C library's destroy function.
template <auto Destroy> struct LibraryDeleter
{
    template <class T> void operator()(T *object) const { Destroy(object); }
};
using AvifImageDeleter = LibraryDeleter<avifImageDestroy>;
using AvifEncoderDeleter = LibraryDeleter<avifEncoderDestroy>;
using AvifDecoderDeleter = LibraryDeleter<avifDecoderDestroy>;
using JxlEncoderDeleter = LibraryDeleter<JxlEncoderDestroy>;
using JxlDecoderDeleter = LibraryDeleter<JxlDecoderDestroy>;
using JxlRunnerDeleter = LibraryDeleter<JxlThreadParallelRunnerDestroy>;

QString avifReason(const char *step, avifResult result)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QLatin1String(avifResultToString(result)));
}

// libjxl 0.7 has no mapping of its own. Distance 1.0 (visually lossless) at 95 and 1.5 at 90,
// 0.1 per step of quality, so that 50 gives 5.5 and 1 the coarse end of 15.
float jxlDistance(int quality)
{
    return std::clamp(0.5f + 0.1f * float(100 - quality), 0.5f, 15.0f);
}

// Effort 5. A 24-megapixel rendition of a photo took 30 s on two threads at libjxl's default of 7,
// against 14 s at 5 for a file of about the same size (the effort goes into fidelity at the same
// distance); on a smooth one, 7.1 s at 5 and 5.8 s at 3. A save should not keep a photographer
// waiting half a minute.
constexpr int JxlEffort = 5;

void setJxlColorEncoding(JxlColorEncoding &color, HdrEncodeOptions::Transfer transfer)
{
    std::memset(&color, 0, sizeof color);
    color.color_space = JXL_COLOR_SPACE_RGB;
    color.white_point = JXL_WHITE_POINT_D65;
    color.primaries = JXL_PRIMARIES_2100;
    color.transfer_function =
        transfer == HdrEncodeOptions::Pq ? JXL_TRANSFER_FUNCTION_PQ : JXL_TRANSFER_FUNCTION_HLG;
    color.rendering_intent = JXL_RENDERING_INTENT_RELATIVE;
}

// libaom's speed for every AVIF (0 slowest .. 10 fastest).
constexpr int AvifSpeed = 9;

// BT.2020's non-constant-luminance weights, as CICP matrix 9 states them.
constexpr double Bt2020Kr = 0.2627;
constexpr double Bt2020Kb = 0.0593;

// The 16-bit R'G'B' signal to full-range Y'CbCr 4:2:0 at the image's depth, in its planes. Each
// chroma sample is the mean of the Cb and Cr of the (up to) four pixels it covers, as libavif's
// own conversion makes it; chroma sits at the middle of the range (2^(depth-1)).
void signalToYuv420(const std::vector<quint16> &rgb, int width, int height, avifImage *image)
{
    const double maxValue = double((1 << image->depth) - 1);
    const double centre = double(1 << (image->depth - 1));
    const double kg = 1.0 - Bt2020Kr - Bt2020Kb;
    const int chromaWidth = (width + 1) / 2;
    const int chromaRows = (height + 1) / 2;
    tvx::forEachRowBand(chromaRows, BandRows / 2, [&](int, int firstRow, int endRow) {
        const size_t samples = size_t(chromaWidth);
        std::vector<double> cb(samples), cr(samples);
        std::vector<int> count(samples);
        for (int cy = firstRow; cy < endRow; ++cy) {
            std::fill(cb.begin(), cb.end(), 0.0);
            std::fill(cr.begin(), cr.end(), 0.0);
            std::fill(count.begin(), count.end(), 0);
            for (int y = 2 * cy; y < std::min(height, 2 * cy + 2); ++y) {
                const quint16 *in = rgb.data() + size_t(y) * size_t(width) * 3;
                auto *luma = reinterpret_cast<quint16 *>(image->yuvPlanes[AVIF_CHAN_Y] +
                                                         size_t(y) * image->yuvRowBytes[AVIF_CHAN_Y]);
                for (int x = 0; x < width; ++x, in += 3) {
                    const double r = in[0] / 65535.0, g = in[1] / 65535.0, b = in[2] / 65535.0;
                    const double yValue = Bt2020Kr * r + kg * g + Bt2020Kb * b;
                    luma[x] = quint16(std::clamp(std::lround(yValue * maxValue), 0L, long(maxValue)));
                    cb[size_t(x / 2)] += (b - yValue) / (2.0 * (1.0 - Bt2020Kb));
                    cr[size_t(x / 2)] += (r - yValue) / (2.0 * (1.0 - Bt2020Kr));
                    ++count[size_t(x / 2)];
                }
            }
            auto *u = reinterpret_cast<quint16 *>(image->yuvPlanes[AVIF_CHAN_U] +
                                                  size_t(cy) * image->yuvRowBytes[AVIF_CHAN_U]);
            auto *v = reinterpret_cast<quint16 *>(image->yuvPlanes[AVIF_CHAN_V] +
                                                  size_t(cy) * image->yuvRowBytes[AVIF_CHAN_V]);
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const double n = double(count[size_t(cx)]);
                u[cx] = quint16(
                    std::clamp(std::lround(cb[size_t(cx)] / n * maxValue + centre), 0L, long(maxValue)));
                v[cx] = quint16(
                    std::clamp(std::lround(cr[size_t(cx)] / n * maxValue + centre), 0L, long(maxValue)));
            }
        }
    });
}

} // namespace

QString encodeHdrAvif(const cv::Mat &hdrLinear, const HdrEncodeOptions &options, QByteArray &out)
{
    out.clear();
    QString reason = checkInput(hdrLinear);
    if (reason.isEmpty())
        reason = checkOptions(options);
    if (!reason.isEmpty())
        return reason;
    if (options.depth != 10 && options.depth != 12)
        return QStringLiteral("AVIF takes 10 or 12 bits per channel, not %1").arg(options.depth);

    EncodedSignal signal;
    if (!encodeSignal(hdrLinear, options.transfer, signal))
        return QStringLiteral("the picture holds values that are not finite");

    const int width = hdrLinear.cols;
    const int height = hdrLinear.rows;
    std::unique_ptr<avifImage, AvifImageDeleter> image(avifImageCreate(
        uint32_t(width), uint32_t(height), uint32_t(options.depth), AVIF_PIXEL_FORMAT_YUV420));
    if (!image)
        return QStringLiteral("out of memory");
    image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT2020;
    image->transferCharacteristics = options.transfer == HdrEncodeOptions::Pq
                                         ? AVIF_TRANSFER_CHARACTERISTICS_SMPTE2084
                                         : AVIF_TRANSFER_CHARACTERISTICS_HLG;
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT2020_NCL;
    image->yuvRange = AVIF_RANGE_FULL;

    // Our own conversion, on every core: libavif's took longer than the encoding itself.
    if (avifImageAllocatePlanes(image.get(), AVIF_PLANES_YUV) != AVIF_RESULT_OK)
        return QStringLiteral("out of memory");
    signalToYuv420(signal.rgb, width, height, image.get());
    signal.rgb = std::vector<quint16>();
    avifResult result = AVIF_RESULT_OK;

    if (!options.exif.isEmpty())
        avifImageSetMetadataExif(image.get(), reinterpret_cast<const uint8_t *>(options.exif.constData()),
                                 size_t(options.exif.size()));
    if (!options.iccProfile.isEmpty())
        avifImageSetProfileICC(image.get(), reinterpret_cast<const uint8_t *>(options.iccProfile.constData()),
                               size_t(options.iccProfile.size()));

    std::unique_ptr<avifEncoder, AvifEncoderDeleter> encoder(avifEncoderCreate());
    if (!encoder)
        return QStringLiteral("out of memory");
    encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->maxThreads = 2;
    // libaom at libavif's default speed took 7.7 minutes for 24 megapixels on two cores, at speed 6
    // 25 s; speed 9 takes a few seconds for a file of nearly the same size. Two tile columns let
    // both threads work from the start.
    encoder->speed = AvifSpeed;
    encoder->tileColsLog2 = width >= 2048 ? 1 : 0;
    // Quality 100 is the finest quantizer, 1 the coarsest; one quantizer for the whole picture.
    const int quantizer =
        int(std::lround(double(100 - options.quality) * AVIF_QUANTIZER_WORST_QUALITY / 99.0));
    encoder->minQuantizer = quantizer;
    encoder->maxQuantizer = quantizer;

    avifRWData encoded = AVIF_DATA_EMPTY;
    result = avifEncoderWrite(encoder.get(), image.get(), &encoded);
    if (result != AVIF_RESULT_OK)
        return avifReason("encoding", result);
    QByteArray file(reinterpret_cast<const char *>(encoded.data), int(encoded.size));
    avifRWDataFree(&encoded);

    reason = addAvifContentLightLevel(file, signal.maxCll, signal.maxFall);
    if (!reason.isEmpty())
        return QStringLiteral("adding the content light level: ") + reason;
    out = file;
    return QString();
}

QString decodeHdrAvif(const QByteArray &file, HdrDecoded &out)
{
    out = HdrDecoded();
    std::unique_ptr<avifDecoder, AvifDecoderDeleter> decoder(avifDecoderCreate());
    std::unique_ptr<avifImage, AvifImageDeleter> image(avifImageCreateEmpty());
    if (!decoder || !image)
        return QStringLiteral("out of memory");
    decoder->maxThreads = 2;
    avifResult result = avifDecoderReadMemory(
        decoder.get(), image.get(), reinterpret_cast<const uint8_t *>(file.constData()), size_t(file.size()));
    if (result != AVIF_RESULT_OK)
        return avifReason("decoding", result);

    out.colorPrimaries = int(image->colorPrimaries);
    out.transfer = int(image->transferCharacteristics);
    out.matrix = int(image->matrixCoefficients);
    out.depth = int(image->depth);
    if (image->exif.size > 0)
        out.exif = QByteArray(reinterpret_cast<const char *>(image->exif.data), int(image->exif.size));
    readAvifContentLightLevel(file, out.maxCll, out.maxFall);

    const bool pq = out.transfer == AVIF_TRANSFER_CHARACTERISTICS_SMPTE2084;
    if (out.colorPrimaries != AVIF_COLOR_PRIMARIES_BT2020 ||
        (!pq && out.transfer != AVIF_TRANSFER_CHARACTERISTICS_HLG))
        return QStringLiteral("the picture is not in Rec. 2020 with PQ or HLG");

    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.depth = 16;
    rgb.format = AVIF_RGB_FORMAT_RGB;
    std::vector<quint16> pixels(size_t(image->width) * size_t(image->height) * 3);
    rgb.pixels = reinterpret_cast<uint8_t *>(pixels.data());
    rgb.rowBytes = image->width * 3 * sizeof(quint16);
    result = avifImageYUVToRGB(image.get(), &rgb);
    if (result != AVIF_RESULT_OK)
        return avifReason("converting to RGB", result);

    const int width = int(image->width);
    const int height = int(image->height);
    cv::Mat linear(height, width, CV_32FC3);
    if (pq) {
        std::vector<double> nits(65536);
        for (int v = 0; v < 65536; ++v)
            nits[size_t(v)] = nitsFromPq(v / 65535.0);
        tvx::forEachRowBand(height, BandRows, [&](int, int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                const quint16 *in = pixels.data() + size_t(y) * size_t(width) * 3;
                float *row = linear.ptr<float>(y);
                for (int x = 0; x < width; ++x, in += 3)
                    storeLinear709({nits[in[0]], nits[in[1]], nits[in[2]]}, row + 3 * x);
            }
        });
    } else {
        tvx::forEachRowBand(height, BandRows, [&](int, int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                const quint16 *in = pixels.data() + size_t(y) * size_t(width) * 3;
                float *row = linear.ptr<float>(y);
                for (int x = 0; x < width; ++x, in += 3)
                    storeLinear709(displayFromHlg({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0}),
                                   row + 3 * x);
            }
        });
    }
    out.hdrLinear = linear;
    return QString();
}

QString encodeHdrJxl(const cv::Mat &hdrLinear, const HdrEncodeOptions &options, QByteArray &out)
{
    out.clear();
    QString reason = checkInput(hdrLinear);
    if (reason.isEmpty())
        reason = checkOptions(options);
    if (!reason.isEmpty())
        return reason;

    EncodedSignal signal;
    if (!encodeSignal(hdrLinear, options.transfer, signal))
        return QStringLiteral("the picture holds values that are not finite");

    std::unique_ptr<JxlEncoder, JxlEncoderDeleter> encoder(JxlEncoderCreate(nullptr));
    std::unique_ptr<void, JxlRunnerDeleter> runner(JxlThreadParallelRunnerCreate(nullptr, 2));
    if (!encoder || !runner)
        return QStringLiteral("out of memory");
    const QString failed = QStringLiteral("libjxl refused %1 (error %2)");
    auto refused = [&](const char *what) {
        return failed.arg(QLatin1String(what)).arg(int(JxlEncoderGetError(encoder.get())));
    };
    if (JxlEncoderSetParallelRunner(encoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_ENC_SUCCESS)
        return refused("the thread runner");
    if (!options.exif.isEmpty() && JxlEncoderUseBoxes(encoder.get()) != JXL_ENC_SUCCESS)
        return refused("metadata boxes");

    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(hdrLinear.cols);
    info.ysize = uint32_t(hdrLinear.rows);
    info.bits_per_sample = 16;
    info.exponent_bits_per_sample = 0;
    info.num_color_channels = 3;
    info.uses_original_profile = JXL_FALSE;
    // The luminance of signal 1.0: PQ's absolute scale, HLG's reference display.
    info.intensity_target = options.transfer == HdrEncodeOptions::Pq ? float(PqPeakNits) : float(HlgPeakNits);
    if (JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        return refused("the picture's size and samples");

    // An ICC profile would take the place of this exact description, which readers turn into a
    // profile themselves where they need one: the options' profile is not embedded.
    JxlColorEncoding color;
    setJxlColorEncoding(color, options.transfer);
    if (JxlEncoderSetColorEncoding(encoder.get(), &color) != JXL_ENC_SUCCESS)
        return refused("the colour encoding");

    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    if (!settings ||
        JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, JxlEffort) !=
            JXL_ENC_SUCCESS ||
        JxlEncoderSetFrameDistance(settings, jxlDistance(options.quality)) != JXL_ENC_SUCCESS)
        return refused("the frame settings");

    if (!options.exif.isEmpty()) {
        // The Exif box starts with the offset of the TIFF header within what follows: 0.
        const QByteArray box = be(4, 0) + options.exif;
        if (JxlEncoderAddBox(encoder.get(), "Exif", reinterpret_cast<const uint8_t *>(box.constData()),
                             size_t(box.size()), JXL_FALSE) != JXL_ENC_SUCCESS)
            return refused("the Exif box");
    }

    const JxlPixelFormat format{3, JXL_TYPE_UINT16, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderAddImageFrame(settings, &format, signal.rgb.data(), signal.rgb.size() * sizeof(quint16)) !=
        JXL_ENC_SUCCESS)
        return refused("the picture");
    signal.rgb = std::vector<quint16>();
    JxlEncoderCloseInput(encoder.get());

    QByteArray file(1 << 16, '\0');
    qint64 written = 0;
    for (;;) {
        uint8_t *next = reinterpret_cast<uint8_t *>(file.data()) + written;
        size_t available = size_t(file.size() - written);
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        written = next - reinterpret_cast<uint8_t *>(file.data());
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return refused("to encode");
        file.resize(file.size() * 2);
    }
    file.resize(int(written));
    out = file;
    return QString();
}

QString decodeHdrJxl(const QByteArray &file, HdrDecoded &out)
{
    out = HdrDecoded();
    std::unique_ptr<JxlDecoder, JxlDecoderDeleter> decoder(JxlDecoderCreate(nullptr));
    std::unique_ptr<void, JxlRunnerDeleter> runner(JxlThreadParallelRunnerCreate(nullptr, 2));
    if (!decoder || !runner)
        return QStringLiteral("out of memory");
    if (JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE | JXL_DEC_BOX) != JXL_DEC_SUCCESS)
        return QStringLiteral("libjxl refused the decoder's settings");
    // Brotli-compressed boxes come out plain where libjxl can; a plain Exif box does either way.
    JxlDecoderSetDecompressBoxes(decoder.get(), JXL_TRUE);
    if (JxlDecoderSetInput(decoder.get(), reinterpret_cast<const uint8_t *>(file.constData()),
                           size_t(file.size())) != JXL_DEC_SUCCESS)
        return QStringLiteral("libjxl refused the input");
    JxlDecoderCloseInput(decoder.get());

    JxlBasicInfo info{};
    JxlColorEncoding color{};
    const JxlPixelFormat format{3, JXL_TYPE_FLOAT, JXL_NATIVE_ENDIAN, 0};
    std::vector<float> pixels;
    QByteArray exifBox;
    bool inExif = false;
    bool haveImage = false;
    auto finishBox = [&]() {
        if (!inExif)
            return;
        exifBox.chop(int(JxlDecoderReleaseBoxBuffer(decoder.get())));
        inExif = false;
        // The TIFF header starts after the offset field, at the offset it gives.
        if (exifBox.size() >= 4) {
            const quint32 offset = qFromBigEndian<quint32>(exifBox.constData());
            if (qint64(offset) + 4 <= exifBox.size())
                out.exif = exifBox.mid(int(4 + offset));
        }
    };
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        if (status == JXL_DEC_ERROR)
            return QStringLiteral("the file is not a JPEG XL picture libjxl can decode");
        if (status == JXL_DEC_NEED_MORE_INPUT)
            return QStringLiteral("the file is cut short");
        if (status == JXL_DEC_SUCCESS) {
            finishBox();
            break;
        }
        if (status == JXL_DEC_BASIC_INFO) {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return QStringLiteral("the picture's size cannot be read");
            if (info.num_color_channels != 3)
                return QStringLiteral("the picture is not in colour");
            out.depth = int(info.bits_per_sample);
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            if (JxlDecoderGetColorAsEncodedProfile(decoder.get(), nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                   &color) != JXL_DEC_SUCCESS)
                return QStringLiteral(
                    "the picture's colours are given by an ICC profile, not as Rec. 2020 PQ or HLG");
            out.colorPrimaries = int(color.primaries);
            out.transfer = int(color.transfer_function);
            if (color.color_space != JXL_COLOR_SPACE_RGB || color.primaries != JXL_PRIMARIES_2100 ||
                (color.transfer_function != JXL_TRANSFER_FUNCTION_PQ &&
                 color.transfer_function != JXL_TRANSFER_FUNCTION_HLG))
                return QStringLiteral("the picture is not in Rec. 2020 with PQ or HLG");
            // The pixels in the file's own encoding, not the linear default.
            if (JxlDecoderSetPreferredColorProfile(decoder.get(), &color) != JXL_DEC_SUCCESS)
                return QStringLiteral("libjxl cannot give the pixels in the file's encoding");
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            JxlColorEncoding data{};
            if (JxlDecoderGetColorAsEncodedProfile(decoder.get(), nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                                   &data) != JXL_DEC_SUCCESS ||
                data.primaries != color.primaries || data.transfer_function != color.transfer_function)
                return QStringLiteral("libjxl gives the pixels in another encoding than the file's");
            size_t bytes = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &bytes) != JXL_DEC_SUCCESS)
                return QStringLiteral("libjxl refused the pixel format");
            pixels.assign(bytes / sizeof(float), 0.0f);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), bytes) != JXL_DEC_SUCCESS)
                return QStringLiteral("libjxl refused the pixel buffer");
        } else if (status == JXL_DEC_FULL_IMAGE) {
            haveImage = true;
        } else if (status == JXL_DEC_BOX) {
            finishBox();
            JxlBoxType type;
            if (JxlDecoderGetBoxType(decoder.get(), type, JXL_TRUE) == JXL_DEC_SUCCESS &&
                std::memcmp(type, "Exif", 4) == 0) {
                uint64_t size = 0;
                JxlDecoderGetBoxSizeRaw(decoder.get(), &size);
                exifBox = QByteArray(int(std::clamp<uint64_t>(size, 64, 1 << 24)), '\0');
                JxlDecoderSetBoxBuffer(decoder.get(), reinterpret_cast<uint8_t *>(exifBox.data()),
                                       size_t(exifBox.size()));
                inExif = true;
            }
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            const int used = exifBox.size() - int(JxlDecoderReleaseBoxBuffer(decoder.get()));
            exifBox.resize(exifBox.size() * 2);
            JxlDecoderSetBoxBuffer(decoder.get(), reinterpret_cast<uint8_t *>(exifBox.data()) + used,
                                   size_t(exifBox.size() - used));
        }
    }
    if (!haveImage)
        return QStringLiteral("the file holds no picture");

    const int width = int(info.xsize);
    const int height = int(info.ysize);
    const TransferFunction toDisplay =
        color.transfer_function == JXL_TRANSFER_FUNCTION_PQ ? displayFromPq : displayFromHlg;
    cv::Mat linear(height, width, CV_32FC3);
    tvx::forEachRowBand(height, BandRows, [&](int, int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const float *in = pixels.data() + size_t(y) * size_t(width) * 3;
            float *row = linear.ptr<float>(y);
            for (int x = 0; x < width; ++x, in += 3)
                storeLinear709(toDisplay({in[0], in[1], in[2]}), row + 3 * x);
        }
    });
    out.hdrLinear = linear;
    return QString();
}
