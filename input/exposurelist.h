#ifndef EXPOSURELIST_H
#define EXPOSURELIST_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// "0.5", "2", "1/250": an exposure time in seconds within MinExposureTime ... MaxExposureTime;
// 0 when the text is none of those.
double parseExposureSeconds(const QString &text);

// A list of "name time" lines, as public HDR data sets ship them: the file name (its folder is
// ignored), then the time in seconds or as 1/N; further columns are ignored, "#" starts a comment.
struct ExposureList
{
    enum Status
    {
        Read,       // every line held a name and a time
        Unreadable, // the file cannot be opened; reason says why
        BadLine,    // line (from 1) holds no name and time, or a time out of range
        NamedTwice  // name is listed on two lines
    };

    Status status = Unreadable;
    int line = 0;
    QString name;
    QString reason;
    // Seconds by file name; empty unless status is Read.
    QHash<QString, double> seconds;

    // The time listed for the photo's file name; 0 when none is.
    double timeOf(const QString &photo) const;
    // One time per photo in their order; the names of the photos the list leaves out go to missing
    // (the result is then incomplete).
    QVector<double> timesOf(const QStringList &photos, QStringList *missing) const;
};

ExposureList readExposureList(const QString &path);

#endif // EXPOSURELIST_H
