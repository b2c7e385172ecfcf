#ifndef TESTDATA_H
#define TESTDATA_H

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtTest>

// The sample photos: the folder that CTest passes in TELLVOX_TESTDATA, from the CMake cache entry
// of the same name (../shared/testdata beside the checkout by default).
inline QDir testDataDir()
{
    return QDir(qEnvironmentVariable("TELLVOX_TESTDATA"));
}

inline QString testDataPath(const QString &relative)
{
    return testDataDir().filePath(relative);
}

// Skips the calling test function (the whole program from initTestCase) when a sample file or
// folder is missing, saying where it was looked for and what to set.
#define TVX_REQUIRE_TESTDATA(relative)                                                                       \
    do {                                                                                                     \
        if (!QFileInfo::exists(testDataPath(relative)))                                                      \
            QSKIP(qPrintable(QStringLiteral("sample photos not found at %1: set the CMake cache entry "      \
                                            "TELLVOX_TESTDATA to their folder")                              \
                                 .arg(testDataPath(relative))));                                             \
    } while (false)

#endif // TESTDATA_H
