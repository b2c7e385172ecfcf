#ifndef COMMANDOPTIONS_H
#define COMMANDOPTIONS_H

#include "featurealignment.h"
#include "iqadjustingparams.h"
#include "tonemapsettings.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <vector>

class QCommandLineParser;

// Options that several commands take, each declared and checked here once: merge and batch share
// the merge's choices, adjust and batch the finishing look. batch checks what it hands to its
// children with the same code the children use, so a wrong value is wrong usage before any
// bracket starts.

// --depth: bits per channel of the picture.
QCommandLineOption depthOption();
// 8 or 16 into *bits; else the problem.
QString readDepth(const QCommandLineParser &parser, const QCommandLineOption &option, int *bits);

// --align: how the photos are aligned.
QCommandLineOption alignOption();
QString readAlign(const QCommandLineParser &parser, const QCommandLineOption &option, AlignMode *mode);

// --threads: the threads of one run's pixel work and of the image library inside it.
QCommandLineOption threadsOption();
// A whole number from 1 to 4 x the cores, set for the whole process (the row-band splits and the
// library's own threads alike); left out, the cores. Empty, or what is wrong.
QString useThreadsOption(const QCommandLineParser &parser, const QCommandLineOption &option);

// --quality's value: a whole number from 1 to 100 into *quality; else the problem.
QString readQuality(const QString &text, int *quality);

// The adjustment page's look: --effect, --filter and one option per control.
struct LookOptions
{
    QCommandLineOption effect;
    QCommandLineOption filter;
    std::vector<QCommandLineOption> controls; // in the order of adjustingControls()
};
LookOptions addLookOptions(QCommandLineParser &parser);
// The look the options ask for, on top of params; empty, or what is wrong.
QString readLookOptions(const QCommandLineParser &parser, const LookOptions &options,
                        IQAdjustingParams &params);
// The look options given, as given, for a child adjust.
QStringList givenLookArguments(const QCommandLineParser &parser, const LookOptions &options);

// How the radiance map becomes a picture: --tonemap OPERATOR and one --tm-KEY option per value
// key of the operators' tables (a key several operators share, such as gamma, is one option that
// applies to whichever is chosen).
struct ToneMapOptions
{
    QCommandLineOption op;
    std::vector<QString> keys;                  // parameter keys, in the order of their first use
    std::vector<QCommandLineOption> parameters; // --tm-<key>, one per key
};
ToneMapOptions addToneMapOptions(QCommandLineParser &parser);
// The operator with its defaults and the values given; DefaultToneMapping when none is given.
// Empty, or what is wrong (an unknown operator, a value the chosen one does not have or refuses).
QString readToneMapOptions(const QCommandLineParser &parser, const ToneMapOptions &options,
                           ToneMapSettings *settings);
// The tone-mapping options given, as given, for a child merge.
QStringList givenToneMapArguments(const QCommandLineParser &parser, const ToneMapOptions &options);

#endif // COMMANDOPTIONS_H
