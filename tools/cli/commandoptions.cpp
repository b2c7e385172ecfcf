#include "commandoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("main", text);
}

struct AlignChoice
{
    const char *name;
    AlignMode mode;
};
const AlignChoice AlignChoices[] = {{"translation", AlignMode::Translation},
                                    {"features", AlignMode::Features},
                                    {"auto", AlignMode::Auto},
                                    {"none", AlignMode::None}};

struct EffectChoice
{
    const char *name;
    int mode;
};
const EffectChoice EffectChoices[] = {{"classic", IQAdjustingParams::Classic},
                                      {"concept-art", IQAdjustingParams::ConceptArt},
                                      {"black-white", IQAdjustingParams::BlackWhite}};

} // namespace

QCommandLineOption depthOption()
{
    return QCommandLineOption(
        "depth", tr("Bits per channel of the picture: 8 (default) or 16 (PNG and TIFF only)."), "BITS", "8");
}

QString readDepth(const QCommandLineParser &parser, const QCommandLineOption &option, int *bits)
{
    const QString depth = parser.value(option);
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
    for (const AlignChoice &choice : AlignChoices) {
        if (align == QLatin1String(choice.name)) {
            *mode = choice.mode;
            return QString();
        }
    }
    return tr("--align takes translation, features, auto or none, not \"%1\"").arg(align);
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
        bool known = false;
        for (const EffectChoice &choice : EffectChoices) {
            if (effect == QLatin1String(choice.name)) {
                params.effectMode = choice.mode;
                known = true;
            }
        }
        if (!known)
            return tr("unknown effect \"%1\": use classic, concept-art or black-white").arg(effect);
    }
    if (parser.isSet(options.filter)) {
        QString filter = parser.value(options.filter);
        if (filter.startsWith(QLatin1Char('#')))
            filter.remove(0, 1);
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
        if (!hex.match(filter).hasMatch())
            return tr("the filter colour \"%1\" is not six hex digits RRGGBB")
                .arg(parser.value(options.filter));
        const uint rgb = filter.toUInt(nullptr, 16);
        params.filterRed = int32_t((rgb >> 16) & 0xff);
        params.filterGreen = int32_t((rgb >> 8) & 0xff);
        params.filterBlue = int32_t(rgb & 0xff);
    }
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
