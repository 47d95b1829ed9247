#include "shell/input_box.h"

#include "core/messages.h"
#include "workbench/focus_return.h"
#include "workbench/title_width.h"

#include <QInputDialog>
#include <QLabel>
#include <QPointer>

void installInputBox(messages::MessageSink& sink, QWidget* owner)
{
    sink.setInputBoxHandler(
        [owner = QPointer<QWidget>(owner)](const messages::InputBoxRequest& request) -> std::optional<std::string> {
            const QString title = QString::fromStdString(request.title);
            const FocusReturn focusBack;  // outlives the box
            QInputDialog box(owner);
            box.setObjectName(QStringLiteral("InputBox"));
            box.setWindowTitle(title);
            box.setLabelText(QString::fromStdString(request.prompt));
            box.setTextValue(QString::fromStdString(request.defaultText));
            // Wide enough that the window manager shows the whole title. The box's layout
            // sets its least size from its children, so the prompt's label carries the width.
            if (auto* label = box.findChild<QLabel*>())
                label->setMinimumWidth(widthForTitle(title));
            if (box.exec() != QDialog::Accepted)
                return std::nullopt;
            return box.textValue().toStdString();
        });
}
