#pragma once
// frmLogo: the program's name, embossed, in the middle of the empty workspace.
// It takes no input.

#include <QWidget>

class frmLogo : public QWidget {
    Q_OBJECT
public:
    // A child of the workspace, drawn on the workspace's background colour.
    frmLogo(QWidget* workspace, const QColor& workspaceColour);

    // Centres the logo in the workspace; a workspace smaller than the logo gives
    // negative coordinates, and the logo is clipped.
    void centreIn(const QSize& workspaceSize);
};
