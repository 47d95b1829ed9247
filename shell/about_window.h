#pragma once
// frmAbout: the program's logo, version and terms of use, links to the program's
// web page, the maker's mail address, the institution and department where it was
// made, and a link that starts the update search. Shown modally by the Help menu;
// Enter, Esc and "Εντάξει" close it, a link opens its target and leaves it open.

#include <QDialog>
#include <QLabel>

#include <functional>

class Desktop;

class QPlainTextEdit;
class QPushButton;

// A label that looks like a link (underlined, dark blue, pointing hand) and reports a
// click; its tooltip shows the address it opens.
class AboutLink : public QLabel {
    Q_OBJECT
public:
    AboutLink(const QString& text, const QString& target, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // searchForUpdates starts the update search, after the box has closed.
    frmAbout(std::function<void()> searchForUpdates, Desktop& desktop, QWidget* parent = nullptr);

    QLabel* lblVersion() const { return lblVersion_; }
    AboutLink* link(const QString& objectName) const;
    QPushButton* Command1() const { return command1_; }

    // The terms of use shown in Text1.
    static QString termsOfUse();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> searchForUpdates_;
    Desktop& desktop_;
    AboutLink* addLink(const char* name, const QString& text, const QString& target);
    QLabel* addLabel(const char* name, const QString& text);
    void openTarget(const AboutLink* link);
    void startUpdateSearch();

    QLabel* imgLogo_;
    QLabel* lblVersion_;
    QPlainTextEdit* text1_;
    QPushButton* command1_;
};
