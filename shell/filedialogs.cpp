#include "filedialogs.h"

#include "photoformats.h"

#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>

const char *const SaveFileFilters = "PNG image (*.png);;JPEG Image (*.jpeg *.jpg);;Windows BMP image (*.bmp)";
const char *const GainMapJpegFilter = "HDR JPEG (gain map) (*.jpg *.jpeg)";
const char *const HdrSaveFileFilters =
    "HDR JPEG (gain map) (*.jpg *.jpeg);;AVIF (HDR) (*.avif);;JPEG XL (HDR) (*.jxl)";

int getOpenFiles(QWidget *parent, QStringList &files, const QString &folder, QFileDialog::FileMode mode)
{
    const QString filter = openFilesFilter();
    QFileDialog dialog(parent, QObject::tr("Open File"), QString(), filter);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.selectNameFilter(filter);
    const int result = dialog.exec();
    if (result == QDialog::Accepted)
        files = dialog.selectedFiles();
    return result;
}

QString openFilesFilter()
{
    QString filter = QStringLiteral("(");
    for (const QString &suffix : readableSuffixes())
        filter += QStringLiteral("*.%1 ").arg(suffix);
    return filter + QLatin1Char(')');
}

bool isOpenableFile(const QString &path)
{
    const PhotoFormat *format = photoFormatOfFile(path);
    return format && format->readable;
}

namespace {

// The suffix a save type gives a file name: the first of its patterns.
QString suffixOfFilter(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

int getSaveFile(QWidget *parent, QString &path, const QString &folder, const QString &filterChoice,
                const QString &proposedName, const QStringList &extraFilters, QString *chosenFilter)
{
    QStringList filters = QString::fromLatin1(SaveFileFilters).split(QStringLiteral(";;"));
    filters += extraFilters;
    QFileDialog dialog(parent, QObject::tr("Save File"), QString(), filters.join(QStringLiteral(";;")));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString filter = filterChoice.isEmpty() ? QStringLiteral("PNG image (*.png)") : filterChoice;
    dialog.selectNameFilter(filter);
    if (!proposedName.isEmpty()) {
        QString suffix = suffixOfFilter(filter);
        if (suffix == QLatin1String("jpeg"))
            suffix = QStringLiteral("jpg");
        dialog.selectFile(proposedName + QLatin1Char('.') + suffix);
        // A change of type changes the proposed name's suffix; a name the user typed stays his.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, proposedName](const QString &chosen) {
                const QStringList files = dialog.selectedFiles();
                const QString current = files.isEmpty() ? QString() : QFileInfo(files.first()).fileName();
                if (!current.isEmpty() && QFileInfo(current).completeBaseName() != proposedName)
                    return;
                QString next = suffixOfFilter(chosen);
                if (next == QLatin1String("jpeg"))
                    next = QStringLiteral("jpg");
                dialog.selectFile(proposedName + QLatin1Char('.') + next);
            });
    }
    const int result = dialog.exec();
    if (result == QDialog::Accepted) {
        // The suffix follows the type the user ended with; the dialog adds it to a bare name.
        const QString chosen = dialog.selectedNameFilter();
        if (chosen == QLatin1String("Windows BMP image (*.bmp)"))
            dialog.setDefaultSuffix(QStringLiteral("bmp"));
        else if (chosen == QLatin1String("PNG image (*.png)"))
            dialog.setDefaultSuffix(QStringLiteral("png"));
        else if (chosen == QLatin1String("JPEG Image (*.jpeg *.jpg)"))
            dialog.setDefaultSuffix(QStringLiteral("jpg"));
        else if (extraFilters.contains(chosen))
            dialog.setDefaultSuffix(suffixOfFilter(chosen));
        const QStringList files = dialog.selectedFiles();
        if (!files.isEmpty())
            path = files.first();
        if (chosenFilter)
            *chosenFilter = chosen;
    }
    return result;
}
