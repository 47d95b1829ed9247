#pragma once
// The registration window frmRegister: the user's name, e-mail address, occupation,
// how they heard of the program and whether they want news, sent as one mail to the
// maker. Every ending (sent, failed, postponed, composer opened, closed) unloads the
// window, which ends the program. While the mail agent works, the window says that it
// is sending and stays usable: the user can wait, postpone or close it, which stops
// the agent.

#include "register/mail_transport.h"

#include <QDialog>
#include <QMessageBox>
#include <QRect>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRegister : public QDialog {
    Q_OBJECT
public:
    // Shows a message to the user and returns when it is closed.
    using MessageShower = std::function<void(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text)>;
    struct Services {
        mail_transport::Transport transport;
        MessageShower showMessage;
        // The installed mail agent or the desktop's mail composer, and the platform's
        // message box.
        static Services System();
    };

    explicit frmRegister(Services services, QWidget* parent = nullptr);

    // The form's messages, with the maker's address and contact page in place.
    const QString& strError() const { return strError_; }
    const QString& strLater() const { return strLater_; }
    const QString& strSent() const { return strSent_; }

    void cmdSend_Click();
    void cmdCancel_Click();

signals:
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void reject() override; // Esc: registration later
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void placeControls(double scale);
    bool textsFit() const;
    void fitToFont();
    bool fieldsCanBeSent();
    void showSending(bool sending);
    void onMailEnded(mail_transport::Outcome outcome);
    void stopSending();
    void finish(QMessageBox::Icon icon, const QString& title, const QString& text);
    void unload();

    Services services_;
    std::vector<std::pair<QWidget*, QRect>> places_; // each control's place in twips
    std::unique_ptr<mail_transport::Sending> sending_;
    QString strError_, strLater_, strSent_;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtemail = nullptr;
    QComboBox* cmbIdiotita = nullptr;
    QComboBox* cmbHow = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* lblSending = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSend = nullptr;
    bool unloaded_ = false;
};
