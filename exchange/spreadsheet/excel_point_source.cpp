/*
 * Passes the point reader's connect and look-up calls on to the namespace's functions, through one
 * shared object built on first use.
 */
#include "exchange/spreadsheet/excel_point_source.h"

#include "exchange/spreadsheet/excel_commands.h"

namespace ΕντολέςEXCEL {

bool ExcelPointSource::EXCEL_Connect() { return ΕντολέςEXCEL::EXCEL_Connect(); }

PointRecord ExcelPointSource::EXCEL_Find_Point(const std::string& code) { return ΕντολέςEXCEL::EXCEL_Find_Point(code); }

ExcelPointSource& Excel_Point_Source()
{
    static ExcelPointSource source;
    return source;
}

}  // namespace ΕντολέςEXCEL
