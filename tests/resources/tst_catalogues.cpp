/*
 * Checks the compiled translation catalogues bundled as a Qt resource against a table of every
 * context and key the program looks up, each with the English it must show. initTestCase must run
 * first: it registers the bundle and loads the English catalogue into m_english, which
 * englishTexts compares with the table entry by entry. For each language, the catalogue is loaded
 * by its resource name, its reported language is confirmed, and every missing, leaked or
 * inconsistent text is gathered into one failure message. A second pass limits how much English a
 * non-English catalogue may keep unchanged, and a last check requires a table row for every
 * tone-mapping operator and parameter key.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QtTest>

#include "tonemapping.h"

#include <algorithm>

// The bundle sits in a static library that nothing references by symbol, so the linker keeps it only
// when it is initialised by name; the macro must be used outside any namespace.
static void initMessagesResource()
{
    Q_INIT_RESOURCE(messages);
}

namespace {

// Holds one looked-up text: the tr() context, the source key and the expected English. In sameText
// the English is null because only the context and key are read there.
struct Message
{
    const char *context;
    const char *key;
    const char *english;
};

// Every key the program looks up, with the English text it must show. An empty text means the
// catalogues leave the key untranslated, so that Qt hands the key itself back.
const Message messages[] = {
    {"MainWindow", "IDS_FILE", "File"},
    {"MainWindow", "IDS_SAVE", "Save"},
    {"MainWindow", "IDS_IMPORT", "Add Photos"},
    {"MainWindow", "E&xit", "Quit"},
    {"MainWindow", "IDS_VIEW", "View"},
    {"MainWindow", "IDS_MENU_ACTUALSIZE", "Actual Size"},
    {"MainWindow", "IDS_MENU_FITIN", "Fit In"},
    {"MainWindow", "IDS_MENU_ZOOMIN", "Zoom In"},
    {"MainWindow", "IDS_MENU_ZOOMOUT", "Zoom Out"},
    {"MainWindow", "IDS_HELP", "Help"},
    {"MainWindow", "IDS_MENU_ONLINE_HELP", "Online Help"},
    {"MainWindow", "IDS_MENU_FAQ", "Product FAQ"},
    {"MainWindow", "IDS_MENU_CCS", "Contact Customer Service"},
    {"MainWindow", "IDS_ABOUT", "About"},
    {"MainWindow", "IDS_SAVE_PROMPT", "Your changes will be lost if you don\u2019t save them."},
    {"MainWindow", "IDS_CANCEL", "Cancel"},
    {"MainWindow", "IDS_DONT_SAVE", "Don't Save"},
    {"MainWindow", "IDS_SAME_SIZE",
     "Sorry, the source images resolution must be the same for each photo in the set."},
    {"MainWindow", "IDS_NO_COMMON_AREA",
     "Sorry, the photos could not be aligned: once shifted onto each other they have no area in common."},
    {"MainWindow", "IDS_READ_FAILED",
     "The selected image cannot be opened. It is either damaged or unsupported."},
    {"MainWindow", "IDS_ERROR", "Unable to create HDR."},
    {"MainWindow", "IDS_NOT_ENOUGH_MEMORY",
     "There is not enough memory to merge these photos. Use fewer or smaller photos, or close other "
     "programs."},
    {"MainWindow", "Ctrl+0", ""},
    {"MainWindow", "IDS_PROGRESS_READING", "Reading photo %1 of %2"},
    {"MainWindow", "IDS_PROGRESS_ALIGNING", "Aligning"},
    {"MainWindow", "IDS_PROGRESS_CALIBRATING", "Calibrating"},
    {"MainWindow", "IDS_PROGRESS_MERGING", "Merging"},
    {"MainWindow", "IDS_PROGRESS_TONEMAPPING", "Tone mapping"},
    {"MainWindow", "IDS_PROGRESS_PERCENT", "%1 \u2014 %2%"},
    {"MainWindow", "IDS_CANCELLING", "Cancelling\u2026"},
    {"MainWindow", "IDS_ABOUT_NOTICE",
     "<p>Copyright \u00a9 2026 Tellvox. All rights reserved. This program uses Qt, OpenCV, LibRaw and "
     "libyuv under their own licenses.</p>"},
    {"IQAdjustingFrame", "IDS_ART_EFFECT", "Concept Art"},
    {"IQAdjustingFrame", "IDS_BRIGHTNESS", "Brightness"},
    {"IQAdjustingFrame", "IDS_BW_EFFECT", "Black/White"},
    {"IQAdjustingFrame", "IDS_CANCEL", "Cancel"},
    {"IQAdjustingFrame", "IDS_CLASSIC", "Classic"},
    {"IQAdjustingFrame", "IDS_COLOR_FILTER", "Color Filter"},
    {"IQAdjustingFrame", "IDS_COLOR_OPACITY", "Color Opacity"},
    {"IQAdjustingFrame", "IDS_CONTRAST", "Contrast"},
    {"IQAdjustingFrame", "IDS_DONT_SAVE", "Don't Save"},
    {"IQAdjustingFrame", "IDS_EFFECT", "HDR Effect"},
    {"IQAdjustingFrame", "IDS_OK", "OK"},
    {"IQAdjustingFrame", "IDS_RESTORE", "Restore"},
    {"IQAdjustingFrame", "IDS_SATURATION", "Saturation"},
    {"IQAdjustingFrame", "IDS_SAVE", "Save As"},
    {"IQAdjustingFrame", "IDS_SAVE_PROMPT", "Your changes will be lost if you don\u2019t save them."},
    {"IQAdjustingFrame", "IDS_STARTOVER", "Startover"},
    {"IQAdjustingFrame", "IDS_SAVING", "Saving"},
    {"IQAdjustingFrame", "IDS_REPLACE", "Replace"},
    {"IQAdjustingFrame", "IDS_REPLACE_PHOTO_PROMPT",
     "\u201c%1\u201d is one of the photos this picture was made from. Replace the photo with the picture?"},
    {"IQFileBrowserFrame", "IDS_NO_EXIF_TIME", "no EXIF time"},
    {"IQAdjustingFrame", "IDS_VIGNETTING", "Vignetting"},
    {"IQAdjustingFrame", "IDS_TONE_MAPPING", "Tone Mapping"},
    {"IQAdjustingFrame", "IDS_TONE_RESET", "Reset"},
    {"IQAdjustingFrame", "IDS_TM_OPERATOR_REINHARD", "Reinhard (Global)"},
    {"IQAdjustingFrame", "IDS_TM_OPERATOR_LOCAL", "Local Contrast"},
    {"IQAdjustingFrame", "IDS_TM_OPERATOR_DRAGO", "Drago (Logarithmic)"},
    {"IQAdjustingFrame", "IDS_TM_GAMMA", "Gamma"},
    {"IQAdjustingFrame", "IDS_TM_INTENSITY", "Intensity"},
    {"IQAdjustingFrame", "IDS_TM_LIGHT_ADAPT", "Light Adaptation"},
    {"IQAdjustingFrame", "IDS_TM_COLOR_ADAPT", "Color Adaptation"},
    {"IQAdjustingFrame", "IDS_TM_STRENGTH", "Strength"},
    {"IQAdjustingFrame", "IDS_TM_DETAIL", "Detail"},
    {"IQAdjustingFrame", "IDS_TM_RADIUS", "Radius"},
    {"IQAdjustingFrame", "IDS_TM_SATURATION", "Saturation"},
    {"IQAdjustingFrame", "IDS_TM_BIAS", "Bias"},
    {"IQAdjustingFrame", "IDS_TM_EXPOSURE", "Exposure"},
    {"IQAdjustingFrame", "IDS_TM_OPERATOR_FUSION", "Exposure Fusion"},
    {"IQAdjustingFrame", "IDS_TM_CONTRAST", "Contrast Weight"},
    {"IQAdjustingFrame", "IDS_TM_EXPOSEDNESS", "Exposure Weight"},
    {"IQAdjustingFrame", "IDS_UNDO", "Undo"},
    {"IQAdjustingFrame", "IDS_REDO", "Redo"},
    {"IQAdjustingFrame", "IDS_PRESETS", "Presets"},
    {"IQAdjustingFrame", "IDS_PRESET_CHOOSE", "Choose a preset\u2026"},
    {"IQAdjustingFrame", "IDS_PRESET_SAVE", "Save\u2026"},
    {"IQAdjustingFrame", "IDS_PRESET_DELETE", "Delete"},
    {"IQAdjustingFrame", "IDS_PRESET_NAME_PROMPT", "Name of the preset:"},
    {"IQAdjustingFrame", "IDS_PRESET_BAD_NAME",
     "A preset's name is made of letters, digits, spaces, - _ and . (64 characters at most)."},
    {"IQAdjustingFrame", "IDS_PRESET_UNUSABLE", "The preset \u201c%1\u201d cannot be used: %2"},
    {"IQAdjustingFrame", "IDS_SHOW_CLIPPING", "Clipping (J)"},
    {"IQAdjustingFrame", "IDS_SHOW_BEFORE", "Before (\\)"},
    {"IQAdjustingFrame", "IDS_SHOW_BEST_PHOTO", "Best photo (O)"},
    {"IQAdjustingFrame", "IDS_ZOOM_PERCENT", "%1%"},
    {"IQAdjustingFrame", "IDS_SAVED_AS", "Saved as %1"},
    {"IQTilesFrame", "IDS_ADD_PHOTOS", "Add Photos"},
    {"IQTilesFrame", "IDS_DAMAGED", "Damaged"},
    {"IQTilesFrame", "IDS_NEXT", "Next"},
    {"IQTilesFrame", "IDS_NOTE", "Select at least 3 photos with different exposures."},
    {"IQTilesFrame", "IDS_REMOVE_GHOSTS", "Remove ghosts"},
    {"IQTilesFrame", "IDS_REMOVE_PHOTOS", "Remove Photos"},
    {"IQTilesFrame", "IDS_UNREADABLE", "Unreadable"},
    {"IQTilesFrame", "IDS_UNREADABLE_PHOTOS",
     "These photos cannot be read, so nothing was merged:\n%1\nRemove them from the selection or replace the "
     "files."},
    {"IQTilesFrame", "IDS_SELECTED_TOO_FEW",
     "%1 of %2 photos selected. Select at least 3 with different exposures."},
    {"IQTilesFrame", "IDS_SELECTED", "%1 of %2 photos selected."},
    {"IQTilesFrame", "IDS_SET_EXPOSURE", "Set Exposure Time\u2026"},
    {"IQTilesFrame", "IDS_CLEAR_EXPOSURE", "Clear Exposure Time"},
    {"IQTilesFrame", "IDS_LOAD_EXPOSURE_LIST", "Load Exposure List\u2026"},
    {"IQTilesFrame", "IDS_EXPOSURE_PROMPT", "Exposure time of %1 in seconds, such as 1/250 or 2:"},
    {"IQTilesFrame", "IDS_BAD_EXPOSURE",
     "\u201c%1\u201d is not an exposure time. Write seconds such as 1/250, 0.5 or 2, from 1/1000000 to "
     "100000."},
    {"IQTilesFrame", "IDS_LIST_UNREADABLE", "The exposure list %1 cannot be read: %2"},
    {"IQTilesFrame", "IDS_LIST_BAD_LINE",
     "Line %2 of the exposure list %1 does not hold a file name and a time in seconds or 1/N (from 1/1000000 "
     "to 100000 s)."},
    {"IQTilesFrame", "IDS_LIST_TWICE", "The exposure list %1 names %2 twice."},
    {"IQTilesFrame", "IDS_LIST_MISSING", "The exposure list %1 gives no time for: %2"},
    {"TellvoxCli", "IDS_SAME_SIZE",
     "Sorry, the source images resolution must be the same for each photo in the set."},
    {"TellvoxCli", "IDS_READ_FAILED",
     "The selected image cannot be opened. It is either damaged or unsupported."},
    {"TellvoxCli", "IDS_ERROR", "Unable to create HDR."},
    {"TellvoxCli", "IDS_NOT_ENOUGH_MEMORY",
     "There is not enough memory to merge these photos. Use fewer or smaller photos, or close other "
     "programs."},
    {"TellvoxCli", "IDS_NO_COMMON_AREA",
     "Sorry, the photos could not be aligned: once shifted onto each other they have no area in common."},
    {"QHistogramWidget", "IDS_HISTOGRAM_TIP",
     "Histogram of the picture shown; click to switch between luminance and red, green, blue. Clipped: "
     "%1 % in the shadows, %2 % in the highlights."},
    {"QObject", "Open File", "Open File"},
    {"QObject", "Save File", "Save File"},
};

// The same command or prompt shown in two places must read the same in both.
const Message sameText[][2] = {
    {{"MainWindow", "IDS_CANCEL", nullptr}, {"IQAdjustingFrame", "IDS_CANCEL", nullptr}},
    {{"MainWindow", "IDS_DONT_SAVE", nullptr}, {"IQAdjustingFrame", "IDS_DONT_SAVE", nullptr}},
    {{"MainWindow", "IDS_SAVE_PROMPT", nullptr}, {"IQAdjustingFrame", "IDS_SAVE_PROMPT", nullptr}},
    {{"MainWindow", "IDS_IMPORT", nullptr}, {"IQTilesFrame", "IDS_ADD_PHOTOS", nullptr}},
};

struct Catalogue
{
    // Appended to ":/qm/language_" to form the resource name of one catalogue.
    const char *suffix;
    // Holds the language code that QTranslator::language() must report, which comes from the
    // loaded .qm file.
    const char *language;
};

// Sixteen catalogues, each giving one row to everyKeyTranslated and, except "en", one row to
// translatedNotCopied.
const Catalogue catalogues[] = {
    {"ae", "ar"}, {"cn", "zh_CN"}, {"da", "da"}, {"de", "de"}, {"du", "nl"}, {"en", "en"},
    {"fr", "fr"}, {"gr", "el"},    {"it", "it"}, {"jp", "ja"}, {"no", "nb"}, {"pr", "pt"},
    {"ru", "ru"}, {"sp", "es"},    {"sw", "sv"}, {"tk", "tr"},
};

// A translation may keep a short English word that the language uses as is ("OK", "Help", "Contrast"),
// but not more than this many, and never a sentence.
const int maxKeptEnglishWords = 3;

// QTranslator::translate returns an empty string when the catalogue has no entry for the pair,
// unlike QCoreApplication::translate, which falls back to the key; the checks rely on that empty
// result.
QString text(const QTranslator &translator, const char *context, const char *key)
{
    return translator.translate(context, key);
}

// Builds "context/key", such as "MainWindow/IDS_FILE", for use as a data row name and in failure
// messages.
QString label(const Message &message)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(message.context), QString::fromUtf8(message.key));
}

// Counts text as a sentence when it ends in a full stop or opens an HTML paragraph. "Select at
// least 3 photos with different exposures." is a sentence, while "Cancelling…" ends in an ellipsis
// character and "Name of the preset:" ends in a colon, so both count as words.
bool isSentence(const QString &english)
{
    return english.endsWith(QLatin1Char('.')) || english.startsWith(QLatin1String("<p>"));
}

} // namespace

// Qt runs these slots in declaration order after initTestCase, and each _data slot feeds the slot
// after it.
class tst_Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKeyTranslated_data();
    void everyKeyTranslated();
    void englishTexts_data();
    void englishTexts();
    void translatedNotCopied_data();
    void translatedNotCopied();
    void everyToneMappingControlNamed();

private:
    // Loaded once in initTestCase and shared by every row of englishTexts.
    QTranslator m_english;
};

void tst_Catalogues::initTestCase()
{
    initMessagesResource();
    // QTranslator::load also tries the name with ".qm" appended, so the English catalogue is found
    // by the same kind of name the language rows use.
    QVERIFY(m_english.load(QStringLiteral(":/qm/language_en")));
}

void tst_Catalogues::everyKeyTranslated_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("language");
    for (const Catalogue &catalogue : catalogues)
        QTest::newRow(catalogue.suffix)
            << QString::fromLatin1(catalogue.suffix) << QString::fromLatin1(catalogue.language);
}

void tst_Catalogues::everyKeyTranslated()
{
    QFETCH(QString, suffix);
    QFETCH(QString, language);

    const QString name = QStringLiteral(":/qm/language_") + suffix;
    // The explicit extension makes an absent file fail here, separately from a load that fails on
    // a file that is present.
    QVERIFY(QFile::exists(name + QStringLiteral(".qm")));
    QTranslator translator;
    // Loaded by the name without extension, as the program does.
    QVERIFY(translator.load(name));
    // For example, the "du" catalogue must report "nl", so a file stored under the wrong suffix
    // fails here.
    QCOMPARE(translator.language(), language);

    // Faults are gathered over all messages and reported in one QVERIFY2, so a single run names
    // every bad key instead of stopping at the first.
    QStringList faults;
    for (const Message &message : messages) {
        const QString translated = text(translator, message.context, message.key);
        // An empty expected text marks a key, like "Ctrl+0", that must stay untranslated, so any
        // text for it is a fault. Otherwise a blank or whitespace-only result counts as missing,
        // and a result starting with "IDS_" means a key was copied in as the text.
        if (*message.english == '\0') {
            if (!translated.isEmpty())
                faults << label(message) + QStringLiteral(" should stay untranslated");
        } else if (translated.trimmed().isEmpty()) {
            faults << label(message) + QStringLiteral(" is missing");
        } else if (translated.startsWith(QLatin1String("IDS_"))) {
            faults << label(message) + QStringLiteral(" gives a key: ") + translated;
        }
    }
    // Each pair must give identical text within this one catalogue; the pairs are never compared
    // across languages.
    for (const auto &pair : sameText) {
        if (text(translator, pair[0].context, pair[0].key) != text(translator, pair[1].context, pair[1].key))
            faults << label(pair[0]) + QStringLiteral(" differs from ") + label(pair[1]);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

    // Every one of these languages has its own wording for "Save As".
    QVERIFY(text(translator, "MainWindow", "IDS_SAVE") != text(translator, "IQAdjustingFrame", "IDS_SAVE"));

    // The notice must be exactly one HTML paragraph, wrapped in <p>…</p> with a single opening
    // tag, and each listed name must appear in it unchanged.
    const QString notice = text(translator, "MainWindow", "IDS_ABOUT_NOTICE");
    QVERIFY2(notice.startsWith(QLatin1String("<p>")) && notice.endsWith(QLatin1String("</p>")),
             qPrintable(notice));
    QCOMPARE(notice.count(QLatin1String("<p>")), 1);
    for (const char *name : {"Tellvox", "Qt", "OpenCV", "LibRaw", "libyuv"})
        QVERIFY2(notice.contains(QLatin1String(name)), name);

    // Installed, the catalogue answers tr() and hands the shortcut text back unchanged.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // QCoreApplication::translate falls back to the source text when no installed translator has
    // an entry, and that fallback turns the untranslated shortcut back into "Ctrl+0".
    QCOMPARE(QCoreApplication::translate("MainWindow", "IDS_FILE"),
             text(translator, "MainWindow", "IDS_FILE"));
    QCOMPARE(QCoreApplication::translate("MainWindow", "Ctrl+0"), QStringLiteral("Ctrl+0"));
    // Removed so that the next row's catalogue is the only one this test installs.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
}

void tst_Catalogues::englishTexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    // One row per message, named by its label, so a failure points at the exact context and key.
    for (const Message &message : messages)
        QTest::newRow(qPrintable(label(message)))
            << QString::fromLatin1(message.context) << QString::fromUtf8(message.key)
            << QString::fromUtf8(message.english);
}

void tst_Catalogues::englishTexts()
{
    QFETCH(QString, context);
    QFETCH(QString, key);
    QFETCH(QString, english);

    // The conversions give back the same Latin-1 context and UTF-8 key bytes the table holds. For
    // "Ctrl+0" the catalogue has no entry, so translate returns an empty string, which matches the
    // empty expected text.
    QCOMPARE(m_english.translate(context.toLatin1().constData(), key.toUtf8().constData()), english);
}

void tst_Catalogues::translatedNotCopied_data()
{
    QTest::addColumn<QString>("suffix");
    for (const Catalogue &catalogue : catalogues) {
        // English is left out because its catalogue is meant to hold exactly the English texts, so
        // every entry would count as kept.
        if (qstrcmp(catalogue.suffix, "en") != 0)
            QTest::newRow(catalogue.suffix) << QString::fromLatin1(catalogue.suffix);
    }
}

void tst_Catalogues::translatedNotCopied()
{
    QFETCH(QString, suffix);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/qm/language_") + suffix));

    QStringList keptWords;
    QStringList keptSentences;
    for (const Message &message : messages) {
        const QString english = QString::fromUtf8(message.english);
        // Only texts returned exactly as the English are counted; keys with an empty expected text
        // are skipped because they have no English to keep.
        if (english.isEmpty() || text(translator, message.context, message.key) != english)
            continue;
        // A pure format ("%1%") has no words to leave untranslated.
        if (std::none_of(english.begin(), english.end(), [](QChar c) { return c.isLetter(); }))
            continue;
        (isSentence(english) ? keptSentences : keptWords) << label(message);
    }
    // No sentence may stay in English, but up to maxKeptEnglishWords short texts may. With "OK",
    // "Help" and "Contrast" kept the row passes, and a fourth kept word fails it.
    QVERIFY2(keptSentences.isEmpty(), qPrintable(keptSentences.join(QStringLiteral(", "))));
    QVERIFY2(keptWords.size() <= maxKeptEnglishWords, qPrintable(keptWords.join(QStringLiteral(", "))));
}

void tst_Catalogues::everyToneMappingControlNamed()
{
    // The page names each operator and control of the operators' table by its key: a new operator
    // or value must bring its texts (above, and so in every catalogue).
    QStringList unnamed;
    // Looks the key up only among the table's IQAdjustingFrame rows, comparing characters, because
    // QByteArray == const char* compares by content. A key listed only under another context does
    // not count.
    auto listed = [](const QByteArray &key) {
        for (const Message &message : messages)
            if (qstrcmp(message.context, "IQAdjustingFrame") == 0 && key == message.key)
                return true;
        return false;
    };
    // The operator's own key and every parameter key must be present; any that are missing are
    // gathered and reported together.
    for (const ToneMapOperator *op : toneMapOperators()) {
        if (!listed(op->textKey()))
            unnamed << QString::fromLatin1(op->textKey());
        for (const ToneMapParameter &parameter : op->parameters())
            if (!listed(parameter.textKey()))
                unnamed << QString::fromLatin1(parameter.textKey());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(tst_Catalogues)
#include "tst_catalogues.moc"
