#include "iqwaitingdialog.h"
#include "ui_iqwaitingdialog.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {
// Wide enough for "Reading photo 12 of 12" in the longer languages on two lines at most.
constexpr int TextWidth = 240;
} // namespace

IQWaitingDialog::IQWaitingDialog(QWidget *parent) : QDialog(parent), m_form(new Ui::IQWaitingDialog)
{
    m_form->setupUi(this);
    m_form->progressIndictor->setColor(Qt::white);
    m_form->progressIndictor->startAnimation();
    m_form->statusLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_form->statusLabel->hide();
    m_form->cancelButn->hide();
    connect(m_form->cancelButn, &QPushButton::clicked, this, &IQWaitingDialog::requestCancel);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setModal(true);
}

IQWaitingDialog::~IQWaitingDialog()
{
    m_form->progressIndictor->stopAnimation();
    delete m_form;
}

void IQWaitingDialog::setText(const QString &text)
{
    if (text == m_form->statusLabel->text())
        return;
    m_form->statusLabel->setText(text);
    const bool wasShown = !m_form->statusLabel->isHidden();
    m_form->statusLabel->setHidden(text.isEmpty());
    if (wasShown != !text.isEmpty())
        fitContents();
    if (!text.isEmpty())
        emit textShown(text);
}

QString IQWaitingDialog::text() const
{
    return m_form->statusLabel->text();
}

void IQWaitingDialog::setCancelButton(const QString &caption)
{
    m_form->cancelButn->setText(caption);
    m_form->cancelButn->show();
    fitContents();
}

void IQWaitingDialog::fitContents()
{
    const bool wide = !m_form->statusLabel->isHidden() || !m_form->cancelButn->isHidden();
    m_form->statusLabel->setFixedWidth(TextWidth);
    if (!wide) {
        resize(144, 144);
        return;
    }
    resize(sizeHint().expandedTo(QSize(144, 144)));
    if (isVisible())
        centreOverParent();
}

void IQWaitingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOverParent();
}

void IQWaitingDialog::centreOverParent()
{
    // The box's own geometry cannot be trusted here: with a window manager it may still read
    // (0, 0) until the manager has placed the window.
    const QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window || !isWindow())
        return;
    move(window->geometry().center() - QPoint(width() / 2, height() / 2));
}

void IQWaitingDialog::requestCancel()
{
    if (m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_form->cancelButn->setEnabled(false);
    emit cancelRequested();
}

void IQWaitingDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (!m_form->cancelButn->isHidden())
        requestCancel();
    event->accept();
}
