#ifndef STARTUP_H
#define STARTUP_H

#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>

class QTranslator;

// Suffix of the message catalogue for a system language ("_de" for German, "_en" for any
// language without a catalogue of its own).
QString catalogueSuffix(QLocale::Language language);

// The translator created before main; lives for the whole run.
QTranslator *globalTranslator();

// Loads the catalogue of the system language into the global translator and installs it.
void loadTranslation();

// Installs the dark palette and the application style sheet.
void loadStyleSheet();

// Where a window of the given size stands centred on the desktop.
QPoint centredPosition(const QRect &desktop, const QSize &window);

#endif // STARTUP_H
