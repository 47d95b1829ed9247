#pragma once
// The workbook's side of a "#code" look-up for the point reader: the shell installs
// Excel_Point_Source() as point_sources::PointSources::spreadsheet at start.

#include "core/point_sources.h"

namespace ΕντολέςEXCEL {

class ExcelPointSource final : public point_sources::SpreadsheetPoints {
public:
    bool EXCEL_Connect() override;
    PointRecord EXCEL_Find_Point(const std::string& code) override;
};

// The one instance, living as long as the program.
ExcelPointSource& Excel_Point_Source();

}  // namespace ΕντολέςEXCEL
