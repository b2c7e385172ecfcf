// The adjustment page on its own: its controls against the record and the picture they make.
#include "iqadjustingframe.h"
#include "iqadjustingparams.h"
#include "iqadjustingprocessor.h"
#include "iqwaitingdialog.h"
#include "lookpreset.h"
#include "opengldriver.h"
#include "picturehistogram.h"
#include "qcontinuesslider.h"
#include "qhistogramwidget.h"
#include "qopenglimagewindow.h"
#include "qtcolorpicker.h"
#include "sliderhandle.h"
#include "tonemapping.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB888);
}

// Colours in every hue and brightness, so that each stage of the look changes some pixel.
QImage testPicture()
{
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor::fromHsv(x * 359 / 95, 60 + y * 3, 40 + y * 3));
    return picture;
}

// The form's slider and value label of each control, by the control's name.
struct ControlWidgets
{
    const char *control;
    const char *slider;
    const char *label;
};

const ControlWidgets controlWidgets[] = {
    {"opacity", "colorOpacitySlider", "colorOpacitylValueLabel"},
    {"saturation", "saturationSlider", "saturationValueLabel"},
    {"contrast", "contrastSlider", "contrastValueLabel"},
    {"brightness", "brightnessSlider", "brightnessValueLabel"},
    {"vignetting", "vignettingSlider", "vignettingValueLabel"},
};

void addControlRows()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<QString>("labelName");
    QCOMPARE(std::size(controlWidgets), adjustingControls().size());
    for (std::size_t i = 0; i < adjustingControls().size(); ++i) {
        QCOMPARE(QByteArray(controlWidgets[i].control), QByteArray(adjustingControls()[i].name));
        QTest::newRow(adjustingControls()[i].name)
            << int(i) << QString(controlWidgets[i].slider) << QString(controlWidgets[i].label);
    }
}

// A radiance map of the test picture's size with five decades of light: a dim room to the left,
// a bright window to the right, colours of every hue, so that every tone-mapping value matters.
cv::Mat testMap()
{
    const QImage colours = testPicture();
    cv::Mat map(colours.height(), colours.width(), CV_32FC3);
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.cols; ++x) {
            const QColor c = colours.pixelColor(x, y);
            const float light = std::pow(10.0f, -3.0f + 5.0f * float(x) / float(map.cols - 1));
            map.at<cv::Vec3f>(y, x) = cv::Vec3f(float(c.blueF()), float(c.greenF()), float(c.redF())) * light;
        }
    return map;
}

// The map with three photos of it, two stops apart, as a camera would have taken them.
ToneMapSource testSource()
{
    ToneMapSource source{testMap(), {}};
    for (const float exposure : {0.01f, 0.04f, 0.16f}) {
        cv::Mat frame;
        cv::pow(source.hdr * exposure, 1.0 / 2.2, frame);
        frame.convertTo(frame, CV_8UC3, 255.0);
        source.frames.push_back(frame);
    }
    return source;
}

// The picture that `settings` make of `map`, with the look `params` on top, as the page shows it.
QImage toneMapped(const ToneMapSource &map, const ToneMapSettings &settings, const IQAdjustingParams &params)
{
    const cv::Mat picture = applyToneMapping(map, settings, CV_8U);
    const QImage bgr(picture.data, picture.cols, picture.rows, int(picture.step), QImage::Format_BGR888);
    return adjustImage(bgr.copy(), params);
}

// Thirds of pure black, a blue-grey and pure white: each level known, both ends clipped.
const QRgb deskBlueGrey = qRgb(100, 150, 200);

QImage deskPicture()
{
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < 32 ? qRgb(0, 0, 0) : x < 64 ? deskBlueGrey : qRgb(255, 255, 255));
    return picture;
}

// Counted pixel by pixel, as the histogram should show them.
struct PlainCounts
{
    QHistogramWidget::Counts luminance{}, red{}, green{}, blue{};
};

PlainCounts plainCounts(const QImage &picture)
{
    PlainCounts counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            ++counts.red[size_t(qRed(c))];
            ++counts.green[size_t(qGreen(c))];
            ++counts.blue[size_t(qBlue(c))];
            // Rec. 709 weights in 256ths.
            ++counts.luminance[size_t((54 * qRed(c) + 183 * qGreen(c) + 19 * qBlue(c) + 128) >> 8)];
        }
    return counts;
}

bool shows(const QHistogramWidget *histogram, const PlainCounts &counts)
{
    return histogram->luminance() == counts.luminance && histogram->red() == counts.red &&
           histogram->green() == counts.green && histogram->blue() == counts.blue;
}

uint64_t pixelsCounted(const QHistogramWidget *histogram)
{
    uint64_t total = 0;
    for (const uint32_t count : histogram->luminance())
        total += count;
    return total;
}

// The view's next frame as drawn.
QImage frameShot(QOpenGLImageWindow *window)
{
    QSignalSpy swapped(window, &QOpenGLWindow::frameSwapped);
    window->update();
    if (!swapped.wait(5000))
        return QImage();
    return window->grabFramebuffer();
}

// Where the fitted, unzoomed view draws the picture's point (u, v).
QPoint onScreen(const QOpenGLImageWindow *window, double u, double v)
{
    const FitRect fit = window->fitRect();
    const double s = window->fitScale();
    return QPoint(int(fit.left + s * u), int(window->height() - (fit.top - s * v)));
}

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRgb markColour(const uint8_t *bgr)
{
    return qRgb(bgr[2], bgr[1], bgr[0]);
}

} // namespace

class TestAdjustmentPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sliderReleaseSetsItsField_data();
    void sliderReleaseSetsItsField();
    void sliderTravelIsTheControlRange_data();
    void sliderTravelIsTheControlRange();
    void releaseAtTheSameValueStartsNoRun();
    void backToTheDefaultDisablesRestore();
    void restoreBringsBackEveryDefault();
    void styleButtons_data();
    void styleButtons();
    void blackWhiteWithWhiteFilterStaysGrey();
    void zeroOpacityFiltersNothingButKeepsRestore();
    void resultOfAnEarlierPictureIsDropped();
    void changesWithoutAPictureStartNothing();
    void mergedLightIsSavedAsDng();
    void cancelledSaveWritesNothing();
    void toneMappingNeedsTheMap();
    void toneControlsRemakeThePicture_data();
    void toneControlsRemakeThePicture();
    void toneDragPreviewsThenShowsTheFullPicture();
    void toneMappingOfAnEarlierPictureIsDropped();
    void undoAndRedoStepThroughChanges();
    void presetSavedHereIsTheToolsLook();

    void histogramCountsTheShownPicture();
    void histogramFollowsTheDragPreview();
    void clippingMarkedOnlyWhileHeld_data();
    void clippingMarkedOnlyWhileHeld();
    void clippingFollowsTheDragPreview();
    void heldKeyEndsWithTheKeyboard();
    void beforeShownWhileBackslashHeld();
    void bestExposedPhotoInPlaceOfThePicture();

private:
    template <typename T> T *child(const QString &name) const
    {
        T *widget = m_page->findChild<T *>(name);
        if (!widget)
            qFatal("no %s", qPrintable(name));
        return widget;
    }
    QImage shown() const { return rgb(*m_page->windowImage()); }
    QPushButton *restore() const { return child<QPushButton>("restoreButn"); }
    // Waits for the runs started so far and for their results to be on screen.
    void settle();

    std::unique_ptr<IQAdjustingFrame> m_page;
    QImage m_picture = testPicture();
};

void TestAdjustmentPage::initTestCase()
{
    // Presets saved here go to a folder of the test's own.
    QStandardPaths::setTestModeEnabled(true);
    QDir(lookPresetFolder()).removeRecursively();
}

void TestAdjustmentPage::init()
{
    m_page = std::make_unique<IQAdjustingFrame>();
    m_page->resize(1000, 900);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    pinOpenGLDriver();
    m_page->setImage(m_picture);
    QCOMPARE(shown(), rgb(m_picture));
}

void TestAdjustmentPage::cleanup()
{
    m_page.reset();
}

void TestAdjustmentPage::settle()
{
    m_page->waitForRuns();
    m_page->waitForPreviews();
    QCoreApplication::processEvents();
}

void TestAdjustmentPage::sliderReleaseSetsItsField_data()
{
    addControlRows();
}

void TestAdjustmentPage::sliderReleaseSetsItsField()
{
    QFETCH(int, index);
    QFETCH(QString, sliderName);
    QFETCH(QString, labelName);
    const IQAdjustingControl &control = adjustingControls()[index];
    auto *slider = child<QContinuesSlider>(sliderName);
    QSignalSpy released(slider, &QSlider::valueChanged);
    const IQAdjustingParams before = m_page->params();
    QVERIFY(!restore()->isEnabled());

    dragHandle(slider, 40);
    QCOMPARE(released.count(), 1);
    const int value = slider->value();
    QVERIFY(value > control.defaultValue());
    QCOMPARE(m_page->params().*control.field, value);
    // That field and no other.
    IQAdjustingParams others = m_page->params();
    others.*control.field = before.*control.field;
    QCOMPARE(others, before);
    QCOMPARE(child<QLabel>(labelName)->text(), QString::number(value));
    QVERIFY(restore()->isEnabled());

    settle();
    QTRY_COMPARE(shown(), adjustImage(m_picture, m_page->params()));
}

void TestAdjustmentPage::sliderTravelIsTheControlRange_data()
{
    addControlRows();
}

void TestAdjustmentPage::sliderTravelIsTheControlRange()
{
    QFETCH(int, index);
    QFETCH(QString, sliderName);
    const IQAdjustingControl &control = adjustingControls()[index];
    auto *slider = child<QContinuesSlider>(sliderName);
    dragHandle(slider, 2 * slider->width());
    QCOMPARE(m_page->params().*control.field, control.maximum);
    dragHandle(slider, -2 * slider->width());
    QCOMPARE(m_page->params().*control.field, control.minimum);
}

void TestAdjustmentPage::releaseAtTheSameValueStartsNoRun()
{
    auto *slider = child<QContinuesSlider>("saturationSlider");
    const qint64 before = m_page->windowImage()->cacheKey();
    QSignalSpy released(slider, &QSlider::valueChanged);
    const QPoint handle = sliderHandleRect(slider).center();
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, handle);
    QCOMPARE(released.count(), 1); // the slider reports every release
    QVERIFY(m_page->params().isNeutral());
    QVERIFY(!restore()->isEnabled());
    settle();
    QCOMPARE(m_page->windowImage()->cacheKey(), before); // nothing replaced the picture
}

void TestAdjustmentPage::backToTheDefaultDisablesRestore()
{
    auto *slider = child<QContinuesSlider>("saturationSlider");
    dragHandle(slider, 40);
    QVERIFY(restore()->isEnabled());
    slider->setValue(0);
    QCOMPARE(m_page->params().saturation, 0);
    QCOMPARE(child<QLabel>("saturationValueLabel")->text(), QStringLiteral("0"));
    QVERIFY(!restore()->isEnabled());
    settle();
    QTRY_COMPARE(shown(), rgb(m_picture));
}

void TestAdjustmentPage::restoreBringsBackEveryDefault()
{
    for (const ControlWidgets &widgets : controlWidgets)
        dragHandle(child<QContinuesSlider>(widgets.slider), -30);
    dragHandle(child<QContinuesSlider>("vignettingSlider"), 60); // at its minimum after the drag left
    QTest::mouseClick(child<QRadioButton>("radioButton_2"), Qt::LeftButton);
    child<QtColorPicker>("colorButn")->setCurrentColor(QColor(200, 40, 10));
    for (const IQAdjustingControl &control : adjustingControls())
        QVERIFY2(m_page->params().*control.field != control.defaultValue(), control.name);
    QCOMPARE(m_page->params().effectMode, int(IQAdjustingParams::ConceptArt));
    settle();

    QTest::mouseClick(restore(), Qt::LeftButton);
    QVERIFY(m_page->params().isNeutral());
    QVERIFY(!restore()->isEnabled());
    for (std::size_t i = 0; i < adjustingControls().size(); ++i) {
        const int expected = adjustingControls()[i].defaultValue();
        QCOMPARE(child<QContinuesSlider>(controlWidgets[i].slider)->value(), expected);
        QCOMPARE(child<QLabel>(controlWidgets[i].label)->text(), QString::number(expected));
    }
    QVERIFY(child<QRadioButton>("radioButton")->isChecked());
    QCOMPARE(child<QtColorPicker>("colorButn")->pickedColor(), QColor(Qt::white));
    settle();
    QTRY_COMPARE(shown(), rgb(m_picture));
}

void TestAdjustmentPage::styleButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    // Classic is checked at first: it is reached from another style.
    QTest::newRow("Classic") << "radioButton" << int(IQAdjustingParams::Classic);
    QTest::newRow("Concept Art") << "radioButton_2" << int(IQAdjustingParams::ConceptArt);
    QTest::newRow("Black/White") << "radioButton_3" << int(IQAdjustingParams::BlackWhite);
}

void TestAdjustmentPage::styleButtons()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    if (mode == IQAdjustingParams::Classic) {
        QTest::mouseClick(child<QRadioButton>("radioButton_3"), Qt::LeftButton);
        QCOMPARE(m_page->params().effectMode, int(IQAdjustingParams::BlackWhite));
    }
    auto *radio = child<QRadioButton>(button);
    QTest::mouseClick(radio, Qt::LeftButton);
    QVERIFY(radio->isChecked());
    int checked = 0;
    for (const char *name : {"radioButton", "radioButton_2", "radioButton_3"})
        checked += child<QRadioButton>(name)->isChecked();
    QCOMPARE(checked, 1);
    QCOMPARE(m_page->params().effectMode, mode);
    QCOMPARE(restore()->isEnabled(), mode != IQAdjustingParams::Classic);
    settle();
    QTRY_COMPARE(shown(), adjustImage(m_picture, m_page->params()));
    if (mode != IQAdjustingParams::Classic)
        QVERIFY(shown() != rgb(m_picture));
}

// White is no filter: Black/White stays grey until a colour tints it.
void TestAdjustmentPage::blackWhiteWithWhiteFilterStaysGrey()
{
    QTest::mouseClick(child<QRadioButton>("radioButton_3"), Qt::LeftButton);
    settle();
    QTRY_COMPARE(shown(), adjustImage(m_picture, m_page->params()));
    const auto greyEverywhere = [](const QImage &picture) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() != c.green() || c.green() != c.blue())
                    return false;
            }
        return true;
    };
    QVERIFY(greyEverywhere(shown()));

    child<QtColorPicker>("colorButn")->setCurrentColor(QColor(255, 0, 0));
    settle();
    QTRY_COMPARE(shown(), adjustImage(m_picture, m_page->params()));
    QVERIFY(!greyEverywhere(shown()));
}

void TestAdjustmentPage::zeroOpacityFiltersNothingButKeepsRestore()
{
    child<QtColorPicker>("colorButn")->setCurrentColor(QColor(0, 0, 255));
    settle();
    QTRY_COMPARE(shown(), adjustImage(m_picture, m_page->params()));
    QVERIFY(shown() != rgb(m_picture));

    auto *opacity = child<QContinuesSlider>("colorOpacitySlider");
    dragHandle(opacity, -2 * opacity->width());
    QCOMPARE(m_page->params().filterOpacity, 0);
    QVERIFY(restore()->isEnabled());
    settle();
    QTRY_COMPARE(shown(), rgb(m_picture));
}

// A run still on its way when another picture arrives must not cover the new one.
void TestAdjustmentPage::resultOfAnEarlierPictureIsDropped()
{
    child<QContinuesSlider>("contrastSlider")->setValue(60);
    // The run is done and its result waits in the event queue when the next picture comes.
    m_page->waitForRuns();
    QImage second(m_picture.size(), QImage::Format_RGB32);
    second.fill(QColor(30, 90, 150));
    m_page->setImage(second);
    settle();
    QCOMPARE(shown(), rgb(second));
    // The next change applies the record to the new picture.
    child<QContinuesSlider>("brightnessSlider")->setValue(20);
    settle();
    QTRY_COMPARE(shown(), adjustImage(second, m_page->params()));
}

void TestAdjustmentPage::changesWithoutAPictureStartNothing()
{
    IQAdjustingFrame empty;
    empty.resize(800, 700);
    empty.show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    auto *saturation = empty.findChild<QContinuesSlider *>("saturationSlider");
    auto *style = empty.findChild<QRadioButton *>("radioButton_3");
    QVERIFY(saturation && style);
    dragHandle(saturation, 40);
    QTest::mouseClick(style, Qt::LeftButton);
    empty.waitForRuns();
    QCoreApplication::processEvents();
    QVERIFY(!empty.windowImage() || empty.windowImage()->isNull());
    QCOMPARE(empty.params().effectMode, int(IQAdjustingParams::Classic)); // no picture to style
    QVERIFY(!empty.findChild<QPushButton *>("restoreButn")->isEnabled());
}

// Save As offers the merged light as a DNG only where there is light to write; writing it leaves
// the picture unsaved, so leaving the page still asks.
void TestAdjustmentPage::mergedLightIsSavedAsDng()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path();
    const QString lightFilter = QStringLiteral("Linear DNG, the merged light (*.dng)");
    QStringList offered;
    bool typeOffered = true;
    const auto answerDialog = [&](const QString &filter, const QString &name) {
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [=, &offered, &typeOffered] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            offered = dialog->nameFilters();
            typeOffered = offered.contains(filter);
            if (typeOffered)
                dialog->selectNameFilter(filter);
            dialog->setDirectory(folder);
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->clear();
            QTest::keyClicks(edit, name);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        timer->start();
    };

    // No light: only the picture types.
    answerDialog(lightFilter, "plain");
    QCOMPARE(m_page->saveImage(), 1);
    QVERIFY(!typeOffered);
    QVERIFY(QFile::exists(dir.filePath("plain.png")));
    QVERIFY(!m_page->isUnsaved());
    // A change after the save is a picture the save does not hold: leaving asks again.
    child<QContinuesSlider>("contrastSlider")->setValue(25);
    QVERIFY(m_page->isUnsaved());

    QStringList written;
    m_page->setLightWriter([&](const QString &path) {
        written << path;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) ? QString() : file.errorString();
    });
    m_page->setImage(m_picture);
    QVERIFY(m_page->isUnsaved());
    answerDialog(lightFilter, "light");
    QCOMPARE(m_page->saveImage(), 0);
    QVERIFY(typeOffered);
    QCOMPARE(offered.last(), lightFilter);
    QCOMPARE(written, QStringList{dir.filePath("light.dng")});
    QVERIFY(m_page->isUnsaved());

    // A failed write is shown and changes nothing.
    m_page->setLightWriter([](const QString &) { return QStringLiteral("the disk is full"); });
    answerDialog(lightFilter, "again");
    QTimer::singleShot(300, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    QCOMPARE(m_page->saveImage(), 0);
    QVERIFY(m_page->isUnsaved());
}

// The tone-mapping controls exist only where there is light to re-map: a picture from a file has
// none; a picture from a merge shows the operators of the table with the values that made it.
void TestAdjustmentPage::toneMappingNeedsTheMap()
{
    auto *group = child<QWidget>("toneMappingGroup");
    QVERIFY(!group->isVisible());
    // A map of another size is not the picture's.
    m_page->setToneMapSource({cv::Mat(10, 10, CV_32FC3, cv::Scalar::all(1.0)), {}}, DefaultToneMapping);
    QVERIFY(!group->isVisible());

    m_page->setToneMapSource(testSource(), DefaultToneMapping);
    QVERIFY(group->isVisible());
    auto *operators = child<QComboBox>("toneOperatorBox");
    QCOMPARE(operators->count(), int(toneMapOperators().size()));
    for (int i = 0; i < operators->count(); ++i) {
        QCOMPARE(operators->itemData(i).toString(), toneMapOperators()[size_t(i)]->id());
        // Named through the catalogue (none is installed here, so the key shows).
        QCOMPARE(operators->itemText(i), QString::fromLatin1(toneMapOperators()[size_t(i)]->textKey()));
    }
    QCOMPARE(operators->currentData().toString(), DefaultToneMapping.operatorId());
    for (const ToneMapParameter &parameter : DefaultToneMapping.toneMapOperator()->parameters())
        child<QContinuesSlider>(QStringLiteral("toneSlider_") + parameter.key);
    QVERIFY(!child<QPushButton>("toneResetButn")->isEnabled());
    QCOMPARE(m_page->toneMapping(), DefaultToneMapping);

    // A map without its photos (a RAW bracket's) offers only the operators of the map.
    m_page->setToneMapSource({testMap(), {}}, DefaultToneMapping);
    QVERIFY(group->isVisible());
    QStringList offered;
    for (int i = 0; i < operators->count(); ++i)
        offered << operators->itemData(i).toString();
    QStringList mapOperators;
    for (const ToneMapOperator *op : toneMapOperators())
        if (!op->usesFrames())
            mapOperators << op->id();
    QCOMPARE(offered, mapOperators);
    QVERIFY(!offered.contains(QStringLiteral("fusion")));

    // The next picture has no map until one is given, and its controls go.
    m_page->setImage(m_picture);
    QVERIFY(!group->isVisible());
}

void TestAdjustmentPage::toneControlsRemakeThePicture_data()
{
    QTest::addColumn<QString>("operatorId");
    for (const ToneMapOperator *op : toneMapOperators())
        QTest::newRow(qPrintable(op->id())) << op->id();
}

// Each operator chosen, each of its sliders moved, then Reset: the page shows what the operator
// makes of the map with those values, the finishing look on top.
void TestAdjustmentPage::toneControlsRemakeThePicture()
{
    QFETCH(QString, operatorId);
    const ToneMapSource map = testSource();
    m_page->setImage(toneMapped(map, DefaultToneMapping, IQAdjustingParams()));
    m_page->setToneMapSource(map, DefaultToneMapping);
    // A look first: it stays on top of every re-mapped picture.
    child<QContinuesSlider>("contrastSlider")->setValue(30);
    settle();
    const IQAdjustingParams look = m_page->params();

    auto *operators = child<QComboBox>("toneOperatorBox");
    operators->setCurrentIndex(operators->findData(operatorId));
    const ToneMapSettings defaults(operatorId);
    QCOMPARE(m_page->toneMapping(), defaults);
    QTRY_COMPARE(shown(), toneMapped(map, defaults, look));

    QImage previous = shown();
    for (const ToneMapParameter &parameter : defaults.toneMapOperator()->parameters()) {
        auto *slider = child<QContinuesSlider>(QStringLiteral("toneSlider_") + parameter.key);
        // Towards whichever end is further from the default.
        const bool up = slider->value() - slider->minimum() < slider->maximum() - slider->value();
        dragHandle(slider, (up ? 1 : -1) * slider->width() / 3);
        const float value = m_page->toneMapping().value(parameter.key);
        QVERIFY2(up ? value > parameter.defaultValue : value < parameter.defaultValue,
                 qPrintable(parameter.key));
        QVERIFY(parameter.accepts(value));
        QVERIFY(child<QPushButton>("toneResetButn")->isEnabled());
        QTRY_COMPARE(shown(), toneMapped(map, m_page->toneMapping(), look));
        QVERIFY2(shown() != previous, qPrintable(parameter.key)); // every control changes the picture
        previous = shown();
        QCOMPARE(m_page->params(), look);
    }

    QTest::mouseClick(child<QPushButton>("toneResetButn"), Qt::LeftButton);
    QCOMPARE(m_page->toneMapping(), defaults);
    QVERIFY(!child<QPushButton>("toneResetButn")->isEnabled());
    QTRY_COMPARE(shown(), toneMapped(map, defaults, look));
}

// While a tone-mapping slider is held, the view shows a reduced preview of the new mapping; the
// release brings the full-size picture and ends the preview.
void TestAdjustmentPage::toneDragPreviewsThenShowsTheFullPicture()
{
    const ToneMapSource map = testSource();
    m_page->setImage(toneMapped(map, DefaultToneMapping, IQAdjustingParams()));
    m_page->setToneMapSource(map, DefaultToneMapping);
    QOpenGLImageWindow *window = m_page->imageWindow();
    QVERIFY(window);
    auto *slider = child<QContinuesSlider>(QStringLiteral("toneSlider_intensity"));
    const QPoint from = sliderHandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(slider->width() / 4, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTRY_VERIFY(window->hasPreview());
    QCOMPARE(m_page->toneMapping(), DefaultToneMapping); // nothing settled while held
    const QImage before = shown();

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(slider->width() / 4, 0));
    QVERIFY(m_page->toneMapping() != DefaultToneMapping);
    QTRY_COMPARE(shown(), toneMapped(map, m_page->toneMapping(), IQAdjustingParams()));
    QVERIFY(shown() != before);
    QTRY_VERIFY(!window->hasPreview());
}

// A tone mapping still on its way when the next picture comes must not replace it.
void TestAdjustmentPage::toneMappingOfAnEarlierPictureIsDropped()
{
    const ToneMapSource map = testSource();
    m_page->setImage(toneMapped(map, DefaultToneMapping, IQAdjustingParams()));
    m_page->setToneMapSource(map, DefaultToneMapping);
    auto *operators = child<QComboBox>("toneOperatorBox");
    operators->setCurrentIndex(operators->findData(QStringLiteral("local")));
    m_page->waitForPreviews(); // done, its result waiting in the event queue
    QImage second(m_picture.size(), QImage::Format_RGB32);
    second.fill(QColor(30, 90, 150));
    m_page->setImage(second);
    settle();
    QTest::qWait(50);
    settle();
    QCOMPARE(shown(), rgb(second));
    QVERIFY(!m_page->imageWindow()->hasPreview());
}

// Each change to the look or the tone mapping can be taken back and made again, by the buttons and
// by the keys; the picture follows, and a new change after an undo ends the redo.
void TestAdjustmentPage::undoAndRedoStepThroughChanges()
{
    const ToneMapSource map = testSource();
    m_page->setImage(toneMapped(map, DefaultToneMapping, IQAdjustingParams()));
    m_page->setToneMapSource(map, DefaultToneMapping);
    auto *undo = child<QPushButton>("undoButn");
    auto *redo = child<QPushButton>("redoButn");
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());

    struct State
    {
        IQAdjustingParams look;
        ToneMapSettings toneMapping;
    };
    QVector<State> states{{m_page->params(), m_page->toneMapping()}};
    auto *contrast = child<QContinuesSlider>("contrastSlider");
    dragHandle(contrast, 40);
    states.append({m_page->params(), m_page->toneMapping()});
    QTest::mouseClick(child<QRadioButton>("radioButton_3"), Qt::LeftButton);
    states.append({m_page->params(), m_page->toneMapping()});
    auto *operators = child<QComboBox>("toneOperatorBox");
    operators->setCurrentIndex(operators->findData(QStringLiteral("drago")));
    states.append({m_page->params(), m_page->toneMapping()});
    QCOMPARE(states.size(), 4);
    for (int i = 1; i < states.size(); ++i)
        QVERIFY(states[i].look != states[i - 1].look || states[i].toneMapping != states[i - 1].toneMapping);
    QTRY_COMPARE(shown(), toneMapped(map, states[3].toneMapping, states[3].look));

    // Back to the start: by the button twice, then by the key.
    QVERIFY(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(m_page->toneMapping(), states[2].toneMapping);
    QCOMPARE(m_page->params(), states[2].look);
    QCOMPARE(operators->currentData().toString(), states[2].toneMapping.operatorId());
    QTRY_COMPARE(shown(), toneMapped(map, states[2].toneMapping, states[2].look));
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(m_page->params(), states[1].look);
    QVERIFY(child<QRadioButton>("radioButton")->isChecked());
    // The keys work in the active window.
    m_page->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_page->params(), states[0].look);
    QCOMPARE(contrast->value(), states[0].look.contrast);
    QVERIFY(!undo->isEnabled());
    QTRY_COMPARE(shown(), toneMapped(map, states[0].toneMapping, states[0].look));

    // Forward again by the key and the button.
    QTest::keyClick(m_page.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_page->params(), states[1].look);
    QTest::mouseClick(redo, Qt::LeftButton);
    QCOMPARE(m_page->params(), states[2].look);
    QTRY_COMPARE(shown(), toneMapped(map, states[2].toneMapping, states[2].look));
    QVERIFY(redo->isEnabled());
    // A new change: what was undone cannot come back.
    dragHandle(child<QContinuesSlider>("vignettingSlider"), 40);
    QVERIFY(!redo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    QCOMPARE(m_page->params(), states[2].look);

    // A new picture has a history of its own.
    m_page->setImage(m_picture);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
}

// A look saved as a preset here comes back when chosen, and the tool's adjust --preset gives the
// same picture from the same input; a deleted preset is gone.
void TestAdjustmentPage::presetSavedHereIsTheToolsLook()
{
    const ToneMapSource map = testSource();
    m_page->setImage(toneMapped(map, DefaultToneMapping, IQAdjustingParams()));
    m_page->setToneMapSource(map, DefaultToneMapping);
    child<QtColorPicker>("colorButn")->setCurrentColor(QColor(255, 60, 0));
    dragHandle(child<QContinuesSlider>("saturationSlider"), 30);
    dragHandle(child<QContinuesSlider>("vignettingSlider"), 50);
    auto *operators = child<QComboBox>("toneOperatorBox");
    operators->setCurrentIndex(operators->findData(QStringLiteral("local")));
    dragHandle(child<QContinuesSlider>("toneSlider_detail"), 30);
    const IQAdjustingParams look = m_page->params();
    const ToneMapSettings toneMapping = m_page->toneMapping();
    QVERIFY(!look.isNeutral() && toneMapping != ToneMapSettings("local"));
    QTRY_COMPARE(shown(), toneMapped(map, toneMapping, look));
    const QImage kept = shown();

    // Save Preset asks for a name.
    QTimer::singleShot(50, [] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue(QStringLiteral("Red evening"));
        dialog->accept();
    });
    QTest::mouseClick(child<QPushButton>("presetSaveButn"), Qt::LeftButton);
    QVERIFY(QFile::exists(lookPresetPath("Red evening")));
    auto *presets = child<QComboBox>("presetBox");
    QCOMPARE(presets->currentText(), QStringLiteral("Red evening"));

    // Everything back to the start, then the preset chosen from the list.
    QTest::mouseClick(restore(), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("toneResetButn"), Qt::LeftButton);
    operators->setCurrentIndex(operators->findData(DefaultToneMapping.operatorId()));
    QVERIFY(m_page->params().isNeutral());
    QCOMPARE(m_page->toneMapping(), DefaultToneMapping);
    presets->setCurrentIndex(0);
    presets->setFocus();
    QTest::keyClick(presets, Qt::Key_Down);
    QCOMPARE(presets->currentText(), QStringLiteral("Red evening"));
    QCOMPARE(m_page->params(), look);
    QCOMPARE(m_page->toneMapping(), toneMapping);
    QTRY_COMPARE(shown(), kept);

    // The tool: the same input (the tone-mapped picture before the look), the same preset file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(toneMapped(map, toneMapping, IQAdjustingParams()).save(dir.filePath("in.png")));
    QProcess tool;
    tool.start(TELLVOX_CLI, {"adjust", "--preset", lookPresetPath("Red evening"), dir.filePath("in.png"),
                             dir.filePath("out.png")});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    QCOMPARE(rgb(QImage(dir.filePath("out.png"))), kept);

    QTest::mouseClick(child<QPushButton>("presetDeleteButn"), Qt::LeftButton);
    QVERIFY(!QFile::exists(lookPresetPath("Red evening")));
    QCOMPARE(presets->count(), 1); // the prompt alone
    QVERIFY(!child<QPushButton>("presetDeleteButn")->isEnabled());
}

void TestAdjustmentPage::histogramCountsTheShownPicture()
{
    m_page->setImage(deskPicture());
    auto *histogram = child<QHistogramWidget>("histogram");
    const uint32_t third = 32 * 64;
    QTRY_COMPARE(histogram->luminance()[0], third);
    // (54 * 100 + 183 * 150 + 19 * 200 + 128) >> 8
    QCOMPARE(histogram->luminance()[143], third);
    QCOMPARE(histogram->luminance()[255], third);
    QCOMPARE(histogram->red()[100], third);
    QCOMPARE(histogram->green()[150], third);
    QCOMPARE(histogram->blue()[200], third);
    QCOMPARE(histogram->red()[0], third);
    QCOMPARE(histogram->blue()[255], third);
    QCOMPARE(pixelsCounted(histogram), uint64_t(3 * third));

    // A new look: the histogram of the new picture, grey in all three channels.
    QTest::mouseClick(child<QRadioButton>("radioButton_3"), Qt::LeftButton);
    settle();
    QTRY_COMPARE(shown(), adjustImage(deskPicture(), m_page->params()));
    m_page->waitForInspection();
    QTRY_VERIFY(shows(histogram, plainCounts(shown())));
    QCOMPARE(histogram->red(), histogram->green());
    QCOMPARE(histogram->green(), histogram->blue());
    QCOMPARE(histogram->red()[100], 0u);
}

void TestAdjustmentPage::histogramFollowsTheDragPreview()
{
    // Larger than the view: a drag's frames are reduced copies with their own pixels.
    const QImage picture = m_picture.scaled(1920, 1280);
    m_page->setImage(picture);
    QOpenGLImageWindow *window = m_page->imageWindow();
    auto *histogram = child<QHistogramWidget>("histogram");
    QTRY_VERIFY(shows(histogram, plainCounts(picture)));
    auto *slider = child<QContinuesSlider>("saturationSlider");
    const QPoint from = sliderHandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(slider->width() / 3, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTRY_VERIFY(window->hasPreview());
    const QImage preview = window->preview();
    QVERIFY(preview.width() < picture.width());
    QTRY_VERIFY(shows(histogram, plainCounts(preview)));
    QCOMPARE(pixelsCounted(histogram), uint64_t(preview.width()) * uint64_t(preview.height()));

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(slider->width() / 3, 0));
    settle();
    QTRY_VERIFY(!window->hasPreview());
    QTRY_COMPARE(shown(), adjustImage(picture, m_page->params()));
    QVERIFY(shown() != rgb(picture));
    QTRY_VERIFY(shows(histogram, plainCounts(shown())));
    QCOMPARE(pixelsCounted(histogram), uint64_t(picture.width()) * uint64_t(picture.height()));
}

void TestAdjustmentPage::clippingMarkedOnlyWhileHeld_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("J on the page") << "page";
    QTest::newRow("J in the focused view") << "view";
    QTest::newRow("toggle button") << "button";
}

void TestAdjustmentPage::clippingMarkedOnlyWhileHeld()
{
    QFETCH(QString, how);
    m_page->setImage(deskPicture());
    QOpenGLImageWindow *window = m_page->imageWindow();
    auto *button = child<QToolButton>("clippingButn");
    const QPoint black = onScreen(window, 16, 32);
    const QPoint middle = onScreen(window, 48, 32);
    const QPoint white = onScreen(window, 80, 32);
    QImage frame = frameShot(window);
    QVERIFY(near(frame.pixel(black), qRgb(0, 0, 0)));
    QVERIFY(near(frame.pixel(white), qRgb(255, 255, 255)));

    const auto hold = [&](bool down) {
        if (how == "button") {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(button->isChecked(), down);
        } else if (how == "view") {
            if (down)
                QTest::keyPress(window, Qt::Key_J);
            else
                QTest::keyRelease(window, Qt::Key_J);
        } else if (down) {
            QTest::keyPress(m_page.get(), Qt::Key_J);
        } else {
            QTest::keyRelease(m_page.get(), Qt::Key_J);
        }
    };
    hold(true);
    QTRY_VERIFY(window->hasAlternate());
    frame = frameShot(window);
    QVERIFY(near(frame.pixel(black), markColour(shadowMark)));
    QVERIFY(near(frame.pixel(white), markColour(highlightMark)));
    QVERIFY(near(frame.pixel(middle), deskBlueGrey));
    // Held: the key repeats, the marks stay.
    if (how != "button") {
        QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"), true);
        QKeyEvent repeatPress(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QStringLiteral("j"), true);
        QObject *target = how == "view" ? static_cast<QObject *>(window) : m_page.get();
        QCoreApplication::sendEvent(target, &repeatRelease);
        QVERIFY(window->hasAlternate());
        QCoreApplication::sendEvent(target, &repeatPress);
        QVERIFY(window->hasAlternate());
    }
    // The saved picture is the picture, not the marks.
    QCOMPARE(shown(), rgb(deskPicture()));

    hold(false);
    QVERIFY(!window->hasAlternate());
    frame = frameShot(window);
    QVERIFY(near(frame.pixel(black), qRgb(0, 0, 0)));
    QVERIFY(near(frame.pixel(white), qRgb(255, 255, 255)));
}

void TestAdjustmentPage::clippingFollowsTheDragPreview()
{
    const QImage picture = deskPicture().scaled(1920, 1280);
    m_page->setImage(picture);
    QOpenGLImageWindow *window = m_page->imageWindow();
    QTest::mouseClick(child<QToolButton>("clippingButn"), Qt::LeftButton);
    QTRY_VERIFY(window->hasAlternate());
    QCOMPARE(window->alternate().size(), picture.size());
    QCOMPARE(markColour(window->alternate().constScanLine(640)), markColour(shadowMark));

    auto *slider = child<QContinuesSlider>("saturationSlider");
    const QPoint from = sliderHandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(slider->width() / 3, 0), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QTRY_VERIFY(window->hasPreview());
    // The marks of the reduced frame, over the part it covers.
    QTRY_COMPARE(window->alternate().size(), window->preview().size());
    QCOMPARE(window->alternateArea(), window->previewArea());
    QCOMPARE(markColour(window->alternate().constScanLine(window->alternate().height() / 2)),
             markColour(shadowMark));

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(slider->width() / 3, 0));
    settle();
    QTRY_VERIFY(!window->hasPreview());
    QTRY_COMPARE(window->alternate().size(), picture.size());
    QVERIFY(window->hasAlternate());
}

// Another window takes the keyboard while J is down: its release goes there, the marks must not
// stay.
void TestAdjustmentPage::heldKeyEndsWithTheKeyboard()
{
    m_page->setImage(deskPicture());
    QOpenGLImageWindow *window = m_page->imageWindow();
    QTest::keyPress(m_page.get(), Qt::Key_J);
    QTRY_VERIFY(window->hasAlternate());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(m_page.get(), &deactivate);
    QVERIFY(!window->hasAlternate());
    // The toggle is not a held key: it stays on.
    QTest::mouseClick(child<QToolButton>("clippingButn"), Qt::LeftButton);
    QTRY_VERIFY(window->hasAlternate());
    QCoreApplication::sendEvent(m_page.get(), &deactivate);
    QVERIFY(window->hasAlternate());
}

void TestAdjustmentPage::beforeShownWhileBackslashHeld()
{
    m_page->setImage(deskPicture());
    QOpenGLImageWindow *window = m_page->imageWindow();
    QTest::mouseClick(child<QRadioButton>("radioButton_3"), Qt::LeftButton);
    settle();
    const QImage adjusted = adjustImage(deskPicture(), m_page->params());
    QTRY_COMPARE(shown(), adjusted);
    m_page->zoomIn();
    m_page->zoomIn();
    const QViewerViewPort view = window->viewPort();
    QVERIFY(view.zoom > 1.0f);
    // The window's middle shows the middle third: grey with the look, blue-grey before it.
    const QPoint centre(window->width() / 2, window->height() / 2);
    const QRgb adjustedMiddle = adjusted.pixel(48, 32);
    QVERIFY(!near(adjustedMiddle, deskBlueGrey, 20));
    QVERIFY(near(frameShot(window).pixel(centre), adjustedMiddle));

    QTest::keyPress(m_page.get(), Qt::Key_Backslash);
    QVERIFY(window->hasAlternate());
    QVERIFY(near(frameShot(window).pixel(centre), deskBlueGrey));
    QCOMPARE(window->viewPort().zoom, view.zoom);
    QCOMPARE(window->viewPort().translationX, view.translationX);
    QCOMPARE(window->viewPort().translationY, view.translationY);
    QCOMPARE(shown(), adjusted); // what Save As writes

    QTest::keyRelease(m_page.get(), Qt::Key_Backslash);
    QVERIFY(!window->hasAlternate());
    QVERIFY(near(frameShot(window).pixel(centre), adjustedMiddle));
    QCOMPARE(window->viewPort().zoom, view.zoom);
    QCOMPARE(window->viewPort().translationX, view.translationX);
}

void TestAdjustmentPage::bestExposedPhotoInPlaceOfThePicture()
{
    // Three photos of the bracket, smaller than the picture (a crop after alignment is scaled to
    // it); the one nearest middle grey in the middle of the list's order by neither name nor place.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QRgb dark = qRgb(30, 30, 30);
    const QRgb mid = qRgb(110, 125, 120);
    const QRgb bright = qRgb(235, 235, 235);
    QStringList photos;
    for (const auto &[name, colour] :
         {std::pair<const char *, QRgb>{"a.png", dark}, {"b.png", bright}, {"c.png", mid}}) {
        QImage photo(48, 32, QImage::Format_RGB32);
        photo.fill(colour);
        photos << dir.filePath(QString::fromLatin1(name));
        QVERIFY(photo.save(photos.last()));
    }
    m_page->setSourcePhotos(photos);
    m_page->setImage(deskPicture());
    QOpenGLImageWindow *window = m_page->imageWindow();
    const QPoint corner = onScreen(window, 2, 2);
    const QPoint farCorner = onScreen(window, 93, 61);

    QTest::keyPress(m_page.get(), Qt::Key_O);
    m_page->waitForInspection();
    QTRY_VERIFY(window->hasAlternate());
    QCOMPARE(window->alternate().pixel(0, 0), mid);
    const QImage frame = frameShot(window);
    QVERIFY(near(frame.pixel(corner), mid));
    QVERIFY(near(frame.pixel(farCorner), mid));
    QTest::keyRelease(m_page.get(), Qt::Key_O);
    QVERIFY(!window->hasAlternate());
    QVERIFY(near(frameShot(window).pixel(corner), qRgb(0, 0, 0)));

    // The toggle shows the same photo, read once.
    QTest::mouseClick(child<QToolButton>("bestPhotoButn"), Qt::LeftButton);
    QVERIFY(window->hasAlternate());
    QCOMPARE(window->alternate().pixel(0, 0), mid);
}

// Saving a large PNG takes seconds: the waiting box offers Cancel, which stops the encoding and
// leaves no file at all; the picture stays unsaved.
void TestAdjustmentPage::cancelledSaveWritesNothing()
{
    // Noise does not compress: encoding it takes seconds on any machine.
    QImage noise(6000, 4000, QImage::Format_RGB888);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        uchar *row = noise.scanLine(y);
        for (int x = 0; x < noise.width() * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = uchar(state >> 24);
        }
    }
    m_page->setImage(noise);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    bool cancelOffered = false;
    auto *timer = new QTimer(m_page.get());
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, [&, timer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            dialog->selectNameFilter(dialog->nameFilters().value(0));
            dialog->setDirectory(dir.path());
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("noise.png"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *waiting = qobject_cast<IQWaitingDialog *>(modal)) {
            auto *cancel = waiting->findChild<QPushButton *>(QStringLiteral("cancelButn"));
            if (cancel && cancel->isVisible()) {
                cancelOffered = true;
                timer->stop();
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        }
    });
    timer->start();
    QCOMPARE(m_page->saveImage(), 0);
    timer->stop();
    QVERIFY(cancelOffered);
    QVERIFY(m_page->isUnsaved());
    // Nothing in the folder: neither the picture nor a temporary file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestAdjustmentPage)
#include "tst_adjustmentpage.moc"
