#ifndef FILEDIALOGS_H
#define FILEDIALOGS_H

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// The name filter of the open dialog, "(*.jpg *.jpeg ... )": every type a bracket may hold (JPEG,
// PNG, TIFF and each camera RAW type the plug-in decodes).
QString openFilesFilter();
// The three types the save dialog offers, joined with ";;".
extern const char *const SaveFileFilters;
// The pictures for HDR screens, offered where the radiance map is at hand: a JPEG with a gain map,
// AVIF and JPEG XL, joined with ";;".
extern const char *const HdrSaveFileFilters;
extern const char *const GainMapJpegFilter;

// Runs the open dialog; on acceptance files receives the picked paths. Returns the dialog's result.
int getOpenFiles(QWidget *parent, QStringList &files, const QString &folder, QFileDialog::FileMode mode);

// True when the path names a photo type the open dialog offers (by its suffix, in any case).
bool isOpenableFile(const QString &path);

// Runs the save dialog; on acceptance path receives the chosen file, with the suffix of the chosen
// type added when the user typed none. proposedName (without suffix), when given, fills the name
// field with the suffix of the chosen type, which follows a change of type. extraFilters ("Name
// (*.suffix)") are offered after the picture types; chosenFilter, when given, receives the type
// the user ended with. Returns the dialog's result.
int getSaveFile(QWidget *parent, QString &path, const QString &folder, const QString &filterChoice,
                const QString &proposedName = QString(), const QStringList &extraFilters = QStringList(),
                QString *chosenFilter = nullptr);

#endif // FILEDIALOGS_H
