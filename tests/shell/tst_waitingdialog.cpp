// Mouse input goes through the window system layer, so that modality blocks it as it would block
// a real click.
#define QTEST_QPA_MOUSE_HANDLING

#include "iqwaitingdialog.h"
#include "qprogressindicator.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

class TestWaitingDialog : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void blocksInputUntilWorkerFinishes();
    void spinsWhileShown();
    void textAndCancel();
    void staysCentredOverItsWindow();
};

void TestWaitingDialog::form()
{
    QWidget window;
    IQWaitingDialog dialog(&window);
    QCOMPARE(dialog.objectName(), QStringLiteral("IQWaitingDialog"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(144, 144));
    QCOMPARE(dialog.windowTitle(), QString());
    QCOMPARE(dialog.windowFlags(), Qt::SubWindow | Qt::FramelessWindowHint);
    // The flags the main window gives it before exec(); the opacity is kept in eight bits.
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QVERIFY(dialog.isWindow());
    QVERIFY(qAbs(dialog.windowOpacity() - 0.7) <= 1.0 / 255);

    auto *outer = qobject_cast<QHBoxLayout *>(dialog.layout());
    QVERIFY(outer);
    QCOMPARE(outer->objectName(), QStringLiteral("horizontalLayout"));
    QCOMPARE(outer->count(), 1);
    QWidget *verticalWidget = outer->itemAt(0)->widget();
    QVERIFY(verticalWidget);
    QCOMPARE(verticalWidget->objectName(), QStringLiteral("verticalWidget"));
    QCOMPARE(verticalWidget->parentWidget(), &dialog);

    auto *inner = qobject_cast<QVBoxLayout *>(verticalWidget->layout());
    QVERIFY(inner);
    QCOMPARE(inner->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(inner->count(), 3);
    auto *indicator = qobject_cast<QProgressIndicator *>(inner->itemAt(0)->widget());
    QVERIFY(indicator);
    QCOMPARE(indicator->objectName(), QStringLiteral("progressIndictor"));
    QCOMPARE(indicator->parentWidget(), verticalWidget);
    QCOMPARE(indicator->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(indicator->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(indicator->minimumSize(), QSize(120, 120));
    QCOMPARE(indicator->maximumSize(), QSize(120, 120));
    QCOMPARE(indicator->baseSize(), QSize(0, 0));
    QCOMPARE(indicator->color(), QColor(Qt::white));
    // The wheel turns from construction on, before the box is shown.
    QVERIFY(indicator->isAnimated());
    // The status line and Cancel are there, hidden until used: the plain box is the wheel alone.
    auto *status = qobject_cast<QLabel *>(inner->itemAt(1)->widget());
    auto *cancel = qobject_cast<QPushButton *>(inner->itemAt(2)->widget());
    QVERIFY(status && cancel);
    QVERIFY(status->isHidden());
    QVERIFY(cancel->isHidden());
    QCOMPARE(dialog.findChildren<QWidget *>().size(), 4);
}

void TestWaitingDialog::textAndCancel()
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    IQWaitingDialog dialog(&window);
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QSignalSpy shown(&dialog, &IQWaitingDialog::textShown);
    QSignalSpy cancelled(&dialog, &IQWaitingDialog::cancelRequested);
    auto *status = dialog.findChild<QLabel *>(QStringLiteral("statusLabel"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButn"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Escape without Cancel on offer does nothing: the box is not the user's to close.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QCOMPARE(cancelled.count(), 0);

    dialog.setText(QStringLiteral("Reading photo 2 of 9"));
    dialog.setText(QStringLiteral("Reading photo 2 of 9")); // the same line again is no news
    dialog.setText(QStringLiteral("Aligning"));
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("Reading photo 2 of 9"));
    QVERIFY(status->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Aligning"));
    QVERIFY(dialog.width() > 144); // grown to hold the line

    dialog.setCancelButton(QStringLiteral("Cancel"));
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.rect().contains(
        cancel->geometry().translated(cancel->parentWidget()->mapTo(&dialog, QPoint())))); // not cut off
    QTest::keyClick(&dialog, Qt::Key_Escape); // Escape stands for Cancel
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(dialog.isCancelRequested());
    QVERIFY(dialog.isVisible()); // still up: the work behind it has not ended
    QVERIFY(!cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1); // asked once

    dialog.setText(QString());
    QVERIFY(status->isHidden());
    dialog.close();
    QVERIFY(!dialog.isVisible());
}

void TestWaitingDialog::blocksInputUntilWorkerFinishes()
{
    QWidget window;
    window.resize(600, 400);
    auto *layout = new QVBoxLayout(&window);
    auto *button = new QPushButton(QStringLiteral("Behind"), &window);
    layout->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);

    // The worker stands for the merge: it ends when the test lets it.
    QSemaphore release;
    QThread *worker = QThread::create([&release] { release.acquire(); });

    IQWaitingDialog dialog(&window);
    connect(worker, &QThread::finished, &dialog, &QDialog::close);
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    bool shownOverWindow = false;
    bool wasModal = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTRY_VERIFY(dialog.isVisible());
        wasModal = QApplication::activeModalWidget() == &dialog;
        shownOverWindow = window.frameGeometry().contains(dialog.geometry().center());
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&window, button->rect().center()));
        release.release();
    });
    worker->start();
    dialog.exec();
    QVERIFY(worker->wait(5000));
    delete worker;

    QVERIFY(wasModal);
    QVERIFY(shownOverWindow);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(clicks.count(), 0);

    // The same click reaches the window once the box has closed.
    QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      button->mapTo(&window, button->rect().center()));
    QCOMPARE(clicks.count(), 1);
}

void TestWaitingDialog::spinsWhileShown()
{
    IQWaitingDialog dialog;
    dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *indicator = dialog.findChild<QProgressIndicator *>(QStringLiteral("progressIndictor"));
    QVERIFY(indicator);
    const QImage first = indicator->grab().toImage();
    QTRY_VERIFY(indicator->grab().toImage() != first);
}

void TestWaitingDialog::staysCentredOverItsWindow()
{
    QWidget window;
    window.setGeometry(260, 140, 900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint middle = window.geometry().center();
    const auto offCentre = [&middle](const QWidget &box) {
        return (box.geometry().center() - middle).manhattanLength();
    };

    // Two merges in a row, each with its own box that grows once its text shows: the box is
    // over the middle of the window on every showing.
    for (int merge = 0; merge < 2; ++merge) {
        IQWaitingDialog dialog(&window);
        dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        dialog.setCancelButton(QStringLiteral("Cancel"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY2(
            offCentre(dialog) <= 2,
            qPrintable(QStringLiteral("merge %1, at %2, %3").arg(merge).arg(dialog.x()).arg(dialog.y())));
        dialog.setText(QStringLiteral("Reading photo 1 of 3"));
        QTRY_VERIFY2(
            offCentre(dialog) <= 2,
            qPrintable(
                QStringLiteral("merge %1 with text, at %2, %3").arg(merge).arg(dialog.x()).arg(dialog.y())));
        // A box shown again (Escape during a merge brings it back) comes back there too.
        dialog.close();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(offCentre(dialog) <= 2);
        dialog.close();
    }
}

QTEST_MAIN(TestWaitingDialog)
#include "tst_waitingdialog.moc"
