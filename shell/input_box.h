#pragma once
// The platform's one-line input box behind messages::Input_Box: a prompt, a title
// and a proposed answer, "OK" and "Cancel".

class QWidget;

// Makes the input box the handler of messages::Input_Box, centred on the owner (the
// main window, or the screen when there is none).
void installInputBox(QWidget* owner = nullptr);
