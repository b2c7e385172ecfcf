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
        ExposureRole = Qt::UserRole + 3
    };

    explicit IQFileBrowserFrame(QWidget *parent = nullptr);
    ~IQFileBrowserFrame() override;

    virtual void removeSelectedFiles();
    virtual bool addFiles(const QStringList &files);
    virtual void initUi();

    QStringList selectedFiles() const;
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
    QListWidgetItem *tileOf(const IQIconReadThread *reader) const;
    void releaseReader(IQIconReadThread *reader);

    // Every reader not yet deleted: queued, running, or finished with its last report pending.
    QSet<IQIconReadThread *> m_readers;
};

#endif // IQFILEBROWSERFRAME_H
