#include "featurealignment.h"
#include "hdrtestdata.h"
#include "iqhdrengine.h"

#include <QTemporaryDir>
#include <QtTest>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

namespace {

cv::Point2d apply(const cv::Matx23d &m, cv::Point2d p)
{
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2)};
}

// Largest distance over a grid of the frame's points between p and back(moved(p)).
double gridResidual(const cv::Matx23d &moved, const cv::Matx23d &back, cv::Size size)
{
    double largest = 0.0;
    for (int y = 0; y <= 10; ++y) {
        for (int x = 0; x <= 10; ++x) {
            const cv::Point2d p(x * (size.width - 1) / 10.0, y * (size.height - 1) / 10.0);
            largest = std::max(largest, cv::norm(apply(back, apply(moved, p)) - p));
        }
    }
    return largest;
}

cv::Mat equalisedGrey(const cv::Mat &bgr)
{
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::equalizeHist(grey, grey);
    grey.convertTo(grey, CV_32F);
    return grey;
}

cv::Mat engineMap(const QStringList &files, AlignMode mode, QStringList *notes = nullptr)
{
    IQHDREngine engine;
    engine.setAlignment(mode);
    if (notes)
        engine.setNoteObserver([notes](const QString &line, bool) { notes->append(line); });
    engine.setFiles(files);
    if (engine.createHDR() != IQHDREngine::Success)
        return cv::Mat();
    return engine.hdr().clone();
}

} // namespace

Q_DECLARE_METATYPE(cv::Point2d)
Q_DECLARE_METATYPE(cv::Rect)

// The 99th percentile of the grey picture's gradient: the strongest edges, which doubling
// spreads and weakens.
double sharpness(const cv::Mat &bgr)
{
    cv::Mat grey, gx, gy, magnitude;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    cv::Sobel(grey, gx, CV_32F, 1, 0);
    cv::Sobel(grey, gy, CV_32F, 0, 1);
    cv::magnitude(gx, gy, magnitude);
    std::vector<float> values(magnitude.begin<float>(), magnitude.end<float>());
    auto at = values.begin() + std::ptrdiff_t(values.size() * 99 / 100);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

class TestFeatureAlignment : public QObject
{
    Q_OBJECT

private slots:
    void fitSimilarityAmongOutliers_data();
    void fitSimilarityAmongOutliers();
    void fitSimilarityRefusesDegenerate();
    void handheldPutBack();
    void engineWarpsAHandheldSet();
    void tripodStaysUnwarped_data();
    void tripodStaysUnwarped();
    void commonCropOfShifts_data();
    void commonCropOfShifts();
    void commonCropOfTurnLiesInside();
    void shiftMisfitMeasuresWhatShiftsLeave_data();
    void shiftMisfitMeasuresWhatShiftsLeave();
    void nearestTwoAsTheBruteForceMatcher_data();
    void nearestTwoAsTheBruteForceMatcher();
};

void TestFeatureAlignment::nearestTwoAsTheBruteForceMatcher_data()
{
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("trains");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("varyingBits");
    QTest::newRow("ORB-sized, every bit random") << 300 << 400 << 32 << 256;
    QTest::newRow("ORB-sized, four bits vary: ties everywhere") << 300 << 400 << 32 << 4;
    QTest::newRow("width not a multiple of eight") << 50 << 70 << 13 << 6;
    QTest::newRow("one train row") << 20 << 1 << 32 << 8;
}

// The matches, their order among equal distances included, are the library matcher's: which
// pairs pass the ratio test depends on it.
void TestFeatureAlignment::nearestTwoAsTheBruteForceMatcher()
{
    QFETCH(int, queries);
    QFETCH(int, trains);
    QFETCH(int, width);
    QFETCH(int, varyingBits);
    std::mt19937 random(uint32_t(queries * 7919 + trains * 31 + width + varyingBits));
    const auto descriptors = [&](int rows) {
        cv::Mat d(rows, width, CV_8UC1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < width; ++c) {
                // Only the lowest varyingBits bits of the row differ between descriptors.
                const int bit0 = 8 * c;
                uchar v = 0;
                for (int b = 0; b < 8; ++b)
                    if (bit0 + b < varyingBits && (random() & 1))
                        v |= uchar(1 << b);
                d.at<uchar>(r, c) = v;
            }
        }
        return d;
    };
    const cv::Mat query = descriptors(queries), train = descriptors(trains);
    std::vector<std::vector<cv::DMatch>> expected;
    cv::BFMatcher(cv::NORM_HAMMING).knnMatch(query, train, expected, 2);
    const std::vector<std::vector<cv::DMatch>> found = nearestTwoByHamming(query, train);
    QCOMPARE(found.size(), expected.size());
    for (size_t q = 0; q < found.size(); ++q) {
        QCOMPARE(found[q].size(), expected[q].size());
        for (size_t k = 0; k < found[q].size(); ++k) {
            const cv::DMatch &f = found[q][k], &e = expected[q][k];
            if (f.queryIdx != e.queryIdx || f.trainIdx != e.trainIdx || f.distance != e.distance)
                QFAIL(qPrintable(QStringLiteral("query %1, match %2: train %3 at %4, the library's %5 at %6")
                                     .arg(q)
                                     .arg(k)
                                     .arg(f.trainIdx)
                                     .arg(f.distance)
                                     .arg(e.trainIdx)
                                     .arg(e.distance)));
        }
    }
}

// Pairs that follow a known similarity (with a little noise) mixed with pairs that do not: the fit
// finds exactly the pairs that follow it, and the least squares refit on them puts the frame's
// points back to within a few hundredths of a pixel; the same pairs give the same fit again.
void TestFeatureAlignment::fitSimilarityAmongOutliers_data()
{
    QTest::addColumn<double>("turnDegrees");
    QTest::addColumn<double>("scale");
    QTest::addColumn<cv::Point2d>("shift");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<double>("outlierShare");
    QTest::addColumn<double>("noise");     // pixels, uniform in [-noise, noise] on each axis
    QTest::addColumn<double>("tolerance"); // pixels at the frame's corners

    // With noise the least squares fit is off by about the noise over the root of the inliers'
    // number, most at the corners.
    QTest::newRow("exact, no outliers") << 0.0 << 1.0 << cv::Point2d(3.25, -1.5) << 50 << 0.0 << 0.0 << 1e-3;
    QTest::newRow("turn and shift, 30 % outliers")
        << 1.5 << 1.0 << cv::Point2d(12, -7) << 400 << 0.3 << 0.3 << 0.1;
    QTest::newRow("scale and turn, 60 % outliers")
        << -4.0 << 1.04 << cv::Point2d(-20, 9) << 600 << 0.6 << 0.3 << 0.1;
    QTest::newRow("few pairs, 40 % outliers") << 0.5 << 0.98 << cv::Point2d(1, 2) << 25 << 0.4 << 0.2 << 0.3;
}

void TestFeatureAlignment::fitSimilarityAmongOutliers()
{
    QFETCH(double, turnDegrees);
    QFETCH(double, scale);
    QFETCH(cv::Point2d, shift);
    QFETCH(int, pairs);
    QFETCH(double, outlierShare);
    QFETCH(double, noise);
    QFETCH(double, tolerance);

    const cv::Size size(2000, 1333);
    const double turn = turnDegrees * CV_PI / 180.0;
    const cv::Matx23d truth(scale * std::cos(turn), -scale * std::sin(turn), shift.x, scale * std::sin(turn),
                            scale * std::cos(turn), shift.y);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, size.width - 1), y(0, size.height - 1), jitter(-1, 1);
    std::vector<cv::Point2f> from, to;
    std::vector<bool> outlier;
    for (int i = 0; i < pairs; ++i) {
        const cv::Point2d p(x(random), y(random));
        const bool wrong = i < int(std::lround(pairs * outlierShare));
        cv::Point2d q = apply(truth, p) + noise * cv::Point2d(jitter(random), jitter(random));
        // A wrong pair lands anywhere at least 10 pixels from where the similarity puts it.
        while (wrong && cv::norm(q - apply(truth, p)) < 10.0)
            q = cv::Point2d(x(random), y(random));
        from.emplace_back(p);
        to.emplace_back(q);
        outlier.push_back(wrong);
    }

    cv::Matx23d fit;
    std::vector<uchar> inliers;
    QVERIFY(fitSimilarity(from, to, 1.5, 5000, 0.999, fit, inliers));
    QCOMPARE(int(inliers.size()), pairs);
    for (int i = 0; i < pairs; ++i)
        QVERIFY2(bool(inliers[size_t(i)]) != outlier[size_t(i)], qPrintable(QString("pair %1").arg(i)));
    double largest = 0.0;
    for (const cv::Point2d &corner :
         {cv::Point2d(0, 0), cv::Point2d(size.width - 1, 0), cv::Point2d(0, size.height - 1),
          cv::Point2d(size.width - 1, size.height - 1)})
        largest = std::max(largest, cv::norm(apply(fit, corner) - apply(truth, corner)));
    QVERIFY2(largest <= tolerance, qPrintable(QString::number(largest)));

    cv::Matx23d again;
    std::vector<uchar> againInliers;
    QVERIFY(fitSimilarity(from, to, 1.5, 5000, 0.999, again, againInliers));
    QVERIFY(again == fit);
    QVERIFY(againInliers == inliers);
}

// Too few pairs, or pairs whose points all coincide, fix no similarity.
void TestFeatureAlignment::fitSimilarityRefusesDegenerate()
{
    cv::Matx23d fit;
    std::vector<uchar> inliers;
    QVERIFY(!fitSimilarity({}, {}, 1.5, 5000, 0.999, fit, inliers));
    QVERIFY(!fitSimilarity({cv::Point2f(5, 5)}, {cv::Point2f(6, 6)}, 1.5, 5000, 0.999, fit, inliers));
    const std::vector<cv::Point2f> same(30, cv::Point2f(100, 50));
    QVERIFY(!fitSimilarity(same, same, 1.5, 5000, 0.999, fit, inliers));
    QCOMPARE(int(inliers.size()), 30);
    QVERIFY(std::none_of(inliers.begin(), inliers.end(), [](uchar v) { return v != 0; }));
    // Two distinct pairs are enough, and fit exactly.
    QVERIFY(fitSimilarity({cv::Point2f(0, 0), cv::Point2f(10, 0)}, {cv::Point2f(1, 1), cv::Point2f(1, 11)},
                          1.5, 5000, 0.999, fit, inliers));
    QVERIFY(cv::norm(cv::Mat(fit), cv::Mat(cv::Matx23d(0, -1, 1, 1, 0, 1)), cv::NORM_INF) < 1e-9);
}

void TestFeatureAlignment::handheldPutBack()
{
    TVX_REQUIRE_TESTDATA("brackets/room");
    const cv::Mat reference = loadBgr(bracketFiles("room").at(3));
    const cv::Size size = reference.size();
    // Turned by 1 degree about the centre and shifted by (7, -4), two stops darker.
    cv::Matx23d moved =
        cv::Matx23d(cv::getRotationMatrix2D(cv::Point2f(size.width / 2.0f, size.height / 2.0f), 1.0, 1.0));
    moved(0, 2) += 7.0;
    moved(1, 2) += -4.0;
    cv::Mat handheld;
    cv::warpAffine(reference, handheld, moved, size, cv::INTER_CUBIC, cv::BORDER_REFLECT);
    handheld.convertTo(handheld, -1, 0.25);

    const std::vector<cv::Mat> frames = {handheld, reference};
    const std::vector<FeatureTransform> transforms = estimateFeatureTransforms(frames, 1);
    QCOMPARE(int(transforms.size()), 2);
    QVERIFY(transforms[1].identity);
    QVERIFY(transforms[0].found && !transforms[0].identity);
    const double before = gridResidual(moved, cv::Matx23d(1, 0, 0, 0, 1, 0), size);
    const double after = gridResidual(moved, transforms[0].toReference, size);
    qInfo("residual misalignment over the frame: %.2f px before, %.3f px after (%d inliers)", before, after,
          transforms[0].matches);
    QVERIFY2(after <= 0.5, qPrintable(QString::number(after)));

    // The warped picture against the reference: what is left of the shift by phase correlation.
    std::vector<cv::Mat> warped;
    cv::Rect crop;
    QVERIFY(warpToReference(frames, transforms, warped, &crop));
    QVERIFY(crop.width > size.width * 0.9 && crop.height > size.height * 0.85);
    QCOMPARE(warped[0].size(), crop.size());
    const cv::Point2d left = cv::phaseCorrelate(equalisedGrey(warped[0]), equalisedGrey(warped[1]));
    qInfo("phase correlation of the put-back picture with the reference: (%.3f, %.3f) px", left.x, left.y);
    QVERIFY(cv::norm(left) <= 0.5);
}

void TestFeatureAlignment::engineWarpsAHandheldSet()
{
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    // The ghost set with its middle photo turned by 1 degree and shifted by (7, -4), as from a hand.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList files;
    const QStringList sources = bracketFiles("ghost");
    for (int i = 0; i < sources.size(); ++i) {
        cv::Mat photo = loadBgr(sources.at(i));
        if (i == 1) {
            cv::Matx23d moved = cv::Matx23d(
                cv::getRotationMatrix2D(cv::Point2f(photo.cols / 2.0f, photo.rows / 2.0f), 1.0, 1.0));
            moved(0, 2) += 7.0;
            moved(1, 2) -= 4.0;
            cv::warpAffine(photo, photo, moved, photo.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT);
        }
        files << dir.filePath(QString("photo%1.png").arg(i));
        QVERIFY(matToQImage(photo).save(files.last()));
    }
    QStringList notes;
    IQHDREngine engine;
    engine.setNoteObserver([&](const QString &line, bool) { notes.append(line); });
    engine.setFiles(files);
    QCOMPARE(engine.createHDR(), int(IQHDREngine::Success));
    QVERIFY2(!notes.filter("Alignment: features used").isEmpty(), qPrintable(notes.join('\n')));
    QVERIFY(engine.hdr().cols < 900 && engine.hdr().rows < 600);
    const QImage automatic = engine.toneMap();

    IQHDREngine translated;
    translated.setAlignment(AlignMode::Translation);
    translated.setFiles(files);
    QCOMPARE(translated.createHDR(), int(IQHDREngine::Success));
    const QImage shifted = translated.toneMap();
    const auto bgr = [](const QImage &picture) {
        return qImageToMat(picture.convertToFormat(QImage::Format_RGB888), true);
    };
    // Doubled edges of the translation-only merge are single and sharp again.
    const double sharp = sharpness(bgr(automatic)), doubled = sharpness(bgr(shifted));
    qInfo(
        "strongest edges (99th percentile of the gradient): %.1f with features, %.1f with translations only",
        sharp, doubled);
    QVERIFY(sharp > 1.1 * doubled);
}

void TestFeatureAlignment::tripodStaysUnwarped_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("stillFrames");
    // ghost: on a tripod, MTB shifts all 0. room: MTB moves one photo by a pixel and the features
    // see a turn of under a tenth of a degree; too little to warp for in the automatic choice.
    QTest::newRow("ghost") << "ghost" << true;
    QTest::newRow("room") << "room" << false;
}

void TestFeatureAlignment::tripodStaysUnwarped()
{
    QFETCH(QString, set);
    QFETCH(bool, stillFrames);
    TVX_REQUIRE_TESTDATA("brackets/" + set);
    const QStringList files = bracketFiles(set);
    if (stillFrames) {
        for (const FeatureTransform &t : estimateFeatureTransforms(loadBgr(files), -1)) {
            QVERIFY(t.identity);
            QCOMPARE(t.toReference, cv::Matx23d(1, 0, 0, 0, 1, 0));
        }
    }
    QStringList notes;
    const cv::Mat translation = engineMap(files, AlignMode::Translation);
    const cv::Mat automatic = engineMap(files, AlignMode::Auto, &notes);
    QVERIFY(!translation.empty());
    // Kept translations say nothing more than they always did.
    QVERIFY2(notes.filter(QRegularExpression("^(Features|Alignment)")).isEmpty(),
             qPrintable(notes.join('\n')));
    if (stillFrames)
        QVERIFY2(notes.filter(QRegularExpression("^Shift of photo .*: \\(0, 0\\)")).size() == files.size(),
                 qPrintable(notes.join('\n')));
    std::vector<cv::Mat> others = {automatic};
    if (stillFrames)
        others.push_back(engineMap(files, AlignMode::Features));
    for (const cv::Mat &other : others) {
        QCOMPARE(other.size(), translation.size());
        QCOMPARE(cv::norm(other, translation, cv::NORM_INF), 0.0);
    }
}

void TestFeatureAlignment::commonCropOfShifts_data()
{
    QTest::addColumn<cv::Point2d>("shift");
    QTest::addColumn<cv::Rect>("crop");
    // A shifted picture covers the reference's frame from its shift on, a pixel in for the kernel.
    QTest::newRow("none") << cv::Point2d(0, 0) << cv::Rect(0, 0, 100, 80);
    QTest::newRow("right, up") << cv::Point2d(5, -3) << cv::Rect(6, 0, 94, 76);
    QTest::newRow("left, down, fraction") << cv::Point2d(-2.5, 4.25) << cv::Rect(0, 6, 96, 74);
    QTest::newRow("off the frame") << cv::Point2d(120, 0) << cv::Rect();
}

void TestFeatureAlignment::commonCropOfShifts()
{
    QFETCH(cv::Point2d, shift);
    QFETCH(cv::Rect, crop);
    FeatureTransform moved;
    moved.toReference = cv::Matx23d(1, 0, shift.x, 0, 1, shift.y);
    moved.identity = shift == cv::Point2d();
    QCOMPARE(commonCrop({FeatureTransform(), moved}, cv::Size(100, 80)), crop);
}

void TestFeatureAlignment::commonCropOfTurnLiesInside()
{
    const cv::Size size(300, 200);
    FeatureTransform turned;
    turned.toReference = cv::Matx23d(cv::getRotationMatrix2D(cv::Point2f(150, 100), 3.0, 1.02));
    turned.identity = false;
    const cv::Rect crop = commonCrop({turned, FeatureTransform()}, size);
    QVERIFY(crop.area() > size.area() / 2);
    cv::Matx23d inverse;
    cv::invertAffineTransform(turned.toReference, inverse);
    for (const cv::Point2d corner :
         {cv::Point2d(crop.x, crop.y), cv::Point2d(crop.br().x - 1, crop.y),
          cv::Point2d(crop.x, crop.br().y - 1), cv::Point2d(crop.br().x - 1, crop.br().y - 1)}) {
        const cv::Point2d source = apply(inverse, corner);
        QVERIFY(source.x >= 1 - 1e-9 && source.x <= size.width - 2 + 1e-9);
        QVERIFY(source.y >= 1 - 1e-9 && source.y <= size.height - 2 + 1e-9);
    }
    // One more row or column would leave the covered area somewhere.
    const cv::Rect wider(crop.x, crop.y, crop.width + 1, crop.height);
    const cv::Point2d outside = apply(inverse, cv::Point2d(wider.br().x - 1, wider.br().y - 1));
    const cv::Point2d outside2 = apply(inverse, cv::Point2d(wider.br().x - 1, wider.y));
    QVERIFY(outside.x > size.width - 2 || outside.y > size.height - 2 || outside.x < 1 || outside.y < 1 ||
            outside2.x > size.width - 2 || outside2.y > size.height - 2 || outside2.x < 1 || outside2.y < 1);
}

// A photo and a copy two stops darker, turned and shifted by a known amount, then moved back by
// whole-pixel shifts: the cheap check reads the misfit left at the corners to within a few tenths
// of a pixel, and says it cannot tell where a window pair has nothing to correlate.
void TestFeatureAlignment::shiftMisfitMeasuresWhatShiftsLeave_data()
{
    QTest::addColumn<double>("turnDegrees");
    QTest::addColumn<cv::Point2d>("shift");   // of the copy's content
    QTest::addColumn<cv::Point2d>("applied"); // the whole-pixel shift that moves it back
    QTest::addColumn<bool>("flat");           // the copy is one grey level

    QTest::newRow("still") << 0.0 << cv::Point2d(0, 0) << cv::Point2d(0, 0) << false;
    QTest::newRow("shift moved back") << 0.0 << cv::Point2d(5, -3) << cv::Point2d(-5, 3) << false;
    QTest::newRow("a fraction left over") << 0.0 << cv::Point2d(5.6, -3) << cv::Point2d(-5, 3) << false;
    QTest::newRow("shift not applied") << 0.0 << cv::Point2d(2, 1) << cv::Point2d(0, 0) << false;
    QTest::newRow("half a degree") << 0.5 << cv::Point2d(0, 0) << cv::Point2d(0, 0) << false;
    QTest::newRow("turn and shift moved back") << -0.3 << cv::Point2d(-4, 6) << cv::Point2d(4, -6) << false;
    QTest::newRow("nothing to correlate") << 0.0 << cv::Point2d(0, 0) << cv::Point2d(0, 0) << true;
}

void TestFeatureAlignment::shiftMisfitMeasuresWhatShiftsLeave()
{
    QFETCH(double, turnDegrees);
    QFETCH(cv::Point2d, shift);
    QFETCH(cv::Point2d, applied);
    QFETCH(bool, flat);
    TVX_REQUIRE_TESTDATA("brackets/room");
    const cv::Mat reference = loadBgr(bracketFiles("room").at(3));
    const cv::Size size = reference.size();
    cv::Matx23d moved = cv::Matx23d(
        cv::getRotationMatrix2D(cv::Point2f(size.width / 2.0f, size.height / 2.0f), turnDegrees, 1.0));
    moved(0, 2) += shift.x;
    moved(1, 2) += shift.y;
    cv::Mat copy;
    cv::warpAffine(reference, copy, moved, size, cv::INTER_CUBIC, cv::BORDER_REFLECT);
    copy.convertTo(copy, -1, 0.25);
    if (flat)
        copy.setTo(cv::Scalar::all(90));

    const std::vector<cv::Mat> frames = {copy, reference};
    const std::vector<cv::Point> shifts = {cv::Point(int(applied.x), int(applied.y)), cv::Point(0, 0)};
    const double misfit = shiftMisfit(frames, shifts, 1);
    if (flat) {
        QVERIFY2(std::isinf(misfit), qPrintable(QString::number(misfit)));
        return;
    }
    // What is left: the copy's content moved by `moved`, then by the applied shift.
    const double left = transformDistance(moved, -applied, size);
    qInfo("misfit left %.2f px, measured %.2f px", left, misfit);
    QVERIFY2(std::fabs(misfit - left) <= 0.3 + 0.1 * left,
             qPrintable(QString("%1 against %2").arg(misfit).arg(left)));
}

QTEST_GUILESS_MAIN(TestFeatureAlignment)
#include "tst_featurealignment.moc"
