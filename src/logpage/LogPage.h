#pragma once

// The log page: the input row, the list with its totals row, the two
// recalculations that run whenever the list's cursor moves, and the page's
// commands. Attaches its handlers to InputGrid and LogGrid when constructed.

#include <optional>
#include <string>
#include <vector>

#include "grid/ChangedRows.h"
#include "logpage/LogRules.h"
#include "pagekit/PageServices.h"
#include "pagekit/SavedTexts.h"
#include "pagekit/StyleSettings.h"

namespace csb {

class LogPage {
public:
    explicit LogPage(PageServices& services);
    LogPage(const LogPage&) = delete;
    LogPage& operator=(const LogPage&) = delete;

    // Commands of the page's buttons.
    void clearInput();  // "清空输入"
    void clearList();   // "清空列表"
    // "打开": true when a file replaced the list (a file that cannot be
    // read, or a sheet of the sawn page, is named in a message and changes
    // nothing). The list's unloading fee rate goes back into the input row.
    bool open();
    // "保存": true when the file was written (a failure is named in a message).
    // The file keeps the input row's fee rate, which the list's totals were
    // computed with.
    bool save();
    void print();         // "打印"
    void instructions();  // "使用说明"
    // "导出到Execl": true when the workbook was written.
    bool exportToSheet();
    // "删除此行": removes one line of the list and recalculates it. The
    // header and the totals row are not lines: refused (false).
    bool deleteLine(int row);
    bool isLine(int row) const { return row >= 1 && row <= m_log.rowCount() - 2; }

    // True when the list holds lines and texts that were not saved since it
    // was last saved, opened or cleared: what closing the window would lose.
    bool modified() const { return m_log.rowCount() > 2 && m_saved.differs(m_log); }
    // The list as it is now counts as saved (start-up, after its layout).
    void markSaved() { m_saved.mark(m_log); }

    // Handlers (attached to the grids; public so that views and tests can
    // see what runs).
    bool onInputKeyDown(int key);
    void onLogCurrentCellChanged();
    void onLogColumnWidthChanged();

    // Appends the input row as a new line and recalculates.
    void addLine();
    // The full recalculation: every line's volume and value, the totals, the
    // unloading fee and the net value, then the list's style again. Lines
    // and rows that did not change since the last one keep what it gave
    // them, so one Enter costs the same in a long list as in a short one.
    void recalculate();
    // The same over every line and row, as after opening a list.
    void recalculateAll();
    // Only the net value, from the value and the fee the totals row shows
    // (what a move onto the fee or the value cell of the totals runs, so a
    // fee typed there is kept).
    void recalculateNet();

private:
    void finishRecalculation();
    void takeFeeRateFromList();
    void computeLine(int row, bool isPrecise);
    bool precise() const { return m_services.precise(); }

    // What the last recalculation found for one line: the numbers its cells
    // show, the totals up to it and whether it was over the limit.
    struct LineResult {
        double pieces = 0, volume = 0, value = 0;
        LogTotals sum;
        bool overLimit = false;
    };

    PageServices& m_services;
    Grid& m_input;
    Grid& m_log;
    SavedTexts m_saved;
    std::string m_folder;  // where the page's file dialogs start

    // Rows written since the last recalculation computed (or styled) them.
    ChangedRows m_toCompute;
    ChangedRows m_toStyle;
    std::vector<LineResult> m_lines;  // row r at r - 1
    int m_overLimitLines = 0;
    bool m_linesPrecise = false;
    std::optional<StoredStyle> m_style;  // the style the list was given last
};

}  // namespace csb
