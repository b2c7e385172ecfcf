#include "iqsettings.h"

#include "hdrrendition.h"

#include <QDebug>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cmath>

namespace {
const QString LastOpenTileDirKey = QStringLiteral("/app/lastOpenTileDir");
const QString LastSaveDirKey = QStringLiteral("/app/lastSaveDir");
const QString MaxMegapixelsKey = QStringLiteral("/app/maxMegapixels");
const QString JpegQualityKey = QStringLiteral("/app/jpegQuality");
const QString HdrHeadroomKey = QStringLiteral("/app/hdrHeadroom");
constexpr int DefaultJpegQuality = 95;
const QString RemoveGhostsKey = QStringLiteral("/app/removeGhosts");
} // namespace

IQSettings *IQSettings::instance()
{
    // Kept until the process ends.
    static IQSettings *holder = new IQSettings();
    return holder;
}

IQSettings::IQSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // On a new account not even ~/.local/share exists yet.
    const bool made = !folder.isEmpty() && QDir().mkpath(folder);
    m_settings = new QSettings(folder + QStringLiteral("/IQSettings.ini"), QSettings::IniFormat);
    m_settings->setAtomicSyncRequired(true);
    if (!made)
        warnNotStored();
}

void IQSettings::warnNotStored()
{
    if (m_warnedNotStored)
        return;
    m_warnedNotStored = true;
    qWarning().noquote() << QStringLiteral("Settings cannot be stored in %1: folders picked and options set "
                                           "last only until the program ends")
                                .arg(m_settings->fileName());
}

void IQSettings::store()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        warnNotStored();
}

IQSettings::~IQSettings()
{
    delete m_settings;
}

QString IQSettings::fileName() const
{
    return m_settings->fileName();
}

QString IQSettings::folderOrFallback(const QString &stored)
{
    if (!stored.isEmpty() && QDir(stored).exists())
        return stored;
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::currentPath() : pictures.last();
}

QString IQSettings::folder(const QString &key) const
{
    return folderOrFallback(m_settings->value(key).toString());
}

void IQSettings::setFolder(const QString &key, const QString &folder)
{
    m_settings->setValue(key, folder);
    store();
}

QString IQSettings::lastOpenTileDir() const
{
    return folder(LastOpenTileDirKey);
}

void IQSettings::setLastOpenTileDir(const QString &folder)
{
    setFolder(LastOpenTileDirKey, folder);
}

QString IQSettings::lastSaveDir() const
{
    return folder(LastSaveDirKey);
}

void IQSettings::setLastSaveDir(const QString &folder)
{
    setFolder(LastSaveDirKey, folder);
}

bool IQSettings::removeGhosts() const
{
    return m_settings->value(RemoveGhostsKey, false).toBool();
}

void IQSettings::setRemoveGhosts(bool on)
{
    m_settings->setValue(RemoveGhostsKey, on);
    store();
}

double IQSettings::maxMegapixels(double fallback) const
{
    // Picks up an edit made while the settings were open.
    m_settings->sync();
    bool ok = false;
    const double value = m_settings->value(MaxMegapixelsKey).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : fallback;
}

int IQSettings::jpegQuality() const
{
    bool ok = false;
    const int quality = m_settings->value(JpegQualityKey).toInt(&ok);
    return ok && quality >= 1 && quality <= 100 ? quality : DefaultJpegQuality;
}

void IQSettings::setJpegQuality(int quality)
{
    m_settings->setValue(JpegQualityKey, quality);
    store();
}

double IQSettings::hdrHeadroom() const
{
    bool ok = false;
    const double stops = m_settings->value(HdrHeadroomKey).toDouble(&ok);
    return ok && std::isfinite(stops) && stops >= 0.0 && stops <= MaxHdrHeadroomStops
               ? stops
               : DefaultHdrHeadroomStops;
}

void IQSettings::setHdrHeadroom(double stops)
{
    m_settings->setValue(HdrHeadroomKey, stops);
    store();
}
