/*
 * Declares the command-line options that several commands share and turns their parsed values into
 * settings. Each reader returns an empty string on success, or a message naming the option and the
 * bad text. Look and tone-map options are registered on the parser by addLookOptions and
 * addToneMapOptions, which return structs whose vectors are parallel to a source table: controls
 * follow adjustingControls(), and parameters follow keys. The read and given functions walk those
 * vectors by index, so they need the struct from the same add call and a parser that has already
 * parsed. The given functions hand back only the options that were set, with their text unchanged,
 * for a child command to parse again.
 */
#include "commandoptions.h"

#include "rowbands.h"
#include "tonemapping.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <opencv2/core.hpp>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    // Messages are looked up under the "main" context, not a context of their own.
    return QCoreApplication::translate("main", text);
}

struct AlignChoice
{
    const char *name;
    AlignMode mode;
};
// readAlign compares these names exactly and case-sensitively, so "Auto" is refused.
const AlignChoice AlignChoices[] = {{"translation", AlignMode::Translation},
                                    {"features", AlignMode::Features},
                                    {"auto", AlignMode::Auto},
                                    {"none", AlignMode::None}};

} // namespace

QCommandLineOption depthOption()
{
    // The default "8" means parser.value returns "8" when --depth is absent, so readDepth always
    // has text to check.
    return QCommandLineOption(
        "depth", tr("Bits per channel of the picture: 8 (default) or 16 (PNG and TIFF only)."), "BITS", "8");
}

QString readDepth(const QCommandLineParser &parser, const QCommandLineOption &option, int *bits)
{
    const QString depth = parser.value(option);
    // This is a string comparison, so "08", "16.0" or " 16" are refused even though toInt would
    // accept some of them; *bits is written only on success.
    if (depth != QLatin1String("8") && depth != QLatin1String("16"))
        return tr("--depth takes 8 or 16, not \"%1\"").arg(depth);
    *bits = depth.toInt();
    return QString();
}

QCommandLineOption alignOption()
{
    return QCommandLineOption(
        "align",
        tr("translation: MTB shifts only; features: also turn and scale, for handheld brackets; auto "
           "(default): features where the shifts leave more than 1.5 pixels of misfit; none: no "
           "alignment, for sets shot from a tripod."),
        "MODE", "auto");
}

QString readAlign(const QCommandLineParser &parser, const QCommandLineOption &option, AlignMode *mode)
{
    const QString align = parser.value(option);
    // The first exact match wins, and *mode is left untouched when nothing matches.
    for (const AlignChoice &choice : AlignChoices) {
        if (align == QLatin1String(choice.name)) {
            *mode = choice.mode;
            return QString();
        }
    }
    return tr("--align takes translation, features, auto or none, not \"%1\"").arg(align);
}

QCommandLineOption threadsOption()
{
    // No default value is given, so useThreadsOption must test isSet before reading a value.
    return QCommandLineOption(
        "threads",
        tr("Threads of the work, 1 to 4 x the cores (default: one per core, %1 here); the pictures do "
           "not depend on it.")
            .arg(tvx::coreCount()),
        "N");
}

QString useThreadsOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    // When --threads is absent, both thread counts stay as they are.
    if (!parser.isSet(option))
        return QString();
    // For example, with 8 cores the upper bound is 32.
    const int most = tvx::coreCount() * 4;
    bool ok = false;
    const QString text = parser.value(option);
    const int threads = text.toInt(&ok);
    // toInt fails on "2.5", "" or "four", so ok is false and those are refused like out-of-range
    // numbers.
    if (!ok || threads < 1 || threads > most)
        return tr("--threads takes a whole number from 1 to %1, not \"%2\"").arg(most).arg(text);
    // The count goes both to the row-band splitting and to OpenCV's own pool, so one option
    // governs all the pixel work.
    tvx::setThreadCount(threads);
    cv::setNumThreads(threads);
    return QString();
}

QString readQuality(const QString &text, int *quality)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 100)
        return tr("--quality takes a whole number from 1 to 100, not \"%1\"").arg(text);
    *quality = value;
    return QString();
}

LookOptions addLookOptions(QCommandLineParser &parser)
{
    // controls starts empty and is filled below, one option per control, in the order of
    // adjustingControls().
    LookOptions options{
        QCommandLineOption("effect", tr("Effect style: classic (default), concept-art or black-white."),
                           "STYLE"),
        QCommandLineOption(
            "filter",
            tr("Colour filter as six hex digits red, green, blue, with or without '#' (default FFFFFF)."),
            "RRGGBB"),
        {}};
    parser.addOption(options.effect);
    parser.addOption(options.filter);
    // Each control's help reads like "Label, min to max (default d).", with the label translated
    // under the "IQAdjustingControl" context.
    for (const IQAdjustingControl &control : adjustingControls()) {
        const QString description = tr("%1, %2 to %3 (default %4).")
                                        .arg(QCoreApplication::translate("IQAdjustingControl", control.label))
                                        .arg(control.minimum)
                                        .arg(control.maximum)
                                        .arg(control.defaultValue());
        options.controls.emplace_back(QString::fromLatin1(control.name), description, "N");
        parser.addOption(options.controls.back());
    }
    return options;
}

QString readLookOptions(const QCommandLineParser &parser, const LookOptions &options,
                        IQAdjustingParams &params)
{
    if (parser.isSet(options.effect)) {
        const QString effect = parser.value(options.effect);
        // A negative mode means the name is unknown, and params.effectMode keeps its earlier
        // value.
        const int mode = effectModeFromName(effect.toUtf8().constData());
        if (mode < 0)
            return tr("unknown effect \"%1\": use classic, concept-art or black-white").arg(effect);
        params.effectMode = mode;
    }
    if (parser.isSet(options.filter)) {
        QString filter = parser.value(options.filter);
        // Only one leading '#' is removed, so "##FF8000" still fails the match below.
        if (filter.startsWith(QLatin1Char('#')))
            filter.remove(0, 1);
        // The pattern is anchored and compiled once; it accepts exactly six hex digits in either
        // case.
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (!hex.match(filter).hasMatch())
            return tr("the filter colour \"%1\" is not six hex digits RRGGBB")
                .arg(parser.value(options.filter));
        // For "FF8000", rgb is 0xFF8000, which gives red 255, green 128 and blue 0.
        const uint rgb = filter.toUInt(nullptr, 16);
        params.filterRed = int32_t((rgb >> 16) & 0xff);
        params.filterGreen = int32_t((rgb >> 8) & 0xff);
        params.filterBlue = int32_t(rgb & 0xff);
    }
    // Index i pairs options.controls[i] with adjustingControls()[i], which holds only while the
    // table keeps the order it had in addLookOptions.
    for (size_t i = 0; i < options.controls.size(); ++i) {
        const IQAdjustingControl &control = adjustingControls()[i];
        if (!parser.isSet(options.controls[i]))
            continue;
        bool ok = false;
        const QString text = parser.value(options.controls[i]);
        const int value = text.toInt(&ok);
        if (!ok || value < control.minimum || value > control.maximum)
            return tr("--%1 takes a whole number from %2 to %3, not \"%4\"")
                .arg(QString::fromLatin1(control.name))
                .arg(control.minimum)
                .arg(control.maximum)
                .arg(text);
        // The control's pointer-to-member picks which field of params receives the value; fields
        // written by earlier options stay written if a later control fails.
        params.*(control.field) = value;
    }
    return QString();
}

QStringList givenLookArguments(const QCommandLineParser &parser, const LookOptions &options)
{
    QStringList arguments;
    auto add = [&](const QCommandLineOption &option) {
        if (parser.isSet(option))
            arguments << "--" + option.names().first() << parser.value(option);
    };
    add(options.effect);
    add(options.filter);
    for (const QCommandLineOption &option : options.controls)
        add(option);
    return arguments;
}

ToneMapOptions addToneMapOptions(QCommandLineParser &parser)
{
    QStringList ids;
    for (const ToneMapOperator *op : toneMapOperators())
        ids << op->id();
    ToneMapOptions options{
        QCommandLineOption("tonemap",
                           tr("How the merged light becomes a picture: %1 (default %2); each takes the "
                              "--tm- values listed for it.")
                               .arg(ids.join(QStringLiteral(", ")), defaultToneMapOperator().id()),
                           "OPERATOR"),
        {},
        {}};
    parser.addOption(options.op);
    // One option per key; its help names each operator that has it, with range and default.
    std::vector<QStringList> uses;
    for (const ToneMapOperator *op : toneMapOperators()) {
        for (const ToneMapParameter &p : op->parameters()) {
            // A linear search merges a key that several operators share into one entry, keeping
            // the order in which keys are first seen.
            auto found = std::find(options.keys.begin(), options.keys.end(), p.key);
            if (found == options.keys.end()) {
                options.keys.push_back(p.key);
                uses.emplace_back();
                // found now points at the key just appended, so the index below selects the new,
                // empty fragment list.
                found = options.keys.end() - 1;
            }
            uses[size_t(found - options.keys.begin())] << tr("%1: %2 to %3, default %4")
                                                              .arg(op->id())
                                                              .arg(p.minimum)
                                                              .arg(p.maximum)
                                                              .arg(p.defaultValue);
        }
    }
    // The label comes from the first operator in toneMapOperators() that has the key; later
    // operators add only their ranges.
    for (size_t i = 0; i < options.keys.size(); ++i) {
        const ToneMapOperator *first = nullptr;
        QString label;
        for (const ToneMapOperator *op : toneMapOperators()) {
            const int index = op->parameterIndex(options.keys[i]);
            if (index >= 0 && !first) {
                first = op;
                label = op->parameters()[index].label;
            }
        }
        // The option is named "tm-" plus the key; its help is the label followed by each
        // operator's "id: min to max, default d", joined with "; ".
        options.parameters.emplace_back(QStringLiteral("tm-") + options.keys[i],
                                        tr("%1 (%2).").arg(label, uses[i].join(QStringLiteral("; "))), "X");
        parser.addOption(options.parameters.back());
    }
    return options;
}

QString readToneMapOptions(const QCommandLineParser &parser, const ToneMapOptions &options,
                           ToneMapSettings *settings)
{
    *settings = DefaultToneMapping;
    // Without --tonemap, the --tm- values are checked against the default operator.
    const ToneMapOperator *op = &defaultToneMapOperator();
    if (parser.isSet(options.op)) {
        op = findToneMapOperator(parser.value(options.op));
        if (!op) {
            QStringList ids;
            for (const ToneMapOperator *known : toneMapOperators())
                ids << known->id();
            return tr("unknown tone mapping \"%1\": use %2").arg(parser.value(options.op), ids.join(", "));
        }
        *settings = ToneMapSettings(op->id());
    }
    for (size_t i = 0; i < options.keys.size(); ++i) {
        if (!parser.isSet(options.parameters[i]))
            continue;
        const QString &key = options.keys[i];
        // A shared key is accepted only when the chosen operator has it; otherwise the message
        // lists that operator's own --tm- options.
        const int index = op->parameterIndex(key);
        if (index < 0) {
            QStringList keys;
            for (const ToneMapParameter &p : op->parameters())
                keys << QStringLiteral("--tm-") + p.key;
            return tr("--tm-%1 is no value of %2, which takes %3").arg(key, op->id(), keys.join(", "));
        }
        const ToneMapParameter &p = op->parameters()[index];
        bool ok = false;
        const QString text = parser.value(options.parameters[i]);
        const float value = text.toFloat(&ok);
        // A value that setValue refuses is reported with the parameter's range; values set for
        // earlier keys stay in *settings.
        if (!ok || !settings->setValue(key, value))
            return tr("--tm-%1 of %2 takes a number from %3 to %4, not \"%5\"")
                .arg(key, op->id())
                .arg(p.minimum)
                .arg(p.maximum)
                .arg(text);
    }
    return QString();
}

QStringList givenToneMapArguments(const QCommandLineParser &parser, const ToneMapOptions &options)
{
    QStringList arguments;
    if (parser.isSet(options.op))
        arguments << QStringLiteral("--tonemap") << parser.value(options.op);
    // parameters[i] and keys[i] correspond, so the option name is rebuilt from the key.
    for (size_t i = 0; i < options.keys.size(); ++i) {
        if (parser.isSet(options.parameters[i]))
            arguments << QStringLiteral("--tm-") + options.keys[i] << parser.value(options.parameters[i]);
    }
    return arguments;
}
