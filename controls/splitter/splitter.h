#pragma once
// Splitter: two hosted controls in two panes around a bar the user drags.
//
// Vertical splits into a left and a right pane, Horizontal into a top and a
// bottom pane. The host hands one of its widgets to each pane (Control1 for the
// left or top pane, Control2 for the right or bottom one); the splitter makes
// it a child of its own and from then on places and sizes it to fill its pane,
// below an optional caption strip. Without live mode (Splitter_Active false) a
// dark ghost bar follows the mouse and the panes are rearranged at release; in
// live mode the bar and the panes follow the mouse. A resize keeps the bar at
// the same fraction of the free length. One pane can be hidden so that the
// other fills the splitter.
//
// Lengths (LeftTopSize, Splitter_Width, MinWidth1, MinWidth2) are in twips,
// 15 to a pixel. The drag keeps the first pane at least MinWidth1 long and the
// second at least three times MinWidth2.
//
// Adopted widgets become children of the splitter: the host may still delete
// them (the splitter then forgets them); otherwise they end with the splitter.

#include "ksplitter2_export.h"

#include "controls/common/property_bag.h"

#include <QFrame>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <optional>

class QLabel;

class KSPLITTER2_EXPORT Splitter : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Splitter_Appearance READ Splitter_Appearance WRITE setSplitter_Appearance)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int MinWidth1 READ MinWidth1 WRITE setMinWidth1)
    Q_PROPERTY(int MinWidth2 READ MinWidth2 WRITE setMinWidth2)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(float Splitter_Width READ Splitter_Width WRITE setSplitter_Width)
    Q_PROPERTY(QVariant LeftTopSize READ LeftTopSize WRITE setLeftTopSize)
    Q_PROPERTY(bool Splitter_Active READ Splitter_Active WRITE setSplitter_Active)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setDragEnabled)
    Q_PROPERTY(QWidget* Control1 READ Control1 WRITE setControl1)
    Q_PROPERTY(QWidget* Control2 READ Control2 WRITE setControl2)
    Q_PROPERTY(bool Label1_Visible READ Label1_Visible WRITE setLabel1_Visible)
    Q_PROPERTY(bool Label2_Visible READ Label2_Visible WRITE setLabel2_Visible)
    Q_PROPERTY(QString Label1_Caption READ Label1_Caption WRITE setLabel1_Caption)
    Q_PROPERTY(QString Label2_Caption READ Label2_Caption WRITE setLabel2_Caption)

public:
    enum uOrientation { Vertical = 0, Horizontal = 1 };
    enum uHidePane { LeftTopPane = 0, RightBottomPane = 1 };
    enum uAppear { Flat = 0, ThreeD = 1 };
    enum uBorder { None = 0, FixedSingle = 1 };

    explicit Splitter(QWidget* parent = nullptr);

    void HidePane(int Pane);
    void ShowHiddenPane();
    bool PaneHidden() const { return paneHidden_; }

    int Splitter_Appearance() const { return appearance_; }
    void setSplitter_Appearance(int appearance);
    int Orientation() const { return orientation_; }
    void setOrientation(int orientation);
    int MinWidth1() const { return minWidth1_; }
    void setMinWidth1(int twips);  // below 50 stores 50
    int MinWidth2() const { return minWidth2_; }
    void setMinWidth2(int twips);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);  // 0 none, 1 fixed single; others ignored
    float Splitter_Width() const { return static_cast<float>(splitterWidth_); }
    void setSplitter_Width(double twips);  // negative or not finite: ignored
    // The bar's leading coordinate (its Left when vertical, its Top when
    // horizontal). Assigning takes a length or a text such as "1500" or "50%";
    // a text that does not begin with a number puts the bar at 0.
    QVariant LeftTopSize() const;
    void setLeftTopSize(const QVariant& size);
    bool Splitter_Active() const { return live_; }
    void setSplitter_Active(bool live);
    bool Enabled() const { return dragEnabled_; }
    void setDragEnabled(bool enabled);  // only the dragging: panes stay usable
    QWidget* Control1() const { return control1_; }
    void setControl1(QWidget* control);
    QWidget* Control2() const { return control2_; }
    void setControl2(QWidget* control);
    bool Label1_Visible() const { return captionVisible_[0]; }
    void setLabel1_Visible(bool visible);
    bool Label2_Visible() const { return captionVisible_[1]; }
    void setLabel2_Visible(bool visible);
    QString Label1_Caption() const;
    void setLabel1_Caption(const QString& caption);
    QString Label2_Caption() const;
    void setLabel2_Caption(const QString& caption);

    // The bar's place in twips, in the client area.
    QRectF barRect() const { return bar_; }
    double ratio() const { return ratio_; }

    // Persistence. A value that does not convert stops the reading; the values
    // read before it stay, and the splitter stays usable.
    void WriteProperties(PropertyBag& bag) const;
    bool ReadProperties(const PropertyBag& bag, QString* error = nullptr);

signals:
    void StartDrag();
    void EndDrag();
    void propertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool horizontal() const { return orientation_ == Horizontal; }
    double clientWidth() const;
    double clientHeight() const;
    double clientLength() const { return horizontal() ? clientHeight() : clientWidth(); }
    double barLeading() const { return horizontal() ? bar_.top() : bar_.left(); }
    void setBarLeading(double twips);
    void setBarFullLength();
    double captionHeight(int pane) const;
    void setCaptionVisible(int pane, bool visible);

    void ArrangePanes();
    void arrangeHiddenLayout();
    void placeWidget(QWidget* widget, double left, double top, double width, double height);
    void placeCaption(int pane, double left, double top, double width);
    void showBarAndGhost();
    void updateBarCursor();
    void adopt(QPointer<QWidget>& slot, QWidget* control, const char* notice);
    void applyLeftTopSize(const QVariant& size);
    void placeBarAfterReading(std::optional<double> storedSize);

    void pressBar(const QPointF& offset);
    void moveBar(const QPointF& offset);
    void releaseBar();

    QWidget* barWidget_ = nullptr;
    QWidget* ghostWidget_ = nullptr;
    QLabel* captions_[2] = {nullptr, nullptr};
    bool captionVisible_[2] = {false, false};
    QPointer<QWidget> control1_;
    QPointer<QWidget> control2_;

    QRectF bar_;
    QRectF ghost_;
    double splitterWidth_ = 100;
    int minWidth1_ = 50;
    int minWidth2_ = 50;
    int orientation_ = Vertical;
    int appearance_ = ThreeD;
    int borderStyle_ = None;
    bool live_ = true;
    bool dragEnabled_ = true;
    double ratio_ = 0.5;
    bool loading_ = false;
    // The fraction follows the bar only once a resize has placed it; until
    // then the splitter's size is not yet its laid-out one.
    bool laidOut_ = false;
    bool paneHidden_ = false;
    int hiddenPane_ = LeftTopPane;
    bool hiddenCaptionVisible_ = false;
    bool dragging_ = false;
    bool dragMoved_ = false;
    // A size asked for before the splitter is first shown, applied again at each
    // resize until then, since the host's layout sizes the splitter only later.
    std::optional<QVariant> pendingSize_;
};
