#pragma once
// How the main window opens a computation window, typed: the window derives from
// ShellWindow beside its QWidget base and overrides what it offers; the shell calls
// these functions on a new instance instead of setting dynamic properties or
// calling methods by name.
//
//     class FlaggedWindow : public QWidget, public window_contract::ShellWindow {
//         bool Set_Opening_Flag(OpeningFlag flag) override;   // ΆνοιγμαΕμπρΜεΠλευρική
//     };
//     class TraverseWindow : public QWidget, public window_contract::ShellWindow {
//         bool Asks_For_Vertices() const override { return true; }
//         void AskForVertices() override;
//     };
//
// A computation window gets Set_Opening_Flag from its frame (ComputationWindow), which
// keeps the flag until the window shows and hands it to the window then.
//
// The shell side: Open_With_Flag and Ask_For_Vertices below; each logs (category
// "zarmeti.windows") when the window does not offer what is asked, as does
// Log_Unregistered_Window for a name that no window is registered under.

#include <QLoggingCategory>
#include <QString>

class QWidget;

Q_DECLARE_LOGGING_CATEGORY(zarmetiWindows)

namespace window_contract {

// The public flags a command sets on a new instance before it is shown. The window
// acts on a flag at its next activation and clears it. (moc cannot read Greek
// enumerators; it has no use for this enum, so it does not see it.)
#ifndef Q_MOC_RUN
enum class OpeningFlag {
    None,
    ΆνοιγμαΕμπρΜεΠλευρική,     // frmΕμπροσθοτομία: start with the intersection by distances
    ΆνοιγμαΠολΟπισθΜεγωνιακή,  // frmΣυνορθώσειςΟπισθ: start with the resection by angles
};
#else
enum class OpeningFlag;
#endif

// The flag's name as the windows' public member is named.
QString Flag_Name(OpeningFlag flag);

class ShellWindow {
public:
    virtual ~ShellWindow() = default;

    // Sets the public flag before the window is shown; false when the window has no
    // such flag (None is always taken).
    virtual bool Set_Opening_Flag(OpeningFlag flag) { return flag == OpeningFlag::None; }

    // The levelling-network and traverse windows: after the window is shown, asks how
    // many vertices or new stations there are and sizes the grids (0 or a cancel
    // closes the window).
    virtual bool Asks_For_Vertices() const { return false; }
    virtual void AskForVertices() {}
};

// The window's contract, whether given itself or as the widget of a sub-window;
// nullptr when it has none.
ShellWindow* Contract_Of(QWidget* window);

// Sets the flag on a new instance; false (and logged) when the window does not take it.
bool Open_With_Flag(QWidget* window, OpeningFlag flag);
// Calls AskForVertices; false (and logged) when the window does not ask.
bool Ask_For_Vertices(QWidget* window);
// Logs that a command named a window that is not registered.
void Log_Unregistered_Window(const QString& name);

}  // namespace window_contract
