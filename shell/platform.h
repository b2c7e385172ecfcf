#ifndef PLATFORM_H
#define PLATFORM_H

#include <QString>

// The few places where the program talks to the operating system directly.

// Gives the application the product's name where the platform does not derive it from the
// executable's file name ("Tellvox HDR.exe" on Windows, tellvox-hdr elsewhere). Call before the
// application object exists: the name enters the single-instance key and the settings folder.
void applyProductIdentity();

// Name of the user running this process: the system's account name, else the environment.
QString currentUserName();

// Whether a process with this id exists (it may belong to another user).
bool isProcessRunning(qint64 pid);

#endif // PLATFORM_H
