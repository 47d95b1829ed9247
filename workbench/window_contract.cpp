/*
 * Finds the shell interface behind a widget by run-time casts and forwards a request to it.
 * Open_With_Flag and Ask_For_Vertices both start from Contract_Of; a null contract and a window's
 * refusal end in the same warning and false.
 */
#include "workbench/window_contract.h"

#include <QMdiSubWindow>
#include <QWidget>

Q_LOGGING_CATEGORY(zarmetiWindows, "zarmeti.windows")

namespace window_contract {

QString Flag_Name(OpeningFlag flag)
{
    switch (flag) {
    case OpeningFlag::None:
        return {};
    case OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική:
        return QStringLiteral("ΆνοιγμαΕμπρΜεΠλευρική");
    case OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή:
        return QStringLiteral("ΆνοιγμαΠολΟπισθΜεγωνιακή");
    }
    return {};
}

ShellWindow* Contract_Of(QWidget* window)
{
    if (!window)
        return nullptr;
    // ShellWindow is no QObject, so this cross-cast from the QWidget base needs dynamic_cast;
    // qobject_cast cannot reach it.
    if (auto* contract = dynamic_cast<ShellWindow*>(window))
        return contract;
    // A sub-window without a widget gives null here too.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window))
        return dynamic_cast<ShellWindow*>(sub->widget());
    return nullptr;
}

bool Open_With_Flag(QWidget* window, OpeningFlag flag)
{
    // Decided before the lookup, so None succeeds even for a null window.
    if (flag == OpeningFlag::None)
        return true;
    ShellWindow* contract = Contract_Of(window);
    if (contract && contract->Set_Opening_Flag(flag))
        return true;
    qCWarning(zarmetiWindows).noquote() << "The window" << (window ? window->objectName() : QString())
                                        << "has no opening flag" << Flag_Name(flag);
    return false;
}

bool Ask_For_Vertices(QWidget* window)
{
    ShellWindow* contract = Contract_Of(window);
    // The base AskForVertices does nothing, so without this question a window that lacks it would
    // count as success.
    if (contract && contract->Asks_For_Vertices()) {
        contract->AskForVertices();
        return true;
    }
    qCWarning(zarmetiWindows).noquote() << "The window" << (window ? window->objectName() : QString())
                                        << "does not ask for vertices";
    return false;
}

void Log_Unregistered_Window(const QString& name)
{
    qCWarning(zarmetiWindows).noquote() << "No window is registered under the name" << name;
}

}  // namespace window_contract
