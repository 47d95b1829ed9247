/*
 * Turns a help page name into a file under the data folder's "help" directory and shows it in a
 * text browser, or shows a notice in its place. showPage starts from a name; clicked links come
 * back through followLink, because the browser is told not to open links itself. Both routes keep
 * notFound_ in step with what is on screen, and a link that is no local file goes to the desktop.
 */
#include "shell/help_window.h"

#include "shell/desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , desktop_(desktop)
    , browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Ζαρμέτη - Βοήθεια"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_->setObjectName(QStringLiteral("txtHelp"));
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(760, 560);
}

QString HelpWindow::pageFile(const QString& page) const
{
    // Slashes are unified and the path cleaned before the checks, so "Manual\..\..\x.htm" becomes
    // "../x.htm" and yields an empty result.
    const QString relative = QDir::cleanPath(QString(page).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (relative.isEmpty() || relative == QStringLiteral(".") || relative.startsWith(QLatin1Char('/'))
        || relative == QStringLiteral("..") || relative.startsWith(QStringLiteral("../")))
        return {};
    return QDir(desktop_.Data_Folder()).filePath(QStringLiteral("help/") + relative);
}

void HelpWindow::showPage(const QString& page)
{
    currentPage_ = page;
    const QString file = pageFile(page);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        showNotFound(page);
    } else {
        notFound_ = false;
        browser_->setSource(QUrl::fromLocalFile(file));
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::showNotFound(const QString& page)
{
    notFound_ = true;
    browser_->setHtml(QStringLiteral("<h2>Η σελίδα βοήθειας δεν βρέθηκε</h2><p>Η σελίδα «%1» δεν υπάρχει "
                                     "στη βοήθεια της εφαρμογής.</p>")
                          .arg(page.toHtmlEscaped()));
}

void HelpWindow::followLink(const QUrl& url)
{
    // A relative link is resolved against the page now in the browser, not against currentPage_.
    const QUrl target = browser_->source().resolved(url);
    if (target.isLocalFile()) {
        const QString help = QDir(desktop_.Data_Folder()).filePath(QStringLiteral("help"));
        const QString file = QDir::cleanPath(target.toLocalFile());
        if (file.startsWith(help + QLatin1Char('/')) && QFileInfo(file).isFile()) {
            notFound_ = false;
            browser_->setSource(target);
        } else {
            // The notice names the path as seen from the help folder.
            showNotFound(QDir(help).relativeFilePath(file));
        }
        return;
    }
    desktop_.Shell_Open(target.toString());
}
