#pragma once
// The help window: shows the program's HTML help pages, which lie under the folder
// "help" of the desktop's data folder (for example help/Manual/Home.htm). The
// program's one help window belongs to its Desktop (Desktop::helpWindow).

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class Desktop;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // A top-level window; its pages come from the desktop's data folder and its web
    // links open through the desktop.
    explicit HelpWindow(Desktop& desktop, QWidget* parent = nullptr);

    // Shows the page ("Manual\Home.htm" or "Manual/Home.htm") and brings the window
    // up. A page outside the help folder or not there shows a notice.
    void showPage(const QString& page);

    // The file of the page inside the help folder; empty when the name leaves it.
    QString pageFile(const QString& page) const;

    QString currentPage() const { return currentPage_; }
    bool showingNotFound() const { return notFound_; }

private:
    void followLink(const QUrl& url);
    void showNotFound(const QString& page);

    Desktop& desktop_;
    QTextBrowser* browser_;
    QString currentPage_;
    bool notFound_ = false;
};
