#pragma once
// frmOK: the small window titled "Αποθήκευση" shown after a computation has been
// saved to a report sheet. It stays on top while the main window is hidden; its
// "&Ok" button, Enter or Esc close it, and closing it shows the main window again.

#include <QDialog>

class QPushButton;

class frmOK : public QDialog {
    Q_OBJECT
public:
    // The window to show again when this one closes (the main window).
    explicit frmOK(QWidget* mainWindow);

    QPushButton* cmdOk() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void Form_Unload();

    QWidget* mainWindow_;
    QPushButton* ok_;
    bool unloaded_ = false;
};
