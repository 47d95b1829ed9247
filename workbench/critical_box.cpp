#include "workbench/critical_box.h"

#include "core/messages.h"
#include "workbench/focus_return.h"
#include "workbench/title_width.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// The window the box belongs to: the modal dialog that asked, or the active window.
QWidget* boxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// The platform's box, at least as wide as its title needs: the box sizes itself to
// its text alone, and a short text under a long title would leave the title cut.
void showPlatformBox(const messages::CriticalBoxRequest& request)
{
    const QString title = QString::fromStdString(request.title);
    const QMessageBox::Icon icon =
        request.icon == messages::PlatformBoxIcon::Critical ? QMessageBox::Critical : QMessageBox::Information;
    const FocusReturn focusBack;  // outlives the box
    QMessageBox box(icon, title, QString::fromStdString(request.text), QMessageBox::Ok, boxOwner());
    // The box fixes its own size from its layout when shown; a spacer across the
    // layout's width is what it keeps.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace

void installCriticalBox(messages::MessageSink& sink)
{
    sink.setCriticalBoxHandler(showPlatformBox);
}
