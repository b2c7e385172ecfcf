/*
 * Runs the command-line tool as a child process and checks its exit codes, its standard output and
 * error, and the files it leaves behind, in several cases against what the program's own libraries
 * give when run inside the test. runTool starts the tool with arguments, a working folder and an
 * environment, and gathers one Run. The helpers in the anonymous namespace build the inputs:
 * bracket sets from the test data, awkward files (Fixtures), hand-made TIFFs and PNGs
 * (unsoundPhoto), and cached in-process merges to compare against. Most cases work in a
 * QTemporaryDir of their own, so they can also check that no output or temporary file is left
 * beside the expected ones. initTestCase must run first: it sets m_testData and the environment
 * the later runs inherit.
 */
#include "exposurefixtures.h"
#include "gainmapjpeg.h"
#include "hdrencoding.h"
#include "hdrrendition.h"
#include "imageconversion.h"
#include "imagereading.h"
#include "iqadjustingparams.h"
#include "iqadjustingprocessor.h"
#include "iqexifrecord.h"
#include "iqhdrengine.h"
#include "rawdevelop.h"
#include "syntheticraw.h"
#include "testdata.h"

#include <QColorSpace>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers the parameter struct with Qt's meta-type system so that adjustMatchesPipeline_data can
// put whole IQAdjustingParams values into a QTest data column.
Q_DECLARE_METATYPE(IQAdjustingParams)

namespace {

// Result of one tool run. exitCode stays -1 when the tool did not finish within the wait or was
// ended by a signal, so any comparison with a real exit code then fails.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The main window's English texts of the merge errors.
const char ReadFailedText[] = "The selected image cannot be opened. It is either damaged or unsupported.";
const char SameSizeText[] = "Sorry, the source images resolution must be the same for each photo in the set.";

// Starts the program, waits up to 60 seconds and reads both streams only after it has ended,
// decoding them with the local 8-bit codec. The default environment is read at each call, so
// variables set earlier with qputenv, as initTestCase does, reach the tool too. A different
// program (a shell, prlimit, setpriv) can be given to wrap the tool.
Run runTool(const QStringList &arguments, const QString &workingDirectory = QString(),
            const QString &program = TELLVOX_CLI,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    // waitForFinished fails on timeout and when the program could not be started; a crash counts
    // as failure as well, and in all these cases the default Run with exit code -1 and empty texts
    // is returned.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The starts of the alignment's lines, one per photo.
QStringList shifts(int count)
{
    // Only the part up to the opening parenthesis is fixed, because the measured time and shift
    // follow; for a count of 2 this gives "Shift of photo 1 (" and "Shift of photo 2 (", which
    // callers match with startsWith.
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QString("Shift of photo %1 (").arg(i);
    return lines;
}

// Lists the set's JPEG and PNG files, without subfolders, sorted by name; a missing set gives an
// empty list. That order is the order the photos are passed to the tool, so it fixes the numbering
// of the "Reading photo N of M" lines.
QStringList bracketFiles(const QDir &testData, const QString &set)
{
    const QDir dir(testData.filePath("brackets/" + set));
    QStringList files;
    for (const QString &name : dir.entryList({"*.jpg", "*.JPG", "*.png"}, QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

// What the program itself makes of a set: the tone-mapped picture and the radiance map.
struct EngineResult
{
    QImage picture;
    cv::Mat hdr;
};

// Merged once per set and program run: several cases compare against the same set.
const EngineResult &engineResult(const QStringList &files)
{
    // Lives for the whole test program. The key is the list of paths in order, so the same files
    // in another order would be merged again.
    static QHash<QString, EngineResult> merged;
    const QString key = files.join('\n');
    auto found = merged.constFind(key);
    if (found != merged.constEnd())
        return *found;
    IQHDREngine engine;
    engine.setFiles(files);
    EngineResult result;
    // A return of 0 is taken as success; otherwise the result stays empty, and the callers' checks
    // on a null picture or an empty map fail.
    if (engine.createHDR() == 0) {
        result.picture = engine.toneMap(DefaultToneMapping);
        // clone gives the cached map its own pixel data, independent of the engine that is cleared
        // on the next line.
        result.hdr = engine.hdr().clone();
    }
    engine.clear();
    // A failed merge is cached as well, so a set that fails once is not merged again in this run
    // of the tests.
    return *merged.insert(key, result);
}

// Returns an empty array when the file cannot be opened, which cannot be told apart from an empty
// file; the callers compare against contents they know to be non-empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Awkward inputs in a folder, named in test rows by a word in capitals: BAD a text file named
// .jpg, DIR a folder named .png, FIFO a named pipe named .jpg, MISSING a photo that is not there.
class Fixtures
{
public:
    // m_valid ends up true only if the text file was written, the folder was made and the named
    // pipe was created; mkfifo takes the path as encoded bytes.
    explicit Fixtures(const QTemporaryDir &dir) : m_dir(dir.path())
    {
        QFile text(m_dir.filePath("notes.jpg"));
        m_valid = text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0;
        text.close();
        m_valid = m_valid && m_dir.mkdir("folder.png") &&
                  ::mkfifo(QFile::encodeName(m_dir.filePath("pipe.jpg")).constData(), 0644) == 0;
    }

    bool isValid() const { return m_valid; }

    // Works on a copy. Each pass of the loop replaces the first remaining whole-word token with a
    // full path in the fixture folder, so "BAD/merged.png" becomes
    // "<folder>/notes.jpg/merged.png", a path that runs through a plain file. MISSING maps to
    // missing.jpg, which is never created. Texts without a token come back unchanged.
    QStringList apply(QStringList texts) const
    {
        // The word boundaries keep a token from matching inside a longer word; only a capitalised
        // word standing on its own is replaced.
        static const QRegularExpression word("\\b(BAD|DIR|FIFO|MISSING)\\b");
        for (QString &text : texts) {
            QRegularExpressionMatch match;
            while ((match = word.match(text)).hasMatch()) {
                const QString name = match.captured(1) == "BAD"    ? "notes.jpg"
                                     : match.captured(1) == "DIR"  ? "folder.png"
                                     : match.captured(1) == "FIFO" ? "pipe.jpg"
                                                                   : "missing.jpg";
                text.replace(match.capturedStart(), match.capturedLength(), m_dir.filePath(name));
            }
        }
        return texts;
    }

    // Files in the folder besides the fixtures, hidden ones included.
    QStringList leftOver() const
    {
        // folder.png is not listed because QDir::Files leaves out directories; the pipe is listed
        // thanks to QDir::System and removed by name below. Hidden is included so that a temporary
        // file whose name starts with a dot is caught.
        QStringList files = m_dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.removeOne("notes.jpg");
        files.removeOne("pipe.jpg");
        return files;
    }

private:
    QDir m_dir;
    bool m_valid = false;
};

// Largest difference of two radiance maps of one size, relative to the brightest channel of
// each pixel (the precision of a shared-exponent format); infinity when the shapes differ.
double radianceDifference(const cv::Mat &a, const cv::Mat &b)
{
    // Any difference in size or pixel type returns infinity, so a caller's check against a
    // tolerance fails instead of reading out of bounds.
    if (a.size() != b.size() || a.type() != CV_32FC3 || b.type() != CV_32FC3)
        return INFINITY;
    double worst = 0.0;
    for (int y = 0; y < a.rows; ++y) {
        for (int x = 0; x < a.cols; ++x) {
            const cv::Vec3f pa = a.at<cv::Vec3f>(y, x), pb = b.at<cv::Vec3f>(y, x);
            // The scale comes from the second map, the expected one. For example pa = (1.0, 2.0,
            // 4.0) and pb = (1.0, 2.0, 4.03) give scale 4.03 and a worst of 0.03 / 4.03 ≈ 0.0074,
            // within the 1/128 ≈ 0.0078 allowed for a Radiance map.
            const double scale = std::max({pb[0], pb[1], pb[2]});
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::fabs(double(pa[c]) - pb[c]) / scale);
        }
    }
    return worst;
}

// A photo the merge must refuse, or whose metadata it must leave out, made in folder from the token
// that names it: half, float (RGB TIFFs of 16-bit half or 32-bit float samples), empty (a TIFF
// stating 12000 x 12000 without picture data), huge (one stating 30000 x 30000), black, white (PNGs
// of nothing else). Any other token is a path. Empty when the file cannot be written.
QString unsoundPhoto(const QString &token, int index, const QString &folder)
{
    // The index keeps files of the same token apart: three "half" photos become half_0.tif,
    // half_1.tif and half_2.tif. Only black and white frames are PNGs.
    const QString path = QDir(folder).filePath(
        QString("%1_%2.%3").arg(token).arg(index).arg(token == "black" || token == "white" ? "png" : "tif"));
    QByteArray bytes;
    if (token == "black" || token == "white") {
        // A 64 x 48 frame of one colour, so the whole picture is black, or white at the top of the
        // range.
        QImage frame(64, 48, QImage::Format_RGB888);
        frame.fill(token == "white" ? Qt::white : Qt::black);
        return frame.save(path) ? path : QString();
    } else if (token == "half" || token == "float") {
        // Bits per sample. The strip then holds width × height × 3 × bits / 8 bytes: 16 × 12 × 3 ×
        // 16 / 8 = 1152 for half floats and 2304 for 32-bit floats.
        const quint16 bits = token == "half" ? 16 : 32;
        const quint32 width = 16, height = 12;
        // One sample value, repeated below for every channel of every pixel, in the little-endian
        // order the "II" header announces.
        QByteArray sample = token == "half" ? QByteArray("\x00\x38", 2) : QByteArray("\x00\x00\x00\x3f", 4);
        // An eight-byte little-endian TIFF header whose last four bytes, the offset of the first
        // directory, stay zero until appendIfd says where the directory landed.
        bytes = QByteArray("II*\0\0\0\0\0", 8);
        for (quint32 i = 0; i < width * height * 3; ++i)
            bytes += sample;
        // The directory goes after the samples. Its entries give the size, the depth of each of
        // the three channels, a single strip starting at byte 8 right after the header with the
        // byte count computed above, and a sample format marking all three channels as floating
        // point, which is what the merge is expected to name in its refusal.
        const quint32 ifd =
            appendIfd(bytes, {longEntry(256, width), longEntry(257, height),
                              shortEntry(258, {bits, bits, bits}), shortEntry(259, {1}), shortEntry(262, {2}),
                              longEntry(273, 8), shortEntry(277, {3}), longEntry(278, height),
                              longEntry(279, width * height * 3 * bits / 8), shortEntry(339, {3, 3, 3})});
        // Points the header at the directory that was just appended.
        qToLittleEndian(ifd, bytes.data() + 4);
    } else if (token == "empty" || token == "huge") {
        // One strip, said to start where the file ends.
        const quint32 side = token == "huge" ? 30000 : 12000;
        bytes = QByteArray("II*\0\0\0\0\0", 8);
        // The strip's offset is written as 0 here and set below, once the directory has been
        // appended and the file's final size is known.
        const quint32 ifd =
            appendIfd(bytes, {longEntry(256, side), longEntry(257, side), shortEntry(258, {8, 8, 8}),
                              shortEntry(259, {1}), shortEntry(262, {2}), longEntry(273, 0),
                              shortEntry(277, {3}), longEntry(278, side), longEntry(279, side * side * 3)});
        qToLittleEndian(ifd, bytes.data() + 4);
        // ifd + 2 skips the entry count, 5 × 12 skips the five entries before the strip offset,
        // and + 8 skips that entry's tag, type and count, landing on its value. bytes.size() is
        // now the whole file's size, so the strip is said to start exactly where the file ends.
        qToLittleEndian(quint32(bytes.size()), bytes.data() + ifd + 2 + 5 * 12 + 8);
    } else {
        // Any other token is handed back unchanged as a path and no file is written; this is how
        // real photos are mixed in with made ones.
        return token;
    }
    QFile file(path);
    // An empty path tells the caller that the file could not be written; mergeRefusesUnsoundPhotos
    // checks for it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

QString exifLine(const QString &path, int code, double seconds)
{
    // Builds one line as the exif command prints it: path, code and seconds, separated by tabs.
    // %.17g gives enough digits for a double to compare exactly as text; 4.0 prints as "4", which
    // is the "\t4\n" expected in namesInvalidInTheLocale.
    return QString::asprintf("%s\t%d\t%.17g", qPrintable(path), code, seconds);
}

} // namespace

// Each private slot is one test case; a slot ending in _data fills the QTest rows for the slot of
// the same name, which then runs once per row.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolOptions_data();
    void toolOptions();
    void exifAgreesWithSampleTimes();
    void exifReadsTiffAndRaw();
    void exifReportsUnreadableFiles();
    void mergeMatchesEngine_data();
    void mergeMatchesEngine();
    void mergeWritesRadianceMap_data();
    void mergeWritesRadianceMap();
    void mergeFailures_data();
    void mergeFailures();
    void mergeRefusesUnsoundPhotos_data();
    void mergeRefusesUnsoundPhotos();
    void damagedMetadataIsLeftOut_data();
    void damagedMetadataIsLeftOut();
    void mergeRawBracketWritesDng();
    void toneMapOfSavedMapIsMergesPicture_data();
    void toneMapOfSavedMapIsMergesPicture();
    void fusionBlendsThePhotos();
    void unwritableOutputKeepsGoodFile_data();
    void unwritableOutputKeepsGoodFile();
    void parallelRunsAgree();
    void interruptedWriteLeavesNoTemporaryFile_data();
    void interruptedWriteLeavesNoTemporaryFile();
    void outputIsNeverASource_data();
    void outputIsNeverASource();
    void permissionProblemsNamed_data();
    void permissionProblemsNamed();
    void namesInvalidInTheLocale();
    void adjustMatchesPipeline_data();
    void adjustMatchesPipeline();
    void adjustRefusesWrongUsage_data();
    void adjustRefusesWrongUsage();
    void picturesCarryMetadataAndQuality();
    void picturesForHdrScreens_data();
    void picturesForHdrScreens();
    void picturesPassExifValidation();
    void threadCountLeavesFilesAlone_data();
    void threadCountLeavesFilesAlone();
    void threadsOptionChecked_data();
    void threadsOptionChecked();

private:
    // The test data folder, set in initTestCase and used by almost every case to find the
    // brackets, samples and RAW files.
    QDir m_testData;
};

void TestCli::initTestCase()
{
    m_testData = testDataDir();
    TVX_REQUIRE_TESTDATA("exif");
    // The tool has to exist before anything is run; its path is the failure message.
    QVERIFY2(QFile::exists(TELLVOX_CLI), TELLVOX_CLI);
    // The engine's diagnostic lines of the in-process comparisons are of no use here.
    QLoggingCategory::setFilterRules("default.debug=false");
    // The library reads OpenEXR files only when asked to.
    qputenv("OPENCV_IO_ENABLE_OPENEXR", "1");
}

// In every row the two text columns are substrings of the output. An empty QString is contained in
// any text, so an empty column places no demand on that stream.
void TestCli::toolOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");

    // The trailing newline is part of the expected text, so the version line must end there with
    // nothing after the version.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "tellvox-hdr-cli " TELLVOX_VERSION "\n"
                               << QString();
    QTest::newRow("--help lists the commands") << QStringList{"--help"} << 0 << "  exif " << QString();
    QTest::newRow("exif --help") << QStringList{"exif", "--help"} << 0 << "exif FILE..." << QString();
    // Wrong usage is 2 for every command and for the tool itself; the help goes to standard error.
    QTest::newRow("no command") << QStringList() << 2 << QString() << "No command given.\nUsage:";
    // The unknown command has to be named in double quotes in the error.
    QTest::newRow("unknown command") << QStringList{"blend", "a.jpg"} << 2 << QString() << "\"blend\"";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << QString() << "frobnicate";
    // The unknown short option has to be named in single quotes, as 'q'.
    QTest::newRow("exif unknown option") << QStringList{"exif", "-q", "a.jpg"} << 2 << QString() << "'q'";
    QTest::newRow("--help lists merge") << QStringList{"--help"} << 0 << "  merge " << QString();
    QTest::newRow("--help lists the exit codes")
        << QStringList{"--help"} << 0 << "5 any other failure" << QString();
    QTest::newRow("merge --help") << QStringList{"merge", "--help"} << 0 << "merge PHOTO PHOTO PHOTO..."
                                  << QString();
    QTest::newRow("merge --help: --max-megapixels")
        << QStringList{"merge", "--help"} << 0 << "--max-megapixels <N>" << QString();
    QTest::newRow("adjust --help: --max-megapixels")
        << QStringList{"adjust", "--help"} << 0 << "--max-megapixels <N>" << QString();
    QTest::newRow("exif without files") << QStringList{"exif"} << 2 << QString() << "no FILE given\nUsage:";
}

void TestCli::toolOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // On failure the whole stream is printed, so a mismatch shows what the tool actually said.
    QVERIFY2(run.out.contains(stdoutHas), qPrintable(run.out));
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
}

// All samples go to one run, and the comparison needs one line per file in the order given, with
// an empty standard error: files whose time cannot be read still end in exit code 0 and report
// their code on standard output.
void TestCli::exifAgreesWithSampleTimes()
{
    // Exposure times as the sample folder's README lists them; 0 where the reader finds none.
    const struct
    {
        const char *file;
        int code;
        double seconds;
    } samples[] = {
        {"exif/canon_40d_le.jpg", 0, 1.0 / 160},
        {"exif/minolta_z3_be.jpg", 0, 1.0 / 40},
        {"exif/odd_rational_be.jpg", 0, 10000.0 / 1140250},
        {"exif/large_rational_le.jpg", 0, 2147484.0 / 1073741824},
        {"exif/long_4s_le.jpg", 0, 4.0},
        {"exif/orientation6_le.jpg", 0, 1.0 / 60},
        {"exif/no_exposure_time_be.jpg", 0, 0.0},
        {"exif/xmp_app1_before_exif.jpg", 1983, 0.0},
        {"exif/no_exif_jfif_only.jpg", 1983, 0.0},
        {"exif/no_app1_vendor_app12.jpg", 1983, 0.0},
        {"exif/no_app_segments.jpg", 1983, 0.0},
        {"brackets/room/stack_room_exp_0.jpg", 0, 2.0},
        {"brackets/room/stack_room_exp_3.jpg", 0, 1.0 / 30},
        {"brackets/ghost/IMG_0961.JPG", 0, 1.0 / 6},
        {"brackets/memorial/memorial0062.png", 1982, 0.0},
        // Camera RAW files built on TIFF, read as the merge reads them.
        {"raw/nikon_d7100_preview_only.nef", 0, 10.0 / 300},
        {"raw/sony_slt_a55_preview_only.arw", 0, 1.0 / 100},
    };

    QStringList arguments{"exif"};
    QStringList expected;
    for (const auto &sample : samples) {
        const QString path = m_testData.filePath(sample.file);
        arguments << path;
        expected << exifLine(path, sample.code, sample.seconds);
    }

    // A single run with every sample; one file that failed to read would change the exit code and
    // add text to standard error.
    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, 0);
    // SkipEmptyParts drops the empty piece after the final newline.
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(run.err, QString());
}

void TestCli::exifReadsTiffAndRaw()
{
    // A TIFF whose tags follow the pixels, as raw converters write them, and a RAW type that is no
    // TIFF (LibRaw's parser: 5 s from the APEX value).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(16, 8, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    const QString tiff = dir.filePath("shot.tif");
    QFile out(tiff);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // tiffWithExposure is a shared helper; the line expected below is 1/250 s.
    QVERIFY(out.write(tiffWithExposure(picture, {1, 250, 200, 56})) > 0);
    out.close();
    const QString crw = m_testData.filePath("raw/canon_eos_d30.crw");

    const Run run = runTool({"exif", tiff, crw});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Exactly two lines: the TIFF first, then the CRW, in argument order.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), exifLine(tiff, 0, 1.0 / 250));
    const QStringList fields = lines.at(1).split('\t');
    QCOMPARE(fields.value(0), crw);
    QCOMPARE(fields.value(1), QString("0"));
    // The CRW's time is checked within 0.05 s of 5 rather than as exact text, since it is derived
    // from an APEX value and not stored as a fraction.
    QVERIFY2(qAbs(fields.value(2).toDouble() - 5.0) < 0.05, qPrintable(lines.at(1)));
}

// A missing file, a good photo and a folder. The tool must still print the good photo's line, end
// with exit code 1, and report each failure on standard error as a line starting with the path and
// a tab, in the order given.
void TestCli::exifReportsUnreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath("missing.jpg");
    const QString good = m_testData.filePath("exif/long_4s_le.jpg");

    const Run run = runTool({"exif", missing, good, dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, exifLine(good, 0, 4.0) + '\n');
    const QStringList errors = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    QVERIFY2(errors.at(0).startsWith(missing + '\t'), qPrintable(run.err));
    QVERIFY2(errors.at(1).startsWith(dir.path() + '\t'), qPrintable(run.err));
}

void TestCli::mergeMatchesEngine_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("options");
    // Relative to the temporary working folder, where the tool writes when given a bare name.
    QTest::addColumn<QString>("output"); // in the working folder
    QTest::addColumn<QStringList>("stages");

    // Each prefix ends at ": " because the photo's name follows.
    const QStringList reading{"Reading photo 1 of 3: ", "Reading photo 2 of 3: ", "Reading photo 3 of 3: "};
    // The ghost photos sort to 1/100, 1/25 and 1/6 s, so photo 2, the middle exposure, is the
    // alignment's reference, and the calibration lines appear because the times come from EXIF.
    QTest::newRow("ghost, EXIF mode, default output")
        << "ghost" << QStringList() << "merged.png"
        << reading + QStringList{"Aligning",
                                 "Shift of photo 1 (0.01 s): (0, 0) kept",
                                 "Shift of photo 2 (0.04 s): (0, 0) reference",
                                 "Shift of photo 3 (0.166667 s): (0, 0) kept",
                                 "Calibrating the camera response",
                                 "Calibration: one response for all channels",
                                 "Merging",
                                 "Tone mapping",
                                 "Writing merged.png"};
    QStringList memorialReading;
    for (int i = 1; i <= 5; ++i)
        memorialReading << QString("Reading photo %1 of 5: ").arg(i);
    // The memorial PNGs carry no times: no calibration lines appear, and the shifts are matched
    // only by their prefixes, since their values vary.
    QTest::newRow("memorial, estimate mode, cropped, BMP")
        << "memorial" << QStringList{"-o", "out.bmp"} << "out.bmp"
        << memorialReading + QStringList{"Aligning"} + shifts(5) +
               QStringList{"Merging", "Tone mapping", "Writing out.bmp"};
    // With --quiet the stage list is empty, so standard error must be empty too.
    QTest::newRow("ghost, --quiet") << "ghost" << QStringList{"--quiet", "--output", "quiet.png"}
                                    << "quiet.png" << QStringList();
}

void TestCli::mergeMatchesEngine()
{
    QFETCH(QString, set);
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(QStringList, stages);
    const QStringList files = bracketFiles(m_testData, set);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // Photo paths are absolute, while the output is resolved against the temporary folder, so
    // "merged.png" lands there by default.
    const Run run = runTool(QStringList{"merge"} + options + files, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    // One line per stage, in order; nothing at all when quiet.
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    // The counts must match first, so a missing or extra stage fails even when every present line
    // matches its prefix.
    QCOMPARE(lines.size(), stages.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).startsWith(stages.at(i)), qPrintable(run.err));

    QImageReader reader(dir.filePath(output));
    const QImage written = reader.read();
    QVERIFY2(!written.isNull(), qPrintable(reader.errorString()));
    const QImage expected = engineResult(files).picture;
    QVERIFY(!expected.isNull());
    QCOMPARE(written.size(), expected.size());
    // Converting to 24-bit RGB makes the exact comparison depend only on the pixel values, not on
    // the pixel format the reader returns for PNG or BMP.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB888), expected);
    // Hidden files are listed, so a leftover temporary file, or any second file, fails the case.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{output});
}

void TestCli::mergeWritesRadianceMap_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("tolerance"); // relative to the brightest channel of a pixel

    // 1/128 is the relative error allowed for Radiance's format, which stores 8-bit mantissas
    // under one exponent shared by the three channels; radianceDifference measures on the same
    // scale.
    QTest::newRow("Radiance RGBE, 8-bit mantissas") << "map.hdr" << 1.0 / 128;
    // The OpenEXR row exists only when this OpenCV build can write EXR files.
    if (cv::haveImageWriter("map.exr"))
        QTest::newRow("OpenEXR") << "map.exr" << 1e-3;
}

void TestCli::mergeWritesRadianceMap()
{
    QFETCH(QString, file);
    QFETCH(double, tolerance);
    const QStringList files = bracketFiles(m_testData, "ghost");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const Run run = runTool(QStringList{"merge", "-q", "--radiance", file} + files, dir.path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // IMREAD_UNCHANGED keeps the 32-bit float channels; the path goes through encodeName so that a
    // non-ASCII temporary folder still opens.
    const cv::Mat map = cv::imread(QFile::encodeName(dir.filePath(file)).toStdString(), cv::IMREAD_UNCHANGED);
    const cv::Mat expected = engineResult(files).hdr;
    QCOMPARE(map.type(), CV_32FC3);
    QCOMPARE(map.size(), expected.size());
    const double difference = radianceDifference(map, expected);
    QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
    // Asking only for --radiance still writes the default picture.
    QVERIFY(QFile::exists(dir.filePath("merged.png")));
}

void TestCli::mergeFailures_data()
{
    // After "merge"; BAD is a text file named .jpg, DIR a folder named .png, FIFO a named pipe
    // named .jpg, MISSING a file that does not exist.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("stderrHas");

    // Real brackets used as the good photos around the broken ones.
    const QStringList ghost = bracketFiles(m_testData, "ghost");
    const QStringList room = bracketFiles(m_testData, "room");
    // Each unreadable photo is named with what is wrong with it.
    QTest::newRow("a photo is not a picture")
        << QStringList{ghost.at(0), "BAD", ghost.at(2)} << 3
        << QStringList{ReadFailedText, "BAD: not a picture, or damaged"};
    QTest::newRow("a photo is missing") << QStringList{ghost.at(0), ghost.at(1), "MISSING"} << 3
                                        << QStringList{ReadFailedText, "MISSING: not found"};
    QTest::newRow("a photo is a folder") << QStringList{"DIR", ghost.at(1), ghost.at(2)} << 3
                                         << QStringList{ReadFailedText, "DIR: is a directory"};
    QTest::newRow("a photo is a named pipe") << QStringList{ghost.at(0), "FIFO", ghost.at(2)} << 3
                                             << QStringList{ReadFailedText, "FIFO: is not a regular file"};
    // BAD is fourth, yet the exit code is 4 and the size message names the room photo: the size
    // mismatch found at the third photo ends the run before BAD is looked at.
    QTest::newRow("sizes differ") << QStringList{ghost.at(0), ghost.at(1), room.at(0), "BAD"} << 4
                                  << QStringList{SameSizeText, room.at(0)};
    // ghost.mid(0, 2) gives only two photos, which is a usage error with the usage text.
    QTest::newRow("two photos") << QStringList(ghost.mid(0, 2)) << 2
                                << QStringList{"at least three photos", "Usage:"};
    QTest::newRow("no photos") << QStringList() << 2 << QStringList{"at least three photos"};
    QTest::newRow("unknown option") << QStringList{"--blend"} + ghost << 2 << QStringList{"'blend'"};
    // -o comes last with no value after it; the error quotes the option itself.
    QTest::newRow("-o without its value") << ghost + QStringList{"-o"} << 2 << QStringList{"'-o'"};
    QTest::newRow("output format unknown")
        << QStringList{"-o", "merged.xyz"} + ghost << 2 << QStringList{"merged.xyz"};
    QTest::newRow("radiance format unknown")
        << QStringList{"--radiance", "map.tif"} + ghost << 2 << QStringList{"map.tif"};
    // One row per bad value, named after the option as given; "nan" counts as not a number above
    // 0.
    for (const char *value : {"0", "-5", "lots", "nan"})
        QTest::newRow(qPrintable(QString("--max-megapixels=%1").arg(value)))
            << QStringList{QString("--max-megapixels=%1").arg(value)} + ghost << 2
            << QStringList{QString("--max-megapixels takes a number above 0, not \"%1\"").arg(value)};
    // 900 x 600 is 0.54 megapixels: over a limit of 0.5, refused before decoding, named with its size.
    QTest::newRow("photos larger than --max-megapixels")
        << QStringList{"--max-megapixels", "0.5"} + ghost << 3
        << QStringList{ReadFailedText, "900 × 600 pixels", "larger than the limit of 0.5 megapixels"};
    // The outputs' folders are checked before any photo is read: a missing photo comes second.
    QTest::newRow("output folder missing")
        << QStringList{"-o", "missing/merged.png", ghost.at(0), "MISSING", ghost.at(2)} << 5
        << QStringList{"merge: cannot write missing/merged.png: No such file or directory"};
    QTest::newRow("radiance folder missing")
        << QStringList{"--radiance", "missing/map.hdr", ghost.at(0), "MISSING", ghost.at(2)} << 5
        << QStringList{"merge: cannot write missing/map.hdr: No such file or directory"};
    // Fixtures turns BAD/merged.png into a path through a plain file, so the system's reason is
    // "Not a directory".
    QTest::newRow("output folder is a file") << QStringList{"-o", "BAD/merged.png"} + ghost << 5
                                             << QStringList{"cannot write BAD/merged.png: Not a directory"};
    QTest::newRow("output is a folder")
        << QStringList{"-o", "DIR"} + ghost << 5 << QStringList{"cannot write DIR: Is a directory"};
    // RAW frames are merged as light, other pictures through a response: never in one bracket.
    const QString crw = m_testData.filePath("raw/canon_eos_d30.crw");
    // Only the RAW file's name, not its full path, has to appear in the message.
    QTest::newRow("RAW and JPEG in one bracket")
        << QStringList{ghost.at(0), crw, ghost.at(2)} << 2
        << QStringList{"mix camera RAW files (canon_eos_d30.crw) with other pictures", "Usage:"};
    QTest::newRow("--dng of another type") << QStringList{"--dng", "light.tif"} + ghost << 2
                                           << QStringList{"--dng writes a .dng file, not \"light.tif\""};
    QTest::newRow("--dng-depth alone") << QStringList{"--dng-depth", "16"} + ghost << 2
                                       << QStringList{"--dng-depth takes 16 or 32, with --dng"};
    // 1e-320 is a subnormal double, a number the parser can hold, yet it must be refused as a
    // time.
    QTest::newRow("--times out of range")
        << QStringList{"--times", "1e-320,1/60,1/15"} + ghost << 2
        << QStringList{"--times takes seconds such as 0.5 or 1/250, not \"1e-320\""};
    // 172800 seconds is 48 hours.
    QTest::newRow("--times of two days")
        << QStringList{"--times", "1/60,172800,1/15"} + ghost << 2
        << QStringList{"--times takes seconds such as 0.5 or 1/250, not \"172800\""};
    QTest::newRow("unknown tone mapping") << QStringList{"--tonemap", "fattal"} + ghost << 2
                                          << QStringList{"unknown tone mapping \"fattal\": use reinhard"};
    QTest::newRow("value of another operator")
        << QStringList{"--tm-bias", "0.7"} + ghost << 2 << QStringList{"--tm-bias is no value of reinhard"};
    QTest::newRow("tone-mapping value out of range")
        << QStringList{"--tonemap", "local", "--tm-strength", "1.5"} + ghost << 2
        << QStringList{"--tm-strength of local takes a number from 0 to 1, not \"1.5\""};
    // 8 is refused even with --dng present, and the message then quotes the value.
    QTest::newRow("--dng-depth 8") << QStringList{"--dng", "light.dng", "--dng-depth", "8"} + ghost << 2
                                   << QStringList{"--dng-depth takes 16 or 32, with --dng, not \"8\""};
    // Pictures for HDR screens: the options fit the output's type.
    QTest::newRow("--gain-map with a PNG") << QStringList{"-o", "out.png", "--gain-map"} + ghost << 2
                                           << QStringList{"--gain-map is for a .jpg output"};
    QTest::newRow("--hlg with a JPEG") << QStringList{"-o", "out.jpg", "--gain-map", "--hlg"} + ghost << 2
                                       << QStringList{"--hlg is for an .avif or .jxl output"};
    // The limit named is 5.6 stops, so 7 is refused.
    QTest::newRow("--headroom beyond PQ") << QStringList{"-o", "out.avif", "--headroom", "7"} + ghost << 2
                                          << QStringList{"--headroom takes stops from 0 to 5.6, not \"7\""};
    QTest::newRow("--headroom 0 of a gain map")
        << QStringList{"-o", "out.jpg", "--gain-map", "--headroom", "0"} + ghost << 2
        << QStringList{"--headroom of a gain map is above 0"};
    QTest::newRow("--headroom of an SDR picture")
        << QStringList{"-o", "out.jpg", "--headroom", "2"} + ghost << 2
        << QStringList{"--headroom is for pictures for HDR screens"};
}

// The fixtures are applied both to the arguments and to the expected texts, so an expected message
// can name BAD or MISSING and find the full path. --quiet keeps progress lines out of standard
// error.
void TestCli::mergeFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, stderrHas);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Fixtures fixtures(dir);
    QVERIFY(fixtures.isValid());

    // The working folder is the fixture folder, so relative outputs such as DIR or merged.xyz
    // would be written beside the fixtures and be caught by leftOver.
    const Run run = runTool(QStringList{"merge", "--quiet"} + fixtures.apply(arguments), dir.path());
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &expected : fixtures.apply(stderrHas))
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // Nothing written where the merge did not finish.
    QCOMPARE(fixtures.leftOver(), QStringList());
}

// Photos that cannot give a picture are refused with what is wrong, before any decoding where their
// headers tell it, whatever the other photos are.
void TestCli::mergeRefusesUnsoundPhotos_data()
{
    // Each entry is a token of unsoundPhoto, a real photo's path, or a -- option with its value,
    // passed through as it is.
    QTest::addColumn<QStringList>("photos"); // tokens of unsoundPhoto
    QTest::addColumn<int>("exitCode");
    // %1, %2 and %3 are replaced, in that order, by the paths of the photos, options not counted.
    QTest::addColumn<QStringList>("stderrHas"); // "%1", "%2", "%3": the photos' paths
    QTest::addColumn<QStringList>("stderrLacks");

    const QStringList ghost = bracketFiles(m_testData, "ghost");
    // The refusal comes with the first photo: "Reading photo 2 of 3" must never appear, so the
    // other two are not touched.
    QTest::newRow("half-float TIFFs")
        << QStringList{"half", "half", "half"} << 3
        << QStringList{ReadFailedText,
                       "%1 is a floating-point TIFF (16-bit half float samples, linear light)"}
        << QStringList{"Reading photo 2 of 3"};
    QTest::newRow("32-bit float TIFFs")
        << QStringList{"float", "float", "float"} << 3
        << QStringList{ReadFailedText, "%1 is a floating-point TIFF (32-bit float"}
        << QStringList{"Reading photo 2 of 3"};
    // Each header promises a 432,000,000-byte strip that starts at the end of the file.
    QTest::newRow("three TIFFs stating 12000 x 12000 without data")
        << QStringList{"empty", "empty", "empty"} << 3
        << QStringList{ReadFailedText, "%1 is damaged: its picture data is missing"}
        << QStringList{"Reading photo 2 of 3"};
    // Three of them would need 43 GB: the size limit, not the memory, is what is wrong.
    QTest::newRow("three TIFFs over the limit")
        << QStringList{"huge", "huge", "huge"} << 3
        << QStringList{ReadFailedText,
                       "%1: 30000 \u00d7 30000 pixels (900 megapixels) is larger than the limit"}
        << QStringList{"need about"};
    // Photo 3 is refused under its own reading line while photos 1 and 2 have no reading lines at
    // all: the headers are checked before anything is decoded.
    QTest::newRow("only the third over the limit")
        << QStringList{ghost.value(0), ghost.value(1), "huge"} << 3
        << QStringList{"Reading photo 3 of 3", "%3: 30000 \u00d7 30000 pixels"}
        << QStringList{"Reading photo 1 of 3", "Reading photo 2 of 3"};
    // A run that gets through reading but finds nothing usable ends with exit code 5, and must
    // stop before tone mapping.
    const QString nothing = "merge: None of the 3 photos has a pixel between black and clipped white";
    QTest::newRow("three black frames")
        << QStringList{"black", "black", "black"} << 5 << QStringList{nothing} << QStringList{"Tone mapping"};
    // With times given, the first two entries are the option and its value, and the white frames
    // follow.
    QTest::newRow("three clipped frames, times given")
        << QStringList{"--times", "1/250,1/60,1/15", "white", "white", "white"} << 5 << QStringList{nothing}
        << QStringList{"Tone mapping"};
}

void TestCli::mergeRefusesUnsoundPhotos()
{
    QFETCH(QStringList, photos);
    QFETCH(int, exitCode);
    QFETCH(QStringList, stderrHas);
    QFETCH(QStringList, stderrLacks);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList arguments{"merge", "-o", dir.filePath("merged.png")};
    QStringList paths;
    for (int i = 0; i < photos.size(); ++i) {
        // An entry is an option when it starts with -- or follows one that does. For {"--times",
        // "1/250,1/60,1/15", "white", "white", "white"}, entries 0 and 1 are options and entry 2
        // is the first photo, because "1/250,…" does not start with --.
        const bool option = photos[i].startsWith("--") || (i > 0 && photos[i - 1].startsWith("--"));
        // The row's index goes into the file name, so the white frames become white_2.png to
        // white_4.png.
        const QString path = option ? photos[i] : unsoundPhoto(photos[i], i, dir.path());
        QVERIFY(!path.isEmpty());
        arguments << path;
        if (!option)
            paths << path;
    }

    const Run run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    for (QString expected : stderrHas) {
        for (int i = 0; i < paths.size(); ++i)
            expected.replace(QString("%%1").arg(i + 1), paths[i]);
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    }
    for (const QString &unexpected : stderrLacks)
        QVERIFY2(!run.err.contains(unexpected), qPrintable(run.err));
    // The output is absolute, in the temporary folder; whatever the failure, it must not exist.
    QVERIFY(!QFile::exists(dir.filePath("merged.png")));
}

// A damaged colour profile or EXIF block in the photo whose metadata the picture carries costs that
// block only: the picture is written with the rest, and standard error says what was left out.
void TestCli::damagedMetadataIsLeftOut_data()
{
    // merge or adjust.
    QTest::addColumn<QString>("command");
    // Which block to damage: "profile", "two profiles", "byte order" or "directory".
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("stderrHas");
    QTest::addColumn<QString>("captured"); // DateTimeOriginal the picture carries; empty: none

    // IMG_0959 (1/25 s) is the middle photo by exposure. A broken Exif block takes its time away,
    // so that the set is estimated and the middle photo in list order, IMG_0960, is the one whose
    // metadata goes on: that is the one damaged there.
    QTest::newRow("merge, garbage profile") << "merge"
                                            << "profile"
                                            << "IMG_0959.JPG: the colour profile is left out of the picture: "
                                            << "2011:12:13 03:09:10";
    QTest::newRow("merge, two profiles of one chunk each")
        << "merge"
        << "two profiles"
        << "IMG_0959.JPG: the colour profile is left out of the picture: its 2 chunks"
        << "2011:12:13 03:09:10";
    QTest::newRow("merge, Exif byte order broken")
        << "merge"
        << "byte order"
        << "IMG_0960.JPG: the EXIF data is left out of the picture: its byte order mark" << QString();
    QTest::newRow("merge, Exif directory out of range")
        << "merge"
        << "directory"
        << "IMG_0960.JPG: the EXIF data is left out of the picture: its first directory" << QString();
    QTest::newRow("adjust, garbage profile")
        << "adjust"
        << "profile"
        << "IMG_0959.JPG: the colour profile is left out of the picture: "
        << "2011:12:13 03:09:10";
}

void TestCli::damagedMetadataIsLeftOut()
{
    QFETCH(QString, command);
    QFETCH(QString, damage);
    QFETCH(QString, stderrHas);
    QFETCH(QString, captured);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList photos;
    for (const QString &file : bracketFiles(m_testData, "ghost")) {
        // Each photo is copied to the temporary folder under its own name, so the name order, and
        // with it the middle photo in list order, stays that of the set.
        photos << dir.filePath(QFileInfo(file).fileName());
        QByteArray bytes = fileBytes(file);
        // The Exif block follows the JFIF segment: "Exif\0\0" at byte 24, its TIFF header at 30.
        QCOMPARE(bytes.mid(24, 6), QByteArray("Exif\0\0", 6));
        // Profile damage goes into IMG_0959, the middle photo by exposure; EXIF damage goes into
        // IMG_0960, which becomes the carrier once its time is lost.
        const bool damaged = damage.contains("profile") ? photos.last().endsWith("IMG_0959.JPG")
                                                        : photos.last().endsWith("IMG_0960.JPG");
        if (damaged && damage == "byte order")
            bytes.replace(30, 2, "XX");
        if (damaged && damage == "directory")
            bytes.replace(34, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
        if (damaged && damage.contains("profile")) {
            // Filler that is not a valid colour profile.
            const QByteArray garbage(200, '\x5A');
            const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
            const QByteArray body = damage == "profile" ? garbage : profile;
            QByteArray chunk("\xFF\xE2", 2);
            // The segment length counts itself: 2 length bytes plus 14 bytes of "ICC_PROFILE\0"
            // and the chunk numbers, hence body + 16. A 200-byte body gives 216, written high byte
            // then low byte.
            chunk += char((body.size() + 16) >> 8);
            chunk += char((body.size() + 16) & 0xFF);
            // The two bytes after the name number the chunk and the chunk count, here chunk one of
            // one.
            chunk += QByteArray("ICC_PROFILE\0\x01\x01", 14) + body;
            // Inserted at byte 2, right after the start-of-image marker. The two-profile case
            // repeats a valid sRGB chunk, so two chunks both claim to be one of one.
            bytes.insert(2, damage == "profile" ? chunk : chunk + chunk);
        }
        QFile out(photos.last());
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), qint64(bytes.size()));
    }

    const QString output = dir.filePath("picture.jpg");
    // adjust gets photos[0], which by name order is IMG_0959, the photo the profile rows damage.
    const Run run = command == "merge" ? runTool(QStringList{"merge", "-q", "-o", output} + photos)
                                       : runTool({"adjust", photos[0], output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // stderrHas starts with the file's name; dir.filePath puts the folder in front, so the message
    // must name the full path, as in "<folder>/IMG_0959.JPG: the colour profile is left out…".
    QVERIFY2(run.err.contains(dir.filePath(stderrHas)), qPrintable(run.err));
    // The damaged block is reported once, not once per stage or per photo.
    QCOMPARE(run.err.count("left out of the picture"), 1);
    QImageReader reader(output);
    QVERIFY2(!reader.read().isNull(), qPrintable(reader.errorString()));
    QFile written(output);
    QVERIFY(written.open(QIODevice::ReadOnly));
    IQExifRecord exif;
    // The picture's EXIF data must parse. The date shows whose metadata went on: IMG_0959's
    // capture time, or none where IMG_0960 carried the set and its EXIF block was dropped.
    QCOMPARE(exif.parseJpegFile(written), int(IQExifRecord::Success));
    QCOMPARE(QString::fromStdString(exif.dateTimeOriginal()), captured);
}

// A RAW bracket as a camera shoots it (synthetic DNGs of the sample scene): exif reads each frame's
// time, the merge takes them as light, and its 16-bit DNG, read back by LibRaw, holds the scene.
void TestCli::mergeRawBracketWritesDng()
{
    // Skips when the radiance test data is not there.
    TVX_REQUIRE_TESTDATA("radiance");
    cv::Mat scene =
        cv::imread(QFile::encodeName(m_testData.filePath("radiance/CS_Warwick.hdr")).toStdString(),
                   cv::IMREAD_ANYDEPTH | cv::IMREAD_COLOR);
    QVERIFY(!scene.empty());
    // Keeps the top 448 rows and then shrinks to 320 x 140 by area averaging, which keeps the
    // synthetic DNGs small.
    scene = scene(cv::Rect(0, 0, scene.cols, 448)).clone();
    cv::resize(scene, scene, cv::Size(320, 140), 0, 0, cv::INTER_AREA);
    // Every channel is at least 1e-4, so no pixel of the scene is zero and the log2 ratio below
    // stays finite.
    cv::max(scene, 1e-4, scene);
    double peak = 0;
    // reshape(1) views the three channels as one, since minMaxLoc needs a single channel; peak is
    // the brightest value of any channel.
    cv::minMaxLoc(scene.reshape(1), nullptr, &peak);
    SensorModel sensor;
    const std::vector<double> times = {1.0 / 500, 1.0 / 125, 1.0 / 30};
    // The gain puts the scene's peak at 90% of the span between black and white level in the
    // shortest frame (1/500 s); the longer frames clip there and hold the shadows.
    sensor.gain = 0.9 * (sensor.whiteLevel - sensor.blackLevel) / (peak * times.front());
    QTemporaryDir dir;
    DngMetadata meta;
    meta.make = "Tellvox";
    meta.model = "Synthetic";
    QString error;
    const QStringList frames =
        writeSyntheticBracket(dir.path(), scene, times, {100, 100, 100}, sensor, 1, meta, &error);
    // Three frames or the case stops, with the helper's error as the message.
    QVERIFY2(frames.size() == 3, qPrintable(error));

    const Run exif = runTool(QStringList{"exif"} + frames);
    QCOMPARE(exif.exitCode, 0);
    const QStringList lines = exif.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // Each frame's time as the exif command prints it must match the time it was written with,
    // within one part in a million.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(lines.at(i).split('\t').value(2).toDouble() / times[size_t(i)] - 1.0) < 1e-6,
                 qPrintable(lines.at(i)));

    const QString dng = dir.filePath("light.dng");
    // A JPEG picture and a 16-bit DNG of the merged light in one run; standard error must stay
    // empty.
    const Run run = runTool(
        QStringList{"merge", "-q", "-o", dir.filePath("picture.jpg"), "--dng", dng, "--dng-depth", "16"} +
        frames);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(!QImage(dir.filePath("picture.jpg")).isNull());
    RawFrame developed;
    // LibRaw develops the merged DNG with default options; its size must be the scene's.
    QVERIFY2(developRawFrame(dng, RawDevelopOptions(), &developed, &error), qPrintable(error));
    QCOMPARE(developed.image.size(), scene.size());
    cv::Mat light;
    developed.image.convertTo(light, CV_32FC3);
    // Applies the developed frame's toSrgb matrix to every pixel, bringing it into the scene's
    // colour space before the comparison.
    cv::transform(light, light, cv::Mat(developed.toSrgb));
    // Mid-tones to highlights (16 bits hold the deepest shadows coarsely): one scale, small error.
    std::vector<float> errors;
    double scale = 0;
    int counted = 0;
    // Pass 0 sums the log2 ratio of result to truth in the green channel; pass 1 records each
    // pixel's distance from that mean ratio, in stops. A 4-pixel border is left out.
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 4; y < scene.rows - 4; ++y)
            for (int x = 4; x < scene.cols - 4; ++x) {
                const float truth = scene.at<cv::Vec3f>(y, x)[1], got = light.at<cv::Vec3f>(y, x)[1];
                // Pixels more than 8 stops below the peak (peak / 256) are skipped, as are results
                // at or below zero, for which log2 is undefined.
                if (truth < peak / 256 || got <= 0.f)
                    continue;
                const double ratio = std::log2(got / truth);
                if (pass == 0) {
                    scale += ratio;
                    ++counted;
                } else {
                    errors.push_back(float(std::fabs(ratio - scale / counted)));
                }
            }
    QVERIFY(errors.size() > 1000);
    // nth_element puts the median in the middle position without a full sort.
    std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
    // A median error under 0.03 stops, about 2% in light, once the single overall scale is taken
    // out.
    QVERIFY2(errors[errors.size() / 2] < 0.03f, qPrintable(QString::number(errors[errors.size() / 2])));
}

void TestCli::toneMapOfSavedMapIsMergesPicture_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("tolerance"); // in 8-bit steps: a .hdr map holds 8-bit mantissas
    // EXR maps are optional, as in mergeWritesRadianceMap_data.
    const bool exr = cv::haveImageWriter("map.exr");
    for (const QString &map : exr ? QStringList{"map.hdr", "map.exr"} : QStringList{"map.hdr"}) {
        // A .hdr map may move the picture by up to 3 steps of 8 bits; an EXR map must give the
        // identical picture.
        const int tolerance = map.endsWith(".hdr") ? 3 : 0;
        QTest::newRow(qPrintable(map + ", default")) << map << QStringList() << tolerance;
        // The same options go to merge and to the later tonemap run, so both tone-map with equal
        // settings.
        QTest::newRow(qPrintable(map + ", local"))
            << map << QStringList{"--tonemap", "local", "--tm-detail", "1.5"} << tolerance;
        QTest::newRow(qPrintable(map + ", drago"))
            << map << QStringList{"--tonemap", "drago", "--tm-bias", "0.7"} << tolerance;
    }
}

// A map saved by merge, tone-mapped later with the same options, gives merge's picture; and each
// operator gives a picture of its own.
void TestCli::toneMapOfSavedMapIsMergesPicture()
{
    // Merges once, writing the picture and the map, then tone-maps the saved map with the same
    // options and compares the two pictures by their largest channel difference.
    QFETCH(QString, map);
    QFETCH(QStringList, options);
    QFETCH(int, tolerance);
    const QStringList files = bracketFiles(m_testData, "ghost");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run merged = runTool(
        QStringList{"merge", "-q", "-o", "merged.png", "--radiance", map} + options + files, dir.path());
    QVERIFY2(merged.exitCode == 0, qPrintable(merged.err));
    const Run mapped = runTool(QStringList{"tonemap"} + options + QStringList{map, "mapped.png"}, dir.path());
    QVERIFY2(mapped.exitCode == 0, qPrintable(mapped.err));
    const cv::Mat a = cv::imread(QFile::encodeName(dir.filePath("merged.png")).toStdString());
    const cv::Mat b = cv::imread(QFile::encodeName(dir.filePath("mapped.png")).toStdString());
    QVERIFY(!a.empty() && a.size() == b.size());
    const double largest = cv::norm(a, b, cv::NORM_INF);
    QVERIFY2(largest <= tolerance, qPrintable(QString::number(largest)));
    // For a row with options, the map tone-mapped without them must differ from the row's picture
    // by more than 20 in some channel, so the options actually change the result.
    if (!options.isEmpty()) {
        const Run plain = runTool(QStringList{"tonemap", map, "plain.png"}, dir.path());
        QCOMPARE(plain.exitCode, 0);
        const cv::Mat c = cv::imread(QFile::encodeName(dir.filePath("plain.png")).toStdString());
        QVERIFY(cv::norm(b, c, cv::NORM_INF) > 20);
    }
}

// merge --tonemap fusion blends the photos into a picture within their range; a saved map holds no
// photos, so tonemap refuses fusion and says what to do instead.
void TestCli::fusionBlendsThePhotos()
{
    // Checks the fused picture against the per-pixel range of the photos, then that tonemap
    // refuses fusion of a saved map.
    const QStringList files = bracketFiles(m_testData, "ghost");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run fused = runTool(QStringList{"merge", "-q", "-o", "fused.png", "--radiance", "map.hdr",
                                          "--tonemap", "fusion", "--tm-exposedness", "1.5"} +
                                  files,
                              dir.path());
    QVERIFY2(fused.exitCode == 0, qPrintable(fused.err));
    const cv::Mat picture = cv::imread(QFile::encodeName(dir.filePath("fused.png")).toStdString());
    QVERIFY(!picture.empty());
    cv::Mat lowest, highest;
    for (const QString &file : files) {
        const cv::Mat photo = cv::imread(QFile::encodeName(file).toStdString());
        QCOMPARE(photo.size(), picture.size());
        // The first photo is cloned to start; later photos narrow or widen the per-pixel,
        // per-channel minimum and maximum.
        lowest = lowest.empty() ? photo.clone() : cv::min(lowest, photo);
        highest = highest.empty() ? photo.clone() : cv::max(highest, photo);
    }
    // A blend of the photos band by band: within what they show, but for the pyramid's slight
    // overshoot at sharp edges.
    cv::Mat below, above, beyond;
    // Subtraction of 8-bit images saturates at 0, so below holds how far the picture falls under
    // the darkest photo, and zero where it does not.
    cv::subtract(lowest, picture, below);
    cv::subtract(picture, highest, above);
    beyond = cv::max(below, above);
    beyond = beyond.reshape(1);
    // The share of channel values more than 8 levels outside the photos' range must stay under 1%.
    const double share = double(cv::countNonZero(beyond > 8)) / double(beyond.total());
    QVERIFY2(share < 0.01, qPrintable(QString::number(share)));

    // Run in the same folder, where map.hdr now exists, so the refusal is about fusion and not
    // about a missing map.
    const Run refused =
        runTool(QStringList{"tonemap", "--tonemap", "fusion", "map.hdr", "out.png"}, dir.path());
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains("use merge --tonemap fusion"), qPrintable(refused.err));
    QVERIFY(!QFile::exists(dir.filePath("out.png")));
}

void TestCli::unwritableOutputKeepsGoodFile_data()
{
    // The existing file that the failed run must leave alone.
    QTest::addColumn<QString>("file"); // the file that cannot be written
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<qint64>("sizeLimit"); // per file written, in bytes
    QTest::addColumn<bool>("libraryLeaks");

    // The picture (1.6 MB as BMP) is cut short; the radiance map (about 1.7 MB) comes after a
    // picture that fits (about 0.6 MB as PNG). Qt's PNG writer and the library's Radiance writer
    // leak a buffer when a write fails, so the leak checker (in sanitizer builds) is off there.
    QTest::newRow("picture") << "merged.bmp" << QStringList{"-o", "merged.bmp"} << qint64(100000) << false;
    // 1,000,000 bytes let the PNG picture of about 0.6 MB through and stop the radiance map.
    QTest::newRow("radiance map") << "map.hdr" << QStringList{"--radiance", "map.hdr"} << qint64(1000000)
                                  << true;
    if (cv::haveImageWriter("map.exr"))
        QTest::newRow("OpenEXR radiance map")
            << "map.exr" << QStringList{"--radiance", "map.exr"} << qint64(1000000) << true;
}

void TestCli::unwritableOutputKeepsGoodFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, libraryLeaks);
    // prlimit sets the file size limit for the tool it runs.
    const QString prlimit = QStandardPaths::findExecutable("prlimit");
    if (prlimit.isEmpty())
        QSKIP("needs prlimit (util-linux) to limit the size of the files written");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An earlier, good file of the same name, which the failed run must leave byte for byte as it
    // was.
    const QByteArray good("a good file from an earlier run");
    QFile existing(dir.filePath(file));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(good);
    existing.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (libraryLeaks)
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    // Writes past the limit fail (their signal ignored) as on a full disk.
    const QStringList arguments = QStringList{"-c",        "trap '' XFSZ; exec \"$0\" \"$@\"",
                                              prlimit,     QString("--fsize=%1").arg(sizeLimit),
                                              TELLVOX_CLI, "merge",
                                              "--quiet"} +
                                  options + bracketFiles(m_testData, "ghost");
    // /bin/sh is the program here; the tool is started by prlimit inside it.
    const Run run = runTool(arguments, dir.path(), "/bin/sh", environment);
    QCOMPARE(run.exitCode, 5);
    // The system's reason, not the encoder's "failed".
    const QString reason =
        QString("cannot write %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // Said once, without the library's own note about it.
    QVERIFY2(run.err.count('\n') == 1, qPrintable(run.err));
    QCOMPARE(fileBytes(dir.filePath(file)), good);
    // No temporary file left behind.
    QStringList expected{file};
    // A failed map is written after the picture, so merged.png exists beside it; when the picture
    // itself fails, nothing else is written.
    if (file.startsWith("map."))
        expected << "merged.png";
    // Sorted to match the name-sorted listing below.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void TestCli::parallelRunsAgree()
{
    // Runs that write the same files at once each use a temporary file of their own: the files
    // end up whole and alike, with nothing left beside them.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList arguments =
        QStringList{"merge", "-q", "--radiance", "map.hdr"} + bracketFiles(m_testData, "ghost");
    // QProcess cannot be copied or moved, so each run is held through a pointer.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setWorkingDirectory(dir.path());
        // All three are started before any is waited on, so their writes overlap.
        runs.back()->start(TELLVOX_CLI, arguments);
    }
    for (const auto &run : runs) {
        // Twice runTool's wait, because three merges share the machine.
        QVERIFY(run->waitForFinished(120000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        // On failure the run's standard error is the message.
        QVERIFY2(run->exitCode() == 0, run->readAllStandardError().constData());
    }
    // Exactly the two outputs: no temporary file of any run is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"map.hdr", "merged.png"}));

    // arguments.mid(4) drops "merge", "-q", "--radiance" and "map.hdr", leaving the photos; the
    // single run writes under other names so its bytes can be compared with the parallel runs'
    // files.
    const Run single =
        runTool(QStringList{"merge", "-q", "-o", "single.png", "--radiance", "single.hdr"} + arguments.mid(4),
                dir.path());
    QCOMPARE(single.exitCode, 0);
    QCOMPARE(fileBytes(dir.filePath("merged.png")), fileBytes(dir.filePath("single.png")));
    QCOMPARE(fileBytes(dir.filePath("map.hdr")), fileBytes(dir.filePath("single.hdr")));
}

void TestCli::interruptedWriteLeavesNoTemporaryFile_data()
{
    QTest::addColumn<QString>("file");
    // Sent to the tool while its radiance write is paused.
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("Radiance, SIGTERM") << "map.hdr" << SIGTERM;
    QTest::newRow("Radiance, SIGINT") << "map.hdr" << SIGINT;
    QTest::newRow("Radiance, SIGHUP") << "map.hdr" << SIGHUP;
    if (cv::haveImageWriter("map.exr"))
        QTest::newRow("OpenEXR, SIGTERM") << "map.exr" << SIGTERM;
}

void TestCli::interruptedWriteLeavesNoTemporaryFile()
{
    QFETCH(QString, file);
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A signal ignored here would be ignored by the tool too (nohup, background jobs).
    ::signal(signalNumber, SIG_DFL);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes the tool stop inside the radiance write and print "paused", which the loop below waits
    // for.
    environment.insert("TELLVOX_CLI_PAUSE_IN_RADIANCE_WRITE", "1");
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.setProcessEnvironment(environment);
    process.start(TELLVOX_CLI,
                  QStringList{"merge", "-q", "--radiance", file} + bracketFiles(m_testData, "ghost"));
    // The read channel is set after the start, so the loop reads standard error.
    QVERIFY(process.waitForStarted());
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Collects standard error until "paused\n" is seen, or until 60 seconds pass with nothing new
    // to read.
    while (!err.contains("paused\n") && process.waitForReadyRead(60000))
        err += process.readAllStandardError();
    QVERIFY2(err.contains("paused\n"), err.constData());
    // The write is under way: its temporary file is there, the picture is complete.
    const QStringList during = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(during.size(), 2);
    // The temporary file keeps the map's suffix, so ".tellvox-…hdr" for map.hdr.
    QVERIFY2(during.at(0).startsWith(".tellvox-") && during.at(0).endsWith("." + QFileInfo(file).suffix()),
             qPrintable(during.join(' ')));
    QCOMPARE(during.at(1), QString("merged.png"));

    // The signal goes straight to the tool's process id.
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(10000));
    // Ended by the signal itself, as without the clean-up.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // After the signal only the finished picture is left: the temporary map is gone, and no
    // map.hdr was made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"merged.png"});
}

void TestCli::outputIsNeverASource_data()
{
    // The photos are copies in the working folder; LINK is a symbolic link to the first, HARD a
    // hard link to the second, COPY.hdr a copy of the third named like a radiance map.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Copies of the ghost photos, made in each row's folder by outputIsNeverASource.
    const QStringList photos{"a.jpg", "b.jpg", "c.jpg"};
    QTest::newRow("merge -o a photo")
        << QStringList{"merge", "-o", "b.jpg"} + photos << "b.jpg is one of the photos";
    // The folder "sub" exists, so ./sub/../c.jpg resolves to c.jpg; the message quotes the path as
    // given.
    QTest::newRow("merge -o a photo spelt otherwise")
        << QStringList{"merge", "-o", "./sub/../c.jpg"} + photos << "./sub/../c.jpg is one of the photos";
    QTest::newRow("merge -o a link to a photo")
        << QStringList{"merge", "-o", "LINK.jpg"} + photos << "LINK.jpg is one of the photos";
    QTest::newRow("merge -o a hard link to a photo")
        << QStringList{"merge", "-o", "HARD.jpg"} + photos << "HARD.jpg is one of the photos";
    // COPY.hdr is both the third photo and the radiance output.
    QTest::newRow("merge --radiance over a photo")
        << QStringList{"merge", "--radiance", "COPY.hdr", "a.jpg", "b.jpg", "COPY.hdr"}
        << "COPY.hdr is one of the photos";
    // For adjust the same output paths are refused with a message of its own.
    QTest::newRow("adjust OUTPUT is INPUT")
        << QStringList{"adjust", "a.jpg", "a.jpg"} << "the output a.jpg is the input";
    QTest::newRow("adjust OUTPUT a hard link to INPUT")
        << QStringList{"adjust", "b.jpg", "HARD.jpg"} << "the output HARD.jpg is the input";
    QTest::newRow("adjust OUTPUT a link to INPUT")
        << QStringList{"adjust", "--contrast", "50", "a.jpg", "LINK.jpg"}
        << "the output LINK.jpg is the input";
}

// Builds the folder the rows describe, runs the tool there and checks it refuses before anything
// is written or changed.
void TestCli::outputIsNeverASource()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QStringList ghost = bracketFiles(m_testData, "ghost");
    const QStringList names{"a.jpg", "b.jpg", "c.jpg"};
    for (int i = 0; i < 3; ++i)
        QVERIFY(QFile::copy(ghost.at(i), folder.filePath(names.at(i))));
    QVERIFY(QFile::copy(ghost.at(2), folder.filePath("COPY.hdr")));
    QVERIFY(folder.mkdir("sub"));
    // The link's target is the relative name a.jpg, resolved within the folder.
    QVERIFY(QFile::link("a.jpg", folder.filePath("LINK.jpg")));
    // A hard link: HARD.jpg and b.jpg are one file under two names.
    QCOMPARE(::link(QFile::encodeName(folder.filePath("b.jpg")).constData(),
                    QFile::encodeName(folder.filePath("HARD.jpg")).constData()),
             0);
    // Names and contents before the run. QDir::Files includes LINK.jpg, a link to a file, so its
    // target's contents are recorded under its name.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    QVector<QByteArray> before;
    for (const QString &name : files)
        before.append(fileBytes(folder.filePath(name)));

    const Run run = runTool(arguments, dir.path());
    // Exit code 2: every one of these is a usage error.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Every photo as it was, and nothing new.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    for (int i = 0; i < files.size(); ++i)
        QVERIFY2(fileBytes(folder.filePath(files.at(i))) == before.at(i), qPrintable(files.at(i)));
    // The link must still be a link, not replaced by a regular file.
    QVERIFY(QFileInfo(folder.filePath("LINK.jpg")).isSymLink());
}

void TestCli::permissionProblemsNamed_data()
{
    // Run in that folder, so the paths are relative.
    QTest::addColumn<QStringList>("arguments"); // in a folder with copies a.jpg, b.jpg, c.jpg
    QTest::addColumn<QString>("locked");        // made unreadable (a file) or read-only (a folder)
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QStringList photos{"a.jpg", "b.jpg", "c.jpg"};
    QTest::newRow("merge, a photo unreadable")
        << QStringList{"merge"} + photos << "b.jpg" << 3 << "b.jpg: permission denied";
    QTest::newRow("merge, output folder read-only")
        << QStringList{"merge", "-o", "out/merged.png"} + photos << "out" << 5
        << "merge: cannot write out/merged.png: " + QString::fromLocal8Bit(std::strerror(EACCES));
    // adjust names the unreadable input in its own wording.
    QTest::newRow("adjust, input unreadable") << QStringList{"adjust", "a.jpg", "x.png"} << "a.jpg" << 3
                                              << "adjust: cannot read a.jpg: permission denied";
    QTest::newRow("adjust, output folder read-only")
        << QStringList{"adjust", "a.jpg", "out/x.png"} << "out" << 5
        << "adjust: cannot write out/x.png: " + QString::fromLocal8Bit(std::strerror(EACCES));
}

void TestCli::permissionProblemsNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locked);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Permissions do not bind the superuser: the tool then runs as "nobody".
    QString program = TELLVOX_CLI;
    // Run as root, the tool goes through setpriv as user and group 65534 with no supplementary
    // groups, so the modes below apply to it.
    if (::geteuid() == 0) {
        program = QStandardPaths::findExecutable("setpriv");
        if (program.isEmpty())
            QSKIP("needs setpriv (util-linux) to run the tool without the superuser's rights");
        arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", TELLVOX_CLI} + arguments;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QStringList ghost = bracketFiles(m_testData, "ghost");
    for (int i = 0; i < 3; ++i) {
        const QString copy = folder.filePath(QString("%1.jpg").arg(QChar('a' + i)));
        QVERIFY(QFile::copy(ghost.at(i), copy));
        // The owner may write and anyone may read, so the tool as another user can still read the
        // photos through the others' bit.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadOther | QFile::WriteOwner));
    }
    QVERIFY(folder.mkdir("out"));
    // The temporary folder is opened to every user, so the tool, even as 65534, can reach the
    // copies; only the locked entry then stands in its way.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // Mode 0 makes a photo unreadable; 0555 makes the out folder read-only.
    QCOMPARE(::chmod(QFile::encodeName(folder.filePath(locked)).constData(), locked == "out" ? 0555 : 0), 0);

    // Not quiet: the folder is found read-only before any photo is read.
    const Run run = runTool(arguments, dir.path(), program);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // No reading line at all: the permission problem is found before the first photo is read.
    QVERIFY2(!run.err.contains("Reading photo"), qPrintable(run.err));
    // Neither the out folder nor the working folder gets an output.
    QCOMPARE(QDir(folder.filePath("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFile::exists(folder.filePath("merged.png")) && !QFile::exists(folder.filePath("x.png")));
}

void TestCli::namesInvalidInTheLocale()
{
    // Linux file names are bytes: 0xff is never valid UTF-8, and Qt cannot name such a file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray photo = fileBytes(m_testData.filePath("exif/long_4s_le.jpg"));
    // The file is created by its raw bytes; O_EXCL fails if the name already exists.
    const int fd = ::open((folder + "/photo\xff.jpg").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, photo.constData(), size_t(photo.size())), ssize_t(photo.size()));
    ::close(fd);
    const QStringList ghost = bracketFiles(m_testData, "ghost");

    // Run through the shell, which hands the bytes over as they are.
    const struct
    {
        QStringList arguments;
        int exitCode;
        QByteArray out;
        QString err;
    } cases[] = {
        // The exif command reads the file by its bytes and prints its name as given.
        {{"exif", "$PHOTO"}, 0, folder + "/photo\xff.jpg\t0\t4\n", QString()},
        {{"merge", "-q", ghost.at(0), "$PHOTO", ghost.at(2)},
         3,
         QByteArray(),
         "/photo\ufffd.jpg: the name is not valid in the system's encoding and cannot be represented"},
        {{"adjust", "$PHOTO", "out.png"},
         3,
         QByteArray(),
         "adjust: cannot read " + dir.path() + "/photo\ufffd.jpg: the name is not valid"},
        {{"adjust", ghost.at(0), "$OUTPUT"},
         5,
         QByteArray(),
         "adjust: cannot write " + dir.path() + "/out\ufffd.png: the name is not valid"},
    };
    // Each case builds a shell command: $PHOTO and $OUTPUT become "$1/photo$ff.jpg" and
    // "$1/out$ff.png" inside double quotes, so the shell fills in the folder and the byte.
    for (const auto &c : cases) {
        QStringList quoted;
        for (QString argument : c.arguments)
            quoted << "\"" +
                          argument.replace("$PHOTO", "$1/photo$ff.jpg").replace("$OUTPUT", "$1/out$ff.png") +
                          "\"";
        // $0 the tool, $1 the folder, $ff the byte 0xff.
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // printf '\377' prints the byte with octal value 377, which is 255 or 0xff. exec "$0" runs
        // the tool, passed as $0, and the temporary folder is $1.
        process.start("/bin/sh", {"-c", "ff=$(printf '\\377'); exec \"$0\" " + quoted.join(' '), TELLVOX_CLI,
                                  dir.path()});
        QVERIFY(process.waitForFinished(60000));
        const QByteArray out = process.readAllStandardOutput();
        // Decoded as UTF-8, so a U+FFFD printed by the tool compares with the expected text.
        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QString label = c.arguments.join(' ');
        QVERIFY2(process.exitCode() == c.exitCode, qPrintable(label + ": " + err));
        QVERIFY2(out == c.out, qPrintable(label + ": " + QString::fromUtf8(out.toHex(' '))));
        QVERIFY2(err.contains(c.err), qPrintable(label + ": " + err));
        // The tool must not report the file as missing.
        QVERIFY2(!err.contains("No such file"), qPrintable(label + ": " + err));
    }
    // Nothing written beside the photo (which Qt cannot list, nor remove).
    QStringList names;
    // readdir lists the raw names; fromUtf8 turns the 0xff byte into U+FFFD.
    if (DIR *listing = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(listing))
            names << QString::fromUtf8(entry->d_name);
        ::closedir(listing);
    }
    names.sort();
    QCOMPARE(names, (QStringList{".", "..", "photo\ufffd.jpg"}));
    // Removed by its bytes, so the temporary folder is empty when it is cleaned up.
    QCOMPARE(::unlink((folder + "/photo\xff.jpg").constData()), 0);
}

void TestCli::adjustMatchesPipeline_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<IQAdjustingParams>("params");

    // No options give the default parameters, which must leave the picture unchanged.
    QTest::newRow("defaults leave the picture as it is") << QStringList() << IQAdjustingParams();

    IQAdjustingParams art;
    art.effectMode = IQAdjustingParams::ConceptArt;
    art.filterRed = 0xFF;
    art.filterGreen = 0x80;
    art.filterBlue = 0x00;
    art.filterOpacity = 30;
    art.contrast = -40;
    art.saturation = -20;
    art.vignetting = 60;
    // Negative values are given both as a separate argument ("-40") and joined with '='
    // ("--saturation=-20"); the hex filter FF8000 fills red, green and blue in that order.
    QTest::newRow("concept art, negative values both ways")
        << QStringList{"--effect",   "concept-art", "--filter",         "FF8000",       "--opacity", "30",
                       "--contrast", "-40",         "--saturation=-20", "--vignetting", "60"}
        << art;

    IQAdjustingParams mono;
    mono.effectMode = IQAdjustingParams::BlackWhite;
    mono.filterRed = 0;
    mono.filterGreen = 0xFF;
    mono.filterBlue = 0x20;
    mono.brightness = 25;
    // Lower-case hex digits with a leading '#'.
    QTest::newRow("black-white, filter with #")
        << QStringList{"--effect", "black-white", "--filter", "#00ff20", "--brightness=25"} << mono;
}

// The tool's output must be pixel for pixel what adjustImage gives in the test for the parameters
// in the row.
void TestCli::adjustMatchesPipeline()
{
    QFETCH(QStringList, options);
    QFETCH(IQAdjustingParams, params);

    const QString input = m_testData.filePath("brackets/ghost/IMG_0961.JPG");
    QTemporaryDir dir;
    const QString output = dir.filePath("adjusted.png");
    const Run run = runTool(QStringList{"adjust"} + options + QStringList{input, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The in-process result the tool's file must equal.
    const QImage expected = adjustImage(readImage(input), params);
    const QImage written = QImage(output).convertToFormat(QImage::Format_RGB888);
    // The ghost photos are 900 x 600.
    QCOMPARE(written.size(), QSize(900, 600));
    QCOMPARE(written, expected);
}

void TestCli::adjustRefusesWrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // "IN" stands for a real photo and is replaced in adjustRefusesWrongUsage.
    QTest::newRow("contrast below range") << QStringList{"--contrast=-140", "IN", "out.png"} << 2
                                          << "--contrast takes a whole number from -100 to 100";
    QTest::newRow("opacity above range") << QStringList{"--opacity", "101", "IN", "out.png"} << 2
                                         << "--opacity takes a whole number from 0 to 100";
    QTest::newRow("vignetting not a number")
        << QStringList{"--vignetting", "lots", "IN", "out.png"} << 2 << "--vignetting takes a whole number";
    QTest::newRow("filter of five digits")
        << QStringList{"--filter", "12345", "IN", "out.png"} << 2 << "not six hex digits";
    QTest::newRow("unknown effect") << QStringList{"--effect", "sepia", "IN", "out.png"} << 2
                                    << "unknown effect";
    QTest::newRow("no output") << QStringList{"IN"} << 2 << "one input and one output";
    QTest::newRow("output format unknown") << QStringList{"IN", "out.xyz"} << 2 << "picture format";
    // A missing input is a read failure, exit code 3, not a usage error.
    QTest::newRow("input missing") << QStringList{"missing.jpg", "out.png"} << 3
                                   << "adjust: cannot read missing.jpg: not found";
    // "." is the working folder.
    QTest::newRow("input a folder") << QStringList{".", "out.png"} << 3
                                    << "adjust: cannot read .: is a directory";
    QTest::newRow("output folder missing")
        << QStringList{"IN", "missing/out.png"} << 5
        << "adjust: cannot write missing/out.png: No such file or directory";
    QTest::newRow("--max-megapixels 0") << QStringList{"--max-megapixels", "0", "IN", "out.png"} << 2
                                        << "--max-megapixels takes a number above 0";
    // A picture holds no light above its white: an output for HDR screens needs the map.
    QTest::newRow("AVIF without the map") << QStringList{"IN", "out.avif"} << 2 << "give it with --radiance";
    QTest::newRow("gain map without the map")
        << QStringList{"--gain-map", "IN", "out.jpg"} << 2 << "give it with --radiance";
    // The photo is given as the map too, and is refused when read, with exit code 3.
    QTest::newRow("map that is no map")
        << QStringList{"--radiance", "IN", "IN", "out.jxl"} << 3 << "not a radiance map";
}

void TestCli::adjustRefusesWrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // The anchored pattern replaces only arguments that are exactly "IN".
    arguments.replaceInStrings(QRegularExpression("^IN$"),
                               m_testData.filePath("brackets/ghost/IMG_0961.JPG"));
    const Run run = runTool(QStringList{"adjust"} + arguments, dir.path());
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Not even a partial file is left in the working folder.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // nothing written
}

// The tool writes pictures as the program saves them: 24-bit, JPEG at the quality asked for
// (95 by default), the middle photo's metadata unless told not to, and the same bytes every run.
void TestCli::picturesCarryMetadataAndQuality()
{
    const QStringList ghost = bracketFiles(m_testData, "ghost");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Returns an empty record when the file cannot be opened or its EXIF data does not parse, so a
    // missing field then shows as an empty date.
    auto exifOf = [&](const QString &name) {
        QFile file(dir.filePath(name));
        IQExifRecord record;
        return file.open(QIODevice::ReadOnly) ? record.parseJpegFile(file) == 0 ? record : IQExifRecord()
                                              : IQExifRecord();
    };

    // Five merges of the same photos: the default JPEG, the same again, quality 40, metadata
    // stripped, and a PNG.
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", "default.jpg"} + ghost, dir.path()).exitCode, 0);
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", "again.jpg"} + ghost, dir.path()).exitCode, 0);
    QCOMPARE(
        runTool(QStringList{"merge", "-q", "--quality", "40", "-o", "q40.jpg"} + ghost, dir.path()).exitCode,
        0);
    QCOMPARE(runTool(QStringList{"merge", "-q", "--strip-metadata", "-o", "bare.jpg"} + ghost, dir.path())
                 .exitCode,
             0);
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", "merged.png"} + ghost, dir.path()).exitCode, 0);

    // The middle photo by exposure (1/25 s) lends its capture time and camera settings.
    const IQExifRecord carried = exifOf("default.jpg");
    QCOMPARE(QString::fromStdString(carried.dateTimeOriginal()), QStringLiteral("2011:12:13 03:09:10"));
    QCOMPARE(carried.iso(), 100u);
    QVERIFY(std::fabs(carried.fNumber() - 5.6) < 0.01);
    // The merge carries the middle photo's metadata but writes no exposure time.
    QCOMPARE(carried.exposureTime(), 0.0); // a merge has no one exposure
    QVERIFY(exifOf("bare.jpg").dateTimeOriginal().empty());

    const QByteArray first = fileBytes(dir.filePath("default.jpg"));
    // Two runs with equal options give equal bytes.
    QCOMPARE(fileBytes(dir.filePath("again.jpg")), first); // no time of saving in the file
    // Quality 40 must come out below three quarters of the default file's size.
    QVERIFY(fileBytes(dir.filePath("q40.jpg")).size() < first.size() * 3 / 4);
    QImageReader png(dir.filePath("merged.png"));
    // The PNG has no alpha channel.
    QCOMPARE(png.read().hasAlphaChannel(), false);

    // adjust keeps the metadata of what it is given.
    QCOMPARE(runTool({"adjust", "--contrast", "20", "default.jpg", "adjusted.jpg"}, dir.path()).exitCode, 0);
    QCOMPARE(QString::fromStdString(exifOf("adjusted.jpg").dateTimeOriginal()),
             QStringLiteral("2011:12:13 03:09:10"));

    // 0 and 101 are outside 1 to 100, and "high" is not a number; each ends in exit code 2 before
    // any photo is read.
    for (const char *bad : {"0", "101", "high"}) {
        const Run run = runTool(QStringList{"merge", "--quality", bad} + ghost, dir.path());
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("--quality takes a whole number from 1 to 100"), qPrintable(run.err));
    }
}

// Every EXIF reader finds what the standard requires in the pictures the tool writes (exiftool's
// validation: ExifVersion, resolution, YCbCr positioning, components, FlashPix version, colour
// space), from photos with metadata and from a picture the tool wrote itself.
void TestCli::picturesPassExifValidation()
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty()) {
        // In CI a missing exiftool fails the case instead of skipping it.
        if (runningInCi())
            QFAIL("exiftool (Debian package libimage-exiftool-perl) is not installed");
        QSKIP("needs exiftool (Debian package libimage-exiftool-perl)");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList ghost = bracketFiles(m_testData, "ghost");
    // The merge's JPEG is checked, then adjust's JPEG made from it.
    QCOMPARE(runTool(QStringList{"merge", "-q", "-o", "merged.jpg"} + ghost, dir.path()).exitCode, 0);
    QCOMPARE(runTool({"adjust", "--contrast", "40", "merged.jpg", "adjusted.jpg"}, dir.path()).exitCode, 0);
    for (const QString &picture : QStringList{"merged.jpg", "adjusted.jpg"}) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // -validate adds the Validate tag; -a keeps duplicates, -s prints short tag names,
        // -warning lists the warnings.
        process.start(exiftool, {"-validate", "-warning", "-a", "-s", picture});
        QVERIFY(process.waitForFinished(60000));
        const QString report = QString::fromUtf8(process.readAllStandardOutput());
        // With MultilineOption, ^ and $ match at each line, so the report needs a line reading
        // exactly "Validate : OK", with any spacing before the colon.
        QVERIFY2(
            report.contains(QRegularExpression("^Validate\\s*: OK$", QRegularExpression::MultilineOption)),
            qPrintable(picture + ":\n" + report));
    }
}

// Pictures for HDR screens from merge, and from adjust given the map: read back with their own
// decoders, their light is the HDR rendition of the picture and its map (what the SDR picture of the
// same merge and the saved map give), their SDR picture is the plain one, and they carry the photos'
// Exif data.
void TestCli::picturesForHdrScreens_data()
{
    QTest::addColumn<QString>("command"); // merge, or adjust (of the plain picture, with the map)
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    // The expected transfer code: 16 for the PQ rows, 18 for HLG.
    QTest::addColumn<int>("transfer"); // CICP; 0 for the gain map

    QTest::newRow("gain-map JPEG") << "merge"
                                   << "hdr.jpg" << QStringList{"--gain-map"} << 0;
    QTest::newRow("gain-map JPEG, 2 stops") << "merge"
                                            << "hdr.jpg" << QStringList{"--gain-map", "--headroom", "2"} << 0;
    QTest::newRow("AVIF, PQ") << "merge"
                              << "hdr.avif" << QStringList() << 16;
    QTest::newRow("AVIF, HLG") << "merge"
                               << "hdr.avif" << QStringList{"--hlg"} << 18;
    QTest::newRow("JPEG XL, PQ") << "merge"
                                 << "hdr.jxl" << QStringList() << 16;
    QTest::newRow("AVIF by adjust") << "adjust"
                                    << "hdr.avif" << QStringList() << 16;
    QTest::newRow("gain map by adjust") << "adjust"
                                        << "hdr.jpg" << QStringList{"--gain-map"} << 0;
}

void TestCli::picturesForHdrScreens()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(int, transfer);

    // The room: a lamp far brighter than the picture's white.
    const QStringList room = bracketFiles(m_testData, "room");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The plain picture, losslessly, and the map.
    const Run plain = runTool(
        QStringList{"merge", "--quiet", "-o", "plain.png", "--radiance", "map.exr"} + room, dir.path());
    QVERIFY2(plain.exitCode == 0, qPrintable(plain.err));
    // merge makes the HDR picture from the photos; adjust makes it from plain.png together with
    // the saved map.
    const Run run = command == "merge"
                        ? runTool(QStringList{"merge", "--quiet", "-o", output} + options + room, dir.path())
                        : runTool(QStringList{"adjust", "--radiance", "map.exr"} + options +
                                      QStringList{"plain.png", output},
                                  dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QFile file(dir.filePath(output));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    const int at = options.indexOf("--headroom");
    // The headroom in stops: the row's --headroom value, or the library's default.
    const double headroom = at >= 0 ? options.at(at + 1).toDouble() : DefaultHdrHeadroomStops;

    const cv::Mat map = cv::imread(dir.filePath("map.exr").toStdString(), cv::IMREAD_UNCHANGED);
    QCOMPARE(map.type(), CV_32FC3);
    cv::Mat sdr = cv::imread(dir.filePath("plain.png").toStdString(), cv::IMREAD_COLOR);
    cv::Mat shown;
    QByteArray exif;
    // A transfer of 0 marks the gain-map JPEG rows.
    if (transfer == 0) {
        GainMapJpeg parts;
        QCOMPARE(decodeGainMapJpeg(bytes, parts), QString());
        QCOMPARE(parts.version, QString("1.0"));
        QVERIFY(parts.hasIsoMetadata);
        // The stored maximum capacity must be the headroom asked for.
        QVERIFY(std::abs(parts.metadata.hdrCapacityMax - headroom) < 1e-6);
        // The Mat wraps the primary image's bytes without copying, just for decoding.
        sdr = cv::imdecode(cv::Mat(1, int(parts.primary.size()), CV_8U, parts.primary.data()),
                           cv::IMREAD_COLOR);
        const cv::Mat gain = cv::imdecode(cv::Mat(1, int(parts.gainMap.size()), CV_8U, parts.gainMap.data()),
                                          cv::IMREAD_UNCHANGED);
        QVERIFY(!sdr.empty() && !gain.empty());
        // merge's primary is the plain JPEG of the merge, byte for byte from its first table on.
        if (command == "merge") {
            const Run jpeg = runTool(QStringList{"merge", "--quiet", "-o", "plain.jpg"} + room, dir.path());
            QVERIFY2(jpeg.exitCode == 0, qPrintable(jpeg.err));
            QFile plainFile(dir.filePath("plain.jpg"));
            QVERIFY(plainFile.open(QIODevice::ReadOnly));
            const QByteArray plainJpeg = plainFile.readAll();
            const QByteArray tables("\xff\xdb", 2);
            QVERIFY(plainJpeg.indexOf(tables) > 0);
            QCOMPARE(parts.primary.mid(parts.primary.indexOf(tables)),
                     plainJpeg.mid(plainJpeg.indexOf(tables)));
        }
        // The picture shown on an HDR screen: the primary image boosted by the gain map up to the
        // headroom.
        shown = applyGainMap(sdr, gain, parts.metadata, headroom);
        // The primary JPEG's bytes, searched below for the camera's name.
        exif = parts.primary;
    } else {
        HdrDecoded decoded;
        const QString error =
            output.endsWith(".avif") ? decodeHdrAvif(bytes, decoded) : decodeHdrJxl(bytes, decoded);
        QCOMPARE(error, QString());
        QCOMPARE(decoded.colorPrimaries, 9);
        QCOMPARE(decoded.transfer, transfer);
        if (output.endsWith(".avif")) {
            QCOMPARE(decoded.matrix, 9);
            // MaxCLL must be above the white of 203 and at most 203 × 2^headroom, rounded up; with
            // 2 stops that would be ceil(812) = 812.
            QVERIFY2(decoded.maxCll > 203 && decoded.maxCll <= int(std::ceil(203 * std::exp2(headroom))),
                     qPrintable(QString::number(decoded.maxCll)));
            // MaxFALL, the frame average, must be positive and not above MaxCLL.
            QVERIFY2(decoded.maxFall > 0 && decoded.maxFall <= decoded.maxCll,
                     qPrintable(QString::number(decoded.maxFall)));
        }
        shown = decoded.hdrLinear;
        exif = decoded.exif;
        // adjust's SDR picture is plain.png run through adjust with no options, written again as a
        // PNG.
        if (command == "adjust") {
            // adjust's SDR picture: the plain one with adjust's look, as a PNG of it shows.
            const Run again = runTool({"adjust", "plain.png", "adjusted.png"}, dir.path());
            QVERIFY2(again.exitCode == 0, qPrintable(again.err));
            sdr = cv::imread(dir.filePath("adjusted.png").toStdString(), cv::IMREAD_COLOR);
        }
    }
    // The HDR light the output is expected to show, computed from the SDR picture and the map at
    // the same headroom.
    const cv::Mat expected = makeHdrRendition(sdr, map, headroom);
    QCOMPARE(shown.size(), expected.size());
    std::vector<float> errors;
    float brightest = 0.0f;
    for (int y = 0; y < shown.rows; ++y)
        for (int x = 0; x < shown.cols; ++x) {
            const cv::Vec3f a = shown.at<cv::Vec3f>(y, x), b = expected.at<cv::Vec3f>(y, x);
            // Luminance with the Rec. 709 weights, in OpenCV's blue, green, red channel order.
            const float la = 0.0722f * a[0] + 0.7152f * a[1] + 0.2126f * a[2];
            const float lb = 0.0722f * b[0] + 0.7152f * b[1] + 0.2126f * b[2];
            brightest = std::max(brightest, la);
            // Only pixels with expected luminance above 0.05 count, so the relative error is not
            // swamped by near-black values.
            if (lb > 0.05f)
                errors.push_back(std::abs(la - lb) / lb);
        }
    QVERIFY(!errors.empty());
    // No cast: each channel's mean over the picture is the rendition's (where every transfer reaches:
    // HLG's display peaks at 1000 cd/m², about 4.9 times the white).
    cv::Mat within;
    // The mask keeps pixels whose channels all lie between 0 and 4.5, the range every transfer can
    // show.
    cv::inRange(expected, cv::Scalar::all(0.0), cv::Scalar::all(4.5), within);
    // A gain map holds the boost in 8 bits of its logarithm at half the picture's size: round the
    // lamp, whose full light the merge keeps, its steps and its blur cost a little more.
    const double meanTolerance = output.endsWith(".jpg") ? 0.03 : 0.02;
    // Per-channel means over the masked pixels, for the picture and for the rendition.
    const cv::Scalar shownMean = cv::mean(shown, within), expectedMean = cv::mean(expected, within);
    for (int c = 0; c < 3; ++c)
        QVERIFY2(
            std::abs(shownMean[c] / expectedMean[c] - 1.0) < meanTolerance,
            qPrintable(QString("channel %1: %2 against %3").arg(c).arg(shownMean[c]).arg(expectedMean[c])));
    // The median relative luminance error must be at most 2%.
    std::nth_element(errors.begin(), errors.begin() + std::ptrdiff_t(errors.size() / 2), errors.end());
    const float medianError = errors[errors.size() / 2];
    QVERIFY2(medianError <= 0.02f, qPrintable(QString::number(medianError)));
    // The lamp is brighter than the SDR white: the highlights are there.
    QVERIFY2(brightest > 2.0f, qPrintable(QString::number(brightest)));
    // The middle photo's camera, through the Exif data.
    QVERIFY2(exif.contains("Canon"), exif.left(64).toHex().constData());
}

void TestCli::threadCountLeavesFilesAlone_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("room: EXIF times, calibration, Reinhard") << "room" << QStringList();
    // Options that bring in feature alignment, ghost removal and local contrast.
    QTest::newRow("ghost: features, ghost removal, local contrast")
        << "ghost" << QStringList{"--align", "features", "--deghost=high", "--tonemap", "local"};
    // Times from a list file, Drago tone mapping and 16-bit output.
    QTest::newRow("memorial: exposure list, Drago, 16 bits")
        << "memorial" << QStringList{"--exposure-list", testDataPath("brackets/memorial/image_list.txt"),
                                     "--tonemap",       "drago",
                                     "--depth",         "16"};
    QTest::newRow("ghost: fusion of the kept photos") << "ghost" << QStringList{"--tonemap", "fusion"};
}

void TestCli::threadCountLeavesFilesAlone()
{
    QFETCH(QString, set);
    QFETCH(QStringList, options);
    TVX_REQUIRE_TESTDATA("brackets/" + set);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Rows are split into bands by the thread count and the library's own threads follow it: the
    // files must come out the same whatever the split.
    QByteArray firstPicture, firstMap;
    // The first run's files are kept; the runs with 2 and 5 threads must give the same bytes for
    // both the picture and the map.
    for (const QString threads : {"1", "2", "5"}) {
        const QString picture = "picture-" + threads + ".png";
        const QString map = "map-" + threads + ".hdr";
        const Run run =
            runTool(QStringList{"merge", "-q", "--threads", threads, "-o", picture, "--radiance", map} +
                        options + bracketPhotos(set),
                    dir.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QByteArray pictureBytes = fileBytes(dir.filePath(picture));
        const QByteArray mapBytes = fileBytes(dir.filePath(map));
        QVERIFY(!pictureBytes.isEmpty());
        QVERIFY(!mapBytes.isEmpty());
        if (firstPicture.isEmpty()) {
            firstPicture = pictureBytes;
            firstMap = mapBytes;
            continue;
        }
        QVERIFY2(pictureBytes == firstPicture, qPrintable("picture differs with --threads " + threads));
        QVERIFY2(mapBytes == firstMap, qPrintable("radiance map differs with --threads " + threads));
    }
}

void TestCli::threadsOptionChecked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");

    // From one thread to four for each core.
    const QString most = QString::number(std::max(1, int(std::thread::hardware_concurrency())) * 4);
    const QString tooMany = QString::number(most.toInt() + 1);
    const QString photo = testDataPath("brackets/ghost/IMG_0959.JPG");
    const QStringList merge = QStringList{"merge", "-q", "-o", "out.png"} + bracketPhotos("ghost");
    // The options come after the photos, so the tool has to accept them there.
    QTest::newRow("merge, none") << (merge + QStringList{"--threads", "0"}) << 2
                                 << "--threads takes a whole number from 1 to " + most + ", not \"0\"";
    QTest::newRow("merge, too many") << (merge + QStringList{"--threads", tooMany}) << 2
                                     << "not \"" + tooMany + "\"";
    QTest::newRow("merge, a word") << (merge + QStringList{"--threads", "two"}) << 2 << "not \"two\"";
    QTest::newRow("adjust, negative")
        << QStringList{"adjust", "--threads", "-1", photo, "out.png"} << 2 << "not \"-1\"";
    // tonemap checks the option before opening the map, which does not exist in the folder.
    QTest::newRow("tonemap, a fraction")
        << QStringList{"tonemap", "--threads", "1.5", "map.hdr", "out.png"} << 2 << "not \"1.5\"";
    // The largest allowed value runs to the end with exit code 0.
    QTest::newRow("merge, the most") << (merge + QStringList{"--threads", most}) << 0 << QString();
    QTest::newRow("adjust, one") << QStringList{"adjust", "--threads", "1", photo, "out.png"} << 0
                                 << QString();
}

void TestCli::threadsOptionChecked()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    TVX_REQUIRE_TESTDATA("brackets/ghost");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = runTool(arguments, dir.path());
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
    // out.png exists exactly when the run succeeded.
    QCOMPARE(QFileInfo::exists(dir.filePath("out.png")), exitCode == 0);
}

// Runs TestCli under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
