#include "batchplan.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

bool byName(const BatchPhoto &a, const BatchPhoto &b)
{
    const int order = QString::compare(fileName(a.path), fileName(b.path));
    return order != 0 ? order < 0 : a.path < b.path;
}

bool byTime(const BatchPhoto &a, const BatchPhoto &b)
{
    return a.timeMs != b.timeMs ? a.timeMs < b.timeMs : byName(a, b);
}

// Exposure times of one bracket differ by a third of a stop at least (26 %); the same setting
// read twice is the same rational, so a tight tolerance suffices.
bool sameExposure(const BatchPhoto &a, const BatchPhoto &b)
{
    if (a.exposure <= 0.0 || b.exposure <= 0.0)
        return false;
    if (std::fabs(a.exposure - b.exposure) > 0.01 * std::max(a.exposure, b.exposure))
        return false;
    return !(a.hasBias && b.hasBias) || std::fabs(a.bias - b.bias) < 0.05;
}

// Splits an ordered run: at gaps (when timed) and at exposure repeats.
void splitRun(const QVector<BatchPhoto> &run, bool timed, double gapSeconds, QList<QStringList> &groups)
{
    const qint64 gapMs = qint64(std::llround(gapSeconds * 1000.0));
    int first = -1;
    for (int i = 0; i < run.size(); ++i) {
        const bool fresh = first < 0 || (timed && run[i].timeMs - run[i - 1].timeMs > gapMs) ||
                           sameExposure(run[first], run[i]);
        if (fresh) {
            groups.append(QStringList());
            first = i;
        }
        groups.last().append(run[i].path);
    }
}

} // namespace

BatchGrouping groupPhotos(const QVector<BatchPhoto> &photos, int groupSize, double gapSeconds)
{
    QMap<QString, QVector<BatchPhoto>> sequences;
    for (const BatchPhoto &photo : photos)
        sequences[photo.sequence].append(photo);

    QList<QStringList> groups;
    for (QVector<BatchPhoto> &sequence : sequences) {
        if (groupSize > 0) {
            std::sort(sequence.begin(), sequence.end(), byName);
            for (int i = 0; i < sequence.size(); ++i) {
                if (i % groupSize == 0)
                    groups.append(QStringList());
                groups.last().append(sequence[i].path);
            }
            continue;
        }
        QVector<BatchPhoto> timed, untimed;
        for (const BatchPhoto &photo : sequence)
            (photo.hasTime ? timed : untimed).append(photo);
        std::sort(timed.begin(), timed.end(), byTime);
        std::sort(untimed.begin(), untimed.end(), byName);
        splitRun(timed, true, gapSeconds, groups);
        splitRun(untimed, false, gapSeconds, groups);
    }

    BatchGrouping grouping;
    for (const QStringList &group : groups)
        (group.size() >= MinBracketPhotos ? grouping.brackets : grouping.skipped).append(group);
    return grouping;
}

qint64 captureTimeMs(const std::string &dateTime, const std::string &subSec, const std::string &offset,
                     bool *ok)
{
    *ok = false;
    int year, month, day, hour, minute, second;
    if (std::sscanf(dateTime.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, std::min(second, 59));
    if (!date.isValid() || !time.isValid())
        return 0;
    qint64 ms = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();

    // "5" is half a second, "05" five hundredths: the digits are a decimal fraction.
    double fraction = 0.0, scale = 0.1;
    for (char c : subSec) {
        if (c < '0' || c > '9')
            break;
        fraction += (c - '0') * scale;
        scale /= 10.0;
    }
    ms += qint64(std::llround(fraction * 1000.0));

    int offsetHours, offsetMinutes;
    char sign;
    if (std::sscanf(offset.c_str(), "%c%2d:%2d", &sign, &offsetHours, &offsetMinutes) == 3 &&
        (sign == '+' || sign == '-'))
        ms -= (sign == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes) * 60000LL;
    *ok = true;
    return ms;
}

QVector<BatchBracket> planBrackets(const QList<QStringList> &brackets, const QString &outputDir,
                                   const QString &suffix, bool keepRadiance, const MayWrite &mayWrite)
{
    QVector<BatchBracket> plan;
    QSet<QString> taken;
    for (const QStringList &photos : brackets) {
        const QFileInfo first(photos.first());
        const QDir dir(outputDir.isEmpty() ? first.absolutePath() : QFileInfo(outputDir).absoluteFilePath());
        const auto free = [&](const QString &stem) {
            const QString picture = dir.filePath(stem + "." + suffix);
            if (taken.contains(picture))
                return false;
            if (!mayWrite)
                return true;
            return mayWrite(picture, photos) &&
                   (!keepRadiance || mayWrite(dir.filePath(stem + ".hdr"), photos));
        };
        QString stem = first.completeBaseName() + "_HDR";
        for (int n = 2; !free(stem); ++n)
            stem = first.completeBaseName() + QString("_HDR-%1").arg(n);
        BatchBracket bracket;
        bracket.index = plan.size();
        bracket.output = dir.filePath(stem + "." + suffix);
        if (keepRadiance)
            bracket.radiance = dir.filePath(stem + ".hdr");
        bracket.photos = photos;
        taken.insert(bracket.output);
        plan.append(bracket);
    }
    return plan;
}

bool parseShard(const QString &text, int *k, int *n)
{
    const QStringList parts = text.split('/');
    if (parts.size() != 2)
        return false;
    bool okK = false, okN = false;
    *k = parts[0].trimmed().toInt(&okK);
    *n = parts[1].trimmed().toInt(&okN);
    return okK && okN && *n >= 1 && *k >= 0 && *k < *n;
}

QVector<BatchBracket> shardOf(const QVector<BatchBracket> &plan, int k, int n)
{
    QVector<BatchBracket> shard;
    for (int i = k; i < plan.size(); i += n)
        shard.append(plan[i]);
    return shard;
}

QByteArray planLine(const BatchBracket &bracket)
{
    QJsonObject line;
    line.insert("index", bracket.index);
    line.insert("output", bracket.output);
    line.insert("photos", QJsonArray::fromStringList(bracket.photos));
    return QJsonDocument(line).toJson(QJsonDocument::Compact);
}

int automaticJobs(int cores, qint64 availableBytes, qint64 largestEstimate)
{
    int jobs = std::max(1, cores);
    if (largestEstimate > 0 && availableBytes > 0)
        jobs = int(std::min<qint64>(jobs, qint64(double(availableBytes) * 0.8 / double(largestEstimate))));
    return std::max(1, jobs);
}

int threadsPerJob(int cores, int jobs)
{
    return std::max(1, std::max(1, cores) / std::max(1, jobs));
}
