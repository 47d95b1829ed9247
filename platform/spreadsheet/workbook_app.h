#pragma once
// The embedded spreadsheet application: the one open workbook, its window, its
// files and its recovery copies.
//
// "A running spreadsheet" means "a workbook is open". At start an empty workbook is
// open; the user may close it, open a file, or start a new one from the workbook
// window. Nothing is ever dropped silently: closing a workbook with unsaved changes
// asks "save, discard, cancel", and while the program runs a recovery copy of
// unsaved work is kept on disk and offered at the next start after a crash.

#include "platform/questions/questions.h"
#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/workbook.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace workbook_app {

class WorkbookWindow;
class RecoveryKeeper;

// Chooses a file for opening (save = false) or saving (save = true); "" cancels.
// The default shows the platform's file dialog; tests install a scripted chooser.
using FileChooser = std::function<QString(bool save, const QString& suggestedPath)>;

class Application : public QObject {
    Q_OBJECT
public:
    // Keeps its recovery copies through the service, which outlives the application.
    explicit Application(recovery::Service& recovery, QObject* parent = nullptr);
    // Closes the window; a recovery copy kept stays for the next start.
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The open workbook; nullptr while none is open.
    workbook::Workbook* workbook() { return book_.get(); }
    bool hasWorkbook() const { return book_ != nullptr; }

    // Each of these first closes the open workbook (asking about unsaved work) and
    // returns false when the user cancels or the file cannot be read.
    bool newWorkbook();
    bool openFile(const QString& path);
    bool openWithChooser();
    // Saves to the workbook's file, or asks for a name when it has none, was loaded
    // from another format or lost content at load. False when cancelled or failed;
    // a failure is shown to the user.
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);
    // Asks "save, discard, cancel" when there are unsaved changes; false on cancel.
    bool closeWorkbook();

    // The window of the workbook application, created on first use.
    WorkbookWindow* window();
    // The window while it exists and is shown; nullptr otherwise.
    QWidget* visibleWindow() const;
    // Shows the window maximised and in front of the program's windows.
    void showWindowMaximized();

    // The spreadsheet's alert setting: the command set remembers and restores it
    // around each sheet command. This workbook never asks before deleting a sheet.
    bool displayAlerts() const { return displayAlerts_; }
    void setDisplayAlerts(bool on) { displayAlerts_ = on; }

    void setFileChooser(FileChooser chooser);
    // Who answers the application's questions and reads its messages (the program's
    // message box, installed by its owner); returns the previous one. Without one,
    // every question gets the cancel answer.
    questions::Answerer setAnswerer(questions::Answerer answerer);
    // Shows a failure: "title|text", one "Ok".
    void showFailure(const QString& title, const QString& text) const;
    RecoveryKeeper& recovery() { return *recovery_; }

    // Replaces the open workbook without asking (start-up, recovery, tests).
    void adopt(std::unique_ptr<workbook::Workbook> book);

signals:
    // Another workbook is open now (or none).
    void workbookReplaced();
    // The open workbook changed (coalesced: at most once per event-loop pass).
    void workbookChanged();

private:
    bool askAboutUnsavedWork();
    // The index of the button pressed.
    int ask(const std::string& buttons, const QString& labels, int type) const;
    // A cell being typed in the window goes into the workbook before the workbook is
    // saved or closed, so that what the user typed is neither lost nor left out.
    void commitPendingEdit();
    QString chooseFile(bool save, const QString& suggestedPath);
    void scheduleChangeSignal();

    std::unique_ptr<workbook::Workbook> book_;
    QPointer<WorkbookWindow> window_;
    std::unique_ptr<RecoveryKeeper> recovery_;
    FileChooser chooser_;
    questions::Answerer answerer_;
    QTimer* changeTimer_ = nullptr;
    bool displayAlerts_ = true;
};

// ---- Entry points for the program's start and end.

// At start: opens the empty workbook (the window stays hidden until it is needed).
void Open_Empty_Workbook(Application& app);
// Opens a recovery copy that an earlier run left, in place of the open workbook, as
// unsaved work of its original file; false when the copy cannot be read (reported)
// or the user kept the open workbook.
bool Recover_Workbook(Application& app, const recovery::LeftCopy& copy);
// At the end: asks about unsaved work; false when the user cancels the exit.
bool Close_Workbook_On_Exit(Application& app);
// After Close_Workbook_On_Exit: closes the window and removes this run's recovery copy.
void Shut_Down_Workbook(Application& app);

}  // namespace workbook_app
