#pragma once
// For tests and benchmarks: small drawings whose frames ask a great deal of painting,
// each a few kilobytes as a file, built through the drawing's own interface.

#include "platform/cad/drawing.h"
#include "platform/cad/frame_renderer.h"

#include <chrono>
#include <cstddef>
#include <limits>
#include <string>

namespace cad_testing {

// Bounds that no frame of the heavy drawings reaches within minutes: only a cancel ends it.
inline const cad::FrameBounds kUnboundedFrames{std::numeric_limits<std::size_t>::max() / 4,
                                               std::numeric_limits<std::size_t>::max() / 4,
                                               std::chrono::minutes(10)};

// One line 0.001 long in block B; block A places B 10 000 times on a 100 x 100 grid;
// block C places A 500 times, nearly on one place; the model space places C
// `placementsOfC` times, nearly on one place. Every placement of A shows on screen,
// each of its references of B lies below a pixel.
inline void buildDotsUnderAPixel(cad::Drawing& d, int placementsOfC)
{
    d.blocks().add("B", {}).addLine({0, 0, 0}, {0.001, 0, 0});
    cad::Block& a = d.blocks().add("A", {});
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            a.addReference({double(i), double(j), 0}, "B", 1, 1, 1, 0);
    cad::Block& c = d.blocks().add("C", {});
    for (int k = 0; k < 500; ++k)
        c.addReference({k * 0.01, 0, 0}, "A", 1, 1, 1, 0);
    for (int k = 0; k < placementsOfC; ++k)
        d.modelSpace().addReference({0, k * 0.01, 0}, "C", 1, 1, 1, 0);
}

// A unit square in block S; block G places S on a 100 x 100 grid, two units apart;
// the model space places G 2 500 times on one place. Zoomed in, nearly every
// reference of S lies outside the view, yet each placement of G crosses it.
inline void buildReferencesOutsideTheView(cad::Drawing& d)
{
    cad::Block& s = d.blocks().add("S", {});
    s.addLine({0, 0, 0}, {1, 0, 0});
    s.addLine({1, 0, 0}, {1, 1, 0});
    s.addLine({1, 1, 0}, {0, 1, 0});
    s.addLine({0, 1, 0}, {0, 0, 0});
    cad::Block& g = d.blocks().add("G", {});
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j)
            g.addReference({2.0 * i, 2.0 * j, 0}, "S", 1, 1, 1, 0);
    for (int k = 0; k < 2500; ++k)
        d.modelSpace().addReference({0, 0, 0}, "G", 1, 1, 1, 0);
}

// Points marked by a circle and a cross as high as the view ($PDMODE 35, $PDSIZE
// -100): block P holds 1 000 points on a 40 x 25 grid, placed `references` times side
// by side; then `modelPoints` points of the model space's own.
inline void buildLargePointMarks(cad::Drawing& d, int references, int modelPoints = 0)
{
    d.setVariable("PDMODE", 35);
    d.setVariable("PDSIZE", -100.0);
    if (references > 0) {
        cad::Block& p = d.blocks().add("P", {});
        for (int i = 0; i < 1000; ++i)
            p.addPoint({double(i % 40), double(i / 40), 0});
        for (int k = 0; k < references; ++k)
            d.modelSpace().addReference({50.0 * (k % 100), 30.0 * (k / 100), 0}, "P", 1, 1, 1, 0);
    }
    for (int i = 0; i < modelPoints; ++i)
        d.modelSpace().addPoint({double(i % 200), double(i / 200), 0});
}

// A solid hatch whose one boundary is 50 whole circles of radius 100, each a curved
// edge, their centres a unit apart.
inline cad::HatchLoop overlappingCirclesLoop(double x, double y)
{
    cad::HatchLoop loop;
    for (int i = 0; i < 50; ++i) {
        cad::HatchCurve circle;
        circle.from = loop.vertices.size();
        circle.centre = {x + i, y, 0};
        circle.majorX = 100;
        circle.start = 0;
        circle.end = 360;
        loop.vertices.push_back(circle.startPoint());
        loop.curves.push_back(circle);
    }
    return loop;
}

// Block H holds one such hatch, placed `references` times nearly on one place; then
// `modelHatches` such hatches of the model space's own, likewise.
inline void buildOverlappingHatches(cad::Drawing& d, int references, int modelHatches = 0)
{
    if (references > 0) {
        d.blocks().add("H", {}).addHatch(1, "SOLID", false).appendLoop(overlappingCirclesLoop(0, 0));
        for (int k = 0; k < references; ++k)
            d.modelSpace().addReference({k * 0.01, 0, 0}, "H", 1, 1, 1, 0);
    }
    for (int k = 0; k < modelHatches; ++k)
        d.modelSpace().addHatch(1, "SOLID", false).appendLoop(overlappingCirclesLoop(k * 0.01, 0));
}

// Block BIG holds 10 000 lines 9 long, a thousandth apart; the model space places it
// 10 000 times on a 100 x 100 grid, 10 apart.
inline void buildLargeBlockManyTimes(cad::Drawing& d)
{
    cad::Block& big = d.blocks().add("BIG", {});
    for (int i = 0; i < 10000; ++i)
        big.addLine({0, i / 1000.0, 0}, {9, i / 1000.0, 0});
    for (int j = 0; j < 10000; ++j)
        d.modelSpace().addReference({10.0 * (j % 100), 10.0 * (j / 100), 0}, "BIG", 1, 1, 1, 0);
}

// How far a view of 800 x 600 is zoomed in from the extents of buildLongTextManyTimes
// for the texts to cross it with glyphs 100 pixels high, far from both their ends
// (x 222 222 for 2 000 000 letters).
inline double longTextZoom(std::size_t letters)
{
    return 222222.0 * static_cast<double>(letters) / 2000000.0;
}

// Block T holds one text of `letters` letters, a unit high; the model space places it
// 1 000 times, a thousandth apart. As a file it is as large as the text.
inline void buildLongTextManyTimes(cad::Drawing& d, std::size_t letters)
{
    d.blocks().add("T", {}).addText(std::string(letters, 'x'), {0, 0, 0}, 1.0);
    for (int k = 0; k < 1000; ++k)
        d.modelSpace().addReference({0, k * 0.001, 0}, "T", 1, 1, 1, 0);
}

}  // namespace cad_testing
