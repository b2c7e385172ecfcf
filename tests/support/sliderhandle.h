#ifndef SLIDERHANDLE_H
#define SLIDERHANDLE_H

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// Where the slider's style draws its handle, in the slider's coordinates.
inline QRect sliderHandleRect(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = false;
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

#endif // SLIDERHANDLE_H
