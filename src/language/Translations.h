#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>

// The languages Sorvane speaks, in its window and on the console. Its texts are written in
// Japanese; English comes from a translation built into the program.
enum class UiLanguage { Japanese, English };

// English for a locale whose language is English; Japanese for every other one, the C and POSIX
// locales included.
UiLanguage uiLanguageFor(const QLocale &locale);

// Makes the application speak the language of locale: for English, Sorvane's English texts and
// Qt's own; for Japanese, Sorvane's texts as written and Qt's Japanese texts (dialogs, message-box
// buttons, context menus) from the folder qtTranslations, or Qt's English where they are missing.
// Replaces what an earlier call installed; call it before the first text is made (the window, a
// line of the console). Answers the language of Sorvane's texts.
UiLanguage installTranslations(
    const QLocale &locale = QLocale::system(),
    const QString &qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
