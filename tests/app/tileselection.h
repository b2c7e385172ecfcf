#ifndef TILESELECTION_H
#define TILESELECTION_H

#include "iqfilebrowserframe.h"
#include "iqtilesframe.h"

#include <QListWidget>
#include <QStringList>
#include <QThreadPool>
#include <QtTest>

// Adds the photos to the photo-set page and selects exactly them, as a user would before Next;
// returns once their thumbnails are read.
inline void selectPhotos(IQTilesFrame *tiles, const QStringList &files)
{
    tiles->addFiles(files);
    auto *list = tiles->findChild<QListWidget *>("tileListView");
    list->clearSelection();
    for (const QString &file : files)
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(IQFileBrowserFrame::PathRole).toString() == file)
                list->item(row)->setSelected(true);
    QTRY_VERIFY(tiles->readerPool()->activeThreadCount() == 0);
}

#endif // TILESELECTION_H
