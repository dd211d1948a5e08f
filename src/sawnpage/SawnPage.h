#pragma once

// The sawn page: a free-form sheet of sawn timber (SawnGrid) whose volumes,
// values and totals are recomputed every time its cursor moves, and the
// page's commands. Attaches its handlers to SawnGrid when constructed.

#include <optional>
#include <string>
#include <vector>

#include "grid/ChangedRows.h"
#include "pagekit/PageServices.h"
#include "pagekit/SavedTexts.h"
#include "pagekit/StyleSettings.h"
#include "sawnpage/SawnRules.h"

namespace csb {

class SawnPage {
public:
    explicit SawnPage(PageServices& services);
    SawnPage(const SawnPage&) = delete;
    SawnPage& operator=(const SawnPage&) = delete;

    // Commands of the page's buttons.
    void addRow();  // "增加行"
    // "打开": true when a file replaced the sheet (a file that cannot be
    // read, or a list of the log page, is named in a message and changes
    // nothing).
    bool open();
    // "保存": true when the file was written (a failure is named in a message).
    bool save();
    void clearData();     // "清空数据"
    void print();         // "打印"
    void instructions();  // "使用说明"
    // "导出到Execl": true when the workbook was written.
    bool exportToSheet();
    // "删除此行": removes one line of the sheet and recalculates it. The
    // header and the totals row are not lines: refused (false). The sheet
    // keeps at least one line to type into.
    bool deleteLine(int row);
    bool isLine(int row) const { return row >= 1 && row <= m_sawn.rowCount() - 2; }

    // True when the sheet holds lines and texts that were not saved since it
    // was last saved, opened or cleared: what closing the window would lose.
    bool modified() const;
    // The sheet as it is now counts as saved (start-up, after its layout).
    void markSaved() { m_saved.mark(m_sawn); }

    // Handlers (attached to SawnGrid; public so that views and tests can see
    // what runs). A recalculation computes only the lines written since the
    // last one; what it leaves is what computing every line would.
    void recalculate();
    bool onKeyDown(int key);
    void onColumnWidthChanged();

private:
    void computeLine(int row, bool precise);

    // What the last recalculation found for one line: the numbers its cells
    // show, the totals up to it and whether it was over the limit.
    struct LineResult {
        double bundles = 0, volume = 0, value = 0;
        SawnTotals sum;
        bool overLimit = false;
    };

    PageServices& m_services;
    Grid& m_sawn;
    SavedTexts m_saved;
    std::string m_folder;  // where the page's file dialogs start

    // Rows written since "增加行" styled them, and since a recalculation
    // coloured the remarks: only those are done again, so a long sheet grows
    // and recalculates without restyling every row each time.
    ChangedRows m_toStyle;
    ChangedRows m_toColour;
    ChangedRows m_toCompute;
    std::vector<LineResult> m_lines;  // row r at r - 1
    int m_overLimitLines = 0;
    bool m_linesPrecise = false;
    std::optional<StoredStyle> m_style;  // the style the rows were given last
};

}  // namespace csb
