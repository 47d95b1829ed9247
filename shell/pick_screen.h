#pragma once
// The program's own windows around a pick in the drawing: the main window hides
// while the user picks and comes back afterwards, and the floating prompt window
// frmΜηνύματα shows the instruction at the top-left corner of the screen, on top of
// every window, without its Ok button and without taking the keyboard (the pick
// ends in the drawing window).

#include "core/point_sources.h"

#include <QPointer>
#include <QWidget>

class frmΜηνύματα;

class MainWindowPickScreen final : public point_sources::PickScreen {
public:
    // The main window that owns the screen; once it is gone only the prompt window
    // is shown.
    explicit MainWindowPickScreen(QWidget* mainWindow) : mainWindow_(mainWindow) {}
    ~MainWindowPickScreen() override;

    void Hide_Main_Window() override;
    void Show_Main_Window() override;
    void Show_Pick_Prompt(const std::string& text) override;
    void Close_Pick_Prompt() override;

    // The prompt window while it is shown; nullptr otherwise.
    frmΜηνύματα* prompt() const;

private:
    QPointer<QWidget> mainWindow_;
    QPointer<frmΜηνύματα> prompt_;
};
