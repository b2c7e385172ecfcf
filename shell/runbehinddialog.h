#ifndef RUNBEHINDDIALOG_H
#define RUNBEHINDDIALOG_H

class IQWaitingDialog;
class QThread;

// Starts `worker` and keeps `dialog` up over its parent, closed to input, until the worker's
// thread has ended: Escape and Cancel only ask the work to stop, so the dialog comes back until
// then. Signals the worker queued before its end are handled inside the dialog's loop. The worker
// is left to the caller.
void runBehindDialog(IQWaitingDialog &dialog, QThread *worker);

#endif // RUNBEHINDDIALOG_H
