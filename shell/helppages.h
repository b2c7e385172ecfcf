#ifndef HELPPAGES_H
#define HELPPAGES_H

#include <QLocale>
#include <QString>

// Address of a page of the product's web site in the system language, e.g. "hdr/guide".
QString helpPageUrl(const QString &path);
QString helpPageUrl(const QString &path, QLocale::Language language);

// The web site's root, ending with "/".
extern const char *const ProductSiteBase;

#endif // HELPPAGES_H
