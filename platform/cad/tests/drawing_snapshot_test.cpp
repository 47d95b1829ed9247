// The drawing's snapshot follows its changes: an edit copies the pages it touched and
// shares the rest with the snapshot before, whatever the drawing's size, also while a
// frame paints the snapshot before; a snapshot never changes once taken and holds what
// the file writer and zoom to extents read; the container drops erased entities page
// by page and still finds each entity by its number.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/heavy_drawings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <thread>

namespace drawing_snapshot_test {

using namespace cad;

namespace {

constexpr int kWaitMilliseconds = 60000;
// Two drawings' sizes, of some 10 000 and 200 000 lines, whose last pages hold as many.
constexpr int kSmall = 10 * static_cast<int>(kPageEntities) + 100;
constexpr int kLarge = 200 * static_cast<int>(kPageEntities) + 100;

void addLines(Drawing& d, int count)
{
    for (int i = 0; i < count; ++i)
        d.modelSpace().addLine({double(i % 100), double(i / 100), 0}, {i % 100 + 0.5, double(i / 100), 0});
}

// The entities copied into snapshot pages by the snapshot after an edit.
std::uint64_t copiesAfter(Drawing& d, const std::function<void(Drawing&)>& edit)
{
    (void)d.snapshot();
    const std::uint64_t before = d.entitiesCopiedToSnapshots();
    edit(d);
    (void)d.snapshot();
    return d.entitiesCopiedToSnapshots() - before;
}

// A point-marking block: a point and a code beside it.
void addPointBlock(Drawing& d)
{
    Block& block = d.blocks().add("Σημείο", {});
    block.addPoint({});
    block.addAttribute(1.0, 0, "Κωδικός", {1, 1, 0}, "CODE", "1");
}

const Entity* itemAt(const DrawingSnapshot::Pages& pages, std::size_t index, const DrawingSnapshot::Item** item)
{
    for (const auto& page : pages) {
        if (index < page->items.size()) {
            *item = &page->items[index];
            return reinterpret_cast<const Entity*>(page->keys[index]);
        }
        index -= page->items.size();
    }
    return nullptr;
}

}  // namespace

// Each edit copies at most a page of entities into the next snapshot, the same number
// in a drawing of some 10 000 entities as in one of 200 000; a snapshot of an unchanged
// drawing is the one kept, and copies nothing.
TEST(DrawingSnapshot, AnEditCopiesTheSameFewEntitiesWhateverTheDrawingsSize)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> edit;
    } edits[] = {
        {"nothing", [](Drawing&) {}},
        {"a line added", [](Drawing& d) { d.modelSpace().addLine({0, 0, 0}, {1, 1, 0}); }},
        {"a line moved", [](Drawing& d) { d.modelSpace().item(d.modelSpace().count() / 2)->move({}, {1, 1, 0}); }},
        {"a line erased", [](Drawing& d) { d.modelSpace().item(d.modelSpace().count() / 3)->erase(); }},
        {"an erased line freed", [](Drawing& d) {
             d.modelSpace().item(7)->erase();
             (void)d.modelSpace().count();
         }},
        {"a colour", [](Drawing& d) { d.modelSpace().item(5)->setColor(1); }},
        {"a labelled point", [](Drawing& d) {
             d.modelSpace().insertBlock({3, 3, 0}, "Σημείο", 1, 1, 1, 0).getAttributes()[0]->setTextString("Σ1");
         }},
        {"a layer's colour", [](Drawing& d) { d.layers().setColor("0", 3); }},
        {"a point added to a block", [](Drawing& d) { d.blocks().item("Σημείο").addPoint({2, 0, 0}); }},
    };
    for (const auto& e : edits) {
        std::uint64_t copies[2] = {};
        for (const int size : {kSmall, kLarge}) {
            Drawing d;
            addPointBlock(d);
            addLines(d, size);
            copies[size == kLarge] = copiesAfter(d, e.edit);
        }
        EXPECT_EQ(copies[0], copies[1]) << e.name;
        EXPECT_LE(copies[1], 2 * kPageEntities) << e.name;
    }
    Drawing d;
    addLines(d, 3000);
    const auto kept = d.snapshot();
    EXPECT_EQ(d.snapshot(), kept);
}

// While a frame paints the drawing (a frame of minutes, which only a cancel ends), an
// edit makes the view take a new snapshot that shares the rest with the frame's: the
// same few entities copied in a drawing of 10 000 lines as in one of 200 000.
TEST(DrawingSnapshot, AnEditWhileAFrameIsOutCopiesTheSameFewEntities)
{
    std::uint64_t copies[2] = {};
    for (const int size : {kSmall, kLarge}) {
        Drawing d;
        cad_testing::buildDotsUnderAPixel(d, 500);
        addLines(d, size);
        DrawingView view;
        view.resize(400, 300);
        view.setFrameBounds(cad_testing::kUnboundedFrames);
        view.show();
        view.setDrawing(&d);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.frameInProgress(); }, kWaitMilliseconds));
        const std::uint64_t before = d.entitiesCopiedToSnapshots();
        d.modelSpace().addLine({0, 0, 0}, {50, 50, 0});
        view.update();
        // The frame of the edited drawing takes the place of the one out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.cancelledFrames() == 1; }, kWaitMilliseconds));
        EXPECT_TRUE(view.frameInProgress());
        copies[size == kLarge] = d.entitiesCopiedToSnapshots() - before;
    }
    EXPECT_EQ(copies[0], copies[1]);
    EXPECT_LE(copies[1], kPageEntities);
}

// A snapshot taken before edits of every kind writes, after them, the file it wrote
// before them; the next snapshot shares the pages the edits did not touch and holds
// the edits.
TEST(DrawingSnapshot, ASnapshotKeepsTheDrawingAsItWasAndTheNextHoldsTheEdits)
{
    Drawing d;
    addPointBlock(d);
    addLines(d, 3 * static_cast<int>(kPageEntities));
    TextEntity& text = d.modelSpace().addText("Α", {0, 0, 0}, 2);
    Hatch& hatch = d.modelSpace().addHatch(1, "SOLID", false);
    hatch.appendLoop({true, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, {}});
    BlockReference& point = d.modelSpace().insertBlock({10, 10, 0}, "Σημείο", 1, 1, 1, 0);
    d.layers().add("Άλλο");

    const auto before = d.snapshot();
    const std::string written = dxf::toDxfText(*before);
    d.modelSpace().item(1)->move({}, {1000, 0, 0});
    text.setTextString("Ω");
    hatch.rotate({}, M_PI / 2);
    point.getAttributes()[0]->setTextString("Σ7");
    d.blocks().item("Σημείο").addPoint({5, 5, 0});
    d.layers().rename("Άλλο", "Τρίτο");
    d.setVariable("PDMODE", 3);
    const auto after = d.snapshot();

    // Compared whole: a report of the difference of two files this long would take minutes.
    EXPECT_TRUE(dxf::toDxfText(*before) == written);
    ASSERT_EQ(after->model.size(), before->model.size());
    EXPECT_NE(after->model[0], before->model[0]);
    EXPECT_EQ(after->model[1], before->model[1]);
    EXPECT_EQ(after->model[2], before->model[2]);
    EXPECT_NE(after->model[3], before->model[3]);

    // The edited drawing, read back from what the next snapshot writes.
    Drawing again;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::readDrawing(again, dxf::toDxfText(*after), "after.dxf", report)) << report.error;
    const auto& moved = static_cast<const LineEntity&>(*again.modelSpace().item(1));
    EXPECT_EQ(moved.startPoint(), (Point3{1001, 0, 0}));
    const std::size_t last = again.modelSpace().count() - 1;
    EXPECT_EQ(static_cast<const TextEntity&>(*again.modelSpace().item(last - 2)).textString(), "Ω");
    const auto& turned = static_cast<const Hatch&>(*again.modelSpace().item(last - 1));
    EXPECT_NEAR(turned.loops()[0].vertices[1].y, 4.0, 1e-12);  // (4, 0) turned a quarter about the origin
    const auto& reference = static_cast<const BlockReference&>(*again.modelSpace().item(last));
    EXPECT_EQ(reference.getAttributes()[0]->textString(), "Σ7");
    EXPECT_EQ(again.blocks().item("Σημείο").count(), 3u);
    EXPECT_NE(again.layers().find("Τρίτο"), nullptr);
    EXPECT_EQ(again.pointMode(), 3);
}

// The snapshot's extents are the drawing's: references follow what their blocks (and
// the blocks those hold) come to hold while the pages of the references stand, and a
// reference whose content lands past the range of doubles is left out.
TEST(DrawingSnapshot, TheExtentsFollowTheBlocksThatReferencesPlace)
{
    Drawing d;
    d.modelSpace().addLine({0, 0, 0}, {10, 10, 0});
    Block& inner = d.blocks().add("Μέσα", {});
    inner.addLine({0, 0, 0}, {1, 1, 0});
    d.blocks().add("Έξω", {}).addReference({0, 0, 0}, "Μέσα", 1, 1, 1, 0);
    d.modelSpace().addReference({100, 100, 0}, "Έξω", 2, 2, 1, 0);  // the line lands at 100..102
    Block& far = d.blocks().add("Μακριά", {});
    far.addLine({0, 0, 0}, {1, 1, 0});
    d.blocks().add("Πέρα", {}).addReference({0, 0, 0}, "Μακριά", 1e300, 1e300, 1, 0);
    d.modelSpace().addReference({-5, -5, 0}, "Πέρα", 1e300, 1e300, 1, 0);  // lands past the range

    const struct {
        const char* name;
        std::function<void()> edit;
        Extents expected;
    } steps[] = {
        {"as built", [] {}, {-5, -5, 102, 102}},
        {"the inner block grows", [&] { inner.addLine({0, 0, 0}, {5, -60, 0}); }, {-5, -20, 110, 102}},
        {"the inner block shrinks", [&] { inner.item(1)->erase(); }, {-5, -5, 102, 102}},
        {"the outer reference moves", [&] { d.modelSpace().item(1)->move({}, {0, 10, 0}); }, {-5, -5, 102, 112}},
    };
    for (const auto& step : steps) {
        step.edit();
        const Extents e = d.snapshot()->extents;
        EXPECT_EQ(e.minX, step.expected.minX) << step.name;
        EXPECT_EQ(e.minY, step.expected.minY) << step.name;
        EXPECT_EQ(e.maxX, step.expected.maxX) << step.name;
        EXPECT_EQ(e.maxY, step.expected.maxY) << step.name;
        const Extents live = d.extents();
        EXPECT_TRUE(e.minX == live.minX && e.minY == live.minY && e.maxX == live.maxX && e.maxY == live.maxY)
            << step.name;
    }
}

// Removing a layer or a block numbers the rest afresh, and moving a block's origin
// moves what its references place: the snapshot after each follows it.
TEST(DrawingSnapshot, RemovalsAndABlocksOriginAreFollowed)
{
    Drawing d;
    d.layers().add("Α");
    d.layers().add("Β");
    d.setActiveLayer("Β");
    d.modelSpace().addPoint({1, 1, 0});
    d.blocks().add("Χ", {});
    d.blocks().add("Ψ", {}).addPoint({});
    d.modelSpace().addReference({10, 0, 0}, "Ψ", 1, 1, 1, 0);
    d.setActiveLayer("0");
    const auto reference = [&](const DrawingSnapshot& s) -> const DrawingSnapshot::Reference& {
        const DrawingSnapshot::Item* item = nullptr;
        itemAt(s.model, 1, &item);
        return s.model[0]->references[item->index];
    };
    const auto pointLayer = [&](const DrawingSnapshot& s) {
        const DrawingSnapshot::Item* item = nullptr;
        itemAt(s.model, 0, &item);
        return s.layerName(*item);
    };
    (void)d.snapshot();

    d.layers().remove("Α");
    EXPECT_EQ(pointLayer(*d.snapshot()), "Β");
    d.blocks().remove("Χ");
    const auto afterRemoval = d.snapshot();
    ASSERT_EQ(reference(*afterRemoval).block, 0);
    EXPECT_EQ(afterRemoval->blocks[0]->name, "Ψ");
    d.blocks().item("Ψ").setOrigin({1, 2, 0});
    // The block's origin lands on the insertion point.
    EXPECT_EQ(reference(*d.snapshot()).placement.apply(Point3{1, 2, 0}), (Point3{10, 0, 0}));
}

// A writer given a cancel flag that is set fails and writes nothing: the copy kept
// before stays as it was, and no file comes where there was none.
TEST(DrawingSnapshot, ACancelledWriteWritesNothing)
{
    Drawing d;
    addLines(d, 10000);
    QTemporaryDir folder;
    const std::string kept = folder.filePath("kept.dxf").toStdString();
    const std::string fresh = folder.filePath("fresh.dxf").toStdString();
    ASSERT_TRUE(dxf::saveRecoveryCopy(*d.snapshot(), kept).ok);
    const QByteArray before = cad_testing::fileBytes(QString::fromStdString(kept));
    d.modelSpace().addLine({0, 0, 0}, {1, 0, 0});

    std::atomic<bool> cancel{true};
    EXPECT_FALSE(dxf::saveRecoveryCopy(*d.snapshot(), kept, &cancel).ok);
    EXPECT_FALSE(dxf::saveDrawing(*d.snapshot(), fresh, {}, &cancel).ok);
    EXPECT_EQ(dxf::toDxfText(*d.snapshot(), nullptr, &cancel), "");
    EXPECT_EQ(cad_testing::fileBytes(QString::fromStdString(kept)), before);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(fresh)));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.dxf"});

    cancel = false;
    EXPECT_TRUE(dxf::saveRecoveryCopy(*d.snapshot(), kept, &cancel).ok);
    EXPECT_NE(cad_testing::fileBytes(QString::fromStdString(kept)), before);
}

// Entities erased across pages are dropped page by page: numbers, order and count
// follow, small pages join, entities added after them come last, and the snapshot
// holds the same entities in the same order.
TEST(EntityContainerPages, ErasedEntitiesGoPageByPageAndNumbersFollow)
{
    Drawing d;
    const int total = 5 * static_cast<int>(kPageEntities) + 17;
    addLines(d, total);
    std::vector<Entity*> kept;
    const std::vector<Entity*> all = d.modelSpace().entities();
    for (int i = 0; i < total; ++i) {
        // Every third entity stays, and none of the second page.
        const bool stays = i % 3 == 0 && (i < int(kPageEntities) || i >= 2 * int(kPageEntities));
        if (stays)
            kept.push_back(all[std::size_t(i)]);
        else
            all[std::size_t(i)]->erase();
    }
    kept.push_back(&d.modelSpace().addPoint({7, 7, 0}));
    ASSERT_EQ(d.modelSpace().count(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(d.modelSpace().item(i), kept[i]) << i;
    EXPECT_EQ(d.modelSpace().entities(), kept);
    EXPECT_THROW(d.modelSpace().item(kept.size()), DrawingError);

    const auto s = d.snapshot();
    EXPECT_EQ(s->modelCount, kept.size());
    EXPECT_LT(s->model.size(), 5u);  // pages a third full join
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DrawingSnapshot::Item* item = nullptr;
        ASSERT_EQ(itemAt(s->model, i, &item), kept[i]) << i;
    }

    // Entities that joined another page are copied with it when they change.
    for (const std::size_t i : {std::size_t(500), kept.size() - 1})
        kept[i]->setColor(1);
    const auto next = d.snapshot();
    for (const std::size_t i : {std::size_t(500), kept.size() - 1}) {
        const DrawingSnapshot::Item* item = nullptr;
        itemAt(next->model, i, &item);
        EXPECT_EQ(item->color, 1) << i;
    }

    // A page left small joins one that changed before the last snapshot, not since.
    const std::size_t joining = kept.size() - 10;
    for (std::size_t i = 700; i < joining; ++i)
        kept[i]->erase();
    kept.erase(kept.begin() + 700, kept.begin() + static_cast<std::ptrdiff_t>(joining));
    ASSERT_EQ(d.modelSpace().count(), kept.size());
    const auto joined = d.snapshot();
    EXPECT_EQ(joined->model.size(), 1u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DrawingSnapshot::Item* item = nullptr;
        ASSERT_EQ(itemAt(joined->model, i, &item), kept[i]) << i;
    }
}

// Edits, zooms, snapshots written on another thread, and views closed while frames
// run: nothing is lost or torn (the thread checker's build runs this too), and the
// last frame shows the last edit.
TEST(DrawingSnapshot, EditsZoomsWritesAndClosesWhileFramesRun)
{
    Drawing d;
    cad_testing::buildDotsUnderAPixel(d, 5);
    addLines(d, 5000);
    QTemporaryDir folder;
    std::unique_ptr<DrawingView> view;
    const auto showView = [&] {
        view = std::make_unique<DrawingView>();
        view->resize(400, 300);
        view->setFrameBounds(cad_testing::boundsWithoutTimeGuard());
        view->show();
        view->setDrawing(&d);
    };
    for (int round = 0; round < 12; ++round) {
        if (!view)
            showView();
        std::thread writer([snapshot = d.snapshot(), path = folder.filePath("copy.dxf").toStdString()] {
            EXPECT_TRUE(dxf::saveRecoveryCopy(*snapshot, path).ok);
        });
        for (int k = 0; k < 5; ++k) {
            d.modelSpace().addLine({double(k), double(round), 0}, {k + 0.5, double(round), 0});
            d.modelSpace().item(std::size_t(round * 7 + k))->move({}, {0.25, 0, 0});
            view->zoomBy(k % 2 ? 1.2 : 1 / 1.1, QPointF(200, 150));
            QTest::qWait(2);
        }
        writer.join();
        if (round % 3 == 2)
            view.reset();  // while its frame is being made
    }
    if (!view)
        showView();
    d.modelSpace().addLine({-1000, -1000, 0}, {1000, 1000, 0}).setColor(1);
    view->zoomExtents();
    ASSERT_TRUE(cad_testing::waitForFrame(*view));
    EXPECT_TRUE(cad_testing::colourNear(view->grab().toImage(), view->toScreen(-500, -500), qRgb(255, 0, 0)));
}

}  // namespace drawing_snapshot_test
