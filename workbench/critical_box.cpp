#include "workbench/critical_box.h"

#include <QMessageBox>
#include <utility>

namespace {

CriticalBoxHandler& installedHandler()
{
    static CriticalBoxHandler handler;
    return handler;
}

}  // namespace

void Show_Critical(QWidget* parent, const QString& title, const QString& text)
{
    if (const CriticalBoxHandler& handler = installedHandler()) {
        handler({title, text, PlatformBoxIcon::Critical});
        return;
    }
    QMessageBox::critical(parent, title, text);
}

void Show_Information(QWidget* parent, const QString& title, const QString& text)
{
    if (const CriticalBoxHandler& handler = installedHandler()) {
        handler({title, text, PlatformBoxIcon::Information});
        return;
    }
    QMessageBox::information(parent, title, text);
}

ScopedCriticalBox::ScopedCriticalBox()
{
    previous_ = std::exchange(installedHandler(),
                              [this](const CriticalBoxRequest& request) { requests_.push_back(request); });
}

ScopedCriticalBox::~ScopedCriticalBox() { installedHandler() = std::move(previous_); }
