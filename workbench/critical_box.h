#pragma once
// The platform's message box with the critical icon, an OK button and a title, which
// some windows show for invalid input in place of the program's message box; and the
// same box with the information icon (Show_Information).
//
// Windows show it through Show_Critical; tests install a scripted box
// (ScopedCriticalBox) that records what was shown, so that no test clicks a modal box.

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

using CriticalBoxHandler = std::function<void(const CriticalBoxRequest&)>;

// Shows the box over the parent and returns when the user has closed it.
void Show_Critical(QWidget* parent, const QString& title, const QString& text);
// The same box with the information icon.
void Show_Information(QWidget* parent, const QString& title, const QString& text);

// Installs a handler for the lifetime of the object, which records every box.
class ScopedCriticalBox {
public:
    ScopedCriticalBox();
    ~ScopedCriticalBox();
    ScopedCriticalBox(const ScopedCriticalBox&) = delete;
    ScopedCriticalBox& operator=(const ScopedCriticalBox&) = delete;

    const std::vector<CriticalBoxRequest>& requests() const { return requests_; }

private:
    CriticalBoxHandler previous_;
    std::vector<CriticalBoxRequest> requests_;
};
