#pragma once
// The one help window: shows the program's HTML help pages, which lie under the
// folder "help" of the program folder (for example help/Manual/Home.htm).

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The one instance, created at first use.
    static HelpWindow* instance();

    // Shows the page ("Manual\Home.htm" or "Manual/Home.htm") and brings the window
    // up. A page outside the help folder or not there shows a notice.
    void showPage(const QString& page);

    // The file of the page inside the help folder; empty when the name leaves it.
    static QString pageFile(const QString& page);

    QString currentPage() const { return currentPage_; }
    bool showingNotFound() const { return notFound_; }

private:
    explicit HelpWindow(QWidget* parent = nullptr);
    void followLink(const QUrl& url);
    void showNotFound(const QString& page);

    QTextBrowser* browser_;
    QString currentPage_;
    bool notFound_ = false;
};
