#pragma once
// What the tests of the multiple resection and intersection windows share beside the
// network windows' own support: typing a table into a grid, the windows on the
// embedded workbook, answers to the approximate-values dialog, a step that never
// settles and the messages shown.

#include "controls/common/tests/qt_printers.h"
#include "core/messages.h"
#include "core/multiple_intersection_resection.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "workbench/tests/services_excel_test.h"
#include "grid/tabulon.h"
#include "networks/approx_values_dialog.h"
#include "networks/point_adjustment_window.h"
#include "network_window_support.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Types the rows from row 1 on, cell by cell from column 1.
inline void typeRows(tabulon& grid, const std::vector<QStringList>& rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            typeCell(grid, static_cast<int>(r) + 1, c + 1, rows[r][c]);
}

// A window on the embedded workbook, whose sheet dialogs the test accepts.
template <typename Window>
class WindowSheets : public ServicesExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        window.show();
    }
    void TearDown() override
    {
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }

    void save()
    {
        confirmNextSheetDialog(&window);
        press(window, "save");
    }
    void load()
    {
        confirmNextSheetDialog(&window);
        press(window, "load");
    }

    Window window{services};
};

// Works each approximate-values dialog once it is up with the next answer: the text
// typed and Enter, or Esc for none. Notes each dialog's caption and the text it came
// up with.
class ApproxDialogAnswers {
public:
    explicit ApproxDialogAnswers(std::vector<std::optional<QString>> answers) : answers_(std::move(answers))
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { answerIfUp(); });
        timer_.start(0);
    }

    QStringList captions;
    QStringList found;

private:
    void answerIfUp()
    {
        auto* dialog = qobject_cast<ApproxValuesDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == answered_ || next_ >= answers_.size())
            return;
        answered_ = dialog;
        captions << dialog->windowTitle();
        found << dialog->txtValue()->Text();
        const std::optional<QString> text = answers_[next_++];
        QLineEdit* box = dialog->txtValue()->textBox();
        if (!text) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        dialog->txtValue()->setText({});
        typeText(box, *text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    std::vector<std::optional<QString>> answers_;
    std::size_t next_ = 0;
    QPointer<ApproxValuesDialog> answered_;
    QTimer timer_;
};

// A step that never ends where it started: every pass moves M a metre east. Counts
// its calls.
struct RestlessStep {
    int* calls;
    AdjustmentOutcome<mthΣυνορθώσεις::PointFitResult> operator()(const std::vector<double>&,
                                                                 const std::vector<double>&,
                                                                 const std::vector<double>& observations,
                                                                 const PointRecord& start, const CoreContext&) const
    {
        ++*calls;
        mthΣυνορθώσεις::PointFitResult result;
        result.X = start.X + 1;
        result.Y = start.Y;
        result.residuals.assign(observations.size(), 0.0);
        return result;
    }
};

// The messages of the program's message box, "title|text" and type, in order.
inline std::vector<std::pair<std::string, int>> shown(const messages::ScopedAssistant& box)
{
    std::vector<std::pair<std::string, int>> list;
    for (const auto& request : box.requests())
        list.emplace_back(request.strLabels, request.AssistantType);
    return list;
}
