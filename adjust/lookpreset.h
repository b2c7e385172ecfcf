#ifndef LOOKPRESET_H
#define LOOKPRESET_H

#include "iqadjustingparams.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// A look the photographer keeps under a name: the finishing look and the tone mapping, as the
// adjustment page saves it and the command-line tool applies it. Stored as a small JSON file whose
// keys are the tool's option names:
//   {"effect": "black-white", "filter": "FF0000", "opacity": 50, "saturation": 44,
//    "contrast": 0, "brightness": 0, "vignetting": 0,
//    "tonemap": "local", "tm": {"strength": 0.8, "detail": 1.2, ...}}
// The tone mapping is kept as named values; the caller checks them against the operators' table
// (an operator added or removed later is the caller's to report, not the file's).
struct LookPreset
{
    IQAdjustingParams look;
    QString toneMapOperator; // empty: the program's default tone mapping
    QVector<QPair<QString, float>> toneMapValues;

    bool operator==(const LookPreset &other) const
    {
        return look == other.look && toneMapOperator == other.toneMapOperator &&
               toneMapValues == other.toneMapValues;
    }
};

QByteArray lookPresetToJson(const LookPreset &preset);
// False, with why in *error, for a file that is not such an object, a key of the look with a
// value outside its control's range, an unknown effect or a filter that is not six hex digits.
// Keys left out keep the defaults; unknown keys are refused (a misspelt key would otherwise pass
// unnoticed).
bool lookPresetFromJson(const QByteArray &json, LookPreset *preset, QString *error);

// Where presets are kept: "presets" in the program's data folder (beside its settings). The
// program and the tool share it.
QString lookPresetFolder();
// The names of the presets there, sorted.
QStringList lookPresetNames();
// A name is a file name: letters, digits, spaces, '-', '_', '.', not starting with '.', at most
// 64 characters; others are refused, so that a name can never reach outside the folder.
bool isLookPresetName(const QString &name);
// The preset's file for a name; empty for a name isLookPresetName refuses.
QString lookPresetPath(const QString &name);
// Written whole (a temporary file takes the old one's place); false with why in *error.
bool saveLookPreset(const QString &name, const LookPreset &preset, QString *error);
// Reads a preset by its name, or from a file when `nameOrPath` holds a '/' or ends in ".json".
bool loadLookPreset(const QString &nameOrPath, LookPreset *preset, QString *error);
bool removeLookPreset(const QString &name);

#endif // LOOKPRESET_H
