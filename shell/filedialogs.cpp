#include "filedialogs.h"

#include <QObject>

const char *const OpenFilesFilter = "(*.jpg *.jpeg *.png *.tif *.tiff *.cr2 *.crw *.nef *.dng )";
const char *const SaveFileFilters = "PNG image (*.png);;JPEG Image (*.jpeg *.jpg);;Windows BMP image (*.bmp)";

int getOpenFiles(QWidget *parent, QStringList &files, const QString &folder, QFileDialog::FileMode mode)
{
    const QString filter = QLatin1String(OpenFilesFilter);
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

int getSaveFile(QWidget *parent, QString &path, const QString &folder, const QString &filterChoice)
{
    QFileDialog dialog(parent, QObject::tr("Save File"), QString(), QLatin1String(SaveFileFilters));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectNameFilter(filterChoice.isEmpty() ? QStringLiteral("PNG image (*.png)") : filterChoice);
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
        const QStringList files = dialog.selectedFiles();
        if (!files.isEmpty())
            path = files.first();
    }
    return result;
}
