#pragma once
// What the tests of the grid windows share: where a cell lies on the grid (cellCentre,
// from window_test_support.h), and the report-sheet sequences on the embedded workbook
// with the main window's hiding and showing recorded and the sheet dialogs answered as
// the user does.

#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/load_from_excel_dialog.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "workbench/tests/services_excel_test.h"
#include "grid/tabulon.h"
#include "window_test_support.h"  // cellCentre

#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

// A fresh workbook, and the main window's hide, show and
// return window recorded in mainWindow.
class ReportSheetTest : public ServicesExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        auto& hooks = services.excel().Shell_Hooks();
        hooks.hideMainWindow = [this] { mainWindow.push_back("hide"); };
        hooks.showMainWindow = [this] { mainWindow.push_back("show"); };
        hooks.showReturnWindow = [this] { mainWindow.push_back("return"); };
    }
    void TearDown() override
    {
        if (app().visibleWindow())
            app().visibleWindow()->hide();
        ExcelTest::TearDown();
    }

    // Answers the next save or load dialog with Ok (or Cancel), the save dialog with
    // the description typed first; context ends the wait when it goes.
    static void answerNextSheetDialog(QObject* context, bool ok = true, const QString& description = {})
    {
        QTimer::singleShot(0, context, [ok, description] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* save = dynamic_cast<ΕντολέςEXCEL::frmSaveToExcel*>(modal)) {
                save->txtDescription()->setText(description);
                (ok ? save->cmdOk() : save->cmdCancel())->click();
            } else if (auto* load = dynamic_cast<ΕντολέςEXCEL::frmLoadFromExcel*>(modal)) {
                (ok ? load->cmdOk() : load->cmdCancel())->click();
            }
        });
    }

    std::vector<std::string> mainWindow;
};
