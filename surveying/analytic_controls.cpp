/*
 * Builds the picture buttons of the line windows and keeps a typed line's labels in step with its
 * form button. Make_Option draws the figure into a small pixmap, makes it the button's icon and
 * enters the button in the group; Choose_On_Click lets the text beside it act as the button.
 * LineForm stores no form of its own: the caption of cmdLine is the state, which Kind reads and
 * Set_Kind writes together with the labels.
 */
#include "surveying/analytic_controls.h"

#include "workbench/caption_label.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace analytic_controls {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

// The dot is filled with the pen's colour. Saving and restoring the painter keeps that brush from
// filling the circles and ellipses drawn after it.
void dot(QPainter& p, QPointF at)
{
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(at, 2.0, 2.0);
    p.restore();
}

void drawFigure(QPainter& p, Picture picture)
{
    switch (picture) {
    case Picture::TwoLines:
        p.drawLine(QPointF(3, 20), QPointF(29, 4));
        p.drawLine(QPointF(3, 6), QPointF(29, 20));
        break;
    case Picture::LineAndCircle:
        p.drawEllipse(QPointF(18, 12), 8.0, 8.0);
        p.drawLine(QPointF(2, 18), QPointF(30, 6));
        break;
    case Picture::TwoCircles:
        p.drawEllipse(QPointF(12, 12), 8.0, 8.0);
        p.drawEllipse(QPointF(21, 12), 8.0, 8.0);
        break;
    case Picture::ThroughTwoPoints:
        p.drawLine(QPointF(2, 21), QPointF(30, 3));
        dot(p, QPointF(9, 16.5));
        dot(p, QPointF(22, 8));
        break;
    case Picture::AngleToXAxis:
        p.drawLine(QPointF(2, 20), QPointF(30, 20));
        p.drawLine(QPointF(6, 22), QPointF(28, 4));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this arc runs from 0 to 40 degrees.
        p.drawArc(QRectF(5, 11, 18, 18), 0, 40 * 16);
        dot(p, QPointF(19, 12.5));
        break;
    case Picture::Bearing:
        p.drawLine(QPointF(10, 22), QPointF(10, 2));
        p.drawLine(QPointF(8, 5), QPointF(10, 2));
        p.drawLine(QPointF(12, 5), QPointF(10, 2));
        p.drawLine(QPointF(10, 20), QPointF(28, 6));
        p.drawArc(QRectF(2, 12, 16, 16), 52 * 16, 38 * 16);
        dot(p, QPointF(10, 20));
        break;
    case Picture::ParallelThroughPoint:
        p.drawLine(QPointF(2, 18), QPointF(30, 10));
        p.drawLine(QPointF(2, 10), QPointF(30, 2));
        dot(p, QPointF(16, 6));
        break;
    case Picture::ParallelAtDistance:
        p.drawLine(QPointF(2, 20), QPointF(30, 12));
        p.drawLine(QPointF(2, 10), QPointF(30, 2));
        p.drawLine(QPointF(14, 7), QPointF(16.5, 15.5));
        break;
    case Picture::PerpendicularThroughPoint:
        p.drawLine(QPointF(2, 20), QPointF(30, 12));
        p.drawLine(QPointF(13, 2), QPointF(18, 19));
        dot(p, QPointF(14.5, 7));
        break;
    case Picture::AngleToLine:
        p.drawLine(QPointF(2, 20), QPointF(30, 12));
        p.drawLine(QPointF(6, 22), QPointF(26, 2));
        // Starts at 15 degrees and spans 30, so it ends at 45 degrees, the slope of the second
        // line.
        p.drawArc(QRectF(4, 8, 20, 20), 15 * 16, 30 * 16);
        dot(p, QPointF(20, 8));
        break;
    }
}

}  // namespace

QIcon Picture_Icon(Picture picture)
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.setBrush(Qt::NoBrush);
    drawFigure(painter, picture);
    // Painting must be finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

QRadioButton* Make_Option(QWidget* window, int index, Picture picture, QButtonGroup* group)
{
    auto* option = new QRadioButton(window);
    option->setObjectName(QStringLiteral("optLine(%1)").arg(index));
    option->setIcon(Picture_Icon(picture));
    option->setIconSize(QSize(kWidth, kHeight));
    // The index becomes the button's id in the group, so the group's checked id is the index of
    // the chosen option.
    group->addButton(option, index);
    return option;
}

void Choose_On_Click(CaptionLabel* text, QRadioButton* option)
{
    // With the option as the context object, the connection ends when either widget is destroyed.
    // A click on the text does nothing while the option is disabled, as click() ignores disabled
    // buttons.
    QObject::connect(text, &CaptionLabel::Click, option, [option] { option->click(); });
}

// Any caption other than "ax" reads as form 1, so only Set_Kind should change the button's text.
std::int32_t LineForm::Kind() const { return cmdLine->text() == kFormAx ? 0 : 1; }

void LineForm::Set_Kind(std::int32_t kind)
{
    const bool yForm = kind == 0;
    cmdLine->setText(yForm ? kFormAx : kFormAy);
    lblLine_y->setText(yForm ? QStringLiteral("y =") : QStringLiteral("x ="));
    lblLine_x->setText(yForm ? QStringLiteral("x +") : QStringLiteral("y +"));
}

void LineForm::Switch() { Set_Kind(Kind() == 0 ? 1 : 0); }

void LineForm::Set_Visible(bool visible)
{
    lblLine_y->setVisible(visible);
    lblLine_x->setVisible(visible);
    cmdLine->setVisible(visible);
}

}  // namespace analytic_controls
