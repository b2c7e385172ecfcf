#ifndef ALIGNINDEXMTBIMPL_H
#define ALIGNINDEXMTBIMPL_H

#include <opencv2/photo.hpp>

namespace cv {

// Median-threshold-bitmap alignment to a chosen reference picture. Shifts, bitmaps and crops
// are those of cv::AlignMTB with the same max_bits, exclude_range and cut; the reference is
// picture `index`, or the middle one when index is negative (which is all cv::AlignMTB offers).
//
// The search works on packed bitmaps (64 pixels per word, XOR/AND and population count), splits
// rows over the cores and builds the reference's pyramid once per process() call. On three
// 24-megapixel photos on two cores process() takes 0.1 to 0.18 s where cv::AlignMTB takes 1.1 to
// 1.8 s, with the same pictures out (tools/bench/hdr). The plain form it is tested against is in
// mtbreference.h.
//
// process() accepts 8-bit pictures of 3 or 4 channels (B, G, R order, converted to grey as
// COLOR_RGB2GRAY does). A picture whose shift is (0, 0) shares its pixels with the source, as the
// reference always does; a shifted one gets new pixels.
class AlignIndexMTBImpl final : public AlignMTB
{
public:
    AlignIndexMTBImpl(int maxBits, int excludeRange, bool cut, int index);

    void process(InputArrayOfArrays src, std::vector<Mat> &dst, InputArray times,
                 InputArray response) override;
    void process(InputArrayOfArrays src, std::vector<Mat> &dst) override;
    Point calculateShift(InputArray img0, InputArray img1) override;
    void shiftMat(InputArray src, OutputArray dst, const Point shift) override;
    void computeBitmaps(InputArray img, OutputArray tb, OutputArray eb) override;

    int getMaxBits() const override { return m_maxBits; }
    void setMaxBits(int maxBits) override { m_maxBits = maxBits; }
    int getExcludeRange() const override { return m_excludeRange; }
    void setExcludeRange(int excludeRange) override { m_excludeRange = excludeRange; }
    bool getCut() const override { return m_cut; }
    void setCut(bool cut) override { m_cut = cut; }

    void write(FileStorage &fs) const override;
    void read(const FileNode &fn) override;
    String getDefaultName() const override { return m_name; }

    // The shifts found by the last process() call, one per source picture.
    const std::vector<Point> &lastShifts() const { return m_lastShifts; }

private:
    String m_name;
    int m_maxBits;
    int m_excludeRange;
    bool m_cut;
    int m_index;
    std::vector<Point> m_lastShifts;
};

Ptr<AlignIndexMTBImpl> createAlignIndexMTB(int max_bits = 6, int exclude_range = 4, bool cut = true,
                                           int index = -1);

} // namespace cv

#endif // ALIGNINDEXMTBIMPL_H
