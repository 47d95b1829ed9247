// The work of reading a drawing grows with the file, not with its square, and the
// report of what was left out stays short whatever the file names.

#include "platform/cad/drawing.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/tests/dxf_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace dxf_load_work_test {

using namespace cad;
using cad_testing::loadText;

namespace {

std::string layerRecord(const std::string& name) { return "0\nLAYER\n2\n" + name + "\n70\n0\n62\n7\n6\nCONTINUOUS\n"; }

std::string blockOf(const std::string& name)
{
    return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nPOINT\n8\n0\n10\n0\n20\n0\n30\n0\n"
           "0\nENDBLK\n8\n0\n";
}

}  // namespace

// Every layer and block name of the file is looked up many times (once per entity
// that uses it): the lookups compare no names one by one.
TEST(DxfLoadWork, LayerAndBlockLookupsDoNotScanTheTables)
{
    constexpr int n = 4000;
    std::string layers, blocks, entities;
    for (int i = 0; i < n; ++i) {
        layers += layerRecord("Layer" + std::to_string(i));
        blocks += blockOf("Block" + std::to_string(i));
        // Lines alternate between two layers far apart; the references name their
        // blocks in another case than the definitions.
        const std::string layer = "LAYER" + std::to_string(i % 2 == 0 ? i / 2 : n - 1 - i / 2);
        entities += "0\nLINE\n8\n" + layer + "\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
        entities += "0\nINSERT\n8\n" + layer + "\n2\nblock" + std::to_string(i) + "\n10\n0\n20\n0\n30\n0\n";
    }
    const std::string file = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n" +
                             "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
                             "0\nENDSEC\n0\nEOF\n";
    Drawing d;
    dxf::LoadReport report;
    const std::uint64_t before = d.nameComparisons();
    ASSERT_TRUE(loadText(file, d, report)) << report.error;
    const std::uint64_t comparisons = d.nameComparisons() - before;
    // A scan of the tables would compare about n * n / 2 names per lookup kind.
    EXPECT_LT(comparisons, 10u * n);

    EXPECT_TRUE(report.dropped.empty()) << dxf::droppedSummary(report);
    EXPECT_EQ(d.layers().count(), n + 1u);
    EXPECT_EQ(d.blocks().count(), static_cast<std::size_t>(n));
    ASSERT_EQ(d.modelSpace().count(), 2u * n);
    EXPECT_EQ(d.modelSpace().item(1)->layer(), "Layer0");
    EXPECT_EQ(d.modelSpace().item(2)->layer(), "Layer" + std::to_string(n - 1));
    EXPECT_EQ(static_cast<BlockReference*>(d.modelSpace().item(7))->name(), "Block3");
}

// The index follows the tables through removal and renaming, Greek names folded as
// the drawing compares them.
TEST(DxfLoadWork, TheTablesIndexFollowsRemovalAndRenaming)
{
    Drawing d;
    for (const char* name : {"A", "Σημεία", "C", "Όρια"})
        d.layers().add(name);
    d.layers().remove("a");
    EXPECT_EQ(d.layers().find("A"), nullptr);
    ASSERT_NE(d.layers().find("ΣΗΜΕΊΑ"), nullptr);
    EXPECT_EQ(d.layers().find("σημεία")->name, "Σημεία");
    EXPECT_EQ(d.layers().find("c")->name, "C");
    EXPECT_EQ(d.layers().find("όρια")->name, "Όρια");
    d.layers().rename("c", "Κτίρια");
    EXPECT_EQ(d.layers().find("C"), nullptr);
    EXPECT_EQ(d.layers().find("ΚΤΊΡΙΑ")->name, "Κτίρια");
    EXPECT_EQ(&d.layers().add("κτίρια"), d.layers().find("Κτίρια"));
    d.layers().rename("Κτίρια", "ΚΤΊΡΙΑ");  // only the case changes
    EXPECT_EQ(d.layers().find("κτίρια")->name, "ΚΤΊΡΙΑ");
    EXPECT_EQ(d.layers().count(), 4u);

    d.blocks().add("Φρεάτιο", {});
    d.blocks().add("B", {});
    d.blocks().remove("φρεάτιο");
    EXPECT_EQ(d.blocks().find("ΦΡΕΆΤΙΟ"), nullptr);
    EXPECT_EQ(d.blocks().find("b")->name(), "B");
}

// A file that names a new kind of entity on every line gives a report of a bounded
// number of lines: the largest counts first, then how many kinds more; every entity
// left out is still counted.
TEST(DxfLoadWork, TheReportOfManyKindsIsCut)
{
    constexpr int kinds = 5000;
    std::string entities = "0\nARC\n8\n0\n0\nARC\n8\n0\n0\nARC\n8\n0\n";
    for (int i = 0; i < kinds; ++i)
        entities += "0\nKIND" + std::to_string(i) + "\n8\n0\n";
    Drawing d;
    dxf::LoadReport report;
    ASSERT_TRUE(loadText("0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n", d, report));
    const int total = std::accumulate(report.dropped.begin(), report.dropped.end(), 0,
                                      [](int sum, const auto& kind) { return sum + kind.second; });
    EXPECT_EQ(total, kinds + 3);

    const std::vector<std::string> lines = dxf::droppedLines(report);
    ASSERT_EQ(lines.size(), dxf::kReportLines + 1);
    // Kinds counted more than once come before the single ones.
    EXPECT_NE(std::find(lines.begin(), lines.begin() + 2, "ARC: 3"), lines.begin() + 2);
    const std::size_t shownKinds = report.dropped.size();
    EXPECT_EQ(lines.back(), "… και άλλα " + std::to_string(shownKinds - dxf::kReportLines) + " είδη");
    const std::string summary = dxf::droppedSummary(report);
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), static_cast<long>(dxf::kReportLines + 1));
    EXPECT_LE(summary.size(), 4000u);
}

}  // namespace dxf_load_work_test
