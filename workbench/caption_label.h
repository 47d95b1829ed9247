#pragma once
// CaptionLabel: the caption of a computation window's inputs and results.
//
// A plain label that also raises the label events the windows answer: MouseUp
// (button 1 left, 2 right, 4 middle; Shift 1 shift + 2 ctrl + 4 alt; the position
// in twips within the label) and then Click, on the release of a mouse button that
// was pressed on the label. A handler may close the window: the label raises
// nothing more once it has been destroyed.
//
// A caption whose spaces line its colon up ("Απόσταση S        :") keeps the colon in
// sight when the desktop font is wider than the design's: the words stay at the left
// and the colon closes the room the caption has before the box beside it.

#include <QLabel>

class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

    // The width the text may take: the label's, or up to a box that covers its end.
    int roomForText() const;

signals:
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};
