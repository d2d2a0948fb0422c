/*
 * Chooses between English and Japanese for a locale and installs the matching translators on the
 * application. Translators of an earlier call are deleted first, so the language can be changed by
 * calling again; the application object must exist by then.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace {

const QString TranslatorName = QStringLiteral("SorvaneTranslator");

bool install(const QString &file, const QString &folder) {
    // The parent and the name are what a later installTranslations finds it by in order to delete
    // it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(TranslatorName);
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace

UiLanguage uiLanguageFor(const QLocale &locale) {
    // Every language but English gets Japanese.
    return locale.language() == QLocale::English ? UiLanguage::English : UiLanguage::Japanese;
}

UiLanguage installTranslations(const QLocale &locale, const QString &qtTranslations) {
    // A translator removes itself from the application when it is deleted.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>(
        TranslatorName, Qt::FindDirectChildrenOnly));

    // Sorvane's texts are written in Japanese, and Qt's in English.
    if (uiLanguageFor(locale) == UiLanguage::English) {
        // If loading fails, control falls through to the Japanese branch, so the returned language
        // is the one in use and may differ from the one asked for.
        if (install(QStringLiteral("sorvane_en"), QStringLiteral(":/i18n")))
            return UiLanguage::English;
        qWarning("The English texts are missing from the program; it speaks Japanese.");
    }
    if (!install(QStringLiteral("qtbase_ja"), qtTranslations))
        qWarning("Qt's Japanese texts (qtbase_ja.qm) are not in %s; Qt's dialogs speak English.",
                 qPrintable(QDir::toNativeSeparators(qtTranslations)));
    return UiLanguage::Japanese;
}
