#include "startup.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>
#include <QTextCodec>
#include <QTranslator>

// The resource macros declare functions of the global namespace, so they stand outside any.
static void registerResources()
{
    Q_INIT_RESOURCE(style);
    Q_INIT_RESOURCE(messages);
}

static void unregisterResources()
{
    Q_CLEANUP_RESOURCE(messages);
    Q_CLEANUP_RESOURCE(style);
}

namespace {

// Registered before main, like the translator below: every later step may use the resources.
struct StaticResources
{
    StaticResources() { registerResources(); }
    ~StaticResources() { unregisterResources(); }
};

const StaticResources staticResources;
QTranslator *const translator = new QTranslator();

} // namespace

QString catalogueSuffix(QLocale::Language language)
{
    switch (language) {
    case QLocale::Arabic:
        return QStringLiteral("_ae");
    case QLocale::Chinese:
        return QStringLiteral("_cn");
    case QLocale::Danish:
        return QStringLiteral("_da");
    case QLocale::Dutch:
        return QStringLiteral("_du");
    case QLocale::French:
        return QStringLiteral("_fr");
    case QLocale::German:
        return QStringLiteral("_de");
    case QLocale::Greek:
        return QStringLiteral("_gr");
    case QLocale::Italian:
        return QStringLiteral("_it");
    case QLocale::Japanese:
        return QStringLiteral("_jp");
    case QLocale::NorwegianBokmal:
        return QStringLiteral("_no");
    case QLocale::Portuguese:
        return QStringLiteral("_pr");
    case QLocale::Russian:
        return QStringLiteral("_ru");
    case QLocale::Spanish:
        return QStringLiteral("_sp");
    case QLocale::Swedish:
        return QStringLiteral("_sw");
    case QLocale::Turkish:
        return QStringLiteral("_tk");
    default:
        return QStringLiteral("_en");
    }
}

QTranslator *globalTranslator()
{
    return translator;
}

void loadTranslation()
{
#ifdef Q_OS_WIN
    // Elsewhere the locale codec turns file names into bytes: keep the system's (UTF-8) there.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("GBK"));
#endif
    const QString name = QStringLiteral(":/qm/language") + catalogueSuffix(QLocale().language());
    if (translator->load(name, QString(), QString(), QString()))
        QCoreApplication::installTranslator(translator);
}

void loadStyleSheet()
{
    QFile file(QStringLiteral(":/qss/psblack.css"));
    if (!file.open(QFile::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = QString::fromLatin1(bytes);

    // The first rule is "QPalette{background:#222222;}": the colour stands at a fixed position.
    QColor color;
    color.setNamedColor(text.mid(20, 7));
    qApp->setPalette(QPalette(color));
    qApp->setStyleSheet(text);
    file.close();
}

QPoint centredPosition(const QRect &desktop, const QSize &window)
{
    return QPoint((desktop.width() - window.width()) / 2, (desktop.height() - window.height()) / 2);
}
