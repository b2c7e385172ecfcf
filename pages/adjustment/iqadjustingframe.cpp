#include "iqadjustingframe.h"
#include "ui_iqadjustingframe.h"

#include "filedialogs.h"
#include "imagewriting.h"
#include "iqadjustingprocessor.h"
#include "iqadjustingthread.h"
#include "iqbgrdata.h"
#include "iqsettings.h"
#include "iqwaitingdialog.h"
#include "lookpreset.h"
#include "photoformats.h"
#include "photometadata.h"
#include "qcontinuesslider.h"
#include "qopenglimagewindow.h"
#include "runbehinddialog.h"
#include "tonemapping.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The colour filter of `params` set to `color` (its alpha plays no part).
void setFilterColour(IQAdjustingParams &params, const QColor &color)
{
    const QRgb rgb = color.rgb();
    params.filterRed = qRed(rgb);
    params.filterGreen = qGreen(rgb);
    params.filterBlue = qBlue(rgb);
}

// A tone-mapping value on its slider: positions 0 ... steps, `step` apart from the minimum. The
// default and the maximum are exact at their positions, so that a slider moved back gives the
// picture its default gives.
int toneSteps(const ToneMapParameter &parameter)
{
    return std::max(1, int(std::lround((parameter.maximum - parameter.minimum) / parameter.step)));
}

int tonePosition(const ToneMapParameter &parameter, float value)
{
    return std::clamp(int(std::lround((value - parameter.minimum) / parameter.step)), 0,
                      toneSteps(parameter));
}

float toneValue(const ToneMapParameter &parameter, int position)
{
    if (position == tonePosition(parameter, parameter.defaultValue))
        return parameter.defaultValue;
    if (position >= toneSteps(parameter))
        return parameter.maximum;
    const double value = double(parameter.minimum) + position * double(parameter.step);
    return std::clamp(float(value), parameter.minimum, parameter.maximum);
}

QString toneValueText(const ToneMapParameter &parameter, float value)
{
    const int decimals = parameter.step >= 0.999f ? 0 : parameter.step >= 0.0999f ? 1 : 2;
    return QLocale().toString(double(value), 'f', decimals);
}

QString catalogueText(const QByteArray &key)
{
    return QCoreApplication::translate("IQAdjustingFrame", key.constData());
}

} // namespace

IQAdjustingFrame::IQAdjustingFrame(QWidget *parent)
    : IQOpenGLImageFrame(parent), m_form(new Ui::IQAdjustingFrame), m_modeGroup(new QButtonGroup(this))
{
    m_form->setupUi(this);
    m_pool.setMaxThreadCount(1);

    const QString black = QStringLiteral("background-color: black;");
    m_form->bottomLine->setStyleSheet(black);
    m_form->adjustLine->setStyleSheet(black);
    m_form->imageLine->setStyleSheet(black);

    m_form->newButn->setText(tr("IDS_STARTOVER"));
    m_form->saveButn->setText(tr("IDS_SAVE"));
    m_form->effectLabe->setText(tr("IDS_EFFECT"));
    m_form->radioButton->setText(tr("IDS_CLASSIC"));
    m_form->radioButton_2->setText(tr("IDS_ART_EFFECT"));
    m_form->radioButton_3->setText(tr("IDS_BW_EFFECT"));
    m_form->colorFilterDescLabel->setText(tr("IDS_COLOR_FILTER"));
    m_form->colorOpacityDescLabel->setText(tr("IDS_COLOR_OPACITY"));
    m_form->saturationDescLabel->setText(tr("IDS_SATURATION"));
    m_form->contrastDescLabel->setText(tr("IDS_CONTRAST"));
    m_form->brightnessDescLabel->setText(tr("IDS_BRIGHTNESS"));
    m_form->vignettingDescLabel->setText(tr("IDS_VIGNETTING"));
    m_form->restoreButn->setText(tr("IDS_RESTORE"));

    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(m_form->radioButton, 0);
    m_modeGroup->addButton(m_form->radioButton_2, 1);
    m_modeGroup->addButton(m_form->radioButton_3, 2);
    m_form->radioButton->setChecked(true);
    connect(m_modeGroup, &QButtonGroup::idToggled, this, &IQAdjustingFrame::on_mode_toggled);
    connect(m_form->colorButn, &QtColorPicker::colorChanged, this, &IQAdjustingFrame::on_color_changed);
    // The colour under the pointer in the open picker, shown on the reduced copy.
    connect(m_form->colorButn, &QtColorPicker::colorPointed, this, &IQAdjustingFrame::colorPointed);
    connect(m_form->colorButn, &QtColorPicker::popupHidden, this, [this]() { endPreview(); });

    for (const Slider &slider : sliders()) {
        slider.slider->setRange(slider.control->minimum, slider.control->maximum);
        slider.slider->installEventFilter(this);
    }
    connect(&m_preview, &IQAdjustingPreview::previewReady, this, [this](QImage picture, QRect area) {
        // Anything that arrives is current: a full result or a release cancels the previews
        // still on their way.
        if (imageWindow())
            imageWindow()->showPreview(picture, area);
    });

    buildToneMappingGroup();
    buildHistoryAndPresets();
    connect(&m_toneRunner, &ToneMapRunner::previewReady, this, [this](QImage picture) {
        // As the look's previews: a full result cancels those still on their way.
        if (imageWindow() && m_source)
            imageWindow()->showPreview(picture, QRect(0, 0, m_source->width(), m_source->height()));
    });
    connect(&m_toneRunner, &ToneMapRunner::pictureReady, this, &IQAdjustingFrame::toneMappedPicture);

    createImageWindow(m_form->graphicsLayout);
    setZoomSlider(m_form->zoomSlider);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")));
    m_form->horizontalLayout_6->addWidget(m_zoomLabel);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_form->horizontalLayout_6->addWidget(m_statusLabel);
    connect(this, &IQOpenGLImageFrame::zoomChanged, this, [this] { updateZoomLabel(); });
    buildPictureDesk();

    updateControls(m_params);
    updateRestoreButton();
}

IQAdjustingFrame::~IQAdjustingFrame()
{
    m_inspector.reset();
    m_preview.cancel();
    m_toneRunner.setSource(ToneMapSource());
    // Queued runs need nothing from the page (they own what they use); let them finish before
    // the pool goes, their results die with the page.
    m_pool.clear();
    m_pool.waitForDone();
    releasePicture();
    delete m_form;
}

void IQAdjustingFrame::releasePicture()
{
    m_source.reset();
    m_processor.reset();
    m_toneRunner.setSource(ToneMapSource());
}

void IQAdjustingFrame::setImage(const QImage &image)
{
    releasePicture();
    ++m_pictureSerial;
    m_pool.clear(); // runs of the previous picture that have not started are of no use now
    resetPictureDesk();
    loadImage(image);
    m_processor = std::make_shared<IQAdjustingProcessor>();
    m_source = IQBGRData::fromImage(image);
    m_preview.setSource(m_source);
    m_previewing = false;
    m_heldResult = QImage();
    m_form->saveButn->setEnabled(true);
    // A new picture starts from the default look: the controls must show what the picture and a
    // save are, and the first change must not bring back a whole earlier look at once.
    if (!image.isNull())
        m_params = IQAdjustingParams();
    updateControls(m_params);
    updateRestoreButton();
    // Until setRadianceMap says what the picture was made from, there is nothing to re-make it from.
    m_toneSettings = m_pictureToneSettings = ToneMapSettings();
    updateToneControls();
    clearHistory();
    updateZoomLabel();
    m_statusLabel->clear();
    m_unsaved = true;
}

void IQAdjustingFrame::setToneMapSource(const ToneMapSource &source, const ToneMapSettings &settings)
{
    const cv::Mat &map = source.hdr;
    bool sound = m_processor && !map.empty() && map.type() == CV_32FC3 && settings.isValid() &&
                 map.cols == m_source->width() && map.rows == m_source->height();
    for (const cv::Mat &frame : source.frames)
        sound = sound && frame.type() == CV_8UC3 && frame.size() == map.size();
    m_toneRunner.setSource(sound ? source : ToneMapSource());
    // The operators this source can serve, in the table's order.
    {
        const QSignalBlocker blocker(m_operatorBox);
        m_operatorBox->clear();
        for (const ToneMapOperator *op : toneMapOperators())
            if (!op->usesFrames() || m_toneRunner.hasFrames())
                m_operatorBox->addItem(catalogueText(op->textKey()), op->id());
    }
    const bool served = m_operatorBox->findData(settings.operatorId()) >= 0;
    m_toneSettings = m_pictureToneSettings = m_toneRunner.hasMap() && served ? settings : ToneMapSettings();
    m_toneSliders.clear(); // rebuilt for the operator
    updateToneControls();
    clearHistory();
}

void IQAdjustingFrame::buildToneMappingGroup()
{
    m_toneGroup = new QWidget(m_form->filmGrainBox);
    m_toneGroup->setObjectName(QStringLiteral("toneMappingGroup"));
    auto *layout = new QVBoxLayout(m_toneGroup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *heading = new QLabel(tr("IDS_TONE_MAPPING"), m_toneGroup);
    layout->addWidget(heading);
    m_operatorBox = new QComboBox(m_toneGroup);
    m_operatorBox->setObjectName(QStringLiteral("toneOperatorBox"));
    connect(m_operatorBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &IQAdjustingFrame::operatorChosen);
    layout->addWidget(m_operatorBox);
    m_toneSliderLayout = new QVBoxLayout;
    m_toneSliderLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_toneSliderLayout);
    m_toneResetButn = new QPushButton(tr("IDS_TONE_RESET"), m_toneGroup);
    m_toneResetButn->setObjectName(QStringLiteral("toneResetButn"));
    connect(m_toneResetButn, &QPushButton::clicked, this, &IQAdjustingFrame::toneResetClicked);
    layout->addWidget(m_toneResetButn, 0, Qt::AlignRight);
    auto *line = new QFrame(m_toneGroup);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("background-color: black;"));
    layout->addWidget(line);
    // Above the finishing look: the light becomes a picture before the picture gets its look.
    m_form->verticalLayout_3->insertWidget(0, m_toneGroup);
    m_toneGroup->hide();
}

void IQAdjustingFrame::rebuildToneSliders()
{
    delete m_toneSliderPanel;
    m_toneSliders.clear();
    m_toneSliderPanel = new QWidget(m_toneGroup);
    auto *panel = new QVBoxLayout(m_toneSliderPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    const ToneMapOperator *op = m_toneSettings.toneMapOperator();
    const QVector<ToneMapParameter> parameters = op ? op->parameters() : QVector<ToneMapParameter>();
    for (int i = 0; i < parameters.size(); ++i) {
        const ToneMapParameter &parameter = parameters[i];
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(catalogueText(parameter.textKey()), m_toneSliderPanel));
        auto *value = new QLabel(m_toneSliderPanel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
        panel->addLayout(row);
        auto *slider = new QContinuesSlider(m_toneSliderPanel);
        slider->setObjectName(QStringLiteral("toneSlider_") + parameter.key);
        slider->setRange(0, toneSteps(parameter));
        slider->installEventFilter(this);
        connect(slider, &QContinuesSlider::valueChanged, this,
                [this, i](int position) { toneSliderReleased(i, position); });
        panel->addWidget(slider);
        m_toneSliders.append({slider, value});
    }
    m_toneSliderLayout->addWidget(m_toneSliderPanel);
}

void IQAdjustingFrame::updateToneControls()
{
    const bool shown = m_toneRunner.hasMap();
    m_toneGroup->setVisible(shown);
    const ToneMapOperator *op = m_toneSettings.toneMapOperator();
    if (!shown || !op)
        return;
    const int index = m_operatorBox->findData(op->id());
    const bool rebuild = m_operatorBox->currentIndex() != index || m_toneSliders.isEmpty();
    {
        const QSignalBlocker blocker(m_operatorBox);
        m_operatorBox->setCurrentIndex(index);
    }
    if (rebuild)
        rebuildToneSliders();
    for (int i = 0; i < m_toneSliders.size(); ++i) {
        const ToneMapParameter &parameter = op->parameters()[i];
        const float value = m_toneSettings.values()[i];
        m_toneSliders[i].slider->setValue(tonePosition(parameter, value), true);
        m_toneSliders[i].valueLabel->setText(toneValueText(parameter, value));
    }
    m_toneResetButn->setEnabled(m_toneSettings.values() != op->defaultValues());
}

void IQAdjustingFrame::operatorChosen(int index)
{
    const QString id = m_operatorBox->itemData(index).toString();
    if (!m_toneRunner.hasMap() || id == m_toneSettings.operatorId())
        return;
    // Each operator starts from its own defaults: another's values mean nothing to it.
    rememberLook();
    m_toneSettings = ToneMapSettings(id);
    rebuildToneSliders();
    updateToneControls();
    changeToneMapping(true);
}

int IQAdjustingFrame::toneSliderIndex(const QObject *slider) const
{
    for (int i = 0; i < m_toneSliders.size(); ++i)
        if (m_toneSliders[i].slider == slider)
            return i;
    return -1;
}

void IQAdjustingFrame::toneSliderReleased(int index, int position)
{
    const ToneMapOperator *op = m_toneSettings.toneMapOperator();
    if (!op || index < 0 || index >= m_toneSliders.size())
        return;
    const ToneMapParameter &parameter = op->parameters()[index];
    const float value = toneValue(parameter, position);
    const float current = m_toneSettings.values()[index];
    m_toneSliders[index].valueLabel->setText(toneValueText(parameter, value));
    // Dragged back to where it was: the picture shown before the drag returns.
    if (m_previewing && value == current)
        endPreview();
    stopPreviews();
    if (value == current)
        return;
    rememberLook();
    m_toneSettings.setValue(parameter.key, value);
    m_toneResetButn->setEnabled(m_toneSettings.values() != op->defaultValues());
    changeToneMapping(false);
}

void IQAdjustingFrame::toneResetClicked()
{
    const ToneMapSettings defaults(m_toneSettings.operatorId());
    if (defaults == m_toneSettings)
        return;
    rememberLook();
    m_toneSettings = defaults;
    updateToneControls();
    changeToneMapping(true);
}

void IQAdjustingFrame::changeToneMapping(bool withPreview)
{
    if (!m_toneRunner.hasMap())
        return;
    if (withPreview)
        requestTonePreview(m_toneSettings);
    m_toneRunner.render(m_toneSettings);
    m_unsaved = true;
}

void IQAdjustingFrame::requestTonePreview(const ToneMapSettings &settings)
{
    QOpenGLImageWindow *window = imageWindow();
    if (!window)
        return;
    m_toneRunner.preview(settings, m_params, window->deviceSize());
}

void IQAdjustingFrame::toneMappedPicture(const std::shared_ptr<const IQBGRData> &picture,
                                         const ToneMapSettings &settings)
{
    // A picture of values the controls have left behind: the one for their values follows.
    if (settings != m_toneSettings || !m_processor)
        return;
    if (!picture) {
        // Not made (no memory): the controls go back to what the picture shows.
        m_toneSettings = m_pictureToneSettings;
        updateToneControls();
        endPreview();
        return;
    }
    m_source = picture;
    m_pictureToneSettings = settings;
    m_preview.setSource(m_source);
    // The finishing look goes on top; its result replaces the preview.
    startAdjusting();
}

void IQAdjustingFrame::setThumbnail(const QImage &image)
{
    const QSize box = m_form->imageThumbLabel->size();
    if (image.isNull() || box.isEmpty()) {
        m_form->imageThumbLabel->clear();
        return;
    }
    m_form->imageThumbLabel->setAlignment(Qt::AlignCenter);
    m_form->imageThumbLabel->setPixmap(
        QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void IQAdjustingFrame::updateControls(const IQAdjustingParams &params)
{
    disconnect(m_modeGroup, &QButtonGroup::idToggled, this, &IQAdjustingFrame::on_mode_toggled);
    if (QAbstractButton *button = m_modeGroup->button(params.effectMode))
        button->setChecked(true);
    connect(m_modeGroup, &QButtonGroup::idToggled, this, &IQAdjustingFrame::on_mode_toggled);

    disconnect(m_form->colorButn, &QtColorPicker::colorChanged, this, &IQAdjustingFrame::on_color_changed);
    m_form->colorButn->setCurrentColor(QColor(params.filterRed, params.filterGreen, params.filterBlue, 255));
    connect(m_form->colorButn, &QtColorPicker::colorChanged, this, &IQAdjustingFrame::on_color_changed);

    for (const Slider &slider : sliders()) {
        const int value = params.*slider.control->field;
        // The opacity slider is set with its signals active; its slot finds the value unchanged.
        slider.slider->setValue(value, slider.slider != m_form->colorOpacitySlider);
        slider.valueLabel->setText(QString::number(value));
    }
}

std::array<IQAdjustingFrame::Slider, adjustingControlCount> IQAdjustingFrame::sliders() const
{
    // The form's widgets in the order of adjustingControls().
    const std::pair<QContinuesSlider *, QLabel *> widgets[] = {
        {m_form->colorOpacitySlider, m_form->colorOpacitylValueLabel},
        {m_form->saturationSlider, m_form->saturationValueLabel},
        {m_form->contrastSlider, m_form->contrastValueLabel},
        {m_form->brightnessSlider, m_form->brightnessValueLabel},
        {m_form->vignettingSlider, m_form->vignettingValueLabel},
    };
    static_assert(std::size(widgets) == adjustingControlCount, "one slider of the form per control");
    std::array<Slider, adjustingControlCount> entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = {&adjustingControls()[i], widgets[i].first, widgets[i].second};
    return entries;
}

std::optional<IQAdjustingFrame::Slider> IQAdjustingFrame::sliderEntry(const QContinuesSlider *slider) const
{
    for (const Slider &entry : sliders())
        if (entry.slider == slider)
            return entry;
    return std::nullopt;
}

void IQAdjustingFrame::updateRestoreButton()
{
    m_form->restoreButn->setEnabled(m_processor && !m_params.isNeutral());
}

void IQAdjustingFrame::sliderReleased(const QContinuesSlider *slider, int value)
{
    const std::optional<Slider> entry = sliderEntry(slider);
    if (!entry)
        return;
    int32_t &field = m_params.*entry->control->field;
    // The release of a drag: the previews end; what the view shows next is a full result.
    if (m_previewing && value == field) {
        entry->valueLabel->setText(QString::number(value));
        endPreview();
    }
    stopPreviews();
    if (value == field)
        return;
    entry->valueLabel->setText(QString::number(value));
    rememberLook();
    field = value;
    startAdjusting();
    updateRestoreButton();
}

void IQAdjustingFrame::on_saturationSlider_valueChanged(int value)
{
    sliderReleased(m_form->saturationSlider, value);
}

void IQAdjustingFrame::on_contrastSlider_valueChanged(int value)
{
    sliderReleased(m_form->contrastSlider, value);
}

void IQAdjustingFrame::on_brightnessSlider_valueChanged(int value)
{
    sliderReleased(m_form->brightnessSlider, value);
}

void IQAdjustingFrame::on_vignettingSlider_valueChanged(int value)
{
    sliderReleased(m_form->vignettingSlider, value);
}

void IQAdjustingFrame::on_colorOpacitySlider_valueChanged(int value)
{
    sliderReleased(m_form->colorOpacitySlider, value);
}

void IQAdjustingFrame::colorPointed(const QColor &color)
{
    if (!m_processor || !m_source)
        return;
    IQAdjustingParams pointed = m_params;
    setFilterColour(pointed, color);
    if (!m_previewing && pointed == m_params)
        return; // the popup opening on the current colour
    m_previewing = true;
    requestPreview(pointed);
}

void IQAdjustingFrame::stopPreviews()
{
    if (!m_previewing)
        return;
    m_previewing = false;
    m_preview.cancel();
    m_toneRunner.cancelPreviews();
    m_heldResult = QImage();
}

void IQAdjustingFrame::endPreview()
{
    if (!m_previewing)
        return;
    const QImage held = m_heldResult;
    stopPreviews();
    if (!held.isNull())
        showFullResult(held);
    else if (imageWindow())
        imageWindow()->clearPreview();
}

void IQAdjustingFrame::on_color_changed(const QColor &color)
{
    // A colour chosen in the picker: the preview stays until the full result replaces it.
    stopPreviews();
    IQAdjustingParams next = m_params;
    setFilterColour(next, color);
    if (next != m_params && m_processor)
        rememberLook();
    m_params = next;
    startAdjusting();
    updateRestoreButton();
}

void IQAdjustingFrame::on_mode_toggled(int id, bool status)
{
    const QImage *shown = windowImage();
    if (!m_processor || !shown || shown->isNull() || !status)
        return;
    if (id != m_params.effectMode)
        rememberLook();
    m_params.effectMode = id;
    // The new style at once on the reduced copy, then the full result in its place.
    requestPreview(m_params);
    startAdjusting();
    updateRestoreButton();
}

void IQAdjustingFrame::on_restoreButn_clicked()
{
    if (!m_params.isNeutral())
        rememberLook();
    m_params = IQAdjustingParams();
    startAdjusting();
    updateControls(m_params);
    updateRestoreButton();
}

void IQAdjustingFrame::startAdjusting()
{
    const QImage *shown = windowImage();
    if (!m_processor || !m_source || !shown || shown->isNull())
        return;
    // A saved picture changed since is a picture that leaving would lose.
    m_unsaved = true;
    // The worker writes the result into a buffer of its own and hands it over whole.
    auto *run = IQAdjustingThread::fromSource(m_processor, m_params, m_source);
    const quint64 serial = m_pictureSerial;
    connect(run, &IQAdjustingThread::threadFinished, this,
            [this, serial](std::shared_ptr<const IQBGRData> bgrData) {
                if (serial == m_pictureSerial)
                    bgrAlgorithmFinished(bgrData);
            });
    // With one thread at most one run is busy; those still waiting can only show a picture
    // the next run replaces at once, so they give way to it.
    m_pool.clear();
    m_pool.start(run, 0);
}

void IQAdjustingFrame::bgrAlgorithmFinished(const std::shared_ptr<const IQBGRData> &bgrData)
{
    // The buffer itself in a form the view uploads as it is: the GUI thread copies no full-size
    // picture. Null (no memory for the result) keeps what is shown.
    showFullResult(IQBGRData::sharedImage(bgrData));
}

void IQAdjustingFrame::showFullResult(const QImage &picture)
{
    if (picture.isNull())
        return;
    if (m_previewing) {
        m_heldResult = picture;
        return;
    }
    // Previews still on their way stand for values older than this result.
    m_preview.cancel();
    m_toneRunner.cancelPreviews();
    updateImage(picture);
}

bool IQAdjustingFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (deskKeyEvent(event))
        return true;
    if (event->type() == QEvent::MouseMove &&
        (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
        // The slider takes the move after this filter: look at its value once it has.
        auto *slider = qobject_cast<QContinuesSlider *>(watched);
        if (slider)
            QMetaObject::invokeMethod(
                this, [this, slider]() { sliderMoving(slider); }, Qt::QueuedConnection);
    }
    return IQOpenGLImageFrame::eventFilter(watched, event);
}

void IQAdjustingFrame::sliderMoving(QContinuesSlider *slider)
{
    if (!m_processor || !m_source || !slider->isSliderDown())
        return;
    const int toneIndex = toneSliderIndex(slider);
    if (toneIndex >= 0) {
        const ToneMapParameter &parameter = m_toneSettings.toneMapOperator()->parameters()[toneIndex];
        ToneMapSettings moving = m_toneSettings;
        const float value = toneValue(parameter, slider->value());
        moving.setValue(parameter.key, value);
        m_toneSliders[toneIndex].valueLabel->setText(toneValueText(parameter, value));
        m_previewing = true;
        requestTonePreview(moving);
        return;
    }
    const std::optional<Slider> entry = sliderEntry(slider);
    if (!entry)
        return;
    IQAdjustingParams moving = m_params;
    moving.*entry->control->field = slider->value();
    entry->valueLabel->setText(QString::number(slider->value()));
    m_previewing = true;
    requestPreview(moving);
}

void IQAdjustingFrame::requestPreview(const IQAdjustingParams &params)
{
    QOpenGLImageWindow *window = imageWindow();
    if (!window || !m_source)
        return;
    const QSize screen = window->deviceSize();
    // Device pixels per picture pixel as the view shows the picture now.
    const double scale = window->fitScale() * window->zoom() * window->devicePixelRatio();
    m_preview.request(params, window->visiblePictureRect(), scale, screen);
}

QString IQAdjustingFrame::proposedFileName() const
{
    if (m_sourcePhotos.isEmpty())
        return QString();
    // The photos come in the order of their exposure times; the bracket's first shot is the first
    // by name (IMG_9 before IMG_10).
    QCollator collator;
    collator.setNumericMode(true);
    const QString first = *std::min_element(
        m_sourcePhotos.begin(), m_sourcePhotos.end(), [&](const QString &a, const QString &b) {
            return collator.compare(QFileInfo(a).fileName(), QFileInfo(b).fileName()) < 0;
        });
    return QFileInfo(first).completeBaseName() + QStringLiteral("_HDR");
}

bool IQAdjustingFrame::confirmReplacingPhoto(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return true; // a new file
    bool isPhoto = false;
    for (const QString &photo : m_sourcePhotos)
        isPhoto = isPhoto || QFileInfo(photo).canonicalFilePath() == target;
    if (!isPhoto)
        return true;
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    tr("IDS_REPLACE_PHOTO_PROMPT").arg(QFileInfo(path).fileName()), QMessageBox::NoButton,
                    this);
    QPushButton *replace = box.addButton(tr("IDS_REPLACE"), QMessageBox::YesRole);
    QPushButton *keep = box.addButton(tr("IDS_CANCEL"), QMessageBox::NoRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == replace;
}

int IQAdjustingFrame::saveImage()
{
    IQSettings *settings = IQSettings::instance();
    QString path;
    // Not translated, as the picture types' names beside it.
    const QString lightFilter = QStringLiteral("Linear DNG, the merged light (*.dng)");
    QStringList extra;
    // The pictures for HDR screens take their highlights from the radiance map of this picture.
    const cv::Mat map = m_toneRunner.map();
    if (!map.empty())
        extra << QString::fromLatin1(HdrSaveFileFilters).split(QStringLiteral(";;"));
    if (m_lightWriter)
        extra << lightFilter;
    QString chosenFilter;
    if (getSaveFile(this, path, settings->lastSaveDir(), QString(), proposedFileName(), extra,
                    &chosenFilter) != 1)
        return 0;
    if (!confirmReplacingPhoto(path))
        return 0;
    const bool light = m_lightWriter && QFileInfo(path).suffix().compare("dng", Qt::CaseInsensitive) == 0;

    const QImage *shown = windowImage();
    const QImage picture = shown ? *shown : QImage();
    PictureSaveOptions options;
    options.jpegQuality = settings->jpegQuality();
    options.photos = m_sourcePhotos;
    options.gainMap = chosenFilter == QLatin1String(GainMapJpegFilter);
    if (!map.empty() && (options.gainMap || isHdrScreenFormat(path))) {
        options.radiance = map;
        options.headroomStops = settings->hdrHeadroom();
    }

    // Encoding a large picture takes seconds: it runs on a thread of its own while the waiting
    // dialog keeps the window painted and closed to input. The write is atomic (a temporary
    // file beside the target takes its place only when complete), so a failure never destroys
    // a good file.
    QString error;
    const LightWriter lightWriter = m_lightWriter;
    // A picture (not the light) can be cancelled while it is encoded: nothing is written then.
    std::atomic<bool> cancelled{false};
    if (!light)
        options.cancel = &cancelled;
    QThread *writer = QThread::create([&error, path, picture, options, light, lightWriter] {
        error = light ? lightWriter(path) : savePicture(path, picture, options);
    });
    IQWaitingDialog dialog(this);
    dialog.setText(tr("IDS_SAVING"));
    if (!light) {
        dialog.setCancelButton(tr("IDS_CANCEL"));
        connect(&dialog, &IQWaitingDialog::cancelRequested, this, [&cancelled] { cancelled = true; });
    }
    runBehindDialog(dialog, writer);
    writer->wait();
    delete writer;

    // Cancelled: the picture is still only here, and nothing was written.
    if (error == SaveCancelled)
        return 0;
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), error,
                        QMessageBox::NoButton, this);
        box.addButton(tr("IDS_OK"), QMessageBox::AcceptRole);
        box.exec();
        // The picture is still only here: keep asking before it could be lost.
        return 0;
    }
    settings->setLastSaveDir(QFileInfo(path).absolutePath());
    showStatus(tr("IDS_SAVED_AS").arg(QFileInfo(path).fileName()));
    // The light is kept, but not the picture with its look.
    if (light)
        return 0;
    m_unsaved = false;
    return 1;
}

void IQAdjustingFrame::on_saveButn_clicked()
{
    saveImage();
}

bool IQAdjustingFrame::mayLeavePicture(QWidget *asker, const SavePrompt &prompt)
{
    if (!m_unsaved)
        return true;
    // The buttons' numbers in the old-style box; it has no escape button, so only a button
    // answers it.
    enum Answer
    {
        Save = 0,
        Cancel = 1
    };
    const int answer = QMessageBox::information(asker, QGuiApplication::applicationDisplayName(), prompt.text,
                                                prompt.save, prompt.cancel, prompt.dontSave, Save, -1);
    if (answer == Cancel)
        return false;
    // A save that ends without a written picture (dialog cancelled, write failed) keeps it.
    if (answer == Save)
        return saveImage() != 0;
    return true;
}

void IQAdjustingFrame::on_newButn_clicked()
{
    if (!mayLeavePicture(this,
                         {tr("IDS_SAVE_PROMPT"), tr("IDS_SAVE"), tr("IDS_CANCEL"), tr("IDS_DONT_SAVE")}))
        return;
    releasePicture();
    setImage(QImage());
    emit finish(this);
}

void IQAdjustingFrame::buildHistoryAndPresets()
{
    auto *history = new QHBoxLayout;
    m_undoButn = new QPushButton(tr("IDS_UNDO"), m_form->filmGrainBox);
    m_undoButn->setObjectName(QStringLiteral("undoButn"));
    m_redoButn = new QPushButton(tr("IDS_REDO"), m_form->filmGrainBox);
    m_redoButn->setObjectName(QStringLiteral("redoButn"));
    history->addWidget(m_undoButn);
    history->addWidget(m_redoButn);
    connect(m_undoButn, &QPushButton::clicked, this, &IQAdjustingFrame::undo);
    connect(m_redoButn, &QPushButton::clicked, this, &IQAdjustingFrame::redo);
    // The page's own: the main window has no Edit menu for them.
    auto *undoKey = new QShortcut(QKeySequence::Undo, this);
    connect(undoKey, &QShortcut::activated, this, &IQAdjustingFrame::undo);
    auto *redoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this);
    connect(redoKey, &QShortcut::activated, this, &IQAdjustingFrame::redo);
    m_undoButn->setToolTip(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
    m_redoButn->setToolTip(redoKey->key().toString(QKeySequence::NativeText));

    auto *presets = new QVBoxLayout;
    presets->setSpacing(6);
    presets->addWidget(new QLabel(tr("IDS_PRESETS"), m_form->filmGrainBox));
    m_presetBox = new QComboBox(m_form->filmGrainBox);
    m_presetBox->setObjectName(QStringLiteral("presetBox"));
    connect(m_presetBox, QOverload<int>::of(&QComboBox::activated), this, &IQAdjustingFrame::presetChosen);
    presets->addWidget(m_presetBox);
    auto *presetButtons = new QHBoxLayout;
    m_presetSaveButn = new QPushButton(tr("IDS_PRESET_SAVE"), m_form->filmGrainBox);
    m_presetSaveButn->setObjectName(QStringLiteral("presetSaveButn"));
    m_presetDeleteButn = new QPushButton(tr("IDS_PRESET_DELETE"), m_form->filmGrainBox);
    m_presetDeleteButn->setObjectName(QStringLiteral("presetDeleteButn"));
    presetButtons->addWidget(m_presetSaveButn);
    presetButtons->addWidget(m_presetDeleteButn);
    presets->addLayout(presetButtons);
    connect(m_presetSaveButn, &QPushButton::clicked, this, &IQAdjustingFrame::savePresetClicked);
    connect(m_presetDeleteButn, &QPushButton::clicked, this, &IQAdjustingFrame::deletePresetClicked);

    // Below Restore, at the end of the controls.
    m_form->verticalLayout_17->addLayout(history);
    m_form->verticalLayout_17->addLayout(presets);
    refreshPresetList();
    updateHistoryButtons();
}

void IQAdjustingFrame::rememberLook()
{
    m_undo.append({m_params, m_toneSettings});
    m_redo.clear();
    updateHistoryButtons();
}

void IQAdjustingFrame::clearHistory()
{
    m_undo.clear();
    m_redo.clear();
    updateHistoryButtons();
}

void IQAdjustingFrame::updateHistoryButtons()
{
    const bool picture = m_processor && m_source && m_source->width() > 0;
    m_undoButn->setEnabled(picture && canUndo());
    m_redoButn->setEnabled(picture && canRedo());
    m_presetBox->setEnabled(picture && m_presetBox->count() > 1);
    m_presetSaveButn->setEnabled(picture);
    m_presetDeleteButn->setEnabled(picture && m_presetBox->currentIndex() > 0);
}

void IQAdjustingFrame::undo()
{
    if (!m_processor || m_undo.isEmpty())
        return;
    m_redo.append({m_params, m_toneSettings});
    applyPageLook(m_undo.takeLast());
}

void IQAdjustingFrame::redo()
{
    if (!m_processor || m_redo.isEmpty())
        return;
    m_undo.append({m_params, m_toneSettings});
    applyPageLook(m_redo.takeLast());
}

void IQAdjustingFrame::applyPageLook(const PageLook &state)
{
    stopPreviews();
    const bool toneChanged = m_toneRunner.hasMap() && state.toneMapping != m_toneSettings;
    const bool lookChanged = state.look != m_params;
    m_params = state.look;
    updateControls(m_params);
    updateRestoreButton();
    if (toneChanged) {
        m_toneSettings = state.toneMapping;
        m_toneSliders.clear(); // the operator may differ
        updateToneControls();
        // The new tone mapping's picture gets the look on top when it arrives.
        changeToneMapping(true);
    } else if (lookChanged) {
        requestPreview(m_params);
        startAdjusting();
    }
    updateHistoryButtons();
}

void IQAdjustingFrame::refreshPresetList()
{
    const QString current = m_presetBox->currentIndex() > 0 ? m_presetBox->currentText() : QString();
    const QSignalBlocker blocker(m_presetBox);
    m_presetBox->clear();
    m_presetBox->addItem(tr("IDS_PRESET_CHOOSE"));
    for (const QString &name : lookPresetNames())
        m_presetBox->addItem(name);
    m_presetBox->setCurrentIndex(std::max(0, m_presetBox->findText(current)));
}

void IQAdjustingFrame::presetChosen(int index)
{
    updateHistoryButtons();
    if (index <= 0 || !m_processor)
        return;
    LookPreset preset;
    QString error;
    PageLook state{m_params, m_toneSettings};
    if (loadLookPreset(m_presetBox->itemText(index), &preset, &error)) {
        state.look = preset.look;
        if (m_toneRunner.hasMap() && !preset.toneMapOperator.isEmpty()) {
            ToneMapSettings toneMapping(preset.toneMapOperator);
            for (const auto &[key, value] : preset.toneMapValues)
                if (!toneMapping.setValue(key, value))
                    error = QStringLiteral("%1 %2 = %3").arg(preset.toneMapOperator, key).arg(double(value));
            const ToneMapOperator *op = toneMapping.toneMapOperator();
            if (!op)
                error = QStringLiteral("unknown tone mapping \"%1\"").arg(preset.toneMapOperator);
            else if (op->usesFrames() && !m_toneRunner.hasFrames())
                error = QStringLiteral("%1 needs the photos, which this picture has not kept").arg(op->id());
            else if (error.isEmpty())
                state.toneMapping = toneMapping;
        }
    }
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                        tr("IDS_PRESET_UNUSABLE").arg(m_presetBox->itemText(index), error),
                        QMessageBox::NoButton, this);
        box.addButton(tr("IDS_OK"), QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    if (state.look == m_params && state.toneMapping == m_toneSettings)
        return;
    rememberLook();
    applyPageLook(state);
}

void IQAdjustingFrame::savePresetClicked()
{
    if (!m_processor)
        return;
    bool ok = false;
    const QString suggested = m_presetBox->currentIndex() > 0 ? m_presetBox->currentText() : QString();
    const QString name = QInputDialog::getText(this, tr("IDS_PRESETS"), tr("IDS_PRESET_NAME_PROMPT"),
                                               QLineEdit::Normal, suggested, &ok)
                             .trimmed();
    if (!ok || name.isEmpty())
        return;
    LookPreset preset;
    preset.look = m_params;
    if (m_toneRunner.hasMap()) {
        preset.toneMapOperator = m_toneSettings.operatorId();
        const ToneMapOperator *op = m_toneSettings.toneMapOperator();
        for (int i = 0; op && i < op->parameters().size(); ++i)
            preset.toneMapValues.append({op->parameters()[i].key, m_toneSettings.values()[i]});
    }
    QString error;
    if (!isLookPresetName(name))
        error = tr("IDS_PRESET_BAD_NAME");
    else if (!saveLookPreset(name, preset, &error))
        error = QStringLiteral("%1: %2").arg(lookPresetPath(name), error);
    if (!error.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(), error,
                        QMessageBox::NoButton, this);
        box.addButton(tr("IDS_OK"), QMessageBox::AcceptRole);
        box.exec();
        return;
    }
    refreshPresetList();
    m_presetBox->setCurrentIndex(m_presetBox->findText(name));
    updateHistoryButtons();
}

void IQAdjustingFrame::deletePresetClicked()
{
    if (m_presetBox->currentIndex() <= 0)
        return;
    removeLookPreset(m_presetBox->currentText());
    m_presetBox->setCurrentIndex(0);
    refreshPresetList();
    updateHistoryButtons();
}

void IQAdjustingFrame::updateZoomLabel()
{
    QOpenGLImageWindow *window = imageWindow();
    const QImage *shown = windowImage();
    if (!window || !shown || shown->isNull()) {
        m_zoomLabel->clear();
        return;
    }
    // Screen pixels per picture pixel: 100 % shows each pixel of the picture as one of the screen.
    const int percent = int(std::lround(100.0 * window->fitScale() * window->zoom()));
    m_zoomLabel->setText(tr("IDS_ZOOM_PERCENT").arg(QLocale().toString(percent)));
}

void IQAdjustingFrame::showStatus(const QString &text)
{
    m_statusLabel->setText(text);
    // A passing word: gone after a few seconds unless another replaced it.
    QTimer::singleShot(5000, m_statusLabel, [label = m_statusLabel, text] {
        if (label->text() == text)
            label->clear();
    });
}
