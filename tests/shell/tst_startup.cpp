#include "helppages.h"
#include "startup.h"

#include <QApplication>
#include <QPalette>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void catalogueSuffix_data();
    void catalogueSuffix();
    void everySuffixHasACatalogue();
    void translationFollowsSystemLanguage();
    void styleSheetGivesDarkPalette();
    void windowIsCentred_data();
    void windowIsCentred();
    void helpPageUrl_data();
    void helpPageUrl();
};

void TestStartup::catalogueSuffix_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt) << "_ae";
    QTest::newRow("Chinese simplified") << QLocale(QLocale::Chinese, QLocale::China) << "_cn";
    QTest::newRow("Chinese traditional")
        << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan) << "_cn";
    QTest::newRow("Danish") << QLocale(QLocale::Danish) << "_da";
    QTest::newRow("Dutch, Belgium") << QLocale(QLocale::Dutch, QLocale::Belgium) << "_du";
    QTest::newRow("French, Canada") << QLocale(QLocale::French, QLocale::Canada) << "_fr";
    QTest::newRow("German, Germany") << QLocale(QLocale::German, QLocale::Germany) << "_de";
    QTest::newRow("German, Austria") << QLocale(QLocale::German, QLocale::Austria) << "_de";
    QTest::newRow("German, Switzerland") << QLocale(QLocale::German, QLocale::Switzerland) << "_de";
    QTest::newRow("Greek") << QLocale(QLocale::Greek) << "_gr";
    QTest::newRow("Italian") << QLocale(QLocale::Italian) << "_it";
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese) << "_jp";
    QTest::newRow("Norwegian Bokmal") << QLocale(QLocale::NorwegianBokmal) << "_no";
    QTest::newRow("Portuguese, Brazil") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "_pr";
    QTest::newRow("Russian") << QLocale(QLocale::Russian) << "_ru";
    QTest::newRow("Spanish, Mexico") << QLocale(QLocale::Spanish, QLocale::Mexico) << "_sp";
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish) << "_sw";
    QTest::newRow("Swahili is not Swedish") << QLocale(QLocale::Swahili) << "_en";
    QTest::newRow("Turkish") << QLocale(QLocale::Turkish) << "_tk";
    QTest::newRow("English, UK") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "_en";
    QTest::newRow("Norwegian Nynorsk") << QLocale(QLocale::NorwegianNynorsk) << "_en";
    QTest::newRow("Korean") << QLocale(QLocale::Korean) << "_en";
    QTest::newRow("Polish") << QLocale(QLocale::Polish) << "_en";
    QTest::newRow("C") << QLocale::c() << "_en";
}

void TestStartup::catalogueSuffix()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, suffix);
    QCOMPARE(::catalogueSuffix(locale.language()), suffix);
}

void TestStartup::everySuffixHasACatalogue()
{
    // Every language the table can give must find its catalogue in the resources.
    for (int language = QLocale::AnyLanguage; language <= QLocale::LastLanguage; ++language) {
        const QString name = QStringLiteral(":/qm/language") +
                             ::catalogueSuffix(QLocale::Language(language)) + QStringLiteral(".qm");
        QVERIFY2(QFile::exists(name), qPrintable(name));
    }
}

void TestStartup::translationFollowsSystemLanguage()
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
    loadTranslation();
    QLocale::setDefault(saved);

    const QString file = QCoreApplication::translate("MainWindow", "IDS_FILE");
    QCOMPARE(file, QStringLiteral("Datei"));
    QCOMPARE(QCoreApplication::translate("MainWindow", "Ctrl+0"), QStringLiteral("Ctrl+0"));
    QCoreApplication::removeTranslator(globalTranslator());
    QCOMPARE(QCoreApplication::translate("MainWindow", "IDS_FILE"), QStringLiteral("IDS_FILE"));
}

void TestStartup::styleSheetGivesDarkPalette()
{
    loadStyleSheet();
    QVERIFY(qApp->styleSheet().startsWith(QStringLiteral("QPalette{background:#222222;}")));
    const QPalette expected(QColor(0x22, 0x22, 0x22));
    // The shades Qt derives from the one colour (highlight and links are the style's own).
    for (QPalette::ColorRole role :
         {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Mid,
          QPalette::Dark, QPalette::Shadow, QPalette::Base, QPalette::WindowText, QPalette::ButtonText})
        QCOMPARE(QApplication::palette().color(QPalette::Active, role),
                 expected.color(QPalette::Active, role));
    QCOMPARE(qApp->palette().color(QPalette::Button), QColor(0x22, 0x22, 0x22));
}

void TestStartup::windowIsCentred_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QSize(1171, 644) << QPoint(374, 218);
    QTest::newRow("odd remainder") << QRect(0, 0, 1025, 769) << QSize(800, 560) << QPoint(112, 104);
    QTest::newRow("window larger than desktop")
        << QRect(0, 0, 800, 600) << QSize(1171, 644) << QPoint(-185, -22);
}

void TestStartup::windowIsCentred()
{
    QFETCH(QRect, desktop);
    QFETCH(QSize, window);
    QFETCH(QPoint, position);
    QCOMPARE(centredPosition(desktop, window), position);
}

void TestStartup::helpPageUrl_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");

    const QString base = QLatin1String(ProductSiteBase);
    QTest::newRow("English guide") << QLocale(QLocale::English, QLocale::Australia) << "hdr/guide"
                                   << base + "hdr/guide";
    QTest::newRow("German FAQ") << QLocale(QLocale::German) << "faq/hdr" << base + "de/faq/hdr";
    QTest::newRow("Japanese support") << QLocale(QLocale::Japanese) << "support" << base + "jp/support";
    QTest::newRow("French support") << QLocale(QLocale::French) << "support" << base + "fr/support";
    QTest::newRow("Chinese traditional")
        << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan) << "support"
        << base + "tw/support";
    QTest::newRow("Danish") << QLocale(QLocale::Danish) << "hdr/guide" << base + "dk/hdr/guide";
    QTest::newRow("Russian: English pages") << QLocale(QLocale::Russian) << "support" << base + "support";
    QTest::newRow("Korean: English pages") << QLocale(QLocale::Korean) << "faq/hdr" << base + "faq/hdr";
}

void TestStartup::helpPageUrl()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, path);
    QFETCH(QString, url);
    QCOMPARE(::helpPageUrl(path, locale.language()), url);
    QVERIFY(url.startsWith(QStringLiteral("https://")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
