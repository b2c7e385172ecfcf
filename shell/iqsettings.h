#ifndef IQSETTINGS_H
#define IQSETTINGS_H

#include <QString>

class QSettings;

// The program's persistent settings: an INI file in the user's application-data folder that
// remembers where photos were last picked and where saving starts.
class IQSettings
{
public:
    static IQSettings *instance();

    QString lastOpenTileDir() const;
    void setLastOpenTileDir(const QString &folder);
    QString lastSaveDir() const;
    void setLastSaveDir(const QString &folder);

    // JPEG quality of saved pictures, 1..100; 95 when unset or out of range.
    int jpegQuality() const;
    void setJpegQuality(int quality);
    // How far, in stops above the picture's white, the highlights of a picture for HDR screens may
    // reach: "/app/hdrHeadroom", 0..5.6; 3 when unset or out of range.
    double hdrHeadroom() const;
    void setHdrHeadroom(double stops);

    QString fileName() const;

    // Whether the photo-set page's "Remove ghosts" is ticked: "/app/removeGhosts", off by default.
    bool removeGhosts() const;
    void setRemoveGhosts(bool on);

    // The largest photo the program decodes, in megapixels: "/app/maxMegapixels", edited by
    // hand; fallback when the entry is missing, not a number or not positive.
    double maxMegapixels(double fallback) const;

    // A stored folder that no longer exists gives way to the pictures folder (or the current one).
    static QString folderOrFallback(const QString &stored);

private:
    IQSettings();
    ~IQSettings();
    IQSettings(const IQSettings &) = delete;
    IQSettings &operator=(const IQSettings &) = delete;

    QString folder(const QString &key) const;
    void setFolder(const QString &key, const QString &folder);
    // Writes the changes through; says once in the log when they cannot be stored.
    void store();
    void warnNotStored();

    QSettings *m_settings;
    bool m_warnedNotStored = false;
};

#endif // IQSETTINGS_H
