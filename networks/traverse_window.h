#pragma once
// frmΌδευση, the traverse: from the known station B (back-sight A) through n new
// stations to the known station C (fore-sight D). The user types the four known
// points, the n + 2 angles and the n + 1 sides; "calc" adjusts the traverse and shows
// the corrections, the adjusted stations, the misclosures and their tolerances for
// the chosen scale, terrain and class. The stations leave the window through its
// points menu; the traverse is kept in an "Όδευση" report sheet (traverse_report.cpp).

#include "workbench/computation_window.h"

#include <QString>
#include <array>
#include <cstdint>

class CaptionLabel;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QTabWidget;
class Splitter;
class tabulon;

class TraverseWindow : public ComputationWindow {
    Q_OBJECT
public:
    // The angles grid holds n + 2 rows, and the grid's rows are 16-bit.
    static constexpr int kMaxStations = 32765;

    explicit TraverseWindow(WindowServices& services, QWidget* parent = nullptr);

    // Asks for n and sizes the grids; 0 or a cancel closes the window.
    bool Asks_For_Vertices() const override { return true; }
    void AskForVertices() override;

    // Grid(0) known points, Grid(1) angles, Grid(2) sides, Grid(3) solution.
    tabulon* Grid(int index) const { return grids_.at(static_cast<std::size_t>(index)); }
    QPlainTextEdit* txtLimit(int index) const { return txtOutput(2 + index); }
    QComboBox* cmbScale() const { return cmbScale_; }
    CaptionLabel* lblClass() const { return lblClass_; }
    CaptionLabel* lblTerrain() const { return lblTerrain_; }
    QPushButton* cmdPoints() const { return cmdPoints_; }
    QMenu* mnuPointsMenu() const { return mnuPointsMenu_; }
    QTabWidget* SSTab1() const { return tabs_; }
    int n() const { return n_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Measurements_Tab();
    void Build_Options_Frame();
    void SetGridHeaders();
    void Size_Grids();
    void Place_Controls();
    void Place_Pane(QWidget& pane);

    // Grid events, by the grid's index.
    void Grid_BeforeEdit(int index, qint16 row, qint16 col);
    void Grid_AfterEdit(int index, qint16 row, qint16 col, const QString& newValue);
    void Grid_MouseDown(int index, qint16 button, float x, float y);
    void Copy_Known_Codes();
    void Clear_Computation();

    bool Read_Observations(std::vector<double>& angles, std::vector<double>& sides);
    void Show_Points_Menu(const QPoint& globalPos);
    void Save_Points_To_Excel();
    void Mark_Points_In_CAD();

    // The report sheet (traverse_report.cpp, with Save_Sheet and Load_Sheet).
    bool Accept_Sheet_Count();
    void Write_Sheet_Blocks();
    void Read_Sheet_Blocks();

    std::array<tabulon*, 4> grids_{};
    QTabWidget* tabs_ = nullptr;
    Splitter* splitter_ = nullptr;
    QWidget* pictures_[2] = {nullptr, nullptr};
    QWidget* solutionPage_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QComboBox* cmbScale_ = nullptr;
    CaptionLabel* lblClass_ = nullptr;
    CaptionLabel* lblTerrain_ = nullptr;
    QPushButton* cmdPoints_ = nullptr;
    QMenu* mnuPointsMenu_ = nullptr;
    int n_ = 0;
    int loadedN_ = 0;
    std::int16_t classTag_ = 1;    // 1 primary, 2 secondary
    std::int16_t terrainTag_ = 1;  // 1 flat, 2 inclined
    QString editedText_;           // the cell's text when its edit began
};
