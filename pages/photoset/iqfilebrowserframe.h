#ifndef IQFILEBROWSERFRAME_H
#define IQFILEBROWSERFRAME_H

#include <QFrame>
#include <QSet>
#include <QStringList>

class IQIconReadThread;
class QListWidget;
class QListWidgetItem;
class QThreadPool;

// Base of the photo-set page: the list of added photos, one tile each, with thumbnails read by
// a pool of at most four background readers.
class IQFileBrowserFrame : public QFrame
{
    Q_OBJECT

public:
    enum TileRole
    {
        ReaderRole = Qt::UserRole + 1,
        PathRole = Qt::UserRole + 2,
        ExposureRole = Qt::UserRole + 3,
        // Seconds the photographer gave for a photo without (or in place of) its EXIF time.
        GivenExposureRole = Qt::UserRole + 4,
        // True once the reader found that no picture reader takes the file.
        UnreadableRole = Qt::UserRole + 5
    };

    explicit IQFileBrowserFrame(QWidget *parent = nullptr);
    ~IQFileBrowserFrame() override;

    virtual void removeSelectedFiles();
    virtual bool addFiles(const QStringList &files);
    virtual void initUi();

    // In the order of the tiles.
    QStringList selectedFiles() const;
    // The time a merge takes for the tile: the one given, else its EXIF time; 0 when neither.
    static double exposureOf(const QListWidgetItem *item);
    // Seconds within the range a merge takes, or 0 to go back to the EXIF time.
    void setGivenExposure(QListWidgetItem *item, double seconds);
    QStringList files() const { return m_fileList; }
    QThreadPool *readerPool() const { return m_threadPool; }

    void onIconRead(const QIcon &tileIcon, int index, const QSize &originalSize);
    void onExposureRead(double seconds);

    // A tile's second line: "1/250 s", "2 s", or the note that the merge will estimate.
    static QString exposureText(double seconds);

protected:
    QThreadPool *m_threadPool;
    QStringList m_fileList;
    QListWidget *m_listWidget = nullptr;

private:
    // Where a new photo goes: tiles are kept in the order of their exposure times, then names;
    // photos without a time follow.
    int rowFor(double seconds, const QString &name) const;
    static void showTileText(QListWidgetItem *item);
    QListWidgetItem *tileOf(const IQIconReadThread *reader) const;
    void releaseReader(IQIconReadThread *reader);

    // Every reader not yet deleted: queued, running, or finished with its last report pending.
    QSet<IQIconReadThread *> m_readers;
};

#endif // IQFILEBROWSERFRAME_H
