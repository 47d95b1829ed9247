// The registration window driven as a user would, with a recording fake in place of
// the mail transfer agent (a script that keeps its arguments and input and exits 0
// or 1), a recording mail opener and a recording message box.

#include "register/register_window.h"

#include "register/mail_transport.h"
#include "register/registration_mail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

struct Message {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

const QStringList Occupations{"Φοιτητής Πολυτεχνείου", "Φοιτητής άλλης σχολής", "Δ.Ε.Π./ (Υποψήφιος) διδάκτορας",
                              "Αγρ. Τοπογράφος Μηχανικός", "Πληροφορική", "Άλλο"};
const QStringList Answers{"Ψάχνοντας στο ίντερνετ", "Διαφήμιση - Ανακοίνωση", "Από κάποιο link", "Από κάποιον φίλο",
                          "Άλλο"};
const QString NewsCaption = "Θέλω να ειδοποιούμαι για νεότερες εκδόσεις ή διορθώσεις";

// Sets an environment variable for one scope and gives the old state back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

class RegisterWindow : public testing::Test {
public:
    QTemporaryDir folder;
    std::vector<Message> messages;
    std::vector<QUrl> opened;
    bool composerOpens = true;
    int unloads = 0;
    std::unique_ptr<frmRegister> window;

    // A sendmail stand-in that records its arguments and input, then runs `ending`.
    QString fakeAgent(const QString& ending)
    {
        const QString path = folder.filePath("sendmail");
        QFile script(path);
        script.open(QIODevice::WriteOnly | QIODevice::Truncate);
        script.write(("#!/bin/sh\n"
                      "dir=$(dirname \"$0\")\n"
                      "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
                      "cat > \"$dir/input\"\n"
                      + ending + "\n")
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    void open(const QString& agent, int timeoutMs = 60000)
    {
        frmRegister::Services services;
        services.transport.sendmail = agent;
        services.transport.timeoutMs = timeoutMs;
        services.transport.openComposer = [this](const QUrl& url) {
            opened.push_back(url);
            return composerOpens;
        };
        services.showMessage = [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text) {
            messages.push_back({icon, title, text});
        };
        window = std::make_unique<frmRegister>(services);
        QObject::connect(window.get(), &frmRegister::unloaded, window.get(), [this] { ++unloads; });
        window->show();
    }

    template <typename W>
    W* control(const char* name)
    {
        return window->findChild<W*>(QLatin1String(name));
    }

    void fill(const QString& name, const QString& email, int occupation = 0, int answer = 0, bool news = true)
    {
        control<QLineEdit>("txtName")->setText(name);
        control<QLineEdit>("txtemail")->setText(email);
        control<QComboBox>("cmbIdiotita")->setCurrentIndex(occupation);
        control<QComboBox>("cmbHow")->setCurrentIndex(answer);
        control<QCheckBox>("Check1")->setChecked(news);
    }

    void send() { QTest::mouseClick(control<QPushButton>("cmdSend"), Qt::LeftButton); }

    QByteArray recorded(const char* file)
    {
        QFile f(folder.filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The recorded message: its header lines and its body lines.
    std::pair<QStringList, QStringList> recordedMessage()
    {
        const QString input = QString::fromUtf8(recorded("input"));
        const qsizetype blank = input.indexOf("\n\n");
        if (blank < 0 || !input.endsWith('\n'))
            return {};
        return {input.left(blank).split('\n'), input.mid(blank + 2).chopped(1).split('\n')};
    }
};

const QStringList Headers{"To: " + registration_mail::MakerMailAddress(), "Subject: Zarmeti Registration",
                          "MIME-Version: 1.0", "Content-Type: text/plain; charset=UTF-8",
                          "Content-Transfer-Encoding: 8bit"};

} // namespace

TEST_F(RegisterWindow, ShowsItsCaptionTextsAndListsWhole)
{
    open(QString());
    EXPECT_EQ(window->objectName(), "frmRegister");
    EXPECT_EQ(window->windowTitle(), "Ζαρμέτη");
    EXPECT_EQ(control<QLabel>("Label")->text(), "Αν θέλετε να ειδοποιείστε για νεότερα σχετικά με την εφαρμογή "
                                                "'Ζαρμέτη' συμπληρώστε παρακάτω τα στοιχεία σας...");
    EXPECT_EQ(control<QLabel>("Label2")->text(), "Πως μάθατε για την εφαρμογή 'Ζαρμέτη ;'");
    for (const auto& [name, items] : {std::pair{"cmbIdiotita", &Occupations}, std::pair{"cmbHow", &Answers}}) {
        auto* list = control<QComboBox>(name);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        EXPECT_EQ(shown, *items) << name;
        EXPECT_EQ(list->currentIndex(), 0) << name;
        EXPECT_FALSE(list->isEditable()) << name;
    }
    EXPECT_TRUE(control<QCheckBox>("Check1")->isChecked());
    EXPECT_EQ(control<QCheckBox>("Check1")->text(), NewsCaption);
    EXPECT_EQ(control<QPushButton>("cmdSend")->text(), "Αποστολή");
    EXPECT_EQ(control<QPushButton>("cmdCancel")->text(), "Καταχώρηση αργότερα...");
    // Every text shows whole in its place, whatever the font.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        EXPECT_FALSE(text.contains("#ApplicationName")) << w->objectName().toStdString();
        if (text.isEmpty())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap())
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << w->objectName().toStdString();
        else
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(window->rect().contains(control<QPushButton>("cmdSend")->geometry()));
}

// The eleven lines of the body, with the news line ticked and unticked.
TEST_F(RegisterWindow, SendingHandsTheAgentOneUtf8MessageToTheMaker)
{
    for (const bool news : {true, false}) {
        SCOPED_TRACE(news ? "news wanted" : "no news");
        open(fakeAgent("exit 0"));
        fill("Γιώργος Παπαδόπουλος", "gp@example.gr", 0, 2, news);
        send();
        EXPECT_EQ(recorded("args"), QByteArray("-t\n-i\n"));
        const auto [headers, body] = recordedMessage();
        EXPECT_EQ(headers, Headers);
        EXPECT_EQ(body, QStringList({"Please inform me when there is something new about 'Zarmeti' application.",
                                     "",
                                     "My personal information is : ",
                                     "Full name : Γιώργος Παπαδόπουλος",
                                     "e-mail : gp@example.gr",
                                     "occupation : Φοιτητής Πολυτεχνείου",
                                     "how did I hear about this application : Από κάποιο link",
                                     "",
                                     news ? "1. " + NewsCaption : QString(),
                                     "",
                                     "Thank you."}));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(messages[0].title, "Καταχώρηση...");
        EXPECT_EQ(messages[0].text, "Οι πληροφορίες που δώσατε θα αποσταλούν στη διεύθυνση "
                                        + registration_mail::MakerMailAddress()
                                        + " την επόμενη φορά που θα συνδεθείτε στο Internet...\n\nΣας ευχαριστώ...");
        EXPECT_EQ(unloads, 1);
        EXPECT_FALSE(window->isVisible());
        messages.clear();
        unloads = 0;
    }
}

TEST_F(RegisterWindow, EnterSendsAsTheDefaultButton)
{
    open(fakeAgent("exit 0"));
    fill("Ελένη", "e@example.gr");
    QTest::keyClick(control<QLineEdit>("txtemail"), Qt::Key_Return);
    EXPECT_EQ(recorded("args"), QByteArray("-t\n-i\n"));
    EXPECT_EQ(unloads, 1);
}

TEST_F(RegisterWindow, WithoutAnAddressNothingIsSentOrShown)
{
    for (const QString& email : {QString(), QString("   ")}) {
        open(fakeAgent("exit 0"));
        fill("Ελένη", email);
        send();
        EXPECT_TRUE(recorded("args").isEmpty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(unloads, 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    }
}

// A typed line break cannot add a header or a recipient: the typed text stays in the
// body, as lines of text, and the agent takes its recipients from the headers alone.
TEST_F(RegisterWindow, TypedLineBreaksReachTheBodyOnly)
{
    open(fakeAgent("exit 0"));
    fill("Νίκος\r\nBcc: x@y", "n@example.gr\nCc: z@w\n.");
    send();
    EXPECT_EQ(recorded("args"), QByteArray("-t\n-i\n"));
    const auto [headers, body] = recordedMessage();
    EXPECT_EQ(headers, Headers);
    EXPECT_EQ(body.mid(3, 6), QStringList({"Full name : Νίκος", "Bcc: x@y", "e-mail : n@example.gr", "Cc: z@w", ".",
                                          "occupation : Φοιτητής Πολυτεχνείου"}));
    EXPECT_FALSE(recorded("input").contains('\r'));
}

TEST_F(RegisterWindow, AgentThatRefusesShowsTheErrorWithTheMakersAddresses)
{
    open(fakeAgent("exit 1"));
    fill("Ελένη", "e@example.gr");
    send();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(messages[0].title, "Καταχώρηση...");
    EXPECT_EQ(messages[0].text, "Δυστηχώς προέκυψε ένα σφάλμα και η αυτόματη καταχώρηση δεν είναι δυνατή.\n\n"
                                "Παρακαλώ επισκεφτήτε την διεύθυνση " + registration_mail::MakerContactPage()
                                    + " ή επικοινωνήστε με το " + registration_mail::MakerMailAddress()
                                    + "...\n\nΣας ευχαριστώ...");
    EXPECT_EQ(messages[0].text, window->strError());
    EXPECT_EQ(unloads, 1);
}

TEST_F(RegisterWindow, AgentThatHangsCountsAsFailed)
{
    open(fakeAgent("exec sleep 30"), 300);
    fill("Ελένη", "e@example.gr");
    send();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, window->strError());
}

TEST_F(RegisterWindow, EscOrLaterPostponesWithoutSending)
{
    const std::pair<const char*, std::function<void(RegisterWindow*)>> ways[] = {
        {"Esc", [](RegisterWindow* t) { QTest::keyClick(t->control<QLineEdit>("txtName"), Qt::Key_Escape); }},
        {"button", [](RegisterWindow* t) { QTest::mouseClick(t->control<QPushButton>("cmdCancel"), Qt::LeftButton); }},
    };
    for (const auto& [way, postpone] : ways) {
        SCOPED_TRACE(way);
        messages.clear();
        unloads = 0;
        open(fakeAgent("exit 0"));
        fill("Ελένη", "e@example.gr");
        postpone(this);
        EXPECT_TRUE(recorded("args").isEmpty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(messages[0].title, "Καταχώρηση");
        EXPECT_EQ(messages[0].text, "Μπορείτε να καταχωρήσετε την έκδοση της εφαρμογής σας αργότερα από το μενού "
                                    "Βοήθεια->Καταχώρηση,\nή στη διεύθυνση " + registration_mail::MakerContactPage()
                                        + ".\n\nΣας ευχαριστώ...");
        EXPECT_EQ(unloads, 1);
    }
}

// No agent: the mail composer gets the whole message through a mailto: address, and
// nothing claims that the mail was sent.
TEST_F(RegisterWindow, WithoutAnAgentTheComposerGetsTheMessage)
{
    open(QString());
    fill("Ελένη", "e@example.gr", 0, 2);
    send();
    ASSERT_EQ(opened.size(), 1u);
    const QByteArray url = opened[0].toEncoded();
    EXPECT_TRUE(url.startsWith("mailto:" + registration_mail::MakerMailAddress().toUtf8() + "?subject=Zarmeti%20Registration&body="))
        << url.constData();
    // "occupation : Φοιτητής Πολυτεχνείου" in UTF-8, each line ended by CR LF.
    EXPECT_TRUE(url.contains("occupation%20%3A%20%CE%A6%CE%BF%CE%B9%CF%84%CE%B7%CF%84%CE%AE%CF%82%20"
                             "%CE%A0%CE%BF%CE%BB%CF%85%CF%84%CE%B5%CF%87%CE%BD%CE%B5%CE%AF%CE%BF%CF%85%0D%0A"))
        << url.constData();
    EXPECT_TRUE(url.endsWith("%0D%0AThank%20you."));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(unloads, 1);
}

TEST_F(RegisterWindow, WithNeitherAgentNorComposerTheErrorShows)
{
    composerOpens = false;
    open(QString());
    fill("Ελένη", "e@example.gr");
    send();
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, window->strError());
    EXPECT_EQ(unloads, 1);
}

TEST_F(RegisterWindow, TheTestVariableNamesTheAgent)
{
    const QString fake = fakeAgent("exit 0");
    {
        ScopedVariable variable(mail_transport::SendmailVariable, fake.toUtf8());
        EXPECT_EQ(mail_transport::Installed_Sendmail(), fake);
    }
    {
        ScopedVariable variable(mail_transport::SendmailVariable, folder.filePath("missing").toUtf8());
        EXPECT_EQ(mail_transport::Installed_Sendmail(), QString());
    }
}
