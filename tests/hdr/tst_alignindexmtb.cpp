/*
 * Checks that the index-reference MTB aligner made by createAlignIndexMTB gives byte-for-byte the
 * same bitmaps, shifts, shifted and cut pictures as the library's AlignMTB and as the plain forms
 * in mtbreference.h, on the bracketed sets, on windows of one photo and on seeded noise.
 * initTestCase loads that photo into m_photo once, and most cases cut displaced or darkened
 * windows from it, so the true shift is known. Data functions feed the rows, and the helpers here
 * build the greyscale, window and noise inputs. It also covers reading and writing the settings
 * and the errors raised on wrong input.
 */
#include "alignindexmtbimpl.h"
#include "hdrtestdata.h"
#include "mtbreference.h"

#include <QtTest>
#include <opencv2/imgproc.hpp>

// Lets cv::Mat, cv::Point and cv::Size be columns of QTest data tables and be fetched with QFETCH.
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Point)
Q_DECLARE_METATYPE(cv::Size)

namespace QTest {
// Makes QCOMPARE failures on points print "(x, y)"; the string is allocated with qstrdup because
// QTest releases what toString returns.
template <> char *toString(const cv::Point &point)
{
    return qstrdup(QByteArray("(") + QByteArray::number(point.x) + ", " + QByteArray::number(point.y) + ")");
}
} // namespace QTest

namespace {

// One-channel 8-bit copy of a picture, the form calculateShift and computeBitmaps accept
// (wrongInputRaises shows a colour picture being refused).
cv::Mat grey(const cv::Mat &bgr)
{
    cv::Mat g;
    cv::cvtColor(bgr, g, cv::COLOR_RGB2GRAY);
    return g;
}

// A w x h window of photo at (x, y), copied so that it owns continuous pixels like a decoded
// picture; scale darkens it as a shorter exposure would.
cv::Mat window(const cv::Mat &photo, int x, int y, int w, int h, double scale = 1.0)
{
    cv::Mat out;
    photo(cv::Rect(x, y, w, h)).convertTo(out, -1, scale);
    return out;
}

// Deterministic noise: one seed always gives the same bytes, so a failing row can be repeated; the
// range 0 to 256 lets every byte value occur in every channel.
cv::Mat noise(int rows, int cols, int type, uint64_t seed)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}

} // namespace

class TestAlignIndexMTB : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realSetsMatchOpenCV_data();
    void realSetsMatchOpenCV();
    void everyReferenceMatchesPlainForm_data();
    void everyReferenceMatchesPlainForm();
    void knownShiftIsFoundAndCropped_data();
    void knownShiftIsFoundAndCropped();
    void referenceIndexIsTheBase();
    void shiftsMatchOpenCV_data();
    void shiftsMatchOpenCV();
    void smallPicturesMatchPlainForm_data();
    void smallPicturesMatchPlainForm();
    void bitmapsMatchOpenCV_data();
    void bitmapsMatchOpenCV();
    void medianCountsAsOpenCVDoes();
    void shiftMatMatchesOpenCV_data();
    void shiftMatMatchesOpenCV();
    void alignedPicturesAreNotCut();
    void settingsRoundTrip();
    void wrongInputRaises();

private:
    // The 900 x 600 ghost photo in B, G, R, loaded once and only read by the cases, which take
    // windows or clones of it.
    cv::Mat m_photo;
};

void TestAlignIndexMTB::initTestCase()
{
    TVX_REQUIRE_TESTDATA("brackets");
    m_photo = loadBgr(testDataDir().filePath("brackets/ghost/IMG_0959.JPG"));
    // Window origins and sizes below, and the whole-width shift row, are chosen for exactly this
    // size.
    QCOMPARE(m_photo.size(), cv::Size(900, 600));
}

void TestAlignIndexMTB::realSetsMatchOpenCV_data()
{
    QTest::addColumn<QString>("set");
    QTest::newRow("room, 7 x 640x427") << "room";
    QTest::newRow("ghost, 3 x 900x600, hand-held") << "ghost";
    QTest::newRow("memorial, 5 x 512x768, film scans") << "memorial";
}

void TestAlignIndexMTB::realSetsMatchOpenCV()
{
    QFETCH(QString, set);
    const std::vector<cv::Mat> pictures = loadBgr(bracketFiles(set));
    QVERIFY(pictures.size() >= 3);

    std::vector<cv::Mat> expected, actual, oneThread;
    // The library's result is the expectation; the same pictures then go through the new aligner
    // with reference index -1, once with the current thread count and once with a single thread,
    // so that splitting the work cannot change a byte.
    cv::createAlignMTB(6, 4, true)->process(pictures, expected);
    cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, -1);
    align->process(pictures, actual);
    const int threads = cv::getNumThreads();
    cv::setNumThreads(1);
    cv::createAlignIndexMTB(6, 4, true, -1)->process(pictures, oneThread);
    // Restored so later cases run with the thread count they started with.
    cv::setNumThreads(threads);

    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        QVERIFY2(sameBytes(actual[i], expected[i]), qPrintable(QString("picture %1").arg(i)));
        QVERIFY2(sameBytes(oneThread[i], expected[i]), qPrintable(QString("picture %1, one thread").arg(i)));
    }

    // Every pair, not only those against the middle picture.
    cv::Ptr<cv::AlignMTB> reference = cv::createAlignMTB(6, 4, true);
    for (const cv::Mat &a : pictures) {
        for (const cv::Mat &b : pictures)
            QCOMPARE(align->calculateShift(grey(a), grey(b)), reference->calculateShift(grey(a), grey(b)));
    }
}

void TestAlignIndexMTB::everyReferenceMatchesPlainForm_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("shifted");
    QTest::newRow("ghost, aligned already") << "ghost" << false;
    QTest::newRow("memorial, shifted scans") << "memorial" << true;
}

void TestAlignIndexMTB::everyReferenceMatchesPlainForm()
{
    QFETCH(QString, set);
    QFETCH(bool, shifted);
    const std::vector<cv::Mat> pictures = loadBgr(bracketFiles(set));
    bool someShift = false;
    for (int index = 0; index < int(pictures.size()); ++index) {
        std::vector<cv::Mat> expected, actual;
        // For each possible reference the plain form gives both the aligned pictures and the
        // shifts it applied; lastShifts reports those of the most recent process call.
        const std::vector<cv::Point> shifts = mtbReferenceAlign(pictures, expected, index, 6, 4, true);
        cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, index);
        align->process(pictures, actual);
        QCOMPARE(align->lastShifts(), shifts);
        for (size_t i = 0; i < actual.size(); ++i)
            QVERIFY2(sameBytes(actual[i], expected[i]),
                     qPrintable(QString("reference %1, picture %2").arg(index).arg(i)));
        for (const cv::Point &shift : shifts)
            someShift = someShift || shift != cv::Point(0, 0);
    }
    // Guards the data: the ghost set must give no shift at all and the memorial set at least one,
    // so the rows really test both the unshifted and the shifted path.
    QCOMPARE(someShift, shifted);
}

void TestAlignIndexMTB::knownShiftIsFoundAndCropped_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("same exposure") << 1.0;
    QTest::newRow("displaced picture one stop darker") << 0.5;
}

void TestAlignIndexMTB::knownShiftIsFoundAndCropped()
{
    QFETCH(double, scale);
    // b(x, y) = a(x + 3, y - 2): b shows a displaced by (-3, 2), so (3, -2) moves it back.
    const cv::Mat a = window(m_photo, 5, 5, 880, 580);
    const cv::Mat b = window(m_photo, 8, 3, 880, 580, scale);
    // Three pictures: a copy of a, a itself and the displaced b; a sits at index 1, so the first
    // two need no shift and only b gets (3, -2).
    const std::vector<cv::Mat> pictures{a.clone(), a, b};

    std::vector<cv::Mat> aligned;
    cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, -1);
    align->process(pictures, aligned);

    QCOMPARE(align->lastShifts(), (std::vector<cv::Point>{{0, 0}, {0, 0}, {3, -2}}));
    QCOMPARE(aligned.size(), size_t(3));
    for (const cv::Mat &picture : aligned)
        QCOMPARE(picture.size(), cv::Size(880 - 3, 580 - 2));
    // Largest shifts are 3 across and 0 down, smallest 0 and -2, so 3 columns and 2 rows go: a
    // keeps columns from 3 and rows from 0, while b, moved by (3, -2), keeps its own pixels from
    // (0, 2).
    const cv::Rect kept(3, 0, 877, 578);
    QVERIFY(sameBytes(aligned[1], a(kept)));
    QVERIFY(sameBytes(aligned[0], a(kept)));
    QVERIFY(sameBytes(aligned[2], b(cv::Rect(0, 2, 877, 578))));
    // The reference picture and the unshifted one keep sharing their sources' pixels.
    QCOMPARE(aligned[1].datastart, pictures[1].datastart);
    QCOMPARE(aligned[0].datastart, pictures[0].datastart);

    std::vector<cv::Mat> expected;
    cv::createAlignMTB(6, 4, true)->process(pictures, expected);
    for (size_t i = 0; i < aligned.size(); ++i)
        QVERIFY(sameBytes(aligned[i], expected[i]));
}

void TestAlignIndexMTB::referenceIndexIsTheBase()
{
    // Four windows of one photo; picture 2 is the reference, the others sit at known offsets.
    const std::vector<cv::Point> offsets{{-4, 6}, {7, 1}, {0, 0}, {2, -5}};
    std::vector<cv::Mat> pictures;
    for (const cv::Point &offset : offsets)
        pictures.push_back(
            window(m_photo, 20 + offset.x, 20 + offset.y, 800, 520, 1.0 - 0.1 * pictures.size()));

    std::vector<cv::Mat> aligned;
    cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, 2);
    align->process(pictures, aligned);

    std::vector<cv::Point> expectedShifts;
    // With the reference window at offset (0, 0), the shift that brings each picture onto it
    // equals the window's own offset.
    for (const cv::Point &offset : offsets)
        expectedShifts.push_back(offset);
    QCOMPARE(align->lastShifts(), expectedShifts);
    QCOMPARE(aligned[2].datastart, pictures[2].datastart);
    // Largest shifts (7, 6), smallest (-4, -5): 11 columns and 11 rows fewer.
    QCOMPARE(aligned[2].size(), cv::Size(789, 509));
    // The reference keeps columns from 7 and rows from 6, its largest shifts, which fixes which
    // part of it remains.
    QVERIFY(sameBytes(aligned[2], pictures[2](cv::Rect(7, 6, 789, 509))));

    std::vector<cv::Mat> expected;
    mtbReferenceAlign(pictures, expected, 2, 6, 4, true);
    for (size_t i = 0; i < aligned.size(); ++i)
        QVERIFY(sameBytes(aligned[i], expected[i]));
}

void TestAlignIndexMTB::shiftsMatchOpenCV_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<cv::Point>("offset");
    QTest::addColumn<bool>("randomPixels");

    // Real windows of several sizes and offsets, including odd sizes and a width of 64, plus two
    // noise pairs where the only requirement is agreement with the library.
    QTest::newRow("637x411 (-17, 29)") << cv::Size(637, 411) << cv::Point(-17, 29) << false;
    QTest::newRow("640x427 (40, -33)") << cv::Size(640, 427) << cv::Point(40, -33) << false;
    QTest::newRow("129x65 (1, 1)") << cv::Size(129, 65) << cv::Point(1, 1) << false;
    QTest::newRow("64x300 (0, -9)") << cv::Size(64, 300) << cv::Point(0, -9) << false;
    QTest::newRow("noise 333x257") << cv::Size(333, 257) << cv::Point(0, 0) << true;
    QTest::newRow("noise 65x64") << cv::Size(65, 64) << cv::Point(0, 0) << true;
}

void TestAlignIndexMTB::shiftsMatchOpenCV()
{
    QFETCH(cv::Size, size);
    QFETCH(cv::Point, offset);
    QFETCH(bool, randomPixels);

    cv::Mat a, b;
    if (randomPixels) {
        a = noise(size.height, size.width, CV_8UC1, 1);
        b = noise(size.height, size.width, CV_8UC1, 2);
    } else {
        const cv::Mat photo = grey(m_photo);
        a = window(photo, 50, 50, size.width, size.height);
        // b is darkened to 0.7 of a, so the shift has to be found between different exposures.
        b = window(photo, 50 + offset.x, 50 + offset.y, size.width, size.height, 0.7);
    }
    const cv::Point expected = cv::createAlignMTB(6, 4, true)->calculateShift(a, b);
    QCOMPARE(cv::createAlignIndexMTB(6, 4, true, -1)->calculateShift(a, b), expected);
    QCOMPARE(mtbReferenceShift(a, b, 6, 4), expected);
    // Only windows at least 300 wide are required to recover the true offset; the narrow ones need
    // only agree with the library.
    if (!randomPixels && size.width >= 300)
        QCOMPARE(expected, offset);
}

void TestAlignIndexMTB::smallPicturesMatchPlainForm_data()
{
    // Sizes at which pyramid levels shrink to a row or column, or to nothing.
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("1x1") << cv::Size(1, 1);
    QTest::newRow("2x1") << cv::Size(2, 1);
    QTest::newRow("1x5") << cv::Size(1, 5);
    QTest::newRow("3x3") << cv::Size(3, 3);
    QTest::newRow("100x2") << cv::Size(100, 2);
    QTest::newRow("2x100") << cv::Size(2, 100);
    QTest::newRow("37x29") << cv::Size(37, 29);
    QTest::newRow("65x7") << cv::Size(65, 7);
}

void TestAlignIndexMTB::smallPicturesMatchPlainForm()
{
    QFETCH(cv::Size, size);
    // Eight unrelated pairs per size; the seed + 100 keeps b different from a.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const cv::Mat a = noise(size.height, size.width, CV_8UC1, seed);
        const cv::Mat b = noise(size.height, size.width, CV_8UC1, seed + 100);
        QCOMPARE(cv::createAlignIndexMTB(6, 4, true, -1)->calculateShift(a, b),
                 mtbReferenceShift(a, b, 6, 4));
    }
    // A whole set of such pictures goes through process() without harm. (Cutting would raise an
    // error whenever the shifts found exceed the size.)
    std::vector<cv::Mat> pictures{noise(size.height, size.width, CV_8UC3, 1),
                                  noise(size.height, size.width, CV_8UC3, 2),
                                  noise(size.height, size.width, CV_8UC3, 3)};
    std::vector<cv::Mat> expected, actual;
    mtbReferenceAlign(pictures, expected, -1, 6, 4, false);
    cv::createAlignIndexMTB(6, 4, false, -1)->process(pictures, actual);
    for (size_t i = 0; i < actual.size(); ++i)
        QVERIFY(sameBytes(actual[i], expected[i]));
}

void TestAlignIndexMTB::bitmapsMatchOpenCV_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<int>("excludeRange");

    // Each of the 256 columns holds its own grey value, so every level occurs once per row and the
    // median and exclusion band fall at known values.
    cv::Mat ramp(3, 256, CV_8UC1);
    for (int x = 0; x < 256; ++x)
        ramp.col(x).setTo(x);
    // Half ramp, half white, so the median lands at the top of the range.
    cv::Mat mostlyWhite(1, 512, CV_8UC1, cv::Scalar(255));
    ramp.row(0).copyTo(mostlyWhite.colRange(0, 256));
    const cv::Mat photo = grey(m_photo);

    // Exclusion ranges 0, -1, 254 and 255 probe the edges of the band, together with a one-pixel
    // picture and a width of 67 that is not a multiple of 8 or 64.
    QTest::newRow("photo, range 4") << photo << 4;
    QTest::newRow("photo, range 0") << photo << 0;
    QTest::newRow("ramp, range 4") << ramp << 4;
    QTest::newRow("ramp, range 254") << ramp << 254;
    QTest::newRow("ramp, range 255") << ramp << 255;
    QTest::newRow("ramp, range -1") << ramp << -1;
    QTest::newRow("median past 255, range 4") << mostlyWhite << 4;
    QTest::newRow("median past 255, range 255") << mostlyWhite << 255;
    QTest::newRow("one pixel") << cv::Mat(1, 1, CV_8UC1, cv::Scalar(7)) << 4;
    QTest::newRow("noise 67 wide") << noise(5, 67, CV_8UC1, 3) << 4;
}

void TestAlignIndexMTB::bitmapsMatchOpenCV()
{
    QFETCH(cv::Mat, image);
    QFETCH(int, excludeRange);
    cv::Mat expectedTb, expectedEb, tb, eb, plainTb, plainEb;
    // Three sources for the same pair of bitmaps: the library, the new aligner and the plain form;
    // the last two must both equal the first.
    cv::createAlignMTB(6, excludeRange, true)->computeBitmaps(image, expectedTb, expectedEb);
    cv::createAlignIndexMTB(6, excludeRange, true, -1)->computeBitmaps(image, tb, eb);
    mtbReferenceBitmaps(image, excludeRange, plainTb, plainEb);
    QVERIFY(sameBytes(tb, expectedTb));
    QVERIFY(sameBytes(eb, expectedEb));
    QVERIFY(sameBytes(plainTb, expectedTb));
    QVERIFY(sameBytes(plainEb, expectedEb));
}

void TestAlignIndexMTB::medianCountsAsOpenCVDoes()
{
    // 2 x 16777217 pixels, half black, half white. The library's float histogram rounds both
    // counts down to 2^24, so the running sum stays below half until the last bin and the median
    // is 256 instead of 1: no pixel lies above it, and only black ones are out of the exclusion
    // band (white ones would be with a median of 1).
    const int count = (1 << 24) + 1;
    cv::Mat image(2, count, CV_8UC1);
    image.row(0).setTo(0);
    image.row(1).setTo(255);
    cv::Mat expectedTb, expectedEb, tb, eb;
    cv::createAlignMTB(6, 1, true)->computeBitmaps(image, expectedTb, expectedEb);
    cv::createAlignIndexMTB(6, 1, true, -1)->computeBitmaps(image, tb, eb);
    // Confirms the library really does behave as described before requiring the same of the new
    // aligner: no threshold bits and only the black row outside the band.
    QCOMPARE(cv::countNonZero(expectedTb), 0);
    QCOMPARE(cv::countNonZero(expectedEb.row(0)), count);
    QCOMPARE(cv::countNonZero(expectedEb.row(1)), 0);
    QVERIFY(sameBytes(tb, expectedTb));
    QVERIFY(sameBytes(eb, expectedEb));
}

void TestAlignIndexMTB::shiftMatMatchesOpenCV_data()
{
    QTest::addColumn<cv::Point>("shift");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("(0, 0)") << cv::Point(0, 0) << false;
    QTest::newRow("(3, -2)") << cv::Point(3, -2) << false;
    QTest::newRow("(-63, 40)") << cv::Point(-63, 40) << false;
    // A shift of 900 equals the photo's width, so nothing of the picture remains.
    QTest::newRow("whole width") << cv::Point(900, 0) << false;
    QTest::newRow("(5, 7) in place") << cv::Point(5, 7) << true;
    QTest::newRow("(-5, -7) in place") << cv::Point(-5, -7) << true;
}

void TestAlignIndexMTB::shiftMatMatchesOpenCV()
{
    QFETCH(cv::Point, shift);
    QFETCH(bool, inPlace);
    // The library raises an error when nothing of the picture remains; the plain form gives zeros.
    cv::Mat expected;
    // Where the library would raise, the plain form provides the expected all-zero result.
    if (std::abs(shift.x) < m_photo.cols && std::abs(shift.y) < m_photo.rows)
        cv::createAlignMTB(6, 4, true)->shiftMat(m_photo, expected, shift);
    else
        mtbReferenceShiftMat(m_photo, expected, shift);
    cv::Mat actual;
    if (inPlace) {
        // Shifted in place on a clone so that m_photo stays intact for the other cases.
        actual = m_photo.clone();
        cv::createAlignIndexMTB(6, 4, true, -1)->shiftMat(actual, actual, shift);
    } else {
        cv::createAlignIndexMTB(6, 4, true, -1)->shiftMat(m_photo, actual, shift);
    }
    QVERIFY(sameBytes(actual, expected));
}

void TestAlignIndexMTB::alignedPicturesAreNotCut()
{
    const cv::Mat a = window(m_photo, 10, 10, 600, 400);
    // b is a moved 4 right and 3 up; with cut off every result must still be 600 x 400, with the
    // uncovered border filled as the plain form fills it.
    const cv::Mat b = window(m_photo, 14, 7, 600, 400);
    const std::vector<cv::Mat> pictures{a, b, a.clone()};
    std::vector<cv::Mat> aligned, expected, withTimes;
    cv::createAlignIndexMTB(6, 4, false, 0)->process(pictures, aligned);
    mtbReferenceAlign(pictures, expected, 0, 6, 4, false);
    for (size_t i = 0; i < aligned.size(); ++i) {
        QCOMPARE(aligned[i].size(), a.size());
        QVERIFY(sameBytes(aligned[i], expected[i]));
    }
    // The four-argument form ignores times and response.
    cv::createAlignIndexMTB(6, 4, false, 0)
        ->process(pictures, withTimes, std::vector<float>{1, 2, 3}, cv::noArray());
    for (size_t i = 0; i < aligned.size(); ++i)
        QVERIFY(sameBytes(withTimes[i], aligned[i]));
}

void TestAlignIndexMTB::settingsRoundTrip()
{
    // Values that all differ from the defaults used below, so each one read back proves it came
    // from the stored text.
    cv::Ptr<cv::AlignIndexMTBImpl> written = cv::createAlignIndexMTB(5, 3, false, 1);
    QCOMPARE(written->getDefaultName(), cv::String("AlignIndexMTB"));
    // With MEMORY the name only selects the YAML format; nothing is written to disk and the text
    // comes back from releaseAndGetString.
    cv::FileStorage out("settings.yml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    written->write(out);
    const cv::String text = out.releaseAndGetString();

    cv::Ptr<cv::AlignIndexMTBImpl> read = cv::createAlignIndexMTB(6, 4, true, -1);
    cv::FileStorage in(text, cv::FileStorage::READ | cv::FileStorage::MEMORY);
    read->read(in.root());
    QCOMPARE(read->getMaxBits(), 5);
    QCOMPARE(read->getExcludeRange(), 3);
    QCOMPARE(read->getCut(), false);

    // Settings of another algorithm are refused.
    cv::FileStorage other("other.yml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    cv::createAlignMTB(5, 3, false)->write(other);
    cv::FileStorage otherIn(other.releaseAndGetString(), cv::FileStorage::READ | cv::FileStorage::MEMORY);
    QVERIFY_EXCEPTION_THROWN(read->read(otherIn.root()), cv::Exception);
    // A refused read leaves the settings already read unchanged.
    QCOMPARE(read->getMaxBits(), 5);

    // The setters change each value independently of what was read.
    read->setMaxBits(4);
    read->setExcludeRange(9);
    read->setCut(true);
    QCOMPARE(read->getMaxBits(), 4);
    QCOMPARE(read->getExcludeRange(), 9);
    QCOMPARE(read->getCut(), true);
}

void TestAlignIndexMTB::wrongInputRaises()
{
    cv::Ptr<cv::AlignIndexMTBImpl> align = cv::createAlignIndexMTB(6, 4, true, -1);
    try {
        // A colour picture must fail on the check that both inputs are one-channel and of one
        // type; the message is matched so another error cannot pass for it.
        align->calculateShift(m_photo, m_photo);
        QFAIL("a colour picture was accepted");
    } catch (const cv::Exception &e) {
        QVERIFY2(QString(e.what()).contains("img0.channels() == 1 && img0.type() == img1.type()"), e.what());
    }
    const cv::Mat small = grey(m_photo)(cv::Rect(0, 0, 10, 10));
    // Pictures of different sizes are refused.
    QVERIFY_EXCEPTION_THROWN(align->calculateShift(small, grey(m_photo)), cv::Exception);

    std::vector<cv::Mat> aligned;
    // An empty list, a list of mixed sizes and a reference index past the end of a two-picture
    // list each raise instead of producing output.
    QVERIFY_EXCEPTION_THROWN(align->process(std::vector<cv::Mat>{}, aligned), cv::Exception);
    const std::vector<cv::Mat> mixed{m_photo, m_photo(cv::Rect(0, 0, 10, 10)).clone(), m_photo};
    QVERIFY_EXCEPTION_THROWN(align->process(mixed, aligned), cv::Exception);
    const std::vector<cv::Mat> two{m_photo, m_photo};
    QVERIFY_EXCEPTION_THROWN(cv::createAlignIndexMTB(6, 4, true, 2)->process(two, aligned), cv::Exception);
}

// The moc output is included because the test class with Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestAlignIndexMTB)
#include "tst_alignindexmtb.moc"
