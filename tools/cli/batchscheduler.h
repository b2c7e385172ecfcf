#ifndef BATCHSCHEDULER_H
#define BATCHSCHEDULER_H

#include "batchplan.h"

#include <QStringList>
#include <QVector>

// batch's exit code when some brackets failed.
constexpr int BatchSomeFailed = 6;

// Runs the brackets, jobs at a time, each as a child merge (and adjust, when look arguments are
// given) in its own hidden folder beside its output: the child writes there, the finished files
// are renamed into place, and the folder goes, so neither a failure nor an interruption leaves
// anything behind. alreadyDone counts the plan's brackets that were skipped as done. Reports on
// standard error (a bar on a terminal) and returns batch's exit code; SIGINT, SIGTERM and SIGHUP
// stop the children and end the run. hdrArguments (--gain-map, --headroom, --hlg) go to the step that
// writes the picture; when adjust writes a picture for HDR screens, merge leaves it the radiance map.
int runBrackets(const QVector<BatchBracket> &brackets, int alreadyDone, int jobs,
                const QStringList &mergeOptions, const QStringList &lookArguments,
                const QStringList &hdrArguments = QStringList());

// Removes the hidden work folders (".tellvox-batch-<pid>-<n>") that runs killed outright (kill -9,
// a power cut) left beside the brackets' outputs, whose process is gone. Returns how many.
int removeStaleWorkFolders(const QVector<BatchBracket> &brackets);

#endif // BATCHSCHEDULER_H
