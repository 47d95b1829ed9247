#pragma once
// FitWindow: what the four fit windows (a straight line, two parallel lines, two
// perpendicular lines, a circle) share on the computation-window frame.
//
//   - Size: a fit window is given by its outer size in twips, as the user sees it,
//     and may be sized by the user down to 5000 × 4000; Set_Outer_Height changes its
//     height as a variant switch does.
//   - Point grids "Grid(i)" (SetupPointGrid): code, X, Y and the residual column,
//     which is read-only and shaded in every row, also in the rows the grid adds; one
//     empty input row at the end, so that the data rows are 1 … Rows − 1
//     (Point_Count). Erase_Point_Grid, Find_Invalid_Point, Read_Grid_Points,
//     Show_Residuals, Clear_Residuals.
//   - Panels: a frame ("Frame1", "Frame2") that holds result captions and boxes,
//     placed in its own coordinates (Add_Panel, Into_Panel).
//   - The messages of the platform's critical box that several windows share, and
//     the end of a repeated fit without a result (Tell_Unfinished).
//   - Report sheets: Write_Statistics writes a statistics box one item to a row.
//
//     class CircleFitWindow : public FitWindow {
//         … FitWindow(services, Outer_Spec(window_names::frmΣυν_Κύκλος, "Συνόρθωση Κύκλου",
//                                "Manual\\Manual_Syn_Circ.htm", 5900, 4500), parent)
//         … grid_ = SetupPointGrid(0, 90);
//     };

#include "core/line_fits.h"
#include "core/repeated_adjustment.h"
#include "workbench/computation_window.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

class QFrame;
class tabulon;

class FitWindow : public ComputationWindow {
    Q_OBJECT
public:
    // The colour of the residual column, &H00E0E0E0.
    static constexpr std::int32_t kResidualShade = 0x00E0E0E0;

    // The stepped fits the window repeats: the routines themselves unless a test has
    // put in others (ScopedFitSteps).
    mthΣυνορθώσεις::FitSteps& Repeated_Steps() { return steps_; }

protected:
    FitWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent);

    // The toolbar buttons of the report sheet.
    static ToolbarButton Save_Key();
    static ToolbarButton Load_Key();

    // A window windowSpec from the outer size in twips (the window's frame and caption
    // included); fit windows may be sized by the user.
    static WindowSpec Outer_Spec(const QString& name, const QString& caption, const QString& helpPage,
                                 double outerWidth, double outerHeight);
    // Sets the window's outer height in twips.
    void Set_Outer_Height(double outerHeight);

    // ---- Point grids ---------------------------------------------------------------
    // The point grid "Grid(index)": "Κωδ." 40 pixels wide, "X", "Y" (numeric) and
    // "Εκτ.Σφαλμ." (read-only, shaded) each width pixels wide; one empty input row;
    // the grid context menu on the right button.
    tabulon* SetupPointGrid(int index, int width);
    // No data rows, four columns, one empty input row with the cursor on its first
    // cell, the residual column shaded.
    void Erase_Point_Grid(tabulon& grid) const;
    // The data rows: all but the empty input row at the end.
    static int Point_Count(const tabulon& grid);

    // A data row whose X or Y is not a number, and the point's name in the message:
    // its code, or "στη γραμμή" and the row number when it has none.
    struct InvalidPoint {
        std::int32_t row = 0;
        QString name;
    };
    // The first such row of the data rows, or none.
    std::optional<InvalidPoint> Find_Invalid_Point(tabulon& grid) const;
    // "Το σημείο <name> δεν είναι έγκυρο".
    static QString Invalid_Point_Text(const InvalidPoint& point);

    // X (column 2) and Y (column 3) of the data rows, as numbers.
    mthΣυνορθώσεις::PointLists Read_Grid_Points(tabulon& grid) const;
    // The points of a window's one grid, or none after the window's message: every
    // data row must be a point ("Σφάλμα - Εισαγωγή σημείων" naming the first that is
    // not), and there must be at least `minimum`.
    std::optional<mthΣυνορθώσεις::PointLists> Read_Checked_Points(tabulon& grid, int minimum);
    // The largest decimals among the values of the lists, plus AddPrecision.
    std::int16_t Fit_Decimals(std::initializer_list<const std::vector<double>*> lists) const;

    // Column 4 of the data rows: each value as the program writes numbers ("." as the
    // decimal point, rounded to the decimals, no trailing zeros, never "-0").
    static void Show_Residuals(tabulon& grid, const std::vector<double>& values, int decimals);
    // Empties column 4 of every row.
    static void Clear_Residuals(tabulon& grid);

    // ---- Results --------------------------------------------------------------------
    // The results gone: flag, link look, output boxes and the residual columns; the
    // points stay.
    void Clear_Results();
    // Two toolbar buttons of which one is pressed (a variant, a mode): shows `option`
    // pressed (also when it was pressed again) and, when it differs from `current`,
    // clears the results, which belong to the other, and makes it current.
    void Select_Option(const QString& key0, const QString& key1, int option, int& current);

    // ---- Panels ------------------------------------------------------------------------
    // A frame named as given, at a rectangle of the window.
    QFrame* Add_Panel(const QString& name, const TwipsRect& rect);
    // Moves a control into the panel, at a rectangle of the panel.
    static void Into_Panel(QWidget* control, QFrame* panel, const TwipsRect& rect);

    // ---- Messages ----------------------------------------------------------------------
    // "Σφάλμα - Εισαγωγή σημείων" / "Χρειάζονται τουλάχιστον <minimum> σημεία …".
    void Tell_Too_Few_Points(int minimum);
    // "ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη" / "Η συνόρθωση αυτών των σημείων δεν μπορεί να γίνει. …".
    void Tell_Fit_Impossible();
    // What the window says when a repeated fit ends without a result: nothing after a
    // failure the routine has reported, Tell_Fit_Impossible when a pass has no
    // solution, and at the bound "ΣΦΑΛΜΑ - Αδύνατη Ζαρμέτη" / "Δεν προέκυψε σύγκλιση
    // κατά την επαναληπτική διαδικασία.".
    void Tell_Unfinished(adjustment::RepeatEnd end);

    // ---- Report sheets ------------------------------------------------------------------
    // "save" and "load" run these.
    void Save_Sheet() override = 0;
    void Load_Sheet() override = 0;
    // Each TAB-separated item of the statistics in column A of its own row, from the
    // active cell on, with report style 3.
    void Write_Statistics(const QString& statistics);

    // "σo" and the superscript two.
    static inline const QString kSigmaZeroSquared = QStringLiteral("σo²");

    void Erase_Window(bool hadResult) override;

private:
    mthΣυνορθώσεις::FitSteps steps_;
};
