#pragma once
// The straight-line fit window frmΣυν_Ευθεία: one line fitted by least squares to the
// points of its grid, refitted in exchanged axes when it is steep, with its equation,
// σo², σa, σb and each point's distance from the line; kept in a report sheet of the
// kind "Συν.Ευθ." and handed to the line menu.

#include "core/records.h"
#include "fits/fit_window.h"

class QFrame;
class tabulon;

class LineFitWindow : public FitWindow {
    Q_OBJECT
public:
    explicit LineFitWindow(WindowServices& services, QWidget* parent = nullptr);

    // The line of the last successful calculation.
    const LineRecord& Line() const { return line_; }

protected:
    void Calculate() override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;

private:

    tabulon* grid_ = nullptr;
    QLabel* lblLine_ = nullptr;
    QFrame* frame1_ = nullptr;
    LineRecord line_;
};
