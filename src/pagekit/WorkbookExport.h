#pragma once

// "导出到Execl", the same on every page: asks for a file name and writes the
// page's grid into it as a spreadsheet workbook.

#include <string>

namespace csb {

class Desktop;
class Grid;

// Shows the save dialog (the process's current folder, the filter
// "Excel 文件(*.xlsx)", no proposed name, the default title) and writes `grid`
// as a workbook under the chosen name; a text being typed into a cell is
// kept in it first, as moving off the cell would keep it. Success and
// failure are both told in a message; a failure names the file and the
// reason and leaves a file that was there untouched. Returns true when the
// workbook was written; false on cancel or failure.
bool ExportGridToWorkbook(Desktop& desktop, Grid& grid);

// The name the workbook is written under: a name without an extension gets
// ".xlsx", and ".xls" becomes ".xlsx", so that the older format's extension
// never names a file in the newer one. Any other name stays as chosen.
std::string WorkbookFileName(const std::string& chosen);

}  // namespace csb
