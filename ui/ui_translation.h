// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The window's language: the translation the user's locale asks for, when the
// program has one. Only the window's own texts go through it; the report, the
// runner's output and the JSON stay as they are in every locale.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTranslator>

namespace velmora {

class UiTranslation {
public:
    UiTranslation() = default;
    UiTranslation(const UiTranslation&) = delete;
    UiTranslation& operator=(const UiTranslation&) = delete;
    ~UiTranslation();

    // The languages a locale asks for, most wanted first, as gettext reads
    // them: none for an unset, C or POSIX messages locale (LANGUAGE is then
    // ignored); otherwise LANGUAGE's colon-separated list, then the messages
    // locale (LC_ALL, else LC_MESSAGES, else LANG). Encodings and modifiers
    // are dropped: "de_DE.UTF-8@euro" asks for "de_DE".
    static QStringList languagesAsked(const QByteArray& lcAll, const QByteArray& lcMessages,
                                      const QByteArray& lang, const QByteArray& language);
    // The same from this process's environment.
    static QStringList languagesFromEnvironment();
    // The languages the program is translated into, e.g. "de", "ja".
    static QStringList available();

    // Installs the program's translation for the first of languages it has
    // ("de_AT" takes "de"), English when it has none of them, with Qt's own
    // for that language where installed; returns the language taken, or an
    // empty string for no languages at all (the C locale: the texts then stay
    // as written). Whatever was installed goes with the object.
    QString install(const QStringList& languages);

private:
    void remove();

    QTranslator m_own;
    QTranslator m_qt;
    bool m_ownInstalled = false;
    bool m_qtInstalled = false;
};

}  // namespace velmora
