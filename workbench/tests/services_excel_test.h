#pragma once
// ExcelTest on the workbook application of fresh window services on the documents,
// which the windows the test makes on those services share.

#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "workbench/tests/document_window_services.h"

// A base made before ExcelTest, which takes the services' workbook application.
struct ServicesFirst {
    DocumentWindowServices services;
};

class ServicesExcelTest : public ServicesFirst, public ExcelTest {
protected:
    ServicesExcelTest() : ExcelTest(services.workbook) {}
};
