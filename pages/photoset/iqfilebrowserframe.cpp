/*
 * Keeps the tiles of a list widget in step with a list of paths. addFiles makes a tile for each
 * new path, places it by exposure time, and starts one reader for it on a private pool. Each
 * reader's reports arrive queued on this object: onExposureRead and onIconRead find the tile
 * through tileOf and update its text, icon and tooltip, and readDone ends in releaseReader, which
 * deletes the reader. m_readers holds every reader not yet deleted, so removal and destruction can
 * free readers the pool no longer runs. A subclass must set m_listWidget before addFiles is
 * called.
 */
#include "iqfilebrowserframe.h"
#include "iqiconreadthread.h"
#include "photoexposure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QThreadPool>

#include <cmath>

namespace {

// The tile's icon with the caption across its middle, readable on any thumbnail or none.
QIcon captionedIcon(const QIcon &icon, const QString &caption)
{
    // An empty icon gives a null pixmap, which cannot be painted on, so a transparent square of
    // the same size takes its place and the caption still shows.
    QPixmap pixmap = icon.pixmap(120, 120);
    if (pixmap.isNull()) {
        pixmap = QPixmap(120, 120);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect band(5, 43, 110, 24);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(160, 30, 30, 220));
    painter.drawRoundedRect(band, 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    // A caption wider than the band, less 3 pixels on each side, ends in an ellipsis instead of
    // running past the band.
    painter.drawText(band, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(caption, Qt::ElideRight, band.width() - 6));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

IQFileBrowserFrame::IQFileBrowserFrame(QWidget *parent) : QFrame(parent), m_threadPool(new QThreadPool())
{
    // readDone carries this pointer type over a queued connection, which needs the type
    // registered.
    qRegisterMetaType<IQIconReadThread *>();
    // At most four photos are decoded at once; further readers wait in the pool's queue.
    m_threadPool->setMaxThreadCount(4);
}

IQFileBrowserFrame::~IQFileBrowserFrame()
{
    m_fileList.clear();
    // Drops the readers not yet started; with autoDelete off the pool leaves them to qDeleteAll
    // below.
    m_threadPool->clear();
    delete m_threadPool; // waits for the running readers
    // Their last reports were queued to this frame and die with it: free the readers here.
    qDeleteAll(m_readers);
}

void IQFileBrowserFrame::initUi() {}

bool IQFileBrowserFrame::addFiles(const QStringList &files)
{
    // A path already listed in any letter case is skipped, so a photo added twice gets one tile.
    for (const QString &path : files) {
        if (m_fileList.contains(path, Qt::CaseInsensitive))
            continue;
        m_fileList.append(path);

        // Read here, not by the reader, so that the tile takes its place in the order at once.
        const double seconds = IQIconReadThread::exposureTimeOf(path);
        const QString name = QFileInfo(path).fileName();
        auto *item = new QListWidgetItem();
        item->setSizeHint(QSize(120, 160));
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(PathRole, path);
        item->setData(ExposureRole, seconds);
        showTileText(item);
        m_listWidget->insertItem(rowFor(seconds, name), item);

        // The index is the path's place in m_fileList, not the row from rowFor, so it matches the
        // tile's row only when the tile went last.
        auto *reader = new IQIconReadThread(path, m_fileList.size() - 1);
        // The pool must not delete the reader after run(), because its queued signals still carry
        // it; releaseReader deletes it once readDone is handled.
        reader->setAutoDelete(false);
        connect(reader, &IQIconReadThread::readFinished, this, &IQFileBrowserFrame::onIconRead);
        connect(reader, &IQIconReadThread::exposureRead, this, &IQFileBrowserFrame::onExposureRead);
        // Queued, releaseReader runs on this object's thread after the reports posted before it,
        // never on the pool thread while run() is still going.
        connect(reader, &IQIconReadThread::readDone, this, &IQFileBrowserFrame::releaseReader,
                Qt::QueuedConnection);
        m_readers.insert(reader);
        m_threadPool->start(reader, 0);

        // Setting this after start() works because the reports reach the slots only through this
        // thread's event loop, after addFiles returns.
        item->setData(ReaderRole, QVariant::fromValue(reader));
    }
    // True in every case, duplicates included.
    return true;
}

QListWidgetItem *IQFileBrowserFrame::tileOf(const IQIconReadThread *reader) const
{
    if (!reader)
        return nullptr;
    // While no earlier tile was removed the reader's tile is at its index.
    QListWidgetItem *item = m_listWidget->item(reader->index());
    // The role check confirms the guess; otherwise every row is scanned, so a tile moved by sorted
    // insertion is still found.
    if (item && item->data(ReaderRole).value<IQIconReadThread *>() == reader)
        return item;
    for (int row = 0; row < m_listWidget->count(); ++row) {
        item = m_listWidget->item(row);
        if (item->data(ReaderRole).value<IQIconReadThread *>() == reader)
            return item;
    }
    return nullptr;
}

void IQFileBrowserFrame::onIconRead(const QIcon &tileIcon, int, const QSize &originalSize)
{
    auto *reader = qobject_cast<IQIconReadThread *>(sender());
    QListWidgetItem *item = tileOf(reader);
    if (!item)
        return;
    QString toolTip = QStringLiteral("%1\r\n%2 x %3")
                          .arg(QFileInfo(item->data(PathRole).toString()).fileName())
                          .arg(originalSize.width())
                          .arg(originalSize.height());
    // The tooltip leaves out the size, which is -1 x -1 when the file could not be opened;
    // UnreadableRole lets Next refuse the photo.
    if (reader->isUnreadable()) {
        const QString unreadable = QCoreApplication::translate("IQTilesFrame", "IDS_UNREADABLE");
        item->setIcon(captionedIcon(tileIcon, unreadable));
        item->setData(UnreadableRole, true);
        item->setToolTip(QFileInfo(item->data(PathRole).toString()).fileName() + QStringLiteral("\r\n") +
                         unreadable);
        return;
    }
    if (reader->isDamaged()) {
        const QString damaged = QCoreApplication::translate("IQTilesFrame", "IDS_DAMAGED");
        item->setIcon(captionedIcon(tileIcon, damaged));
        toolTip += QStringLiteral("\r\n") + damaged;
    } else {
        item->setIcon(tileIcon);
    }
    item->setToolTip(toolTip);
}

void IQFileBrowserFrame::onExposureRead(double seconds)
{
    QListWidgetItem *item = tileOf(qobject_cast<IQIconReadThread *>(sender()));
    if (!item)
        return;
    // The reader's time replaces the one addFiles read, but the tile keeps its row.
    item->setData(ExposureRole, seconds);
    showTileText(item);
}

double IQFileBrowserFrame::exposureOf(const QListWidgetItem *item)
{
    const double given = item->data(GivenExposureRole).toDouble();
    // An unset role reads as 0. Example: given 0.5 and EXIF 0.004 gives 0.5; with nothing given it
    // gives 0.004.
    return given > 0.0 ? given : item->data(ExposureRole).toDouble();
}

void IQFileBrowserFrame::setGivenExposure(QListWidgetItem *item, double seconds)
{
    // A time out of range, 0 included, clears the role, so exposureOf falls back to the EXIF time.
    item->setData(GivenExposureRole, exposureTimeInRange(seconds) ? QVariant(seconds) : QVariant());
    showTileText(item);
}

void IQFileBrowserFrame::showTileText(QListWidgetItem *item)
{
    item->setText(QFileInfo(item->data(PathRole).toString()).fileName() + QLatin1Char('\n') +
                  exposureText(exposureOf(item)));
}

int IQFileBrowserFrame::rowFor(double seconds, const QString &name) const
{
    // True when the new photo goes before this tile: timed before untimed, shorter first, then
    // names in locale order. Only EXIF times count. Example: with tiles 0.004, 0.0167 and none, a
    // new 0.008 first precedes the second, so it goes to row 1.
    const auto before = [seconds, &name](const QListWidgetItem *tile) {
        const double other = tile->data(ExposureRole).toDouble();
        const QString otherName = QFileInfo(tile->data(PathRole).toString()).fileName();
        if ((seconds > 0.0) != (other > 0.0))
            return seconds > 0.0;
        if (seconds != other)
            return seconds < other;
        return QString::localeAwareCompare(name, otherName) < 0;
    };
    int row = 0;
    // A photo equal in time and name to existing tiles goes after them.
    while (row < m_listWidget->count() && !before(m_listWidget->item(row)))
        ++row;
    return row;
}

QString IQFileBrowserFrame::exposureText(double seconds)
{
    // The negation makes NaN, like 0 or a negative value, give the no-time note.
    if (!(seconds > 0.0))
        return tr("IDS_NO_EXIF_TIME");
    if (seconds >= 1.0)
        return QStringLiteral("%1 s").arg(QString::number(seconds, 'g', 3));
    // Camera times below a second are fractions: 1/250, 1/3; others (0.4) keep their decimals.
    const double denominator = 1.0 / seconds;
    const double rounded = std::round(denominator);
    // Example: 0.004 s gives exactly 250, so "1/250 s". 0.4 s gives 2.5, which rounds to 3; that
    // is too far off and below 10, so it shows "0.4 s". 0.07 s gives 14.29, at least 10, so "1/14
    // s".
    if (std::fabs(denominator - rounded) <= 0.02 * rounded || denominator >= 10.0)
        return QStringLiteral("1/%1 s").arg(qint64(rounded));
    return QStringLiteral("%1 s").arg(QString::number(seconds, 'g', 2));
}

void IQFileBrowserFrame::releaseReader(IQIconReadThread *reader)
{
    if (!m_readers.remove(reader))
        return;
    // The tile forgets it, so that a later reader at the same address is never mistaken for it.
    if (QListWidgetItem *item = tileOf(reader))
        item->setData(ReaderRole, QVariant::fromValue<IQIconReadThread *>(nullptr));
    delete reader;
}

void IQFileBrowserFrame::removeSelectedFiles()
{
    const QList<QListWidgetItem *> selected = m_listWidget->selectedItems();
    for (QListWidgetItem *item : selected) {
        if (auto *reader = item->data(ReaderRole).value<IQIconReadThread *>()) {
            // abort stops a running reader at its next check. tryTake succeeds only for a reader
            // still queued, which never runs or sends readDone, so it is freed here. A running
            // reader stays in m_readers until releaseReader.
            reader->abort();
            if (m_threadPool->tryTake(reader)) {
                m_readers.remove(reader);
                delete reader;
            }
        }
        // removeOne needs the exact case, unlike the duplicate check in addFiles.
        m_fileList.removeOne(item->data(PathRole).toString());
        m_listWidget->removeItemWidget(item);
        delete item;
    }
}

QStringList IQFileBrowserFrame::selectedFiles() const
{
    // selectedItems() lists the tiles in the order they were picked.
    QStringList paths;
    for (int row = 0; row < m_listWidget->count(); ++row) {
        const QListWidgetItem *item = m_listWidget->item(row);
        if (item->isSelected())
            paths.append(item->data(PathRole).toString());
    }
    return paths;
}
