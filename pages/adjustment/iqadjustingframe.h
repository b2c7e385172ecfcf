#ifndef IQADJUSTINGFRAME_H
#define IQADJUSTINGFRAME_H

#include "iqadjustingparams.h"
#include "iqadjustingpreview.h"
#include "iqopenglimageframe.h"
#include "pictureinspector.h"
#include "tonemaprunner.h"
#include "tonemapsettings.h"

#include <QColor>
#include <QImage>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class IQAdjustingProcessor;
class IQBGRData;
class QButtonGroup;
class QComboBox;
class QContinuesSlider;
class QHistogramWidget;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Ui {
class IQAdjustingFrame;
}

// The page shown after a merge: the picture in the zoomable view, the finishing-look controls
// beside it, Save As and Startover below. Every change runs the pipeline in the background over a
// full-size copy of the picture and shows the result without resetting the view.
class IQAdjustingFrame : public IQOpenGLImageFrame
{
    Q_OBJECT

public:
    explicit IQAdjustingFrame(QWidget *parent = nullptr);
    ~IQAdjustingFrame() override;

    // A new picture, with the default look; it has no radiance map behind it until
    // setRadianceMap gives one.
    void setImage(const QImage &image);
    // The merge's radiance map (and the aligned photos, when kept) behind the picture setImage
    // gave, and the tone mapping that made the picture from it: the "Tone mapping" controls then
    // show and re-make the picture from the map. The source is shared, never written, and let go
    // with the picture (Startover, a new picture); an empty map hides the controls. Operators that
    // blend the photos are offered only when the photos are there.
    void setToneMapSource(const ToneMapSource &source, const ToneMapSettings &settings);
    // What the tone-mapping controls show: the picture's, or the one on its way.
    const ToneMapSettings &toneMapping() const { return m_toneSettings; }

    // Undo and redo (Ctrl+Z, Ctrl+Shift+Z) step through the changes to the look and the tone
    // mapping made on this picture; a new picture starts a new history.
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    void setThumbnail(const QImage &image);
    // The photos the picture was merged from, in the order they were handed to the engine: the
    // saved picture carries their metadata and is named after the first.
    void setSourcePhotos(const QStringList &photos) { m_sourcePhotos = photos; }
    // Writes the merged light behind the picture (its radiance map) as a linear DNG to a path,
    // returning an error message or an empty string. When set, Save As offers "Linear DNG" beside
    // the picture types; such a save leaves the picture itself unsaved. Empty: not offered.
    using LightWriter = std::function<QString(const QString &path)>;
    void setLightWriter(LightWriter writer) { m_lightWriter = std::move(writer); }
    QStringList sourcePhotos() const { return m_sourcePhotos; }
    // The name the save dialog proposes: the base name of the bracket's first photo by name (the
    // first shot) and "_HDR".
    QString proposedFileName() const;
    // Asks for a file and writes the picture there off the GUI thread behind the waiting dialog.
    // 1 when the picture was written, else 0 (dialog cancelled, a photo of the set kept, a failed
    // write, whose message has been shown, or the merged light written as a DNG: the picture
    // itself is still unsaved).
    int saveImage();
    // Asks before the picture that has not been saved is left (Startover, closing the window):
    // Save runs saveImage. True when the caller may go on: nothing to save, the picture written,
    // or Don't Save; false to stay. The asker words the question in its own catalogue.
    struct SavePrompt
    {
        QString text;
        QString save;
        QString cancel;
        QString dontSave;
    };
    bool mayLeavePicture(QWidget *asker, const SavePrompt &prompt);

    bool isUnsaved() const { return m_unsaved; }
    const IQAdjustingParams &params() const { return m_params; }
    // Waits until the queued runs are done (their results still arrive as queued signals).
    void waitForRuns() { m_pool.waitForDone(); }
    // The same for the preview runs of a slider being dragged.
    void waitForPreviews()
    {
        m_preview.waitForRuns();
        m_toneRunner.waitForRuns();
    }
    // The same for the histogram, the clipping marks and the reading of the best-exposed photo.
    void waitForInspection() { m_inspector.waitForRuns(); }

protected:
    // Follows the sliders' drags, which they report only at the release.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void finish(QFrame *frame);

private slots:
    void on_newButn_clicked();
    void on_saturationSlider_valueChanged(int value);
    void on_contrastSlider_valueChanged(int value);
    void on_brightnessSlider_valueChanged(int value);
    void on_restoreButn_clicked();
    void on_saveButn_clicked();
    void on_vignettingSlider_valueChanged(int value);
    void on_colorOpacitySlider_valueChanged(int value);
    // The one way a full-size run's result reaches the view.
    void bgrAlgorithmFinished(const std::shared_ptr<const IQBGRData> &bgrData);

private:
    // Connected by hand: no object carries these names, so they are not slots that the form's
    // connection by name would look at.
    void on_color_changed(const QColor &color);
    void on_mode_toggled(int id, bool status);

    // A slider of the page beside the control it stands for.
    struct Slider
    {
        const IQAdjustingControl *control;
        QContinuesSlider *slider;
        QLabel *valueLabel;
    };
    std::array<Slider, adjustingControlCount> sliders() const;
    std::optional<Slider> sliderEntry(const QContinuesSlider *slider) const;

    void updateControls(const IQAdjustingParams &params);
    void updateRestoreButton();
    void startAdjusting();
    void releasePicture();
    // The release of any of the sliders: the value goes into the record field its control names.
    void sliderReleased(const QContinuesSlider *slider, int value);

    bool confirmReplacingPhoto(const QString &path);

    // While a slider is dragged: the look with its current value on a copy reduced to the view.
    void sliderMoving(QContinuesSlider *slider);
    void requestPreview(const IQAdjustingParams &params);
    // The picture a full-size run delivered, in the form the view shows as it is.
    void showFullResult(const QImage &picture);
    // The tone-mapping controls: built once, their sliders again for each operator.
    void buildToneMappingGroup();
    void rebuildToneSliders();
    // The controls set to m_toneSettings, without signals.
    void updateToneControls();
    void operatorChosen(int index);
    void toneSliderReleased(int index, int position);
    // The tone-mapping slider's index, -1 for another.
    int toneSliderIndex(const QObject *slider) const;
    void toneResetClicked();
    // The picture re-made from the map under m_toneSettings; with a preview first for a change
    // that no drag has previewed.
    void changeToneMapping(bool withPreview);
    void requestTonePreview(const ToneMapSettings &settings);
    void toneMappedPicture(const std::shared_ptr<const IQBGRData> &picture, const ToneMapSettings &settings);
    // Previews the filter colour under the pointer in the open colour picker.
    void colorPointed(const QColor &color);
    // Ends previewing without a new value: the last full result shows again.
    void endPreview();
    // Ends previewing for a new value: the preview stays until the full result replaces it.
    void stopPreviews();
    Ui::IQAdjustingFrame *m_form;
    QStringList m_sourcePhotos;
    LightWriter m_lightWriter;
    QButtonGroup *m_modeGroup;
    bool m_unsaved = false;
    IQAdjustingParams m_params;
    // Shared with the runs that still use them: a run keeps its processor and buffer alive
    // until it has reported, whatever the page has moved on to.
    std::shared_ptr<IQAdjustingProcessor> m_processor;
    std::shared_ptr<const IQBGRData> m_source;
    // Counts pictures: a result of an earlier picture (before Startover or a new merge) is dropped.
    quint64 m_pictureSerial = 0;
    QThreadPool m_pool;
    IQAdjustingPreview m_preview;
    // A slider is being dragged: the view shows previews, and a full result that arrives meanwhile
    // waits for the release (it may stand for the value before the drag).
    bool m_previewing = false;
    QImage m_heldResult;

    ToneMapRunner m_toneRunner;
    // What the controls show, and what the picture in m_source was made with.
    ToneMapSettings m_toneSettings;
    ToneMapSettings m_pictureToneSettings;
    QWidget *m_toneGroup = nullptr;
    QComboBox *m_operatorBox = nullptr;
    QVBoxLayout *m_toneSliderLayout = nullptr;
    QWidget *m_toneSliderPanel = nullptr;
    QPushButton *m_toneResetButn = nullptr;
    struct ToneSlider
    {
        QContinuesSlider *slider;
        QLabel *valueLabel;
    };
    QVector<ToneSlider> m_toneSliders; // in the order of the operator's parameters

    // The look and the tone mapping together: what undo, redo and presets restore.
    struct PageLook
    {
        IQAdjustingParams look;
        ToneMapSettings toneMapping;
    };
    void buildHistoryAndPresets();
    // Called before each change, with the state it changes: undo brings it back.
    void rememberLook();
    void clearHistory();
    void applyPageLook(const PageLook &state);
    void updateHistoryButtons();
    void refreshPresetList();
    void presetChosen(int index);
    void savePresetClicked();
    void deletePresetClicked();
    // The bottom bar: the zoom in percent of actual size, and a passing word on what was done.
    void updateZoomLabel();
    void showStatus(const QString &text);
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QVector<PageLook> m_undo;
    QVector<PageLook> m_redo;
    QPushButton *m_undoButn = nullptr;
    QPushButton *m_redoButn = nullptr;
    QComboBox *m_presetBox = nullptr;
    QPushButton *m_presetSaveButn = nullptr;
    QPushButton *m_presetDeleteButn = nullptr;
    // The photographer's desk: the histogram of what the view shows, and pictures shown in place
    // of the picture while a key is held or a toggle is on (the clipping marked on it, the picture
    // before its look, the best-exposed photo of the bracket).
    enum class Comparison
    {
        None,
        Clipping,
        Before,
        Photo
    };
    void buildPictureDesk();
    void resetPictureDesk();
    // A key that holds a comparison: consumed, and the view follows.
    bool deskKeyEvent(QEvent *event);
    void shownPictureChanged();
    void comparisonToggled(Comparison comparison, bool on);
    Comparison comparison() const;
    // Shows the picture the current comparison asks for, or starts making it.
    void showComparison();
    void histogramCounted(const PictureHistogram &histogram);
    void clippingMarked(const QImage &marked, qint64 sourceKey);
    void bestPhotoRead(const QImage &photo, const QString &path);

    PictureInspector m_inspector;
    QHistogramWidget *m_histogram = nullptr;
    QToolButton *m_clippingButn = nullptr;
    QToolButton *m_beforeButn = nullptr;
    QToolButton *m_photoButn = nullptr;
    Comparison m_heldKey = Comparison::None;
    QImage m_clippingMarks;
    qint64 m_clippingKey = 0; // the cache key of the picture m_clippingMarks was made from
    QRect m_clippingArea;     // the picture's pixels that picture covered (a preview's part)
    bool m_markingClipping = false;
    QRect m_markingArea;
    QImage m_bestPhoto;
    QString m_bestPhotoPath;
    bool m_readingPhoto = false;
};

#endif // IQADJUSTINGFRAME_H
