#pragma once
// frmΤετράγωνο, the setting-out of a city block from its street axes. The data tab
// holds four linked tables: the symbols of the axis intersections and block corners
// (grdΣύμβολα), the intersections' coordinates or the axes' equations (grdΑξονες),
// the streets' widths and point counts (grdΠλάτη) and the plot frontages side by
// side (grdΑποστάσεις). The first table labels the next two, the point counts build
// the fourth. "calc" solves the block (surveying/city_block_solution.h) into the
// solution tab; the completion tab opens the windows that compute the block's inner
// points. "save" and "load" keep the tables in a report sheet "Τετράγωνο", "autocad"
// draws the solved block.

#include "core/records.h"
#include "workbench/computation_window.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <vector>

class CaptionLabel;
class QComboBox;
class QFrame;
class QTabWidget;
class Splitter;
namespace city_block {
struct Solution;
}

class CityBlockWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit CityBlockWindow(WindowServices& services, QWidget* parent = nullptr);

    QTabWidget* SSTab() const { return tabs_; }
    QComboBox* cmbAxon() const { return cmbAxon_; }
    tabulon* grdΣύμβολα() const { return symbols_; }
    tabulon* grdΑξονες() const { return axes_; }
    tabulon* grdΠλάτη() const { return streets_; }
    tabulon* grdΑποστάσεις() const { return frontages_; }
    tabulon* grdPoints() const { return points_; }
    Splitter* SplitPanel(int number) const;  // 1 … 4
    CaptionLabel* lblContinue(int index) const;

    std::int16_t Είδος_Δεδομένων() const { return kind_; }
    // The last calculation's axis intersections and block corners, the drawing's lists.
    const std::vector<PointRecord>& Διασταυρώσεις() const { return intersections_; }
    const std::vector<PointRecord>& Κορυφές() const { return corners_; }

    // The kind of known data chosen in cmbAxon (0 coordinates, 1 equations).
    void cmbAxon_Click(int index);
    // Opens the follow-up windows of a completion link (0 … 2) beside this window.
    void lblContinue_Click(int index);

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Data_Tab();
    void Build_Solution_Tab();
    void Build_Completion_Tab();
    void Set_Up_Tables();
    Splitter* Make_Splitter(QWidget* parent, const QString& name, const TwipsRect& rect, int orientation,
                            double leftTopSize, const QString& caption1, const QString& caption2);

    // The axis and street tables follow the symbols table.
    void Relabel_Tables();
    // grdΑποστάσεις from the point counts, each typed frontage kept with its side
    // and segment.
    void Rebuild_Segments();
    void Set_Axis_Columns(int kind);

    void Lay_Out_Tab(int index);

    void Show_Solution(const city_block::Solution& solution);
    void Draw_Solution();

    QTabWidget* tabs_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QFrame* Frame2_ = nullptr;
    QComboBox* cmbAxon_ = nullptr;
    std::array<Splitter*, 4> splitters_{};
    tabulon* symbols_ = nullptr;
    tabulon* axes_ = nullptr;
    tabulon* streets_ = nullptr;
    tabulon* frontages_ = nullptr;
    tabulon* points_ = nullptr;
    std::array<CaptionLabel*, 3> links_{};

    std::int16_t kind_ = 0;
    // The segments per side that grdΑποστάσεις was last built with; empty when
    // unknown (then typed frontages stay on their row numbers).
    std::vector<std::int32_t> segmentsPerSide_;
    std::vector<PointRecord> intersections_;
    std::vector<PointRecord> corners_;
};
