#ifndef MODALSCRIPT_H
#define MODALSCRIPT_H

// Scripted answers to the modal dialogs and boxes that the main window opens.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

// Answers the modal widgets that open, in order, with the handlers queued for them; a modal
// widget nobody expected is rejected so that the test fails instead of hanging. Handlers press
// buttons through queued calls: a timer does not fire again while its own slot runs a nested
// dialog.
class ModalScript : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;

    ModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::look);
        m_timer.start(10);
    }
    void then(Handler handler) { m_handlers.push_back(std::move(handler)); }
    bool done() const { return m_handlers.empty(); }
    QStringList unexpected;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || wasHandled(modal) || modal->inherits("IQWaitingDialog"))
            return;
        if (!modal->isVisible())
            return;
        m_handled << modal;
        if (m_handlers.empty()) {
            unexpected << modal->metaObject()->className();
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        Handler handler = std::move(m_handlers.front());
        m_handlers.pop_front();
        handler(modal);
    }

    QTimer m_timer;
    std::deque<Handler> m_handlers;
    // A dialog that asked a question of its own becomes the active modal widget again for a
    // moment once the question is answered: it was answered already.
    bool wasHandled(QWidget *modal) const
    {
        for (const QPointer<QWidget> &handled : m_handled)
            if (handled == modal)
                return true;
        return false;
    }
    QList<QPointer<QWidget>> m_handled;
};

inline ModalScript::Handler answerBox(const QString &buttonText, QString *text = nullptr)
{
    return [buttonText, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY2(box, modal->metaObject()->className());
        if (text)
            *text = box->text();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == buttonText) {
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                return;
            }
        }
        QFAIL(qPrintable("no button " + buttonText));
    };
}

inline ModalScript::Handler saveAs(const QString &name, const QString &filter = QString())
{
    return [name, filter](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

inline ModalScript::Handler cancelDialog()
{
    return [](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); };
}

#endif // MODALSCRIPT_H
