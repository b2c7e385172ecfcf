#ifndef IQWAITINGDIALOG_H
#define IQWAITINGDIALOG_H

#include <QDialog>

namespace Ui {
class IQWaitingDialog;
}

// A small frameless box with a spinning wheel that blocks the interface while long work runs.
// It may say what is being done and offer Cancel. Closed by whoever runs the work once the work
// is over; Escape never closes it (it stands for Cancel where that is offered), nor does Cancel
// itself, since the work behind the box must end first.
class IQWaitingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IQWaitingDialog(QWidget *parent = nullptr);
    ~IQWaitingDialog() override;

    // An empty text hides the line.
    void setText(const QString &text);
    QString text() const;
    // Shows a Cancel button with the given caption; it emits cancelRequested once.
    void setCancelButton(const QString &caption);
    bool isCancelRequested() const { return m_cancelRequested; }

signals:
    void cancelRequested();
    // Each new line of text, as it is shown.
    void textShown(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void requestCancel();
    void fitContents();
    // Over the middle of the parent's window, whatever a window manager did with the last showing.
    void centreOverParent();

    Ui::IQWaitingDialog *m_form;
    bool m_cancelRequested = false;
};

#endif // IQWAITINGDIALOG_H
