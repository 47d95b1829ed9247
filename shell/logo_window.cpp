#include "shell/logo_window.h"

#include "controls/common/twips.h"

#include <QLabel>
#include <algorithm>

namespace {

QLabel* titleLabel(QWidget* parent, const char* name, int leftTwips, int topTwips, const QColor& colour)
{
    auto* label = new QLabel(QStringLiteral("Ζαρμέτη"), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(24);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    label->move(twips::toPixels(leftTwips), twips::toPixels(topTwips));
    return label;
}

}  // namespace

frmLogo::frmLogo(QWidget* workspace, const QColor& workspaceColour)
    : QWidget(workspace)
{
    setObjectName(QStringLiteral("frmLogo"));
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    // The shadow in the workspace colour made darker, the title in the button face
    // colour above it, so that the name looks embossed.
    titleLabel(this, "Label1", 465, 45, workspaceColour.darker(130));
    titleLabel(this, "Label2", 450, 30, workspace->palette().color(QPalette::Button));
    resize(std::max(twips::toPixels(2832), childrenRect().right() + 2), twips::toPixels(732));
}

void frmLogo::centreIn(const QSize& workspaceSize)
{
    if (workspaceSize.isEmpty())
        return;  // e.g. while the main window is minimized: keep the place
    move((workspaceSize.width() - width()) / 2, (workspaceSize.height() - height()) / 2);
}
