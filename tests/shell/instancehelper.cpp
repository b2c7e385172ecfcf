// Started by the single-instance tests: "--print-key" prints the instance key and exits;
// otherwise it constructs the application object and, when it becomes the primary instance,
// prints "PRIMARY <pid>", then "STARTED" for every announced start, until "quit" arrives on stdin.
#include "singleapplication.h"
#include "singleapplication_p.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstring>
#include <unistd.h>

static void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("tvx-instance-helper"));
    if (argc > 1 && std::strcmp(argv[1], "--print-key") == 0) {
        QCoreApplication core(argc, argv);
        SingleApplicationPrivate keyMaker(nullptr, SingleApplication::User);
        keyMaker.makeBlockKey();
        say(keyMaker.blockKey.toLatin1());
        return 0;
    }

    SingleApplication app(argc, argv, false, SingleApplication::User, 1000, QString());
    say("PRIMARY " + QByteArray::number(QCoreApplication::applicationPid()));
    QObject::connect(&app, &SingleApplication::instanceStarted, [] { say("STARTED"); });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (n <= 0 || QByteArray(buffer, int(n)).contains("quit")) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
