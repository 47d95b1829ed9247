#pragma once
// ExcelTest on the workbook application of a fresh workbench, which the windows the
// test makes on that workbench share.

#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "workbench/workbench.h"

// A base made before ExcelTest, which takes the workbench's workbook application.
struct WorkbenchFirst {
    Workbench workbench;
};

class WorkbenchExcelTest : public WorkbenchFirst, public ExcelTest {
protected:
    WorkbenchExcelTest() : ExcelTest(workbench.workbook) {}
};
