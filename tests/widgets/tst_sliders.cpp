// Mouse input goes through the window system layer, so that moves carry the held button as in
// a real drag.
#define QTEST_QPA_MOUSE_HANDLING

#include "qcontinuesslider.h"
#include "qdoubleslider.h"
#include "sliderhandle.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

// Tests QContinuesSlider and QDoubleSlider. QContinuesSlider holds back its signals during a press
// and reports once at release, leaves wheel events to its parent, and takes a block flag in
// setValue. QDoubleSlider keeps a double as an integer position of value times 10000.
class TestSliders : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void dragReportsOnceAtRelease();
    void clickReportsOnceAtRelease_data();
    void clickReportsOnceAtRelease();
    void wheelGoesToParent();
    void continuesSetValue_data();
    void continuesSetValue();
    void setValueDuringDragUnblocks();
    void doubleSetValue_data();
    void doubleSetValue();
    void doubleRange();
    void doubleReportsIntegerChanges();
};

namespace {

// A slider of 0 … 100 in a shown window.
struct SliderWindow
{
    QWidget window;
    // The slider is owned by window through Qt parenting, and the layout gives it a width of 220
    // for the range 0 … 100.
    QContinuesSlider *slider;

    SliderWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        slider = new QContinuesSlider(&window);
        slider->setRange(0, 100);
        slider->setFixedWidth(220);
        layout->addWidget(slider);
        // Callers wait for exposure before sending mouse input, since the handle's place depends
        // on the laid-out size.
        window.show();
    }
};

void sendWheel(QWidget *widget, int delta)
{
    const QPointF pos = widget->rect().center();
    // An angle delta of 120 is one notch, and a negative one scrolls down; there is no pixel
    // delta, button or modifier.
    QWheelEvent event(pos, widget->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system: only such wheel events travel on to the parent when ignored.
    // sendEvent() would clear the mark, so deliver it the way QTest delivers its key events.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

} // namespace

void TestSliders::construction()
{
    QContinuesSlider continues(nullptr);
    QDoubleSlider zoom(nullptr);
    // Both constructors set horizontal orientation and no focus, unlike QSlider's vertical
    // default.
    for (QSlider *slider : {static_cast<QSlider *>(&continues), static_cast<QSlider *>(&zoom)}) {
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->focusPolicy(), Qt::NoFocus);
        QCOMPARE(slider->singleStep(), 1);
    }
}

void TestSliders::dragReportsOnceAtRelease()
{
    SliderWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QContinuesSlider *slider = w.slider;
    QSignalSpy changed(slider, &QSlider::valueChanged);
    QSignalSpy changing(slider, &QContinuesSlider::valueChanging);
    QSignalSpy moved(slider, &QSlider::sliderMoved);

    QPoint pos = sliderHandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, pos);
    // The mouse moves one pixel at a time so that the value stops at 40 rather than jumping past
    // it. The width bound ends the loop if 40 is never reached.
    while (slider->value() < 40 && pos.x() < slider->width()) {
        pos.rx() += 1;
        QTest::mouseMove(slider, pos);
    }
    QCOMPARE(slider->value(), 40);
    // While the button is held nothing is emitted, not even sliderMoved or valueChanging.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(changing.count(), 0);
    QCOMPARE(moved.count(), 0);

    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, pos);
    // Release reports only the final value, once, and leaves signals unblocked.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 40);
    QCOMPARE(changing.count(), 0);
    QVERIFY(!slider->signalsBlocked());
}

void TestSliders::clickReportsOnceAtRelease_data()
{
    QTest::addColumn<bool>("onHandle");
    QTest::addColumn<int>("expected");
    QTest::newRow("on the handle") << true << 0;
    // A groove click 60 pixels right of the handle pages by 10, from 0 to 10. A click on the
    // handle changes nothing but still reports 0 at release.
    QTest::newRow("on the groove, right of the handle") << false << 10;
}

void TestSliders::clickReportsOnceAtRelease()
{
    QFETCH(bool, onHandle);
    QFETCH(int, expected);
    SliderWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QSlider *slider = w.slider;
    slider->setPageStep(10);
    QSignalSpy changed(slider, &QSlider::valueChanged);

    const QRect handle = sliderHandleRect(slider);
    const QPoint pos = onHandle ? handle.center() : QPoint(handle.right() + 60, handle.center().y());
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(changed.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), expected);
    QCOMPARE(slider->value(), expected);
}

void TestSliders::wheelGoesToParent()
{
    QScrollArea area;
    auto *content = new QWidget;
    content->setFixedSize(300, 2000);
    auto *slider = new QContinuesSlider(content);
    slider->setRange(0, 100);
    // The initial 50 is set with signals blocked, so the spy sees only what the wheel causes.
    slider->setValue(50, true);
    slider->setGeometry(10, 10, 220, 30);
    area.setWidget(content);
    area.resize(320, 300);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QSignalSpy changed(slider, &QSlider::valueChanged);

    // One notch down: the slider ignores it, and the scroll area scrolls its contents instead.
    sendWheel(slider, -120);
    QCOMPARE(slider->value(), 50);
    QCOMPARE(changed.count(), 0);
    QVERIFY(area.verticalScrollBar()->value() > 0);
}

void TestSliders::continuesSetValue_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("block");
    QTest::addColumn<QList<int>>("emitted");
    // Unblocked rows expect the stored, clamped value first and the requested value second. An
    // unchanged value skips the first, so 500 reports 100 and then 500.
    QTest::newRow("blocked") << 5 << 10 << true << QList<int>();
    QTest::newRow("changed") << 5 << 10 << false << QList<int>{10, 10};
    QTest::newRow("unchanged") << 10 << 10 << false << QList<int>{10};
    QTest::newRow("out of range") << 5 << 500 << false << QList<int>{100, 500};
}

void TestSliders::continuesSetValue()
{
    QFETCH(int, initial);
    QFETCH(int, value);
    QFETCH(bool, block);
    QFETCH(QList<int>, emitted);
    QContinuesSlider slider(nullptr);
    slider.setRange(0, 100);
    slider.setValue(initial, true);
    QSignalSpy changed(&slider, &QSlider::valueChanged);

    slider.setValue(value, block);
    QList<int> heard;
    for (const QList<QVariant> &arguments : changed)
        heard.append(arguments.at(0).toInt());
    QCOMPARE(heard, emitted);
    QCOMPARE(slider.value(), qBound(0, value, 100));
    // Blocking lasts only for the call.
    QVERIFY(!slider.signalsBlocked());
}

void TestSliders::setValueDuringDragUnblocks()
{
    SliderWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QContinuesSlider *slider = w.slider;
    QSignalSpy changed(slider, &QSlider::valueChanged);

    const QPoint pos = sliderHandleRect(slider).center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, pos);
    // Pressing on the handle blocks the slider's signals for the drag.
    QVERIFY(slider->signalsBlocked());
    // setValue during the drag unblocks them at once, yet its own change stays silent because
    // block is true, and the release still reports once.
    slider->setValue(20, true);
    QVERIFY(!slider->signalsBlocked());
    QCOMPARE(changed.count(), 0);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(changed.count(), 1);
}

void TestSliders::doubleSetValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("block");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<double>>("emitted");
    // The position keeps value times 10000 with the fraction dropped: 1234.5 becomes 1234 and
    // reads back as 0.1234. The double signal carries that value and then the argument.
    QTest::newRow("quantised") << 0.12345 << false << 1234 << QList<double>{0.1234, 0.12345};
    QTest::newRow("negative truncates toward zero")
        << -0.12345 << false << -1234 << QList<double>{-0.1234, -0.12345};
    QTest::newRow("exact") << 2.5 << false << 25000 << QList<double>{2.5, 2.5};
    QTest::newRow("blocked") << 0.12345 << true << 1234 << QList<double>();
    // 0.00001 times 10000 is 0.1, kept as 0. That is the position already held, so only the
    // argument is reported.
    QTest::newRow("unchanged position") << 0.00001 << false << 0 << QList<double>{0.00001};
}

void TestSliders::doubleSetValue()
{
    QFETCH(double, value);
    QFETCH(bool, block);
    QFETCH(int, position);
    QFETCH(QList<double>, emitted);
    QDoubleSlider slider(nullptr);
    slider.setRange(-10.0, 10.0);
    // QOverload picks the double valueChanged that QDoubleSlider declares beside QSlider's int
    // one.
    QSignalSpy changed(&slider, QOverload<double>::of(&QDoubleSlider::valueChanged));

    slider.setValue(value, block);
    // The cast reaches the inherited integer value(), which QDoubleSlider::value() hides.
    QCOMPARE(static_cast<QAbstractSlider &>(slider).value(), position);
    QCOMPARE(slider.value(), position / 10000.0);
    QList<double> heard;
    for (const QList<QVariant> &arguments : changed)
        heard.append(arguments.at(0).toDouble());
    QCOMPARE(heard, emitted);
    QVERIFY(!slider.signalsBlocked());
}

void TestSliders::doubleRange()
{
    QDoubleSlider slider(nullptr);
    QSignalSpy range(&slider, &QDoubleSlider::rangeChanged);

    slider.setMinimum(1.0);
    slider.setMaximum(2.5);
    QCOMPARE(static_cast<QAbstractSlider &>(slider).maximum(), 25000);
    // setMinimum and setMaximum each emit rangeChanged once.
    QCOMPARE(range.count(), 2);
    QCOMPARE(range.at(1).at(0).toDouble(), 1.0);
    QCOMPARE(range.at(1).at(1).toDouble(), 2.5);

    // setMinimum and setMaximum report the quantised range, setRange its arguments.
    slider.setMaximum(11.428571);
    // 11.428571 times 10000 is 114285.71, kept as 114285, so 11.4285 is reported.
    QCOMPARE(range.at(2).at(1).toDouble(), 11.4285);
    slider.setRange(1.0, 11.428571);
    QCOMPARE(range.at(3).at(1).toDouble(), 11.428571);
    // maximum() reads the quantised position even after setRange reported its unrounded argument.
    QCOMPARE(slider.maximum(), 11.4285);
    QCOMPARE(slider.minimum(), 1.0);
}

void TestSliders::doubleReportsIntegerChanges()
{
    QWidget window;
    auto *slider = new QDoubleSlider(&window);
    slider->setRange(1.0, 3.0);
    slider->setValue(2.0, true);
    slider->resize(200, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy changed(slider, QOverload<double>::of(&QDoubleSlider::valueChanged));

    // This slider takes the wheel itself. One notch up moves its position away from 20000, and the
    // double signal reports the new position divided by 10000, once.
    sendWheel(slider, 120);
    const int position = static_cast<QAbstractSlider *>(slider)->value();
    QVERIFY(position != 20000);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toDouble(), position / 10000.0);
}

QTEST_MAIN(TestSliders)
#include "tst_sliders.moc"
