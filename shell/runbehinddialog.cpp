#include "runbehinddialog.h"

#include "iqwaitingdialog.h"

#include <QThread>

void runBehindDialog(IQWaitingDialog &dialog, QThread *worker)
{
    bool done = false;
    QObject::connect(worker, &QThread::finished, &dialog, [&dialog, &done] {
        done = true;
        dialog.close();
    });
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    worker->start(QThread::InheritPriority);
    while (!done)
        dialog.exec();
}
