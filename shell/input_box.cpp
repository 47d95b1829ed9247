#include "shell/input_box.h"

#include "core/messages.h"

#include <QInputDialog>
#include <QPointer>

void installInputBox(messages::MessageSink& sink, QWidget* owner)
{
    sink.setInputBoxHandler(
        [owner = QPointer<QWidget>(owner)](const messages::InputBoxRequest& request) -> std::optional<std::string> {
            bool ok = false;
            const QString text = QInputDialog::getText(owner, QString::fromStdString(request.title),
                                                       QString::fromStdString(request.prompt), QLineEdit::Normal,
                                                       QString::fromStdString(request.defaultText), &ok);
            if (!ok)
                return std::nullopt;
            return text.toStdString();
        });
}
