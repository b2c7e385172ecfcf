#include "batchscheduler.h"

#include "batchrecord.h"
#include "clicommon.h"
#include "photoformats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("batch", text);
}

// What a failed child said: its last line, or for wrong usage the first (the help text follows).
QString failureReason(const QString &err, int exitCode)
{
    QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return tr("exit code %1").arg(exitCode);
    return (exitCode == CliWrongUsage ? lines.first() : lines.last()).trimmed();
}

QString clock(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}

int signalPipe[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// Runs the brackets, jobs at a time, each in its own hidden folder beside its output: the child
// writes there, the finished files are renamed into place, and the folder goes, so neither a
// failure nor an interruption leaves anything behind.
class Scheduler
{
public:
    Scheduler(QVector<BatchBracket> brackets, int done, int jobs, QStringList mergeOptions,
              QStringList lookOptions, QStringList hdrOptions)
        : m_queue(std::move(brackets)), m_total(m_queue.size() + done), m_done(done), m_jobs(jobs),
          m_mergeOptions(std::move(mergeOptions)), m_lookOptions(std::move(lookOptions)),
          m_hdrOptions(std::move(hdrOptions)), m_terminal(isatty(fileno(stderr)) != 0)
    {
    }

    int run()
    {
        m_clock.start();
        if (pipe(signalPipe) == 0) {
            m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
            QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
                char byte = 0;
                if (read(signalPipe[0], &byte, 1) == 1)
                    interrupt(byte);
            });
            struct sigaction action = {};
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGINT, &action, nullptr);
            sigaction(SIGTERM, &action, nullptr);
            sigaction(SIGHUP, &action, nullptr);
        }
        QTimer bar;
        if (m_terminal) {
            QObject::connect(&bar, &QTimer::timeout, [this] { drawBar(); });
            bar.start(1000);
            drawBar();
        }
        QTimer::singleShot(0, [this] { fill(); });
        const int code = QCoreApplication::exec();
        // Processes of finished brackets waiting for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        if (code != 0)
            return code;
        summary();
        return m_failures.isEmpty() ? int(CliDone) : int(BatchSomeFailed);
    }

private:
    struct Job
    {
        BatchBracket bracket;
        QString folder;
        QString merged;  // the picture merge writes in the folder
        QString picture; // the finished picture in the folder
        QString radiance;
        QString mapForLook; // the map adjust takes the highlights of a picture for HDR screens from
        std::unique_ptr<QProcess> process;
        bool adjusting = false;
        QElapsedTimer clock;
    };

    void fill()
    {
        while (!m_stopping && int(m_running.size()) < m_jobs && !m_queue.isEmpty())
            start(m_queue.takeFirst());
        if (m_running.empty())
            QCoreApplication::exit(0);
    }

    void start(const BatchBracket &bracket)
    {
        auto job = std::make_shared<Job>();
        job->bracket = bracket;
        job->clock.start();
        const QFileInfo output(bracket.output);
        job->folder = output.absoluteDir().filePath(
            QString(".tellvox-batch-%1-%2").arg(QCoreApplication::applicationPid()).arg(bracket.index));
        if (!QDir().mkpath(job->folder)) {
            finish(job, tr("cannot create %1").arg(job->folder));
            return;
        }
        const QDir folder(job->folder);
        job->picture = folder.filePath(output.fileName());
        job->merged = m_lookOptions.isEmpty() ? job->picture : folder.filePath("merged.png");
        QStringList arguments{"merge", "--quiet", "-o", job->merged};
        if (!bracket.radiance.isEmpty()) {
            job->radiance = folder.filePath(QFileInfo(bracket.radiance).fileName());
            arguments << "--radiance" << job->radiance;
        }
        const bool hdrPicture = isHdrScreenFormat(job->picture) || m_hdrOptions.contains("--gain-map");
        if (m_lookOptions.isEmpty()) {
            arguments << m_hdrOptions;
        } else if (hdrPicture) {
            job->mapForLook = job->radiance;
            if (job->mapForLook.isEmpty()) {
                job->mapForLook = folder.filePath("merged.hdr");
                arguments << "--radiance" << job->mapForLook;
            }
        }
        arguments << m_mergeOptions;
        for (const QString &photo : bracket.photos)
            arguments << QFileInfo(photo).absoluteFilePath();
        m_running.push_back(job);
        launch(job, arguments);
    }

    void launch(const std::shared_ptr<Job> &job, const QStringList &arguments)
    {
        // The previous step's process may be the one whose signal got us here.
        if (job->process)
            job->process.release()->deleteLater();
        job->process = std::make_unique<QProcess>();
        QProcess *process = job->process.get();
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->setStandardOutputFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::errorOccurred, [this, job](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && !m_stopping)
                finish(job, tr("cannot start %1: %2")
                                .arg(QCoreApplication::applicationFilePath(), job->process->errorString()));
        });
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                         [this, job](int exitCode, QProcess::ExitStatus status) {
                             if (!m_stopping)
                                 stepDone(job, exitCode, status);
                         });
        process->start(QCoreApplication::applicationFilePath(), arguments);
    }

    void stepDone(const std::shared_ptr<Job> &job, int exitCode, QProcess::ExitStatus status)
    {
        const QString err = QString::fromLocal8Bit(job->process->readAllStandardError());
        const QString step = job->adjusting ? "adjust" : "merge";
        if (status != QProcess::NormalExit) {
            finish(job, tr("%1 crashed").arg(step));
            return;
        }
        if (exitCode != 0) {
            finish(job, tr("%1 exit code %2: %3").arg(step).arg(exitCode).arg(failureReason(err, exitCode)));
            return;
        }
        if (!job->adjusting && job->merged != job->picture) {
            job->adjusting = true;
            QStringList adjust{"adjust"};
            adjust << m_lookOptions;
            if (!job->mapForLook.isEmpty())
                adjust << m_hdrOptions << "--radiance" << job->mapForLook;
            launch(job, adjust << job->merged << job->picture);
            return;
        }
        // The radiance map first: a picture in place then always has its map.
        QString error;
        if (!job->radiance.isEmpty() && ::rename(QFile::encodeName(job->radiance).constData(),
                                                 QFile::encodeName(job->bracket.radiance).constData()) != 0)
            error = tr("cannot move the radiance map into place: %1")
                        .arg(QString::fromLocal8Bit(strerror(errno)));
        else if (::rename(QFile::encodeName(job->picture).constData(),
                          QFile::encodeName(job->bracket.output).constData()) != 0)
            error = tr("cannot move the picture into place: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        // Recorded as this bracket's, so that the next run may replace it and no other.
        QString recordError;
        for (const QString &written : {job->bracket.radiance, job->bracket.output}) {
            if (error.isEmpty() && !written.isEmpty() &&
                !recordWritten(written, job->bracket.photos, &recordError))
                printError(tr("batch: %1 is written, but the record of what this command wrote cannot be: %2")
                               .arg(written, recordError));
        }
        finish(job, error);
    }

    void finish(const std::shared_ptr<Job> &job, const QString &error)
    {
        // The process's connections hold the job: cut them, and let the process go once its
        // signal has returned, so that neither outlives the other.
        if (job->process) {
            QObject::disconnect(job->process.get(), nullptr, nullptr, nullptr);
            job->process.release()->deleteLater();
        }
        QDir(job->folder).removeRecursively();
        m_running.erase(std::remove(m_running.begin(), m_running.end(), job), m_running.end());
        ++m_finished;
        ++m_done;
        const QString seconds = QString::number(job->clock.elapsed() / 1000.0, 'f', 1);
        QString line;
        if (error.isEmpty()) {
            ++m_merged;
            line = tr("bracket %1/%2 done: %3 (%4 s)")
                       .arg(m_done)
                       .arg(m_total)
                       .arg(job->bracket.output, seconds);
        } else {
            m_failures.append(QString("%1: %2").arg(job->bracket.output, error));
            line =
                tr("bracket %1/%2 failed: %3: %4").arg(m_done).arg(m_total).arg(job->bracket.output, error);
        }
        if (m_terminal) {
            if (!error.isEmpty())
                printLine(line);
            drawBar();
        } else {
            printError(line);
        }
        // A child's signal handlers, if any, must not run this from inside its own slot.
        QTimer::singleShot(0, [this] { fill(); });
    }

    void interrupt(int number)
    {
        if (m_stopping)
            return;
        m_stopping = true;
        for (const std::shared_ptr<Job> &job : m_running) {
            QObject::disconnect(job->process.get(), nullptr, nullptr, nullptr);
            job->process->kill();
            job->process->waitForFinished(10000);
            job->process.reset();
            QDir(job->folder).removeRecursively();
        }
        m_running.clear();
        if (m_terminal)
            std::fprintf(stderr, "\r\033[K");
        printError(tr("batch: interrupted; %1 of %2 brackets done, run again to finish the rest")
                       .arg(m_done)
                       .arg(m_total));
        QCoreApplication::exit(128 + number);
    }

    void printLine(const QString &line) { std::fprintf(stderr, "\r\033[K%s\n", qPrintable(line)); }

    void drawBar()
    {
        constexpr int width = 30;
        const int filled = m_total > 0 ? width * m_done / m_total : width;
        QString bar(width, ' ');
        for (int i = 0; i < filled; ++i)
            bar[i] = '=';
        if (filled < width)
            bar[filled] = '>';
        const qint64 elapsed = m_clock.elapsed();
        QString left = "?";
        if (m_finished > 0)
            left = clock(elapsed * (m_total - m_done) / m_finished);
        std::fprintf(stderr, "\r[%s] %s\033[K", qPrintable(bar),
                     qPrintable(tr("%1/%2 brackets, %3 elapsed, %4 left")
                                    .arg(m_done)
                                    .arg(m_total)
                                    .arg(clock(elapsed), left)));
        std::fflush(stderr);
    }

    void summary()
    {
        if (m_terminal)
            std::fprintf(stderr, "\r\033[K");
        printError(tr("batch: %1 brackets: %2 merged, %3 already done, %4 failed; %5 elapsed")
                       .arg(m_total)
                       .arg(m_merged)
                       .arg(m_total - m_finished - int(m_queue.size()))
                       .arg(m_failures.size())
                       .arg(clock(m_clock.elapsed())));
        for (const QString &failure : m_failures)
            printError(tr("failed: %1").arg(failure));
    }

    QVector<BatchBracket> m_queue;
    std::vector<std::shared_ptr<Job>> m_running;
    const int m_total;
    int m_done;
    int m_finished = 0;
    int m_merged = 0;
    const int m_jobs;
    const QStringList m_mergeOptions;
    const QStringList m_lookOptions;
    const QStringList m_hdrOptions;
    const bool m_terminal;
    bool m_stopping = false;
    QStringList m_failures;
    QElapsedTimer m_clock;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace

int runBrackets(const QVector<BatchBracket> &brackets, int alreadyDone, int jobs,
                const QStringList &mergeOptions, const QStringList &lookArguments,
                const QStringList &hdrArguments)
{
    Scheduler scheduler(brackets, alreadyDone, jobs, mergeOptions, lookArguments, hdrArguments);
    return scheduler.run();
}

int removeStaleWorkFolders(const QVector<BatchBracket> &brackets)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.tellvox-batch-(\\d+)-\\d+$"));
    QSet<QString> folders;
    for (const BatchBracket &bracket : brackets)
        folders.insert(QFileInfo(bracket.output).absolutePath());
    int removed = 0;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch match = pattern.match(name);
            if (!match.hasMatch())
                continue;
            bool ok = false;
            const qint64 pid = match.captured(1).toLongLong(&ok);
            // Only a process that is gone: a live one (this run's own, another batch's, or an
            // unrelated process that took the number) keeps its folder.
            if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || ::kill(pid_t(pid), 0) == 0 ||
                errno != ESRCH)
                continue;
            if (QDir(dir.filePath(name)).removeRecursively())
                ++removed;
        }
    }
    return removed;
}
