#pragma once
// For tests and benchmarks: ordinary drawings of the size surveyors receive, built
// through the drawing's own interface. Coordinates are those of a national grid (six
// and seven digits with millimetres), as real plans have them.

#include "platform/cad/drawing.h"

#include <string>

namespace cad_testing {

// `lines` lines on a grid of a thousand a row, 20 x 15 m apart: at a million lines,
// the plainest big drawing.
inline void buildLines(cad::Drawing& d, int lines)
{
    for (int i = 0; i < lines; ++i) {
        const double x = 480000.0 + 20.0 * (i % 1000), y = 4200000.0 + 15.0 * (i / 1000);
        d.modelSpace().addLine({x, y, 0}, {x + 19.873, y + 3.481 * (i % 5 - 2), 0});
    }
}

// A city's cadastral plan: `lines` boundary lines spread over a dozen layers (parcels,
// buildings, roads...), a parcel number for every fifth line and a surveyed point for
// every fifth, each on layers of their own. At a million lines its file is about 100 MB.
inline void buildCadastralPlan(cad::Drawing& d, int lines)
{
    static const char* const kLineLayers[] = {"ΟΡΙΑ_ΓΕΩΤΕΜΑΧΙΩΝ", "ΚΤΙΡΙΑ", "ΟΔΟΙ", "ΠΕΖΟΔΡΟΜΙΑ", "ΡΕΜΑΤΑ",
                                              "ΟΙΚΟΔΟΜΙΚΕΣ_ΓΡΑΜΜΕΣ", "ΡΥΜΟΤΟΜΙΚΕΣ_ΓΡΑΜΜΕΣ", "ΠΕΡΙΦΡΑΞΕΙΣ",
                                              "ΥΠΟΣΤΕΓΑ", "ΑΙΓΙΑΛΟΣ", "ΟΡΙΑ_ΤΟΜΕΩΝ", "ΔΙΚΤΥΑ"};
    constexpr int kLayers = sizeof(kLineLayers) / sizeof(kLineLayers[0]);
    for (int i = 0; i < kLayers; ++i)
        d.layers().add(kLineLayers[i]);
    d.layers().add("ΚΑΕΚ");
    d.layers().add("ΣΗΜΕΙΑ");
    auto& model = d.modelSpace();
    for (int i = 0; i < lines; ++i) {
        // Parcels of 20 x 15 m in blocks of a thousand, each a few metres off the grid.
        const double x = 480000.0 + 20.0 * (i % 1000) + (i % 7) * 0.137;
        const double y = 4200000.0 + 15.0 * (i / 1000) + (i % 11) * 0.291;
        cad::LineEntity& line = model.addLine({x, y, 0}, {x + 19.873, y + 3.481 * (i % 5 - 2), 0});
        line.setLayer(kLineLayers[(i / 37) % kLayers]);
        if (i % 5 == 0) {
            cad::TextEntity& text = model.addText("ΚΑΕΚ 05" + std::to_string(120000000 + i), {x + 5, y + 5, 0}, 1.8);
            text.setLayer("ΚΑΕΚ");
        }
        if (i % 5 == 2) {
            cad::PointEntity& point = model.addPoint({x + 0.512, y + 0.274, 31.07 + (i % 997) * 0.013});
            point.setLayer("ΣΗΜΕΙΑ");
        }
    }
}

// A survey's labelled points: a block of a point with two attributes (code and
// height), placed `points` times, each with its own code and height. At 200 000 points
// its file is about 60 MB.
inline void buildLabelledPoints(cad::Drawing& d, int points)
{
    d.layers().add("ΣΗΜΕΙΑ_ΑΠΟΤΥΠΩΣΗΣ");
    cad::Block& mark = d.blocks().add("ΣΗΜΕΙΟ", {});
    mark.addPoint({0, 0, 0});
    mark.addAttribute(0.8, 0, "Κωδικός", {0.3, 0.3, 0}, "ΚΩΔ", "");
    mark.addAttribute(0.8, 0, "Υψόμετρο", {0.3, -1.1, 0}, "Η", "");
    auto& model = d.modelSpace();
    for (int i = 0; i < points; ++i) {
        const double x = 480000.0 + 3.173 * (i % 500) + (i % 13) * 0.011;
        const double y = 4200000.0 + 2.917 * (i / 500) + (i % 17) * 0.007;
        cad::BlockReference& ref = model.insertBlock({x, y, 0}, "ΣΗΜΕΙΟ", 1, 1, 1, 0);
        ref.setLayer("ΣΗΜΕΙΑ_ΑΠΟΤΥΠΩΣΗΣ");
        const auto attributes = ref.getAttributes();
        attributes[0]->setTextString("Σ" + std::to_string(i + 1));
        attributes[1]->setTextString(std::to_string(100 + i % 400) + "." + std::to_string(100 + i % 900).substr(1));
    }
}

}  // namespace cad_testing
