// The workbook window, shown at 900 × 600, on a sheet of 100 000 and 300 000 rows of
// five columns (code, X, Y, H, a Greek text): Ctrl+A, a cell written by a command
// with everything selected, a click on a column's header and Delete of that column,
// Delete with everything selected, a row inserted at the top as the commands insert
// it, and a cell written with one cell selected.
//
// The time of each is the longest the interface thread went without a pass of its
// event loop, from the action until the window had shown it (busy_ms, the largest
// over the iterations; the reported time is their mean). Ctrl+A also reports how far
// the process's peak memory grew while it ran (peak_MB), where the kernel lets the
// peak be reset. Goal: every action under 50 ms, and select-all adding no memory that
// grows with the sheet.

#include "platform/recovery/recovery_service.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/sheet_table_model.h"
#include "platform/spreadsheet/workbook_app.h"
#include "platform/spreadsheet/workbook_window.h"
#include "testing/peak_memory.h"
#include "testing/loop_watch.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

namespace {

using testing_support::LoopWatch;

// Runs the action from the event loop and lets the loop run on for a while after it,
// so that the change signal and the repaint it causes are counted too.
double busyMilliseconds(const std::function<void()>& action)
{
    LoopWatch watch;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        watch.start();
        action();
        QTimer::singleShot(60, &loop, &QEventLoop::quit);
    });
    loop.exec();
    return watch.longestMilliseconds();
}

void settle() { busyMilliseconds([] {}); }

void fillRows(workbook::Sheet& sheet, int rows, int col)
{
    for (int i = 1; i <= rows; ++i)
        switch (col) {
        case 1: sheet.setValue(i, 1, QStringLiteral("Σ%1").arg(i)); break;
        case 2: sheet.setValue(i, 2, 450000.0 + i * 0.125); break;
        case 3: sheet.setValue(i, 3, 4200000.0 - i * 0.375); break;
        case 4: sheet.setValue(i, 4, 100.0 + (i % 1000) * 0.001); break;
        default: sheet.setValue(i, 5, QStringLiteral("Οριοθέτηση %1").arg(i % 97)); break;
        }
}

// The workbook application with its window shown on a sheet of the given rows.
class ShownSheet {
public:
    explicit ShownSheet(int rows)
    {
        app_.recovery().setIntervalMs(INT_MAX);  // no recovery copy while timing
        auto book = std::make_unique<workbook::Workbook>();
        for (int col = 1; col <= 5; ++col)
            fillRows(book->activeSheet(), rows, col);
        book->setModified(false);
        app_.adopt(std::move(book));
        window_ = app_.window();
        window_->resize(900, 600);
        window_->show();
        QApplication::setActiveWindow(window_);
        table()->setFocus();
        settle();
    }
    ~ShownSheet()
    {
        app_.workbook()->setModified(false);
        window_->close();
    }
    ShownSheet(const ShownSheet&) = delete;
    ShownSheet& operator=(const ShownSheet&) = delete;

    workbook::Sheet& sheet() { return app_.workbook()->activeSheet(); }
    const workbook_app::SheetTableModel& model() const { return *window_->model(); }
    QTableView* table() { return window_->table(); }
    void selectFirstCell()
    {
        sheet().selectCell(1, 1);
        settle();
    }

private:
    QTemporaryDir dir_;
    recovery::Service service_{dir_.filePath(QStringLiteral("recovery"))};
    workbook_app::Application app_{service_};
    workbook_app::WorkbookWindow* window_ = nullptr;
};

// Times one action per iteration after an untimed preparation.
void timeActions(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& action)
{
    double longest = 0;
    for (auto _ : state) {
        prepare();
        const double busy = busyMilliseconds(action);
        longest = std::max(longest, busy);
        state.SetIterationTime(busy / 1000);
    }
    state.counters["busy_ms"] = longest;
}

void BM_SelectAll(benchmark::State& state)
{
    ShownSheet shown(static_cast<int>(state.range(0)));
    const auto indexesBefore = shown.model().indexesMade();
    double peakGrowth = 0;
    bool measured = true;
    timeActions(
        state, [&] { shown.selectFirstCell(); },
        [&] {
            const testing_support::PeakMemory memory;
            QTest::keyClick(shown.table(), Qt::Key_A, Qt::ControlModifier);
            QCoreApplication::processEvents();
            measured = measured && memory.measured();
            peakGrowth = std::max(peakGrowth, double(memory.growth()));
        });
    if (measured)
        state.counters["peak_MB"] = peakGrowth / (1 << 20);
    state.counters["indexes"] = double(shown.model().indexesMade() - indexesBefore) / double(state.iterations());
}

void BM_ChangeWithAllSelected(benchmark::State& state)
{
    ShownSheet shown(static_cast<int>(state.range(0)));
    QTest::keyClick(shown.table(), Qt::Key_A, Qt::ControlModifier);
    settle();
    double value = 0;
    timeActions(state, [] {}, [&] { shown.sheet().setValue(3, 2, ++value); });
}

void BM_ChangeWithOneCellSelected(benchmark::State& state)
{
    ShownSheet shown(static_cast<int>(state.range(0)));
    shown.selectFirstCell();
    double value = 0;
    timeActions(state, [] {}, [&] { shown.sheet().setValue(3, 2, ++value); });
}

// A click on column B's header, then Delete; the column is filled again between.
void BM_SelectAndDeleteColumn(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ShownSheet shown(rows);
    QHeaderView* header = shown.table()->horizontalHeader();
    const QPoint columnB(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    double selecting = 0, deleting = 0;
    for (auto _ : state) {
        fillRows(shown.sheet(), rows, 2);
        shown.selectFirstCell();
        const double select = busyMilliseconds([&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, columnB); });
        const double clear = busyMilliseconds([&] { QTest::keyClick(shown.table(), Qt::Key_Delete); });
        selecting = std::max(selecting, select);
        deleting = std::max(deleting, clear);
        state.SetIterationTime((select + clear) / 1000);
    }
    state.counters["select_ms"] = selecting;
    state.counters["delete_ms"] = deleting;
}

// Delete with everything selected (Ctrl+A); the sheet is filled again between.
void BM_DeleteAll(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ShownSheet shown(rows);
    timeActions(
        state,
        [&] {
            for (int col = 1; col <= 5; ++col)
                fillRows(shown.sheet(), rows, col);
            shown.selectFirstCell();
            QTest::keyClick(shown.table(), Qt::Key_A, Qt::ControlModifier);
            settle();
        },
        [&] { QTest::keyClick(shown.table(), Qt::Key_Delete); });
}

void BM_InsertRowAtTop(benchmark::State& state)
{
    ShownSheet shown(static_cast<int>(state.range(0)));
    shown.selectFirstCell();
    timeActions(state, [] {}, [&] { shown.sheet().insertRows(1, 1); });
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(300000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SelectAll)->Apply(sizes);
BENCHMARK(BM_ChangeWithAllSelected)->Apply(sizes);
BENCHMARK(BM_SelectAndDeleteColumn)->Apply(sizes);
BENCHMARK(BM_DeleteAll)->Apply(sizes);
BENCHMARK(BM_InsertRowAtTop)->Apply(sizes);
BENCHMARK(BM_ChangeWithOneCellSelected)->Apply(sizes);

}  // namespace
