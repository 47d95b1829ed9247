#pragma once
// The platform's message box with the critical icon, an OK button and a title, which
// some windows and dialogs show for invalid input in place of the program's message
// box, and the same box with the information icon. Everything shows it through a
// message sink (MessageSink::Show_Critical, Show_Information); this is the box the
// program's sink shows (the Workbench installs it in its own), over the window in
// front. Tests put a scripted box in its place (ScopedCriticalBox,
// testing/scoped_critical_box.h) that records what was shown, so that no test clicks
// a modal box.

namespace messages {
class MessageSink;
}

// Makes the platform's box the sink's critical and information box.
void installCriticalBox(messages::MessageSink& sink);
