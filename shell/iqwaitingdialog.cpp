#include "iqwaitingdialog.h"
#include "ui_iqwaitingdialog.h"

IQWaitingDialog::IQWaitingDialog(QWidget *parent) : QDialog(parent), m_form(new Ui::IQWaitingDialog)
{
    m_form->setupUi(this);
    m_form->progressIndictor->setColor(Qt::white);
    m_form->progressIndictor->startAnimation();
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setModal(true);
}

IQWaitingDialog::~IQWaitingDialog()
{
    m_form->progressIndictor->stopAnimation();
    delete m_form;
}
