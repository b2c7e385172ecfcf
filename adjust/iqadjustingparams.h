#ifndef IQADJUSTINGPARAMS_H
#define IQADJUSTINGPARAMS_H

#include <array>
#include <cstdint>

// The finishing look: a plain record shared by the adjustment page, the command line and the
// processor. The defaults are the neutral values and what "Restore" brings back. Ranges are those
// of the page's controls; the record does not enforce them.
struct IQAdjustingParams
{
    enum EffectMode : int32_t
    {
        Classic = 0,
        ConceptArt = 1,
        BlackWhite = 2
    };

    int32_t effectMode = Classic; // 0, 1, 2
    int32_t filterBlue = 255;     // 0 to 255; white means no filter
    int32_t filterGreen = 255;
    int32_t filterRed = 255;
    int32_t filterOpacity = 50; // 0 to 100, percent
    int32_t contrast = 0;       // -100 to 100
    int32_t saturation = 0;     // -100 to 100
    int32_t vignetting = 0;     // 0 to 100
    int32_t brightness = 0;     // -100 to 100

    void copyFrom(const IQAdjustingParams &other);
    // True only when every field has its default, the opacity included, even though an opacity
    // change alone leaves the picture unchanged while the filter is white.
    bool isNeutral() const;

    // Field by field over the whole record, so that a field added later takes part by itself.
    bool operator==(const IQAdjustingParams &other) const;
    bool operator!=(const IQAdjustingParams &other) const { return !(*this == other); }
};

// One slider of the finishing look: its name (also the command-line option), the English label
// of its description, its range and the record field it sets. The default is that field's value
// in a default record.
struct IQAdjustingControl
{
    const char *name;
    const char *label;
    int minimum;
    int maximum;
    int32_t IQAdjustingParams::*field;

    int defaultValue() const { return IQAdjustingParams().*field; }
};

// The five sliders in the page's order: colour filter opacity, saturation, contrast, brightness,
// vignetting. The effect style and the filter colour are not sliders.
constexpr std::size_t adjustingControlCount = 5;
const std::array<IQAdjustingControl, adjustingControlCount> &adjustingControls();

// The effect styles' stable names ("classic", "concept-art", "black-white"), as options and
// presets store them, in the order of EffectMode.
const std::array<const char *, 3> &effectModeNames();
// The mode of a name; -1 for a name no style has.
int effectModeFromName(const char *name);

#endif // IQADJUSTINGPARAMS_H
