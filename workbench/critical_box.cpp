#include "workbench/critical_box.h"

#include <QMessageBox>
#include <utility>

void Show_Critical(const CriticalBoxHandler& handler, QWidget* parent, const QString& title, const QString& text)
{
    if (handler) {
        handler({title, text, PlatformBoxIcon::Critical});
        return;
    }
    QMessageBox::critical(parent, title, text);
}

void Show_Information(const CriticalBoxHandler& handler, QWidget* parent, const QString& title,
                      const QString& text)
{
    if (handler) {
        handler({title, text, PlatformBoxIcon::Information});
        return;
    }
    QMessageBox::information(parent, title, text);
}

