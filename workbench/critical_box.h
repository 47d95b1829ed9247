#pragma once
// The platform's message box with the critical icon, an OK button and a title, which
// some windows show for invalid input in place of the program's message box; and the
// same box with the information icon (Show_Information).
//
// Windows show it through Show_Critical with the workbench's criticalBox handler,
// which is empty in the program (the platform's own box); tests put a scripted box in
// its place (ScopedCriticalBox, testing/scoped_critical_box.h) that records what was
// shown, so that no test clicks a modal box.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The icon the box shows.
enum class PlatformBoxIcon { Critical, Information };

struct CriticalBoxRequest {
    QString title;
    QString text;
    PlatformBoxIcon icon = PlatformBoxIcon::Critical;

    friend bool operator==(const CriticalBoxRequest&, const CriticalBoxRequest&) = default;
};

// Shows a box; empty: the platform's own box.
using CriticalBoxHandler = std::function<void(const CriticalBoxRequest&)>;

// Shows the box through the handler, or the platform's box over the parent, and
// returns when the user has closed it.
void Show_Critical(const CriticalBoxHandler& handler, QWidget* parent, const QString& title, const QString& text);
// The same box with the information icon.
void Show_Information(const CriticalBoxHandler& handler, QWidget* parent, const QString& title,
                      const QString& text);

