// The adjustment page's histogram and its comparisons: what a photographer looks at beside the
// controls. Kept apart from the controls' code; the page calls in from its constructor, setImage
// and eventFilter only.
#include "iqadjustingframe.h"
#include "ui_iqadjustingframe.h"

#include "iqbgrdata.h"
#include "qhistogramwidget.h"
#include "qopenglimagewindow.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *comparisonButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

} // namespace

void IQAdjustingFrame::buildPictureDesk()
{
    auto *desk = new QWidget(this);
    desk->setObjectName(QStringLiteral("pictureDesk"));
    auto *layout = new QVBoxLayout(desk);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(3);
    m_histogram = new QHistogramWidget(desk);
    m_histogram->setObjectName(QStringLiteral("histogram"));
    layout->addWidget(m_histogram);
    // Two rows: the panel is narrow, and some languages say these at length.
    auto *buttons = new QGridLayout;
    buttons->setSpacing(3);
    m_clippingButn = comparisonButton(QStringLiteral("clippingButn"), tr("IDS_SHOW_CLIPPING"), desk);
    m_beforeButn = comparisonButton(QStringLiteral("beforeButn"), tr("IDS_SHOW_BEFORE"), desk);
    m_photoButn = comparisonButton(QStringLiteral("bestPhotoButn"), tr("IDS_SHOW_BEST_PHOTO"), desk);
    buttons->addWidget(m_clippingButn, 0, 0);
    buttons->addWidget(m_beforeButn, 0, 1);
    buttons->addWidget(m_photoButn, 1, 0, 1, 2);
    layout->addLayout(buttons);
    // As wide as the controls below it, never wider: the view takes the rest of the page.
    desk->setMaximumWidth(m_form->scrollArea->maximumWidth());
    // Under the thumbnail, above the line that closes it off from the controls.
    m_form->verticalLayout_5->insertWidget(1, desk);

    connect(m_clippingButn, &QToolButton::toggled, this,
            [this](bool on) { comparisonToggled(Comparison::Clipping, on); });
    connect(m_beforeButn, &QToolButton::toggled, this,
            [this](bool on) { comparisonToggled(Comparison::Before, on); });
    connect(m_photoButn, &QToolButton::toggled, this,
            [this](bool on) { comparisonToggled(Comparison::Photo, on); });
    connect(&m_inspector, &PictureInspector::histogramReady, this, &IQAdjustingFrame::histogramCounted);
    connect(&m_inspector, &PictureInspector::clippingMarked, this, &IQAdjustingFrame::clippingMarked);
    connect(&m_inspector, &PictureInspector::photoRead, this, &IQAdjustingFrame::bestPhotoRead);
    if (QOpenGLImageWindow *window = imageWindow()) {
        connect(window, &QOpenGLImageWindow::shownChanged, this, &IQAdjustingFrame::shownPictureChanged);
        // With the view focused (after a click into it), its keys go to the window, not the page.
        window->installEventFilter(this);
    }
    // Keys that no control of the page takes come up to the page.
    installEventFilter(this);
}

void IQAdjustingFrame::resetPictureDesk()
{
    m_inspector.reset();
    m_histogram->clear();
    m_clippingMarks = QImage();
    m_clippingKey = 0;
    m_clippingArea = QRect();
    m_markingClipping = false;
    m_bestPhoto = QImage();
    m_bestPhotoPath.clear();
    m_readingPhoto = false;
    if (imageWindow())
        imageWindow()->clearAlternate();
}

bool IQAdjustingFrame::deskKeyEvent(QEvent *event)
{
    // A key held while the window loses the keyboard never reports its release here.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::FocusOut) {
        if (m_heldKey != Comparison::None) {
            m_heldKey = Comparison::None;
            showComparison();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    Comparison held = Comparison::None;
    switch (key->key()) {
    case Qt::Key_J:
        held = Comparison::Clipping;
        break;
    case Qt::Key_Backslash:
        held = Comparison::Before;
        break;
    case Qt::Key_O:
        held = Comparison::Photo;
        break;
    default:
        return false;
    }
    // A held key repeats as pairs of release and press: the comparison lasts until the real release.
    if (key->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress)
        m_heldKey = held;
    else if (m_heldKey == held)
        m_heldKey = Comparison::None;
    showComparison();
    return true;
}

void IQAdjustingFrame::comparisonToggled(Comparison comparison, bool on)
{
    // One comparison at a time: turning one on turns the others off.
    if (on) {
        const std::pair<Comparison, QToolButton *> buttons[] = {{Comparison::Clipping, m_clippingButn},
                                                                {Comparison::Before, m_beforeButn},
                                                                {Comparison::Photo, m_photoButn}};
        for (const auto &[which, button] : buttons)
            if (which != comparison && button->isChecked()) {
                const QSignalBlocker blocker(button);
                button->setChecked(false);
            }
    }
    showComparison();
}

IQAdjustingFrame::Comparison IQAdjustingFrame::comparison() const
{
    if (m_heldKey != Comparison::None)
        return m_heldKey;
    if (m_clippingButn->isChecked())
        return Comparison::Clipping;
    if (m_beforeButn->isChecked())
        return Comparison::Before;
    if (m_photoButn->isChecked())
        return Comparison::Photo;
    return Comparison::None;
}

void IQAdjustingFrame::showComparison()
{
    QOpenGLImageWindow *window = imageWindow();
    if (!window)
        return;
    const QImage &picture = window->image();
    switch (picture.isNull() ? Comparison::None : comparison()) {
    case Comparison::None:
        window->clearAlternate();
        break;
    case Comparison::Before:
        // What the tone mapping made, before the look.
        if (m_source)
            window->showAlternate(IQBGRData::sharedImage(m_source));
        break;
    case Comparison::Photo:
        if (!m_bestPhoto.isNull()) {
            window->showAlternate(m_bestPhoto);
        } else {
            window->clearAlternate();
            if (!m_readingPhoto && m_bestPhotoPath.isEmpty() && !m_sourcePhotos.isEmpty()) {
                m_readingPhoto = true;
                m_inspector.readBestExposedPhoto(m_sourcePhotos);
            }
        }
        break;
    case Comparison::Clipping: {
        // The marks follow what is on screen: a drag's reduced frames over their part, then the
        // full picture. The last marks stay up until the new ones are made.
        const bool preview = window->hasPreview();
        const QImage &shown = preview ? window->preview() : picture;
        if (!m_clippingMarks.isNull() && m_clippingKey == shown.cacheKey()) {
            window->showAlternate(m_clippingMarks, m_clippingArea);
        } else if (!m_markingClipping) {
            m_markingClipping = true;
            m_markingArea = preview ? window->previewArea() : QRect();
            m_inspector.markClipping(shown);
        }
        break;
    }
    }
}

void IQAdjustingFrame::shownPictureChanged()
{
    QOpenGLImageWindow *window = imageWindow();
    if (!window)
        return;
    // The histogram follows what is on screen: a drag's reduced frames, then the full picture.
    const QImage &shown = window->hasPreview() ? window->preview() : window->image();
    if (shown.isNull())
        m_histogram->clear();
    else
        m_inspector.countHistogram(shown);
    // A new picture ends what the window showed in its place; the clipping marks follow every
    // change.
    if (!window->hasAlternate() || comparison() == Comparison::Clipping)
        showComparison();
}

void IQAdjustingFrame::histogramCounted(const PictureHistogram &histogram)
{
    m_histogram->setCounts(histogram.luminance, histogram.red, histogram.green, histogram.blue);
    m_histogram->setClipped(histogram.shadowsClipped, histogram.highlightsClipped, histogram.pixels);
}

void IQAdjustingFrame::clippingMarked(const QImage &marked, qint64 sourceKey)
{
    m_markingClipping = false;
    m_clippingMarks = marked;
    m_clippingKey = sourceKey;
    m_clippingArea = m_markingArea;
    // Marks of a picture replaced meanwhile are made again for the new one.
    showComparison();
}

void IQAdjustingFrame::bestPhotoRead(const QImage &photo, const QString &path)
{
    m_readingPhoto = false;
    m_bestPhoto = photo;
    // Tried, even when nothing could be read: not again for this picture.
    m_bestPhotoPath = path.isEmpty() ? QStringLiteral("-") : path;
    showComparison();
}
