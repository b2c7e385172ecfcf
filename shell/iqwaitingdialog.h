#pragma once

#include <QDialog>

namespace Ui {
class IQWaitingDialog;
}

// A small frameless box with a spinning wheel that blocks the interface while a merge runs.
class IQWaitingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit IQWaitingDialog(QWidget *parent = nullptr);
    ~IQWaitingDialog() override;

private:
    Ui::IQWaitingDialog *m_form;
};
