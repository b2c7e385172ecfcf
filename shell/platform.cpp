#include "platform.h"

#include <QCoreApplication>
#include <QGuiApplication>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#endif

void applyProductIdentity()
{
#ifndef Q_OS_WIN
    QCoreApplication::setApplicationName(QStringLiteral("Tellvox HDR"));
    // Lets the desktop find the installed entry, and with it the icon, for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("tellvox-hdr"));
#endif
}

QString currentUserName()
{
#ifdef Q_OS_WIN
    wchar_t buffer[257];
    DWORD size = 257;
    if (GetUserNameW(buffer, &size))
        return QString::fromWCharArray(buffer);
    return qEnvironmentVariable("USERNAME");
#else
    // The account of the real user id: the name the user logged in with, whatever the shell exports.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (bufferSize <= 0)
        bufferSize = 16384;
    QByteArray buffer(int(bufferSize), Qt::Uninitialized);
    struct passwd entry;
    struct passwd *result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), size_t(buffer.size()), &result) == 0 && result &&
        result->pw_name && result->pw_name[0])
        return QString::fromLocal8Bit(result->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

bool isProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    if (pid != qint64(pid_t(pid)))
        return false;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}
