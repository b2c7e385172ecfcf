#ifndef IQICONREADTHREAD_H
#define IQICONREADTHREAD_H

#include <QIcon>
#include <QRunnable>
#include <QSize>
#include <QString>
#include <QThread>

#include <atomic>

// Reads one photo's thumbnail and EXIF exposure time on a pool thread. Runs only as a runnable; the QThread
// side is the object that reports.
class IQIconReadThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    IQIconReadThread(const QString &path, int index);

    void run() override;

    // The decoded size for a picture of originalSize: fitted into 120 x 120, never enlarged.
    static QSize thumbnailSize(const QSize &originalSize);

    QString filePath() const { return m_filePath; }
    // Set before readFinished: a JPEG cut short, left undecoded (it would show a grey band).
    bool isDamaged() const { return m_damaged; }
    // Set before readFinished: no picture reader takes the file (a text file named x.jpg, a file
    // gone), so that nothing can be merged from it.
    bool isUnreadable() const { return m_unreadable; }
    // True when a picture reader takes the file from its header: a type it knows and a size.
    static bool isReadablePhoto(const QString &path);
    int index() const { return m_index; }

public slots:
    void abort();

    // The exposure time the merge would take from the file: seconds, 0 when it has none.
    static double exposureTimeOf(const QString &path);

signals:
    // Sent before readFinished.
    void exposureRead(double seconds);
    void readFinished(QIcon tileIcon, int index, QSize originalSize);
    // Last word of every run, reported or not: the reader is no longer used by its pool thread.
    void readDone(IQIconReadThread *reader);

private:
    void read();

    const QString m_filePath;
    const int m_index;
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_damaged{false};
    std::atomic<bool> m_unreadable{false};
};

Q_DECLARE_METATYPE(IQIconReadThread *)

#endif // IQICONREADTHREAD_H
