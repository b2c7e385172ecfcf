#include "helppages.h"

// A reserved example domain until the product has a site of its own.
const char *const ProductSiteBase = "https://www.example.com/";

namespace {

// Language segments of the site; English pages have none.
QString siteSegment(QLocale::Language language)
{
    switch (language) {
    case QLocale::Arabic:
        return QStringLiteral("ar");
    case QLocale::Chinese:
        return QStringLiteral("tw");
    case QLocale::Danish:
        return QStringLiteral("dk");
    case QLocale::Dutch:
        return QStringLiteral("nl");
    case QLocale::French:
        return QStringLiteral("fr");
    case QLocale::German:
        return QStringLiteral("de");
    case QLocale::Greek:
        return QStringLiteral("gr");
    case QLocale::Italian:
        return QStringLiteral("it");
    case QLocale::Japanese:
        return QStringLiteral("jp");
    case QLocale::NorwegianBokmal:
        return QStringLiteral("no");
    case QLocale::Portuguese:
        return QStringLiteral("pt");
    case QLocale::Spanish:
        return QStringLiteral("es");
    case QLocale::Swedish:
        return QStringLiteral("se");
    case QLocale::Turkish:
        return QStringLiteral("tr");
    default:
        // English, and languages the site does not have: the English pages.
        return QString();
    }
}

} // namespace

QString helpPageUrl(const QString &path, QLocale::Language language)
{
    const QString segment = siteSegment(language);
    if (segment.isEmpty())
        return QStringLiteral("%1%2").arg(QLatin1String(ProductSiteBase), path);
    return QStringLiteral("%1%2/%3").arg(QLatin1String(ProductSiteBase), segment, path);
}

QString helpPageUrl(const QString &path)
{
    return helpPageUrl(path, QLocale().language());
}
