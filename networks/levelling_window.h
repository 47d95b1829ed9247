#pragma once
// frmΧωροσταθμικό, the levelling network: N vertices numbered 1 … N, one row per pair
// of vertices for its observed height difference (and optionally its levelling
// distance), the benchmarks ticked with their heights; "calc" adjusts the network by
// least squares and shows the heights of the other vertices, the standard error of
// unit weight and the residuals. The network is kept in a "Χωροστ." report sheet.

#include "workbench/computation_window.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Splitter;
class tabulon;

class LevellingWindow : public ComputationWindow {
    Q_OBJECT
public:
    // The pair rows N(N − 1)/2 must fit the grid's rows (and its 16-bit row events).
    static constexpr int kMaxVertices = 256;

    explicit LevellingWindow(WindowServices& services, QWidget* parent = nullptr);

    // Asks for N and builds the pair and point rows; 0 or a cancel closes the window.
    bool Asks_For_Vertices() const override { return true; }
    void AskForVertices() override;

    tabulon* Grid() const { return grid_; }
    tabulon* GridRep() const { return gridRep_; }
    Splitter* Splitter1() const { return splitter_; }
    int N() const { return n_; }

protected:
    void Calculate() override;
    void Erase_Window(bool hadResult) override;
    void Save_Sheet() override;
    void Load_Sheet() override;
    void Lay_Out() override;

private:
    // One pair row with a height difference, as "calc" read it.
    struct PairObservation {
        std::int32_t row = 0;
        double heightDifference = 0.0;
        std::optional<double> length;
    };
    // A ticked vertex: its row and its height as typed, restored by "erase".
    struct Benchmark {
        std::int32_t row = 0;
        QString height;
    };

    void CreatePairRows();
    void SetGridHeaders();
    std::optional<std::vector<PairObservation>> Read_Observations();
    std::optional<std::vector<Benchmark>> Read_Benchmarks(std::size_t observationCount);
    void Restore_Input();
    void Clear_All();
    bool Accept_Sheet_Count();
    void Read_Sheet_Blocks();
    void Write_Sheet_Blocks();

    tabulon* grid_ = nullptr;
    tabulon* gridRep_ = nullptr;
    Splitter* splitter_ = nullptr;
    int n_ = 0;
    int loadedN_ = 0;                   // the count of the sheet being loaded
    std::vector<Benchmark> benchmarks_;  // those of the last computation
};
