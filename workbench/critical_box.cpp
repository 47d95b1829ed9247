#include "workbench/critical_box.h"

#include "workbench/focus_return.h"
#include "workbench/title_width.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <utility>

namespace {

// The platform's box, at least as wide as its title needs: the box sizes itself to
// its text alone, and a short text under a long title would leave the title cut.
void showPlatformBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    const FocusReturn focusBack;  // outlives the box
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    // The box fixes its own size from its layout when shown; a spacer across the
    // layout's width is what it keeps.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

}  // namespace

void Show_Critical(const CriticalBoxHandler& handler, QWidget* parent, const QString& title, const QString& text)
{
    if (handler) {
        handler({title, text, PlatformBoxIcon::Critical});
        return;
    }
    showPlatformBox(parent, QMessageBox::Critical, title, text);
}

void Show_Information(const CriticalBoxHandler& handler, QWidget* parent, const QString& title,
                      const QString& text)
{
    if (handler) {
        handler({title, text, PlatformBoxIcon::Information});
        return;
    }
    showPlatformBox(parent, QMessageBox::Information, title, text);
}

