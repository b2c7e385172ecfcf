/*
 * Turns a look and an optional tone-map setting into a small JSON object and back, and keeps such
 * presets as name.json files in one folder under the user's generic data location. Writing goes
 * through lookPresetToJson, then a save file; reading caps the file size, then hands the bytes to
 * lookPresetFromJson, which rejects the whole preset on any unknown key or bad value. Names are
 * checked by isLookPresetName before any path is built from them, and listing, saving, loading and
 * removal all share lookPresetPath.
 */
#include "lookpreset.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {

constexpr char EffectKey[] = "effect";
constexpr char FilterKey[] = "filter";
constexpr char ToneMapKey[] = "tonemap";
constexpr char ToneMapValuesKey[] = "tm";
constexpr char Suffix[] = ".json";

} // namespace

QByteArray lookPresetToJson(const LookPreset &preset)
{
    QJsonObject object;
    const IQAdjustingParams &look = preset.look;
    // An out-of-range mode is stored as classic instead of indexing past the three names; e.g.
    // mode 7 is written as "classic".
    const int mode =
        look.effectMode >= 0 && look.effectMode < int(effectModeNames().size()) ? look.effectMode : 0;
    object.insert(EffectKey, QString::fromLatin1(effectModeNames()[size_t(mode)]));
    // Red, green, blue as two uppercase hex digits each; e.g. red 255, green 128, blue 0 gives
    // "FF8000".
    object.insert(FilterKey, QStringLiteral("%1%2%3")
                                 .arg(look.filterRed, 2, 16, QLatin1Char('0'))
                                 .arg(look.filterGreen, 2, 16, QLatin1Char('0'))
                                 .arg(look.filterBlue, 2, 16, QLatin1Char('0'))
                                 .toUpper());
    // Each slider goes under its control name, so a control added to the table gets a key here and
    // in the reader by itself.
    for (const IQAdjustingControl &control : adjustingControls())
        object.insert(QLatin1String(control.name), look.*control.field);
    // Tone-map values are written only together with an operator; without one neither key appears.
    if (!preset.toneMapOperator.isEmpty()) {
        object.insert(ToneMapKey, preset.toneMapOperator);
        QJsonObject values;
        for (const auto &[key, value] : preset.toneMapValues)
            values.insert(key, double(value));
        object.insert(ToneMapValuesKey, values);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

bool lookPresetFromJson(const QByteArray &json, LookPreset *preset, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Broken JSON reports the parser's message; valid JSON that is not an object, such as an
    // array, gets a fixed one.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    // Starts from defaults, so missing keys keep their neutral values; the caller's preset is
    // assigned only after every key passes.
    LookPreset read;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (key == QLatin1String(EffectKey)) {
            // A non-string value converts to empty text, which names no style and is refused.
            const int mode = effectModeFromName(value.toString().toUtf8().constData());
            if (mode < 0) {
                *error = QStringLiteral("unknown effect \"%1\"").arg(value.toString());
                return false;
            }
            read.look.effectMode = mode;
        } else if (key == QLatin1String(FilterKey)) {
            static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
            const QString text = value.toString();
            if (!hex.match(text).hasMatch()) {
                *error = QStringLiteral("the filter \"%1\" is not six hex digits RRGGBB").arg(text);
                return false;
            }
            // The pattern guarantees six hex digits, so this cannot fail; "FF8000" gives red 255,
            // green 128, blue 0.
            const uint rgb = text.toUInt(nullptr, 16);
            read.look.filterRed = int32_t((rgb >> 16) & 0xff);
            read.look.filterGreen = int32_t((rgb >> 8) & 0xff);
            read.look.filterBlue = int32_t(rgb & 0xff);
        } else if (key == QLatin1String(ToneMapKey)) {
            read.toneMapOperator = value.toString();
            if (read.toneMapOperator.isEmpty()) {
                *error = QStringLiteral("\"tonemap\" names no operator");
                return false;
            }
        } else if (key == QLatin1String(ToneMapValuesKey)) {
            if (!value.isObject()) {
                *error = QStringLiteral("\"tm\" is not an object of values");
                return false;
            }
            const QJsonObject values = value.toObject();
            for (auto v = values.begin(); v != values.end(); ++v) {
                // The NaN fallback makes any non-number fail isfinite as well; isDouble is true
                // for every JSON number, integers included.
                const double number = v.value().toDouble(std::nan(""));
                if (!v.value().isDouble() || !std::isfinite(number)) {
                    *error = QStringLiteral("tm %1 is not a number").arg(v.key());
                    return false;
                }
                read.toneMapValues.append({v.key(), float(number)});
            }
        } else {
            // Any other key must be a slider's name; an unknown key fails the preset instead of
            // being ignored.
            const IQAdjustingControl *control = nullptr;
            for (const IQAdjustingControl &c : adjustingControls())
                if (key == QLatin1String(c.name))
                    control = &c;
            if (!control) {
                *error = QStringLiteral("unknown key \"%1\"").arg(key);
                return false;
            }
            const double number = value.toDouble(std::nan(""));
            // Only whole JSON numbers within the control's range pass; e.g. contrast 50.5, 150 or
            // the string "50" all fail.
            if (!value.isDouble() || number != std::floor(number) || number < control->minimum ||
                number > control->maximum) {
                *error = QStringLiteral("%1 takes a whole number from %2 to %3")
                             .arg(key)
                             .arg(control->minimum)
                             .arg(control->maximum);
                return false;
            }
            read.look.*control->field = int32_t(number);
        }
    }
    // Checked after the loop because the two keys may be met in either order.
    if (!read.toneMapValues.isEmpty() && read.toneMapOperator.isEmpty()) {
        *error = QStringLiteral("\"tm\" values without a \"tonemap\" operator");
        return false;
    }
    *preset = read;
    return true;
}

QString lookPresetFolder()
{
    // The program's data folder, whichever of the two programs asks (the tool has a name of
    // its own).
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tellvox HDR/presets");
}

QStringList lookPresetNames()
{
    QStringList names;
    // Sorted by name; only plain files ending in the suffix are considered.
    const QStringList files =
        QDir(lookPresetFolder()).entryList({QStringLiteral("*") + Suffix}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // sizeof counts the terminating null, hence the minus one; a stem that is not a valid
        // name, such as one with a leading space, is skipped.
        const QString name = file.chopped(int(sizeof(Suffix)) - 1);
        if (isLookPresetName(name))
            names << name;
    }
    return names;
}

bool isLookPresetName(const QString &name)
{
    // First character a letter, digit or underscore, then up to 63 letters, digits, spaces, dots,
    // underscores or hyphens; the trim test rejects trailing spaces. No slash can appear, so a
    // name stays inside the folder.
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{N}_][\\p{L}\\p{N} ._-]{0,63}$"));
    return allowed.match(name).hasMatch() && name.trimmed() == name;
}

QString lookPresetPath(const QString &name)
{
    // An invalid name gives an empty path, which every caller treats as a refusal.
    return isLookPresetName(name) ? lookPresetFolder() + QLatin1Char('/') + name + Suffix : QString();
}

bool saveLookPreset(const QString &name, const LookPreset &preset, QString *error)
{
    const QString path = lookPresetPath(name);
    if (path.isEmpty()) {
        *error = QStringLiteral("\"%1\" cannot be a preset's name").arg(name);
        return false;
    }
    if (!QDir().mkpath(lookPresetFolder())) {
        *error = QStringLiteral("cannot create %1").arg(lookPresetFolder());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an earlier preset as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lookPresetToJson(preset)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool loadLookPreset(const QString &nameOrPath, LookPreset *preset, QString *error)
{
    // A slash or the suffix marks a path used as given, e.g. "looks/warm.json"; anything else must
    // be a preset name, e.g. "Warm" becomes the folder's Warm.json.
    const bool isFile = nameOrPath.contains(QLatin1Char('/')) || nameOrPath.endsWith(QLatin1String(Suffix));
    const QString path = isFile ? nameOrPath : lookPresetPath(nameOrPath);
    if (path.isEmpty()) {
        *error = QStringLiteral("no preset is named \"%1\"").arg(nameOrPath);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = isFile ? file.errorString() : QStringLiteral("no preset is named \"%1\"").arg(nameOrPath);
        return false;
    }
    // A preset is a few hundred bytes; a large file is not one.
    const QByteArray json = file.read(64 * 1024 + 1);
    // Reading one byte past the limit tells a file of exactly 64 KiB from a larger one.
    if (json.size() > 64 * 1024) {
        *error = QStringLiteral("%1 is too large for a preset").arg(path);
        return false;
    }
    if (!lookPresetFromJson(json, preset, error)) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return true;
}

bool removeLookPreset(const QString &name)
{
    const QString path = lookPresetPath(name);
    // An invalid name removes nothing and returns false.
    return !path.isEmpty() && QFile::remove(path);
}
