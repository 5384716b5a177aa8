// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#include "ui/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "output/version.h"

namespace velmora {

namespace {

// Shows Markdown pages in one browser window that is made on demand and reused. openHelp finds the
// outermost window to own it, so that it outlives a dialog it was opened from, splits the page
// into file and anchor, and looks the file up under helpDirectory. A file that is not there gives
// a message in the window instead.
QString helpTitle()
{
    return QCoreApplication::translate("velmora::HelpWindow", "%1 - Help")
        .arg(QString::fromLatin1(kProgramTitle));
}

// The documentation's pages in a browser window; links to other pages and
// anchors stay in it, links out go nowhere.
QTextBrowser* makeHelpWindow(QWidget* owner)
{
    auto* browser = new QTextBrowser(owner);
    // With an owner the browser would be drawn inside it as a child; Qt::Window makes it a window
    // of its own that the owner still deletes.
    browser->setWindowFlags(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("helpWindow"));
    browser->setWindowTitle(helpTitle());
    browser->setOpenExternalLinks(false);
    browser->resize(760, 520);
    for (const QKeySequence& key :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        QObject::connect(new QShortcut(key, browser), &QShortcut::activated, browser,
                         &QWidget::close);
    return browser;
}

}  // namespace

QString helpDirectory()
{
    QString installed = QStringLiteral(VELMORA_HELP_DIR);
    if (QFileInfo::exists(installed + QStringLiteral("/README.md"))) return installed;
    return QStringLiteral(VELMORA_SOURCE_DIR);
}

void openHelp(QWidget* from, const QString& page)
{
    // Closing deletes the browser, and QPointer then turns null, so the next call makes a new one.
    static QPointer<QTextBrowser> window;
    QWidget* owner = from ? from->window() : nullptr;
    while (owner && owner->parentWidget()) owner = owner->parentWidget()->window();
    if (!window) window = makeHelpWindow(owner);
    // "docs/json.md#units" gives the file "docs/json.md" here and the fragment "units" below;
    // without a # the fragment is empty.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString path = QDir(helpDirectory()).filePath(file);
    if (!QFileInfo::exists(path)) {
        window->setPlainText(
            QCoreApplication::translate("velmora::HelpWindow",
                                        "The documentation is not installed here (%1 is missing).")
                .arg(path));
    } else {
        QUrl url = QUrl::fromLocalFile(path);
        url.setFragment(page.section(QLatin1Char('#'), 1));
        window->setSource(url, QTextDocument::MarkdownResource);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace velmora
