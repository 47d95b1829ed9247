#pragma once
// frmΣυνορθώσειςΕμπροσθ, the multiple forward intersection by angles: the new point M
// from three or more known points and two angles at each (from the previous point to
// M, from M to the next point, the points taken cyclically). The angle table follows
// the point codes by itself (SetAngleCodes); "calc" finds approximate coordinates by
// a forward intersection from the first two points, repeats the least-squares step
// until the rounded coordinates repeat and shows M, σo², σx, σy and every angle's
// residual. Both tables and the results are kept in a "Γωνιακή.Εμπροσθ." sheet.

#include "networks/point_adjustment_window.h"

#include <optional>

class Splitter;
class tabulon;

class MultipleIntersectionWindow : public PointAdjustmentWindow {
    Q_OBJECT
public:
    explicit MultipleIntersectionWindow(WindowServices& services, QWidget* parent = nullptr);

    // Grid(0) the point table, Grid(1) the angle table.
    tabulon* Grid(int index) const { return index == 0 ? points_ : index == 1 ? angles_ : nullptr; }
    Splitter* Splitter1() const { return splitter_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;

private:
    // How the typed angles follow a rebuilt angle table: by their angle codes after
    // points were added, removed or brought in (an angle no code takes stays in its
    // row when that row remains; new rows start empty), by position after a point
    // was renamed.
    enum class KeepAngles { ByCode, ByPosition };

    void SetAngleCodes(KeepAngles keep);
    // The angle codes of n points, in the angle table's order.
    QStringList Angle_Codes() const;
    // SetAngleCodes when the point table holds at least three points.
    void Follow_Points(KeepAngles keep);
    bool Check_Points();
    bool Check_Angles();
    void Write_Residuals(const std::vector<double>& residuals);
    void Shade_Residuals();
    void Save_Sheet() override;
    void Load_Sheet() override;

    tabulon* points_ = nullptr;
    tabulon* angles_ = nullptr;
    Splitter* splitter_ = nullptr;
};
