#ifndef BATCHPLAN_H
#define BATCHPLAN_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <string>

// What the batch planner knows of one photo. Kept free of files so the grouping can be checked
// with made-up records.
struct BatchPhoto
{
    QString path;
    // Photos of different sequences (folders) never share a bracket.
    QString sequence;
    bool hasTime = false;
    qint64 timeMs = 0;     // capture time, milliseconds
    double exposure = 0.0; // seconds; 0 unknown
    bool hasBias = false;
    double bias = 0.0; // EV
};

// The fewest photos a merge takes: smaller groups are never planned, since their merge could
// only fail and a run again would never finish them.
constexpr int MinBracketPhotos = 3;

struct BatchGrouping
{
    QList<QStringList> brackets; // MinBracketPhotos or more photos each, in merge order
    QList<QStringList> skipped;  // smaller groups
};

// groupSize 0: by capture time. Within a sequence, photos with a time are sorted by it (ties by
// file name) and a new bracket starts when the gap to the previous photo exceeds gapSeconds or
// when a photo repeats the exposure (time, and bias where both have one) of the bracket's first
// photo. Photos without a time follow in file-name order and split at exposure repeats only.
// groupSize N: every N photos of a sequence in file-name order.
// Sequences come in name order, so every run over the same photos gives the same list.
BatchGrouping groupPhotos(const QVector<BatchPhoto> &photos, int groupSize, double gapSeconds);

// Milliseconds of "YYYY:MM:DD HH:MM:SS" with its sub-second digits, moved to UTC when an offset
// "+HH:MM" is given; ok false when the date cannot be read (blank or zeroed dates included).
qint64 captureTimeMs(const std::string &dateTime, const std::string &subSec, const std::string &offset,
                     bool *ok);

struct BatchBracket
{
    int index = 0; // position in the whole plan, before sharding
    QString output;
    QString radiance; // empty unless radiance maps are kept
    QStringList photos;
};

// Whether a bracket's picture (or radiance map) may be written at path: the file is absent, or it is
// this bracket's own from an earlier run. A file the batch did not write for these photos is never
// replaced.
using MayWrite = std::function<bool(const QString &path, const QStringList &photos)>;

// outputDir empty: beside each bracket's first photo. Names are <first photo's base name>_HDR.<suffix>;
// a name already taken by an earlier bracket, or one mayWrite refuses, gets _HDR-2, _HDR-3, ...
QVector<BatchBracket> planBrackets(const QList<QStringList> &brackets, const QString &outputDir,
                                   const QString &suffix, bool keepRadiance,
                                   const MayWrite &mayWrite = nullptr);

// "K/N" with 0 <= K < N.
bool parseShard(const QString &text, int *k, int *n);
QVector<BatchBracket> shardOf(const QVector<BatchBracket> &plan, int k, int n);

// One JSON line: {"index": I, "output": "...", "photos": ["...", ...]}
QByteArray planLine(const BatchBracket &bracket);

// min(cores, availableBytes * 0.8 / largestEstimate), at least 1; the estimate is the merge's own
// (estimateMergeBytes).
int automaticJobs(int cores, qint64 availableBytes, qint64 largestEstimate);

// The threads of each of jobs brackets merged at once: max(1, cores / jobs), so that the children
// share the cores rather than each spreading over all of them.
int threadsPerJob(int cores, int jobs);

#endif // BATCHPLAN_H
