/*
 * Checks the conversions between QImage and cv::Mat in both directions, the BGR conversion, the
 * aligned large-page allocations and readImage. PaddedImage wraps a seeded random buffer whose
 * rows carry extra bytes, so each test sees a row step longer than its pixels. The tests then
 * compare every pixel byte for byte, confirm the source buffer is left as it was, and check
 * whether the matrix shares the picture's memory or holds a copy. qImageToMat and matToQImage
 * write debug messages, so the tests that call them first register the expected text with
 * QTest::ignoreMessage, and QTest fails if that message never comes.
 */
#include "imageconversion.h"
#include "imagereading.h"
#include "testdata.h"

#include <QDir>
#include <QImageReader>
#include <QtTest>

#include <algorithm>
#include <random>

// Registering QImage::Format as a metatype lets it serve as a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// Only the formats these tests use are told apart: Indexed8 is 1 byte, RGB888 is 3, and every
// other format is counted as 4, which fits RGB32 and the ARGB32 variants.
int bytesPerPixel(QImage::Format format)
{
    return format == QImage::Format_Indexed8 ? 1 : format == QImage::Format_RGB888 ? 3 : 4;
}

// A picture over a buffer whose rows are longer than its pixels; the padding holds 0xEE.
struct PaddedImage
{
    PaddedImage(int width, int height, int padding, QImage::Format format)
    {
        // For example, width 5 in Indexed8 with padding 3 gives 8 bytes per row, so 4 rows take a
        // 32-byte buffer.
        const int bytesPerLine = width * bytesPerPixel(format) + padding;
        buffer.fill(char(0xEE), bytesPerLine * height);
        // A fixed seed gives the same pixel bytes on every run, so a failure can be repeated.
        std::mt19937 random(1234);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * bytesPerPixel(format); ++x)
                buffer[y * bytesPerLine + x] = char(random() & 0xFF);
        }
        // The QImage is built over the buffer, not a copy of it, so any write by a conversion
        // would show up in the buffer. The buffer is declared before the image, so the image is
        // destroyed first.
        image = QImage(reinterpret_cast<uchar *>(buffer.data()), width, height, bytesPerLine, format);
        if (format == QImage::Format_Indexed8) {
            // Deliberately not grey: the conversion must hand over indices, not colours.
            QVector<QRgb> table(256);
            // Index i maps to red i and blue 255 - i, so a conversion that looked colours up would
            // give different bytes from one that copied indices.
            for (int i = 0; i < 256; ++i)
                table[i] = qRgb(i, 0, 255 - i);
            image.setColorTable(table);
        }
    }

    QByteArray buffer;
    QImage image;
};

// Matrix bytes expected for one picture pixel: the same bytes, except RGB888 turns into B, G, R.
QByteArray expectedMatPixel(const QImage &image, int x, int y)
{
    // Reads the picture's bytes straight from the scan line at x times the pixel size, so padding
    // never enters the expected value.
    const int size = bytesPerPixel(image.format());
    QByteArray pixel(reinterpret_cast<const char *>(image.constScanLine(y)) + x * size, size);
    if (image.format() == QImage::Format_RGB888)
        std::reverse(pixel.begin(), pixel.end());
    return pixel;
}

} // namespace

class TestImageConversion : public QObject
{
    Q_OBJECT

private slots:
    void rgb888RoundTrip();
    void pictureToMatrix_data();
    void pictureToMatrix();
    void unsupportedFormatGivesEmptyMatrix();
    void matrixToPicture_data();
    void matrixToPicture();
    void unsupportedMatrixGivesNullPicture();
    void pictureToBgr_data();
    void pictureToBgr();
    void largeMatricesOnAlignedMemory();
    void jpegDecodesOntoLargePages();
    void readImageAppliesOrientation();
    void readImageReportsFailure();
};

void TestImageConversion::rgb888RoundTrip()
{
    QImage image(2, 1, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));

    // With clone true the matrix must own its bytes. The red pixel should come out as 0, 0, 255
    // and the blue one as 255, 0, 0, which is B, G, R order.
    const cv::Mat mat = qImageToMat(image, true);
    QCOMPARE(mat.type(), CV_8UC3);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(mat.data), 6), QByteArray("\0\0\xFF\xFF\0\0", 6));

    // The reverse conversion has to restore R, G, B order in the picture.
    const QImage back = matToQImage(mat);
    QCOMPARE(back.format(), QImage::Format_RGB888);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back.constBits()), 6),
             QByteArray("\xFF\0\0\0\0\xFF", 6));
}

void TestImageConversion::pictureToMatrix_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("clone");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("diagnostic");

    struct Case
    {
        QImage::Format format;
        const char *name;
        int width;
        int padding;
        int type;
    };
    const Case cases[] = {
        {QImage::Format_Indexed8, "Indexed8", 5, 3, CV_8UC1},
        {QImage::Format_RGB32, "RGB32", 3, 4, CV_8UC4},
        {QImage::Format_ARGB32, "ARGB32", 3, 12, CV_8UC4},
        {QImage::Format_ARGB32_Premultiplied, "ARGB32_Premultiplied", 4, 8, CV_8UC4},
        {QImage::Format_RGB888, "RGB888", 5, 5, CV_8UC3},
    };
    for (const Case &c : cases) {
        for (bool clone : {false, true}) {
            // Each format runs both with and without cloning. The row name gets " clone" added,
            // and the expected debug text is the format's enum name.
            QTest::addRow("%s%s", c.name, clone ? " clone" : "")
                << c.format << c.width << c.padding << clone << c.type
                << QString("QImage::Format_%1").arg(c.name);
        }
    }
}

void TestImageConversion::pictureToMatrix()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, width);
    QFETCH(int, padding);
    QFETCH(bool, clone);
    QFETCH(int, type);
    QFETCH(QString, diagnostic);

    const int height = 4;
    const PaddedImage padded(width, height, padding, format);
    // This snapshot proves afterwards that the conversion wrote nothing into the source buffer,
    // padding included.
    const QByteArray before = padded.buffer;

    QTest::ignoreMessage(QtDebugMsg, qPrintable(diagnostic));
    const cv::Mat mat = qImageToMat(padded.image, clone);

    QCOMPARE(mat.type(), type);
    QCOMPARE(mat.rows, height);
    QCOMPARE(mat.cols, width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QByteArray actual(reinterpret_cast<const char *>(mat.ptr(y, x)), int(mat.elemSize()));
            QCOMPARE(actual, expectedMatPixel(padded.image, x, y));
        }
    }
    QCOMPARE(padded.buffer, before);

    const auto *first = reinterpret_cast<const uchar *>(padded.buffer.constData());
    // The matrix shares memory exactly when its first byte lies inside the picture's buffer.
    const bool intoPicture = mat.data >= first && mat.data < first + padded.buffer.size();
    // RGB888 is always copied, because its bytes must be reordered into B, G, R. Every other
    // format is shared unless a clone was asked for.
    const bool shares = !clone && format != QImage::Format_RGB888;
    QCOMPARE(intoPicture, shares);
    // A shared matrix has to step over the padding, e.g. Indexed8 with width 5 and padding 3 gives
    // a step of 8, not 5.
    if (shares)
        QCOMPARE(mat.step[0], size_t(padded.image.bytesPerLine()));
}

void TestImageConversion::unsupportedFormatGivesEmptyMatrix()
{
    QImage grey(4, 3, QImage::Format_Grayscale8);
    grey.fill(100);
    QTest::ignoreMessage(QtDebugMsg, "QImage::Format_Grayscale8");
    QVERIFY(qImageToMat(grey, true).empty());
    QTest::ignoreMessage(QtDebugMsg, "QImage::Format_RGB16");
    QVERIFY(qImageToMat(QImage(2, 2, QImage::Format_RGB16), false).empty());
}

void TestImageConversion::matrixToPicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("padding");
    QTest::addColumn<QImage::Format>("format");

    QTest::newRow("8UC1") << int(CV_8UC1) << 0 << QImage::Format_Indexed8;
    QTest::newRow("8UC1 padded") << int(CV_8UC1) << 3 << QImage::Format_Indexed8;
    QTest::newRow("8UC3") << int(CV_8UC3) << 0 << QImage::Format_RGB888;
    QTest::newRow("8UC3 padded") << int(CV_8UC3) << 2 << QImage::Format_RGB888;
    QTest::newRow("8UC4") << int(CV_8UC4) << 0 << QImage::Format_ARGB32;
    QTest::newRow("8UC4 padded") << int(CV_8UC4) << 5 << QImage::Format_ARGB32;
}

void TestImageConversion::matrixToPicture()
{
    QFETCH(int, type);
    QFETCH(int, padding);
    QFETCH(QImage::Format, format);

    // A column range of a wider matrix: its row step is longer than its pixels.
    const int width = 5, height = 3;
    cv::Mat whole(height, width + padding, type);
    cv::randu(whole, 0, 256);
    // Taking a column range leaves the parent's step, so with padding 3 the rows are longer than
    // their 5 pixels. With padding 0 the view is continuous, and the check before conversion
    // confirms which case applies.
    cv::Mat mat = whole.colRange(0, width);
    QCOMPARE(mat.step[0] > mat.elemSize() * size_t(width), padding > 0);

    if (type == CV_8UC4)
        QTest::ignoreMessage(QtDebugMsg, "CV_8UC4");
    const QImage image = matToQImage(mat);
    // The matrix is copied and then overwritten with 7s, so the picture passes only if it holds
    // its own pixels rather than pointing into the matrix.
    const cv::Mat original = mat.clone();
    mat.setTo(cv::Scalar::all(7));

    QCOMPARE(image.format(), format);
    QCOMPARE(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QByteArray expected(reinterpret_cast<const char *>(original.ptr(y, x)),
                                      int(original.elemSize()));
            QByteArray actual(reinterpret_cast<const char *>(image.constScanLine(y)) +
                                  x * original.elemSize(),
                              int(original.elemSize()));
            // The picture stores R, G, B while the matrix held B, G, R, so the actual bytes are
            // reversed before comparing.
            if (format == QImage::Format_RGB888)
                std::reverse(actual.begin(), actual.end());
            QCOMPARE(actual, expected);
        }
    }
    // A one-channel matrix becomes an Indexed8 picture with an opaque grey table, where each index
    // is its own grey level.
    if (format == QImage::Format_Indexed8) {
        const QVector<QRgb> table = image.colorTable();
        QCOMPARE(table.size(), 256);
        for (int i = 0; i < 256; ++i)
            QCOMPARE(table.at(i), qRgba(i, i, i, 255));
    }
}

void TestImageConversion::unsupportedMatrixGivesNullPicture()
{
    // Matrices of float or 16-bit depth have no matching picture format. They must give a null
    // picture together with a debug message.
    const cv::Mat floats(2, 2, CV_32FC3, cv::Scalar::all(0.5));
    QTest::ignoreMessage(QtDebugMsg, "ERROR: Mat could not be converted to QImage. 21");
    QVERIFY(matToQImage(floats).isNull());

    const cv::Mat shorts(2, 2, CV_16UC1, cv::Scalar::all(3));
    QTest::ignoreMessage(QtDebugMsg, "ERROR: Mat could not be converted to QImage. 2");
    QVERIFY(matToQImage(shorts).isNull());
}

void TestImageConversion::pictureToBgr_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("padding");
    QTest::newRow("RGB32, the JPEG decoder's") << QImage::Format_RGB32 << 0;
    QTest::newRow("RGB32 with padded rows") << QImage::Format_RGB32 << 12;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32 << 4;
    QTest::newRow("RGB888") << QImage::Format_RGB888 << 5;
    QTest::newRow("Indexed8, coloured table") << QImage::Format_Indexed8 << 3;
}

// Whatever the picture's format, the B, G, R bytes are those of its conversion to RGB888, the one
// fast path (RGB32) included.
void TestImageConversion::pictureToBgr()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, padding);
    // The width of 37 and height of 11 give odd row lengths, so any alignment assumption in a fast
    // path would misplace pixels.
    const PaddedImage padded(37, 11, padding, format);
    const cv::Mat bgr = qImageToBgr(padded.image);
    QCOMPARE(bgr.type(), CV_8UC3);
    QCOMPARE(bgr.cols, 37);
    QCOMPARE(bgr.rows, 11);
    // Qt's own conversion to RGB888 is the reference. The comparison then reads each BGR pixel in
    // reverse.
    const QImage rgb = padded.image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar *want = rgb.constScanLine(y) + 3 * x;
            const cv::Vec3b got = bgr.at<cv::Vec3b>(y, x);
            if (got[0] != want[2] || got[1] != want[1] || got[2] != want[0])
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        }
    }
}

// A matrix of 2 MB or more starts on a 2 MB boundary (where huge pages can back it), a small one
// on a cache line; rows keep their step, and memory the caller hands over is neither copied nor
// freed.
void TestImageConversion::largeMatricesOnAlignedMemory()
{
    cv::Mat large;
    large.allocator = largePageAllocator();
    // The matrix is 1000 × 1001 × 3 = 3,003,000 bytes, above 2 MB (2,097,152), so it must be 2 MB
    // aligned. Its step stays 3003 with no added padding.
    large.create(1000, 1001, CV_8UC3);
    QCOMPARE(reinterpret_cast<quintptr>(large.data) % (quintptr(2) << 20), quintptr(0));
    QCOMPARE(large.step[0], size_t(3003));
    large.setTo(cv::Scalar(1, 2, 3));
    QCOMPARE(large.at<cv::Vec3b>(999, 1000), cv::Vec3b(1, 2, 3));

    cv::Mat small;
    small.allocator = largePageAllocator();
    // This one is only 60 bytes, so it checks the cache-line alignment of 64 instead.
    small.create(3, 5, CV_32FC1);
    QCOMPARE(reinterpret_cast<quintptr>(small.data) % 64, quintptr(0));

    std::vector<uchar> own(4 * 16, 7);
    {
        // The matrix wraps caller memory with a 16-byte step over 10 used columns. Both references
        // drop at the end of the scope, and the vector must survive with its contents intact.
        const cv::Mat view(4, 10, CV_8UC1, own.data(), 16);
        cv::Mat shared = view; // a second reference, released first
        QCOMPARE(shared.data, own.data());
        QCOMPARE(shared.step[0], size_t(16));
    }
    QCOMPARE(own[63], uchar(7));

    // At 1001 × 4 = 4004 bytes per row and 700 rows, this is 2,802,800 bytes, large enough for 2
    // MB alignment.
    const QImage picture = largePageImage(QSize(1001, 700), QImage::Format_RGB32);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.bytesPerLine(), 4004);
    QCOMPARE(reinterpret_cast<quintptr>(picture.constBits()) % (quintptr(2) << 20), quintptr(0));
    // An empty size or an invalid format must give a null picture, not an allocation.
    QVERIFY(largePageImage(QSize(0, 10), QImage::Format_RGB32).isNull());
    QVERIFY(largePageImage(QSize(10, 10), QImage::Format_Invalid).isNull());
}

// The JPEG decoder writes into the picture readImage sets up on large pages, and the pixels are
// those of a plain read.
void TestImageConversion::jpegDecodesOntoLargePages()
{
    TVX_REQUIRE_TESTDATA("brackets/ghost/IMG_0959.JPG");
    const QString path = testDataPath("brackets/ghost/IMG_0959.JPG");
    QString error;
    const QImage image = readImage(path, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // The image must be at least 2 MB, or the alignment check below would not be testing
    // large-page placement.
    QVERIFY(image.sizeInBytes() >= (qsizetype(2) << 20));
    QCOMPARE(reinterpret_cast<quintptr>(image.constBits()) % (quintptr(2) << 20), quintptr(0));
    QImageReader plain(path);
    const QImage expected = plain.read();
    QCOMPARE(image.format(), expected.format());
    // QImage equality compares the pixels, so the large-page decode must match the plain reader
    // exactly.
    QVERIFY(image == expected);
}

void TestImageConversion::readImageAppliesOrientation()
{
    TVX_REQUIRE_TESTDATA("exif/orientation6_le.jpg");
    const QString path = testDataPath("exif/orientation6_le.jpg");

    QString error;
    const QImage image = readImage(path, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // Only the size is checked here, not the pixels.
    QCOMPARE(image.size(), QSize(1536, 2048));
}

void TestImageConversion::readImageReportsFailure()
{
    // The temporary directory and the files in it are removed when the test ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(dir.filePath("notes.jpg"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();

    QString error;
    // The .jpg name over plain text checks that readImage reports a failure when decoding fails,
    // not just when a file is missing.
    QVERIFY(readImage(text.fileName(), &error).isNull());
    QVERIFY(!error.isEmpty());
    // The error is cleared so that the check after the missing-file read cannot pass on the first
    // failure's message.
    error.clear();
    QVERIFY(readImage(dir.filePath("missing.png"), &error).isNull());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestImageConversion)
#include "tst_imageconversion.moc"
