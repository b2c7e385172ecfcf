#ifndef TESTDATA_H
#define TESTDATA_H

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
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

// The photos of a sample bracket (brackets/<set>: JPEG and PNG), in name order.
inline QStringList bracketPhotos(const QString &set)
{
    const QDir dir(testDataPath(QStringLiteral("brackets/") + set));
    QStringList files;
    for (const QString &name : dir.entryList({"*.jpg", "*.JPG", "*.png"}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// True in a CI run (CI set, as CI services do), where missing sample photos are a fault of the
// machine or the checkout rather than a developer's choice.
inline bool runningInCi()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

// Ends the calling test function (the whole program from initTestCase) when a sample file or
// folder is missing, saying where it was looked for and what to set: a skip on a developer's
// machine, a failure in CI.
#define TVX_REQUIRE_TESTDATA(relative)                                                                       \
    do {                                                                                                     \
        if (!QFileInfo::exists(testDataPath(relative))) {                                                    \
            const QByteArray message = QStringLiteral("sample photos not found at %1: set the CMake cache "  \
                                                      "entry TELLVOX_TESTDATA to their folder")              \
                                           .arg(testDataPath(relative))                                      \
                                           .toLocal8Bit();                                                   \
            if (runningInCi())                                                                               \
                QFAIL(message.constData());                                                                  \
            QSKIP(message.constData());                                                                      \
        }                                                                                                    \
    } while (false)

#endif // TESTDATA_H
