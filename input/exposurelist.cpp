#include "exposurelist.h"

#include "imagereading.h"
#include "photoexposure.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

double parseExposureSeconds(const QString &text)
{
    const QString trimmed = text.trimmed();
    const int slash = trimmed.indexOf(QLatin1Char('/'));
    bool ok = false;
    double value = 0.0;
    if (slash < 0) {
        value = trimmed.toDouble(&ok);
    } else {
        bool numeratorOk = false;
        const double numerator = trimmed.left(slash).toDouble(&numeratorOk);
        const double denominator = trimmed.mid(slash + 1).toDouble(&ok);
        ok = ok && numeratorOk && denominator != 0.0;
        if (ok)
            value = numerator / denominator;
    }
    return ok && exposureTimeInRange(value) ? value : 0.0;
}

double ExposureList::timeOf(const QString &photo) const
{
    return seconds.value(QFileInfo(photo).fileName(), 0.0);
}

QVector<double> ExposureList::timesOf(const QStringList &photos, QStringList *missing) const
{
    QVector<double> times;
    for (const QString &photo : photos) {
        const double time = timeOf(photo);
        if (time > 0.0)
            times.append(time);
        else if (missing)
            missing->append(QFileInfo(photo).fileName());
    }
    return times;
}

ExposureList readExposureList(const QString &path)
{
    ExposureList list;
    QFile file(path);
    // Only a regular file: a FIFO would block.
    if (!openRegularFile(file, &list.reason))
        return list;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024));
        ++lineNumber;
        const QString content = line.left(line.indexOf(QLatin1Char('#'))).trimmed();
        if (content.isEmpty())
            continue;
        const QStringList fields = content.split(blanks);
        const double time = fields.size() >= 2 ? parseExposureSeconds(fields[1]) : 0.0;
        if (time <= 0.0) {
            list.status = ExposureList::BadLine;
            list.line = lineNumber;
            list.seconds.clear();
            return list;
        }
        const QString name = QFileInfo(fields[0]).fileName();
        if (list.seconds.contains(name)) {
            list.status = ExposureList::NamedTwice;
            list.line = lineNumber;
            list.name = name;
            list.seconds.clear();
            return list;
        }
        list.seconds.insert(name, time);
    }
    list.status = ExposureList::Read;
    return list;
}
