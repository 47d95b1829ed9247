#pragma once
// A drop-down box that shows and returns one colour index of the drawing: the seven
// named colours, any index it has been given, and "Άλλο χρώμα..." for any index
// from 0 to 256 (0 by block, 256 by layer). Each entry shows its colour's swatch.

#include "core/messages.h"

#include <QComboBox>

class CadColorBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMinIndex = 0;
    static constexpr int kMaxIndex = 256;

    // Its questions go to the message sink.
    explicit CadColorBox(const messages::MessageSink& sink, QWidget* parent = nullptr);

    // Adds the index to the list (once; indexes outside 0..256 are ignored).
    void addColorIndex(int index);
    // Adds the index when needed and shows it.
    void setColorIndex(int index);
    int colorIndex() const;

    // The entry's caption: "1 Κόκκινο" … "7 Λευκό", "0 ByBlock", "256 ByLayer", "Χρώμα 42".
    static QString indexCaption(int index);

signals:
    void colorIndexChanged(int index);

private:
    int rowOf(int index) const;
    void onActivated(int row);
    // Asks for any index; nothing when the user cancels or types one out of range.
    std::optional<int> askForIndex();

    const messages::MessageSink& sink_;
    int shown_ = 7;
};
