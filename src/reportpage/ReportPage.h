#pragma once

// The report page: the monthly receipt and transfer reports, built from a
// folder of calculation files into ReportGrid (each file read through the
// hidden WorkGrid), and the commands that clear, open and save the report.
// Attaches its column-width handler to ReportGrid when constructed.

#include <optional>
#include <string>

#include "pagekit/PageServices.h"
#include "pagekit/SavedTexts.h"

namespace csb {

class ReportPage {
public:
    explicit ReportPage(PageServices& services);
    ReportPage(const ReportPage&) = delete;
    ReportPage& operator=(const ReportPage&) = delete;

    // "制作收货报表" / "制作调货报表": one row per calculation file of a chosen
    // folder, a blank row and a totals row, appended below what ReportGrid
    // holds. Returns true when rows were appended; false when the chooser was
    // cancelled or the folder could not be listed (the clerk was told).
    bool receiptReport();
    bool transferReport();

    // "清空数据": only the header row stays, with the receipt headers and
    // the sheet's stored look.
    void clearData();
    // "打开": a report file replaces the sheet. Returns true when one was opened.
    bool open();
    // "保存": asks for a title (suggesting this month's) until one is given, writes it into the header,
    // asks for a file and writes the sheet. Returns true when the file was
    // written.
    bool save();
    // "打印": asks for the report's title until one is given (cancel prints
    // nothing), then previews the sheet with its signature rows.
    void print();
    // "使用说明".
    void instructions();
    // "导出到Execl": true when the workbook was written.
    bool exportToSheet();

    // True when the sheet holds texts that were not saved since it was last
    // saved, opened or cleared (a report just made, say): what closing the
    // window would lose.
    bool modified() const { return m_report.rowCount() > 1 && m_saved.differs(m_report); }
    // The sheet as it is now counts as saved (start-up, after its layout).
    void markSaved() { m_saved.mark(m_report); }

    // The look of ReportGrid: widths, receipt headers, red remarks, stored
    // font and row height and, when asked, the stored column widths.
    void applyLayout(bool withStoredWidths);

    // Handler of ReportGrid's column-width-changed event.
    void onColumnWidthChanged();

    struct Kind;  // what tells the two reports apart

private:
    bool makeReport(const Kind& kind);
    // The report's title, asked for until one is given; nothing when cancelled.
    std::optional<std::string> askTitle(const char* prompt, const char* required);

    PageServices& m_services;
    Grid& m_report;
    Grid& m_work;
    SavedTexts m_saved;
    std::string m_folder;  // where the page's file dialogs start
};

// The title the save command suggests: "<year>年<month>月份收货清单报表".
std::string SuggestedReportTitle(YearMonth month);

}  // namespace csb
