#pragma once
// frmΣυνορθώσειςΟπισθ, the multiple resection: the station M from four or more known
// points and, at each, the distance from the point to M (mode 1, "opisthPle") or the
// angle at M from each point to the next (mode 2, "opisthGon"). The window finds
// approximate coordinates itself, repeats the least-squares step until the rounded
// coordinates repeat and shows M, σo², σx, σy and every observation's residual. In
// mode 2 it asks for new approximate coordinates (frmApproxValues) whenever 1000
// passes have not settled. The table and results are kept in a report sheet of the
// mode's kind.
//
// The shell opens it in mode 1; the angle command sets the opening flag
// ΆνοιγμαΠολΟπισθΜεγωνιακή first, and the window switches itself to mode 2 when it
// is shown.

#include "networks/point_adjustment_window.h"

#include <optional>

class QLabel;
class tabulon;

class MultipleResectionWindow : public PointAdjustmentWindow {
    Q_OBJECT
public:
    enum Mode { ByDistances = 1, ByAngles = 2 };

    explicit MultipleResectionWindow(WindowServices& services, QWidget* parent = nullptr);

    // The public flag: true until the window has switched itself to mode 2.
    bool ΆνοιγμαΠολΟπισθΜεγωνιακή() const
    {
        return Pending_Opening_Flag() == window_contract::OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή;
    }

    int mode() const { return mode_; }
    tabulon* Grid() const { return grid_; }
    QLabel* lblGrid() const { return lblGrid_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;
    bool Takes_Opening_Flag(window_contract::OpeningFlag flag) const override;
    void Apply_Opening_Flag(window_contract::OpeningFlag flag) override;

private:
    struct Table;

    void Set_Mode(Mode mode);
    std::optional<Table> Read_Table();
    std::optional<PointRecord> Approximate_Point(const Table& table);
    void Write_Residuals(const std::vector<double>& residuals, std::int16_t decimals);
    void Clear_Residuals();
    // The results flag, the boxes, the residual column and the link; the table stays.
    void Erase_Results();
    const std::string& Kind() const;
    void Save_Sheet() override;
    void Load_Sheet() override;

    tabulon* grid_ = nullptr;
    QLabel* lblGrid_ = nullptr;
    int mode_ = ByDistances;
};
