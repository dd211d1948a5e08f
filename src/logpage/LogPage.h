#pragma once

// The log page: the input row, the list with its totals row, the two
// recalculations that run whenever the list's cursor moves, and the page's
// commands. Attaches its handlers to InputGrid and LogGrid when constructed.

#include "pagekit/PageServices.h"

namespace csb {

class LogPage {
public:
    explicit LogPage(PageServices& services);
    LogPage(const LogPage&) = delete;
    LogPage& operator=(const LogPage&) = delete;

    // Commands of the page's buttons.
    void clearInput();    // "清空输入"
    void clearList();     // "清空列表"
    void open();          // "打开"
    void save();          // "保存"
    void instructions();  // "使用说明"

    // Handlers (attached to the grids; public so that views and tests can
    // see what runs).
    bool onInputKeyDown(int key);
    void onLogCurrentCellChanged();
    void onLogColumnWidthChanged();

    // Appends the input row as a new line and recalculates.
    void addLine();
    void fullRecalculation();
    void netOnlyRecalculation();

private:
    void finishRecalculation();
    bool precise() const { return m_services.precise(); }

    PageServices& m_services;
    Grid& m_input;
    Grid& m_log;
};

}  // namespace csb
