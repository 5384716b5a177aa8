// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/ui_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace velmora {

namespace {

// The ":/" path lies in Qt's resource system. available() lists this directory and install() loads
// from it with the same prefix, so a listed language names a file that install() can look for.
const QString kTranslationDir = QStringLiteral(":/i18n");
const QString kOwnPrefix = QStringLiteral("velmora_");

// "de_DE.UTF-8@euro" -> "de_DE"; "C.UTF-8" -> "C".
QString languageOf(const QByteArray& locale)
{
    // Whichever of "." and "@" comes first ends the name, so "sr_RS@latin" gives "sr_RS" with no
    // encoding present.
    QString name = QString::fromLatin1(locale);
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0) name.truncate(cut);
    return name.trimmed();
}

bool isUntranslatedLocale(const QString& language)
{
    // The empty test covers unset variables and the empty entries of a colon-separated list alike.
    return language.isEmpty() || language == QLatin1String("C") ||
           language == QLatin1String("POSIX");
}

}  // namespace

UiTranslation::~UiTranslation()
{
    // The body runs before the members are destroyed, so the application lets go of both
    // translators while they are still whole.
    remove();
}

QStringList UiTranslation::languagesAsked(const QByteArray& lcAll, const QByteArray& lcMessages,
                                          const QByteArray& lang, const QByteArray& language)
{
    // An empty value counts as unset and falls through to the next variable.
    const QByteArray& messages = !lcAll.isEmpty()        ? lcAll
                                 : !lcMessages.isEmpty() ? lcMessages
                                                         : lang;
    const QString messagesLanguage = languageOf(messages);
    if (isUntranslatedLocale(messagesLanguage)) return {};
    QStringList languages;
    // An empty LANGUAGE splits into one empty entry, which the test below drops.
    for (const QByteArray& entry : language.split(':')) {
        const QString asked = languageOf(entry);
        if (!isUntranslatedLocale(asked) && !languages.contains(asked)) languages << asked;
    }
    // With LANGUAGE "fr:de_DE.UTF-8" and LANG "de_DE.UTF-8" the list is "fr", "de_DE": the
    // messages locale is not added twice.
    if (!languages.contains(messagesLanguage)) languages << messagesLanguage;
    return languages;
}

QStringList UiTranslation::languagesFromEnvironment()
{
    return languagesAsked(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG"),
                          qgetenv("LANGUAGE"));
}

QStringList UiTranslation::available()
{
    QStringList languages;
    const QStringList files =
        QDir(kTranslationDir)
            .entryList({kOwnPrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    // "velmora_de.qm" loses its eight-character prefix, then the three characters of ".qm".
    for (const QString& file : files) languages << file.mid(kOwnPrefix.size()).chopped(3);
    return languages;
}

QString UiTranslation::install(const QStringList& languages)
{
    // Both translators are reused, so the previous pair is taken out before either loads again.
    remove();
    const QStringList available = UiTranslation::available();
    // A locale with no translation of its own reads English; C and POSIX ask
    // for nothing and keep the texts as written.
    QStringList wanted = languages;
    if (!wanted.isEmpty()) wanted << QStringLiteral("en");
    for (const QString& asked : wanted) {
        // "de_AT" takes "de"; only whole languages count, never a bare prefix.
        QString found;
        // "zh_Hant_TW" tries itself, "zh_Hant", then "zh". The candidate shrinks each round and
        // ends empty, which stops the loop.
        for (QString candidate = asked; !candidate.isEmpty();) {
            if (available.contains(candidate)) {
                found = candidate;
                break;
            }
            const qsizetype cut = candidate.lastIndexOf(QLatin1Char('_'));
            candidate = cut > 0 ? candidate.left(cut) : QString();
        }
        // A file that fails to load passes on to the next language asked for.
        if (found.isEmpty() || !m_own.load(kOwnPrefix + found, kTranslationDir)) continue;
        m_ownInstalled = QCoreApplication::installTranslator(&m_own);
        // Qt's own dialogs and standard buttons (the print dialog, OK), where
        // Qt's translations are installed.
        if (m_qt.load(QStringLiteral("qtbase_") + found,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
        return found;
    }
    return QString();
}

void UiTranslation::remove()
{
    // The flags limit this to what was installed; clearing them lets install() and the destructor
    // both call it.
    if (m_qtInstalled) QCoreApplication::removeTranslator(&m_qt);
    if (m_ownInstalled) QCoreApplication::removeTranslator(&m_own);
    m_qtInstalled = m_ownInstalled = false;
}

}  // namespace velmora
