#include "shell/pick_screen.h"

#include "shell/platform_api.h"
#include "shell/prompt_window.h"

MainWindowPickScreen::~MainWindowPickScreen()
{
    Close_Pick_Prompt();
}

void MainWindowPickScreen::Hide_Main_Window()
{
    if (mainWindow_)
        mainWindow_->hide();
}

void MainWindowPickScreen::Show_Main_Window()
{
    // The main window keeps its maximized state while hidden: show it as it was.
    if (mainWindow_)
        platform_api::Restore_Window(mainWindow_, 0);
}

void MainWindowPickScreen::Show_Pick_Prompt(const std::string& text)
{
    Close_Pick_Prompt();  // one prompt at a time: a new pick replaces the old text
    auto* window = new frmΜηνύματα(mainWindow_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setText(QString::fromStdString(text));
    window->Εμφάνιση_OK(false);
    window->move(0, 0);
    // The drawing takes the keyboard while the user picks ("…πατήστε ENTER"): the
    // prompt stays on top without ever becoming the active window.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->On_Top(true);  // before it is shown: sets the flag without activating it
    window->show();
    prompt_ = window;
}

void MainWindowPickScreen::Close_Pick_Prompt()
{
    if (prompt_)
        prompt_->close();
    prompt_ = nullptr;
}

frmΜηνύματα* MainWindowPickScreen::prompt() const
{
    return prompt_.data();
}
