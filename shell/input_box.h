#pragma once
// The platform's one-line input box behind a message sink's Input_Box: a prompt, a
// title and a proposed answer, "OK" and "Cancel".

class QWidget;
namespace messages {
class MessageSink;
}

// Makes the input box the sink's input box, centred on the owner (the main window,
// or the screen when there is none).
void installInputBox(messages::MessageSink& sink, QWidget* owner = nullptr);
