/*
 * Shrinks BGR pictures by box averaging. fittedSize gives the largest same-aspect size that fits a
 * box. reduceBgr clips the area to the picture, and copies rows directly when no reduction is
 * needed. Otherwise it computes column and row boundaries once. Row bands then read those
 * boundaries concurrently, each band with its own sums buffer.
 */
#include "bgrresample.h"

#include "rowbands.h"

#include <algorithm>
#include <cstring>
#include <vector>

QSize fittedSize(const QSize &size, const QSize &box)
{
    if (size.isEmpty() || box.isEmpty())
        return QSize();
    // A size already inside the box is returned as is, so the result never enlarges.
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    // expandedTo keeps each side at least 1 when a very thin size scales below a pixel.
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

std::unique_ptr<IQBGRData> reduceBgr(const IQBGRData &source, const QRect &area, const QSize &target)
{
    const QRect from = area.intersected(QRect(0, 0, source.width(), source.height()));
    if (from.isEmpty() || target.isEmpty())
        return nullptr;
    // Clamping to the area makes every target pixel span at least one source pixel, so count below
    // is never zero.
    const int tw = std::min(target.width(), from.width());
    const int th = std::min(target.height(), from.height());
    auto out = std::make_unique<IQBGRData>(tw, th);

    if (tw == from.width() && th == from.height()) {
        for (int y = 0; y < th; ++y)
            std::memcpy(out->scanLine(y), source.scanLine(from.top() + y) + 3 * from.left(), size_t(3 * tw));
        return out;
    }

    // Target column x averages source columns [x0[x], x0[x + 1]); rows likewise.
    std::vector<int> x0(size_t(tw) + 1), y0(size_t(th) + 1);
    for (int x = 0; x <= tw; ++x)
        x0[size_t(x)] = from.left() + int(int64_t(x) * from.width() / tw);
    for (int y = 0; y <= th; ++y)
        y0[size_t(y)] = from.top() + int(int64_t(y) * from.height() / th);

    tvx::forEachRowBand(th, 16, [&](int, int firstRow, int endRow) {
        // Sums are per band, so bands never share writable state; 64-bit holds a block's total.
        std::vector<uint64_t> sums(size_t(3 * tw));
        for (int y = firstRow; y < endRow; ++y) {
            std::fill(sums.begin(), sums.end(), uint64_t(0));
            const int rowBegin = y0[size_t(y)], rowEnd = y0[size_t(y) + 1];
            for (int sy = rowBegin; sy < rowEnd; ++sy) {
                const uint8_t *row = source.scanLine(sy);
                for (int x = 0; x < tw; ++x) {
                    uint32_t b = 0, g = 0, r = 0;
                    for (int sx = x0[size_t(x)]; sx < x0[size_t(x) + 1]; ++sx) {
                        b += row[3 * sx];
                        g += row[3 * sx + 1];
                        r += row[3 * sx + 2];
                    }
                    sums[size_t(3 * x)] += b;
                    sums[size_t(3 * x + 1)] += g;
                    sums[size_t(3 * x + 2)] += r;
                }
            }
            uint8_t *dst = out->scanLine(y);
            const uint64_t rows = uint64_t(rowEnd - rowBegin);
            for (int x = 0; x < tw; ++x) {
                const uint64_t count = rows * uint64_t(x0[size_t(x) + 1] - x0[size_t(x)]);
                for (int c = 0; c < 3; ++c)
                    dst[3 * x + c] = uint8_t((sums[size_t(3 * x + c)] + count / 2) / count);
            }
        }
    });
    return out;
}
