// The registration window driven as a user would, with a recording stand-in for the
// mail transfer agent (a script that keeps its arguments and its input, then ends as
// the test says), a recording mail opener and a recording message box. The body is
// decoded by Python's mail reader once the agent is done, so that the stand-in itself
// starts nothing heavy.

#include "register/register_window.h"

#include "register/mail_transport.h"
#include "register/register_program.h"
#include "register/registration_mail.h"
#include "testing/scoped_environment.h"
#include "testing/watched_process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

namespace {

using testing_support::WatchedProcess;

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

// Far beyond what a busy machine can take for anything awaited here: waits end as soon
// as what they wait for has happened, and give up only after this.
constexpr int PatienceMs = 120000;

class RegisterWindow : public testing::Test {
public:
    QTemporaryDir folder;
    std::vector<Message> messages;
    QString composerOpener;  // none unless a test makes one
    int openerWaitMs = PatienceMs;
    int unloads = 0;
    std::unique_ptr<frmRegister> window;

    // A shell script in the test's folder, which it runs from, as `name`.
    QString script(const QString& name, const QString& lines)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(("#!/bin/sh\ndir=$(dirname \"$0\")\n" + lines + "\n").toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A sendmail stand-in that records its arguments and its input, notes that it has
    // taken the whole message, then runs `ending`.
    QString fakeAgent(const QString& ending)
    {
        return script("sendmail", "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
                                  "cat > \"$dir/input\"\n"
                                  ": > \"$dir/taken\"\n"
                                  + ending);
    }

    // A stand-in that takes the message, starts a child of its own (as a real agent
    // starts its delivery), notes both process ids, then runs `ending`.
    QString agentWithChild(const QString& ending)
    {
        return script("sendmail-with-child", "cat > /dev/null\n"
                                             "sleep 300 &\n"
                                             "echo $! > \"$dir/child\"\n"
                                             "echo $$ > \"$dir/pid\"\n"
                                             + ending);
    }

    // A stand-in for the desktop's opener of mailto: addresses, which records the address
    // it is given, then runs `ending`.
    QString fakeOpener(const QString& ending)
    {
        return script("opener", "printf '%s' \"$1\" > \"$dir/address\"\n" + ending);
    }

    void open(const QString& agent, int timeoutMs = 60000)
    {
        frmRegister::Services services;
        services.transport.sendmail = agent;
        services.transport.timeoutMs = timeoutMs;
        services.transport.composerOpener = composerOpener;
        services.transport.openerWaitMs = openerWaitMs;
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
    // Sends and lets the agent run until the window has unloaded.
    void sendAndWait()
    {
        send();
        EXPECT_TRUE(QTest::qWaitFor([this] { return unloads > 0; }, PatienceMs));
    }

    QByteArray recorded(const char* file)
    {
        QFile f(folder.filePath(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The body of the recorded message as Python's mail reader decodes it. The reader
    // only reads a file and always ends: it is given all the time it takes.
    QString decodedBody()
    {
        QProcess reader;
        reader.setStandardInputFile(folder.filePath("input"));
        reader.start("python3", {"-c", "import email, sys; sys.stdout.buffer.write("
                                       "email.message_from_binary_file(sys.stdin.buffer).get_payload(decode=True))"});
        if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
            return {};
        return QString::fromUtf8(reader.readAllStandardOutput());
    }
    // The recorded message: its header lines, and the lines of its body as a mail
    // reader decodes it.
    std::pair<QStringList, QStringList> recordedMessage()
    {
        const QString input = QString::fromUtf8(recorded("input"));
        const qsizetype blank = input.indexOf("\n\n");
        const QString body = decodedBody();
        if (blank < 0 || !input.endsWith('\n') || !body.endsWith('\n'))
            return {};
        return {input.left(blank).split('\n'), body.chopped(1).split('\n')};
    }
};

const QStringList Headers{"To: " + registration_mail::MakerMailAddress(), "Subject: Zarmeti Registration",
                          "MIME-Version: 1.0", "Content-Type: text/plain; charset=UTF-8",
                          "Content-Transfer-Encoding: quoted-printable"};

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
        sendAndWait();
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return unloads > 0; }, PatienceMs));
    EXPECT_EQ(recorded("args"), QByteArray("-t\n-i\n"));
}

TEST_F(RegisterWindow, WithoutAnAddressNothingIsSentOrShown)
{
    for (const QString& email : {QString(), QString("   ")}) {
        open(fakeAgent("exit 0"));
        fill("Ελένη", email);
        send();
        EXPECT_TRUE(recorded("args").isEmpty());
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(recorded("address").isEmpty());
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
    sendAndWait();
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
    sendAndWait();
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
    sendAndWait();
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

// No agent: the desktop's opener hands the whole message to the mail composer as a
// mailto: address, and nothing claims that the mail was sent.
TEST_F(RegisterWindow, WithoutAnAgentTheComposerGetsTheMessage)
{
    composerOpener = fakeOpener("exit 0");
    open(QString());
    fill("Ελένη", "e@example.gr", 0, 2);
    sendAndWait();
    const QByteArray url = recorded("address");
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

// An opener that fails (as xdg-open does with 3 where no program takes mailto:
// addresses), dies, cannot be run or does not exist: the error with the maker's
// addresses, so that the user can register by hand.
TEST_F(RegisterWindow, WhenNothingTakesTheMailTheErrorShows)
{
    const std::pair<const char*, QString> openers[] = {
        {"exits 3", fakeOpener("exit 3")},
        {"killed", fakeOpener("kill -KILL $$")},
        {"missing", folder.filePath("no-such-opener")},
        {"none", QString()},
    };
    for (const auto& [what, opener] : openers) {
        SCOPED_TRACE(what);
        messages.clear();
        unloads = 0;
        composerOpener = opener;
        open(QString());
        fill("Ελένη", "e@example.gr");
        sendAndWait();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(messages[0].title, "Καταχώρηση...");
        EXPECT_EQ(messages[0].text, window->strError());
        EXPECT_EQ(unloads, 1);
    }
    EXPECT_TRUE(recorded("address").startsWith("mailto:"));
}

// An opener still at work after its wait has handed the address over (it may be
// waiting for the composer it started): the window ends without a message, and the
// opener is left to finish, whatever it ends with, and is reaped when it does.
TEST_F(RegisterWindow, AnOpenerStillAtWorkCountsAsOpenedAndIsLeftToFinish)
{
    composerOpener = fakeOpener("echo $$ > \"$dir/pid\"\n"
                                "while [ ! -e \"$dir/release\" ]; do sleep 0.05; done\n"
                                ": > \"$dir/finished\"\n"
                                "exit 3");
    openerWaitMs = 50;
    open(QString());
    fill("Ελένη", "e@example.gr");
    sendAndWait();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(unloads, 1);
    window.reset();

    ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("pid").endsWith('\n'); }, PatienceMs));
    const WatchedProcess opener(recorded("pid").trimmed());
    QFile release(folder.filePath("release"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    EXPECT_TRUE(QTest::qWaitFor([&opener] { return opener.isGone(); }, PatienceMs));
    EXPECT_TRUE(QFile::exists(folder.filePath("finished")));
    EXPECT_TRUE(messages.empty());
}

// Only the system's own agent: the environment does not choose the program that a
// registration is handed to.
TEST_F(RegisterWindow, TheEnvironmentDoesNotChooseTheAgent)
{
    const QString fake = fakeAgent("exit 0");
    const testing_support::ScopedEnvironment variable({{"ZARMETI_SENDMAIL", fake.toUtf8()}});
    const QString agent = mail_transport::System_Transport().sendmail;
    EXPECT_NE(agent, fake);
    EXPECT_TRUE(agent.isEmpty() || agent == "/usr/sbin/sendmail") << agent.toStdString();
}

// The agent runs while the window stays usable; it says that it is sending, and the
// answer, when it comes, ends the window with its message. The stand-in waits until the
// test lets it go (when the test ends first, the window stops it).
TEST_F(RegisterWindow, WhileTheAgentWorksTheWindowStaysUsable)
{
    open(fakeAgent("while [ ! -e \"$dir/release\" ]; do sleep 0.05; done"));
    fill("Ελένη", "e@example.gr");
    send();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(folder.filePath("taken")); }, PatienceMs));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(control<QLabel>("lblSending")->isVisible());
    EXPECT_EQ(control<QLabel>("lblSending")->text(), "Γίνεται αποστολή...");
    for (const char* input : {"txtName", "txtemail", "cmbIdiotita", "cmbHow", "Check1", "cmdSend"})
        EXPECT_FALSE(control<QWidget>(input)->isEnabled()) << input;
    EXPECT_TRUE(control<QPushButton>("cmdCancel")->isEnabled());
    send(); // a second click sends nothing more

    QFile release(folder.filePath("release"));
    ASSERT_TRUE(release.open(QIODevice::WriteOnly));
    release.close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return unloads > 0; }, PatienceMs));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, window->strSent());
    EXPECT_EQ(unloads, 1);
}

// Closing the window or postponing while the agent works stops the agent and what it
// started (a delivery child); closing says nothing, postponing says how to register later.
TEST_F(RegisterWindow, ClosingOrPostponingStopsTheAgentAndItsChildren)
{
    struct Way {
        const char* what;
        std::function<void(RegisterWindow*)> stop;
        std::function<std::vector<QString>(frmRegister&)> said;
    };
    const Way ways[] = {
        {"close", [](RegisterWindow* t) { t->window->close(); }, [](frmRegister&) { return std::vector<QString>{}; }},
        {"later", [](RegisterWindow* t) { QTest::mouseClick(t->control<QPushButton>("cmdCancel"), Qt::LeftButton); },
         [](frmRegister& w) { return std::vector{w.strLater()}; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        messages.clear();
        unloads = 0;
        QFile::remove(folder.filePath("pid"));
        open(agentWithChild("exec sleep 300"));
        fill("Ελένη", "e@example.gr");
        send();
        ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("pid").endsWith('\n'); }, PatienceMs));
        const WatchedProcess agent(recorded("pid").trimmed());
        const WatchedProcess child(recorded("child").trimmed());
        ASSERT_FALSE(agent.hasEnded());
        ASSERT_FALSE(child.hasEnded());
        way.stop(this);
        EXPECT_EQ(unloads, 1);
        EXPECT_TRUE(agent.hasEnded());
        EXPECT_TRUE(QTest::qWaitFor([&child] { return child.hasEnded(); }, PatienceMs));
        std::vector<QString> said;
        for (const Message& m : messages)
            said.push_back(m.text);
        EXPECT_EQ(said, way.said(*window));
    }
}

// Ended by the desktop (logout, shutdown, a closed terminal) while its agent works, the
// program ends as closing its window does: the agent and what it started go with it.
// The program runs beside the test, with the test's stand-in agent in place of the
// system's.
TEST_F(RegisterWindow, EndedByTheDesktopTheProgramStopsTheAgentAndItsChildren)
{
    const QString agentPath = agentWithChild("exec sleep 300");
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QFile::remove(folder.filePath("pid"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationDirPath() + "/register_with_agent", {agentPath});
        ASSERT_TRUE(QTest::qWaitFor([this] { return recorded("pid").endsWith('\n'); }, PatienceMs));
        const WatchedProcess agent(recorded("pid").trimmed());
        const WatchedProcess child(recorded("child").trimmed());
        ASSERT_FALSE(agent.hasEnded());
        ASSERT_FALSE(child.hasEnded());

        ASSERT_EQ(::kill(pid_t(program.processId()), signal), 0);
        ASSERT_TRUE(program.waitForFinished(PatienceMs));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&agent] { return agent.hasEnded(); }, PatienceMs));
        EXPECT_TRUE(QTest::qWaitFor([&child] { return child.hasEnded(); }, PatienceMs));
    }
}

// An agent that leaves a child behind, whether it refuses the mail, accepts it or runs
// past its time limit: once the window has said so, the child is gone. A time limit
// that comes before the agent has started its child (a busy machine may be that slow)
// proves nothing, so the limit grows until the child is started in time.
TEST_F(RegisterWindow, HoweverTheAgentEndsWhatItStartedGoesWithIt)
{
    struct Ending {
        const char* script;
        int timeoutMs;
        const QString& (frmRegister::*said)() const;
    };
    const Ending endings[] = {
        {"exit 75", 60000, &frmRegister::strError},
        {"exit 0", 60000, &frmRegister::strSent},
        {"exec sleep 300", 1000, &frmRegister::strError},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.script);
        for (int timeoutMs = ending.timeoutMs;; timeoutMs *= 4) {
            ASSERT_LE(timeoutMs, PatienceMs) << "the agent never started its child within its time limit";
            messages.clear();
            unloads = 0;
            QFile::remove(folder.filePath("pid"));
            open(agentWithChild(ending.script), timeoutMs);
            fill("Ελένη", "e@example.gr");
            send();
            ASSERT_TRUE(QTest::qWaitFor([this] { return unloads > 0; }, PatienceMs + timeoutMs));
            if (recorded("pid").endsWith('\n'))
                break;
        }
        const WatchedProcess child(recorded("child").trimmed());
        EXPECT_TRUE(QTest::qWaitFor([&child] { return child.hasEnded(); }, PatienceMs));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, ((*window).*ending.said)());
    }
}

// A control character, or an invisible format or separator character, typed or pasted
// into a box is not sent: the message names the box, which gets the focus, and the
// window stays for the correction. Line breaks are text (see above).
TEST_F(RegisterWindow, ControlCharactersAreRefusedNamingTheBox)
{
    struct Case {
        QString name;
        QString email;
        const char* box;
        const char* field;
    };
    const Case cases[] = {
        {QString("Ελένη") + QChar(0) + "x", "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {"Ελένη\tΠαπά", "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {"Ελένη", "e@example.gr\x1b[2J", "e-mail", "txtemail"},
        {"Ελένη", QString("e@example.gr") + QChar(0x7f), "e-mail", "txtemail"},
        {QString("Ελένη") + QChar(0x85), "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {QString("Ελένη ") + QChar(0x202E) + "ηνέλΕ", "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {QString("Ελένη") + QChar(0x200F), "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {QString(QChar(0xFEFF)) + "Ελένη", "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {QString("Ελένη") + QChar(0x2028) + "Bcc: x@y", "e@example.gr", "Ονοματεπώνυμο", "txtName"},
        {"Ελένη", QString("e@example.gr") + QChar(0x2029), "e-mail", "txtemail"},
        {"Ελένη", "e@example.gr" + QString::fromUcs4(U"\U000E0001"), "e-mail", "txtemail"},  // a language tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        messages.clear();
        open(fakeAgent("exit 0"));
        fill(c.name, c.email);
        send();
        EXPECT_TRUE(recorded("args").isEmpty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(messages[0].text, QString("Το πεδίο «%1» περιέχει χαρακτήρες ελέγχου, που δεν αποστέλλονται. "
                                            "Διορθώστε το και πατήστε ξανά «Αποστολή».")
                                        .arg(c.box));
        EXPECT_EQ(unloads, 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->focusWidget(), control<QLineEdit>(c.field));
    }
}

// However long the typed values, no line of the message passes the 998 bytes mail
// allows, and the reader gets the values back unchanged: blanks at the end, "=" and
// a box full of Greek text included.
TEST_F(RegisterWindow, LongValuesKeepEveryLineWithinTheMailLimit)
{
    const QString name = QString("Ωμέγα = Ω ").repeated(3276) + "τέλος ";
    ASSERT_LE(name.size(), 32767);
    const QString email = QString("e@example.gr").repeated(2000).left(32767);
    open(fakeAgent("exit 0"));
    fill(name, email);
    EXPECT_EQ(control<QLineEdit>("txtName")->text(), name);
    sendAndWait();
    const QByteArray input = recorded("input");
    ASSERT_FALSE(input.isEmpty());
    for (const QByteArray& line : input.split('\n'))
        ASSERT_LE(line.size(), 998);
    const auto [headers, body] = recordedMessage();
    EXPECT_EQ(headers, Headers);
    ASSERT_EQ(body.size(), 11);
    EXPECT_EQ(body[3], "Full name : " + name);
    EXPECT_EQ(body[4], "e-mail : " + email);
    EXPECT_EQ(body[2], "My personal information is : ");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, window->strSent());
}

// The program's message boxes speak Greek, buttons included.
TEST_F(RegisterWindow, TheProgramSpeaksGreek)
{
    frmRegister::Services services = frmRegister::Services::System();
    services.transport.sendmail = fakeAgent("exit 1");
    QString text;
    QString button;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            button = box->button(QMessageBox::Ok)->text();
            box->accept();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* send = w->objectName() == "frmRegister" && w->isVisible() ? w->findChild<QPushButton*>("cmdSend") : nullptr;
            if (send && send->isEnabled()) {
                w->findChild<QLineEdit*>("txtemail")->setText("e@example.gr");
                QTest::mouseClick(send, Qt::LeftButton);
            }
        }
    });
    QTimer::singleShot(PatienceMs, &user, [] { QApplication::closeAllWindows(); }); // never hang
    user.start();
    const bool quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    register_program::Run(*qApp, services);
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    EXPECT_TRUE(text.startsWith("Δυστηχώς προέκυψε ένα σφάλμα")) << text.toStdString();
    EXPECT_EQ(button, "Εντάξει");
}
