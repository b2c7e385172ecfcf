/*
 * Implements the record's copy, its neutral test and its byte-wise comparison, and holds two
 * tables: each slider's name, label, range and record field, and each effect style's stored name.
 * Both tables are function-local statics, built on first call and kept for the program's life.
 * effectModeFromName searches the name table, so its result is an index in EffectMode order.
 */
#include "iqadjustingparams.h"

#include <QtGlobal>

#include <cstring>
#include <type_traits>

// Nothing but 32-bit fields: no padding, so comparing the bytes compares every field.
static_assert(std::has_unique_object_representations_v<IQAdjustingParams>,
              "IQAdjustingParams must stay a record of plain integers");

void IQAdjustingParams::copyFrom(const IQAdjustingParams &other)
{
    if (&other == this)
        return;
    *this = other;
}

bool IQAdjustingParams::isNeutral() const
{
    // Compares against a freshly built default record, so "neutral" means the member initialisers;
    // e.g. opacity 60 with every other field default is not neutral.
    return *this == IQAdjustingParams();
}

bool IQAdjustingParams::operator==(const IQAdjustingParams &other) const
{
    return std::memcmp(this, &other, sizeof(IQAdjustingParams)) == 0;
}

const std::array<IQAdjustingControl, adjustingControlCount> &adjustingControls()
{
    // The entries are in the page's slider order; a control's default is read from the record, not
    // kept here.
    static const std::array<IQAdjustingControl, adjustingControlCount> controls{{
        {"opacity", QT_TRANSLATE_NOOP("IQAdjustingControl", "Colour filter opacity"), 0, 100,
         &IQAdjustingParams::filterOpacity},
        {"saturation", QT_TRANSLATE_NOOP("IQAdjustingControl", "Saturation"), -100, 100,
         &IQAdjustingParams::saturation},
        {"contrast", QT_TRANSLATE_NOOP("IQAdjustingControl", "Contrast"), -100, 100,
         &IQAdjustingParams::contrast},
        {"brightness", QT_TRANSLATE_NOOP("IQAdjustingControl", "Brightness"), -100, 100,
         &IQAdjustingParams::brightness},
        {"vignetting", QT_TRANSLATE_NOOP("IQAdjustingControl", "Vignetting"), 0, 100,
         &IQAdjustingParams::vignetting},
    }};
    return controls;
}

const std::array<const char *, 3> &effectModeNames()
{
    static const std::array<const char *, 3> names{{"classic", "concept-art", "black-white"}};
    return names;
}

int effectModeFromName(const char *name)
{
    // Exact, case-sensitive match over the three names: "concept-art" gives 1, "Classic" gives -1.
    // strcmp needs a non-null name.
    for (size_t i = 0; i < effectModeNames().size(); ++i)
        if (std::strcmp(effectModeNames()[i], name) == 0)
            return int(i);
    return -1;
}
