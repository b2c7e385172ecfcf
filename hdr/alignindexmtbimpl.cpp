/*
 * Implements cv::AlignMTB on the packed bitmap helpers, with a chosen reference picture. process()
 * builds the reference's pyramid once and searches each other picture's shift against it. Shifted
 * pictures are moved into new buffers. When cut is set, every result is cropped to the rectangle
 * that all shifts leave covered, and the shifts are kept for lastShifts(). calculateShift,
 * computeBitmaps and shiftMat use the same helpers on single pictures.
 */
#include "alignindexmtbimpl.h"

#include "mtbbitmaps.h"

#include <cstdlib>
#include <cstring>

namespace cv {

namespace {

MtbPyramid colourPyramid(const Mat &picture, int maxLevel, int excludeRange)
{
    std::array<int, 256> histogram;
    const Mat grey = mtbGrey(picture, &histogram);
    return buildMtbPyramid(grey, maxLevel, excludeRange, &histogram);
}

bool overlaps(const Mat &a, const Mat &b)
{
    // True when the two buffers share any byte, as when dst is a view of src.
    return a.datastart < b.dataend && b.datastart < a.dataend;
}

// src displaced by shift into dst (same size and type, not overlapping src), zero elsewhere.
void shiftInto(const Mat &src, Mat &dst, Point shift)
{
    const size_t pixelBytes = src.elemSize();
    const size_t rowBytes = size_t(src.cols) * pixelBytes;
    // width and height are what stays inside after the move. For 100 columns and shift.x = -3,
    // width is 97, left is 0 and sourceX is 3: output columns 0..96 take source columns 3..99, and
    // 97..99 are zeroed. With shift.x = 3, columns 3..99 take source columns 0..96.
    const int width = src.cols - std::abs(shift.x);
    const int height = src.rows - std::abs(shift.y);
    if (width <= 0 || height <= 0) {
        dst.setTo(Scalar::all(0));
        return;
    }
    const size_t left = size_t(std::max(shift.x, 0)) * pixelBytes;
    const size_t copied = size_t(width) * pixelBytes;
    const int sourceX = std::max(-shift.x, 0);
    const int firstRow = std::max(shift.y, 0);
    // sourceY is y - shift.y, so a shift.y of 2 leaves rows 0 and 1 zeroed because they have no
    // source row.
    for (int y = 0; y < dst.rows; ++y) {
        uchar *out = dst.ptr(y);
        const int sourceY = y - shift.y;
        if (y < firstRow || y >= firstRow + height) {
            std::memset(out, 0, rowBytes);
            continue;
        }
        std::memset(out, 0, left);
        std::memcpy(out + left, src.ptr(sourceY) + size_t(sourceX) * pixelBytes, copied);
        std::memset(out + left + copied, 0, rowBytes - left - copied);
    }
}

} // namespace

AlignIndexMTBImpl::AlignIndexMTBImpl(int maxBits, int excludeRange, bool cut, int index)
    : m_name("AlignIndexMTB"), m_maxBits(maxBits), m_excludeRange(excludeRange), m_cut(cut), m_index(index)
{
}

void AlignIndexMTBImpl::process(InputArrayOfArrays src, std::vector<Mat> &dst, InputArray, InputArray)
{
    process(src, dst);
}

void AlignIndexMTBImpl::process(InputArrayOfArrays _src, std::vector<Mat> &dst)
{
    std::vector<Mat> src;
    _src.getMatVector(src);
    CV_Assert(!src.empty());
    for (const Mat &picture : src)
        CV_Assert(picture.size() == src[0].size() && picture.type() == src[0].type());
    CV_Assert(src[0].depth() == CV_8U && (src[0].channels() == 3 || src[0].channels() == 4));
    // A negative index picks the middle picture: 5 pictures give pivot 2, and 4 pictures also give
    // 2.
    const size_t pivot = m_index >= 0 ? size_t(m_index) : src.size() / 2;
    CV_Assert(pivot < src.size());

    const int maxLevel = mtbMaxLevel(src[0].size(), m_maxBits);
    const MtbPyramid pivotPyramid = colourPyramid(src[pivot], maxLevel, m_excludeRange);

    // Shifted pictures get new pixels rather than the buffers dst may hold, which can belong to
    // pictures still to be read.
    std::vector<Point> shifts(src.size(), Point(0, 0));
    std::vector<Mat> aligned(src.size());
    aligned[pivot] = src[pivot];
    // aligned[i] is still empty here, so shiftMat allocates it and never writes into a buffer that
    // dst or src may share.
    for (size_t i = 0; i < src.size(); ++i) {
        if (i == pivot)
            continue;
        shifts[i] = mtbSearch(pivotPyramid, colourPyramid(src[i], maxLevel, m_excludeRange));
        if (shifts[i] == Point(0, 0))
            aligned[i] = src[i];
        else
            shiftMat(src[i], aligned[i], shifts[i]);
    }

    // With shifts (0,0), (3,-2) and (-1,1) on 100 x 80 pictures, max is (3,1) and min is (-1,-2).
    // Each picture becomes the view from (3,1) to (99,78), which is 96 x 77.
    if (m_cut) {
        Point max(0, 0), min(0, 0);
        for (const Point &shift : shifts) {
            max.x = std::max(max.x, shift.x);
            max.y = std::max(max.y, shift.y);
            min.x = std::min(min.x, shift.x);
            min.y = std::min(min.y, shift.y);
        }
        const Point size = aligned[0].size();
        for (Mat &picture : aligned)
            picture = picture(Rect(max, min + size));
    }
    dst = std::move(aligned);
    // Written last, so an assertion thrown earlier leaves the previous call's shifts in place.
    m_lastShifts = shifts;
}

Point AlignIndexMTBImpl::calculateShift(InputArray _img0, InputArray _img1)
{
    const Mat img0 = _img0.getMat();
    const Mat img1 = _img1.getMat();
    CV_Assert(img0.channels() == 1 && img0.type() == img1.type());
    CV_Assert(img0.size() == img1.size());
    CV_Assert(img0.depth() == CV_8U && !img0.empty());

    const int maxLevel = mtbMaxLevel(img0.size(), m_maxBits);
    return mtbSearch(buildMtbPyramid(img0, maxLevel, m_excludeRange),
                     buildMtbPyramid(img1, maxLevel, m_excludeRange));
}

void AlignIndexMTBImpl::shiftMat(InputArray _src, OutputArray _dst, const Point shift)
{
    const Mat src = _src.getMat();
    _dst.create(src.size(), src.type());
    Mat dst = _dst.getMat();
    // When dst shares memory with src, the shift goes through a temporary, because shiftInto would
    // overwrite rows it still has to read.
    if (overlaps(src, dst)) {
        Mat result(src.size(), src.type());
        shiftInto(src, result, shift);
        result.copyTo(dst);
    } else {
        shiftInto(src, dst, shift);
    }
}

void AlignIndexMTBImpl::computeBitmaps(InputArray _img, OutputArray _tb, OutputArray _eb)
{
    const Mat img = _img.getMat();
    CV_Assert(img.type() == CV_8UC1);
    _tb.create(img.size(), CV_8U);
    _eb.create(img.size(), CV_8U);
    Mat tb = _tb.getMat();
    Mat eb = _eb.getMat();
    // Only level 0 is built, so the bitmaps are full size. Pixel x is bit x % 64 of word x / 64; x
    // = 70 is bit 6 of word 1.
    const MtbPyramid level0 = buildMtbPyramid(img, 0, m_excludeRange);
    const MtbBitmap &bitmap = level0[0];
    for (int y = 0; y < img.rows; ++y) {
        uchar *t = tb.ptr(y);
        uchar *e = eb.ptr(y);
        const uint64_t *tbits = bitmap.thresholdRow(y);
        const uint64_t *ebits = bitmap.exclusionRow(y);
        for (int x = 0; x < img.cols; ++x) {
            t[x] = (tbits[x / 64] >> (x % 64)) & 1 ? 255 : 0;
            e[x] = (ebits[x / 64] >> (x % 64)) & 1 ? 255 : 0;
        }
    }
}

void AlignIndexMTBImpl::write(FileStorage &fs) const
{
    writeFormat(fs);
    fs << "name" << m_name << "max_bits" << m_maxBits << "exclude_range" << m_excludeRange << "cut"
       << static_cast<int>(m_cut);
}

void AlignIndexMTBImpl::read(const FileNode &fn)
{
    const FileNode name = fn["name"];
    // A node with another name is refused. The index is neither written nor read, so it keeps its
    // constructor value.
    CV_Assert(name.isString() && String(name) == m_name);
    m_maxBits = fn["max_bits"];
    m_excludeRange = fn["exclude_range"];
    const int cut = fn["cut"];
    m_cut = cut != 0;
}

Ptr<AlignIndexMTBImpl> createAlignIndexMTB(int max_bits, int exclude_range, bool cut, int index)
{
    return makePtr<AlignIndexMTBImpl>(max_bits, exclude_range, cut, index);
}

} // namespace cv
