#pragma once
// frmΕμβαδά, polygon areas: the area of a polygon from its vertices typed in one
// grid, as rectangular coordinates (X, Y) or as polar coordinates from one station
// (distance S, direction θ). The grid offers the main window's grid menu, and the
// data and the area are kept in a report sheet of the kind "Εμβαδό".

#include "workbench/computation_window.h"

#include <QStringList>

#include <cstdint>

class PolygonAreasWindow : public ComputationWindow {
    Q_OBJECT
public:
    explicit PolygonAreasWindow(WindowServices& services, QWidget* parent = nullptr);

    enum CoordinateKind : std::int16_t { Rectangular = 1, Polar = 2 };
    // The coordinates the grid holds (Είδος_Συντεταγμένων).
    std::int16_t Είδος_Συντεταγμένων() const { return kind_; }
    // 0 while no area is shown, else the kind it was computed from.
    std::int16_t Υπολογισμένο_Εμβαδό() const { return computedFrom_; }
    std::int16_t Δεκαδικά_Εμβαδού() const { return areaDecimals_; }

    tabulon* Grid() const { return grid_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    bool Toolbar_Key(const QString& key) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;

private:
    void Set_Kind(CoordinateKind kind);
    // What the area is computed from: the coordinate kind and the numbers of every
    // point row as the grid holds them.
    QStringList Area_Inputs() const;
    // Drops the shown area once its inputs have changed (an edit, a row inserted or
    // deleted, points brought in, the other kind), so that no area of other points is
    // shown or saved.
    void Drop_Stale_Area();

    tabulon* grid_ = nullptr;
    QWidget* frame1_ = nullptr;
    QLabel* lblLine_ = nullptr;
    std::int16_t kind_ = Rectangular;
    std::int16_t computedFrom_ = 0;
    std::int16_t areaDecimals_ = 0;
    QStringList computedInputs_;
};
