#pragma once

// Everything the main window owns, without pixels: the five grids, the three
// edit boxes, precise mode, the random generator and the timers' handlers.
// The Qt window draws it and forwards input to it; tests and the command line
// drive it directly.

#include <memory>
#include <string>
#include <vector>

#include "grid/Grid.h"
#include "pagekit/EditBox.h"
#include "pagekit/PageServices.h"
#include "workbench/NoticeBoard.h"
#include "workbench/Random.h"

namespace csb {

class Desktop;
class LogPage;
class ReportPage;
class SawnPage;
class SettingsStore;
class UpdateChecks;

class Workbench {
public:
    Workbench(SettingsStore& settings, Desktop& desktop);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // The start-up handler of the main window: seeds the random generator,
    // draws the timer intervals, restores the remembered texts (creating the
    // settings file at a first start), lays out and styles every grid,
    // applies the stored column widths, clears the input row and arms the
    // hint-colour timer.
    void start(unsigned seed);

    // ---- the grids (log page: inputGrid, logGrid; sawn page: sawnGrid;
    // report page: reportGrid and the hidden workGrid) --------------------
    Grid inputGrid;
    Grid logGrid;
    Grid sawnGrid;
    Grid reportGrid;
    Grid workGrid;

    // ---- the edit boxes ----------------------------------------------------
    EditBox companyBox;
    EditBox logCustomerBox;
    EditBox sawnCustomerBox;

    // ---- precise mode ("精确计算") -------------------------------------------
    bool precise() const { return m_precise; }
    // The button was clicked: the mode flips, then both lists recalculate
    // whole under it (every line's value, the totals, fee and net).
    void clickPrecise();

    // ---- timers ------------------------------------------------------------
    // Intervals in milliseconds; 0 means the timer does not run.
    int hintTimerInterval() const { return m_hintInterval; }
    int updateTimerInterval() const;
    int noticeTimerInterval() const;
    // Runs when a mailbox check that finished changed the update or notice
    // timer's interval (the ticks' own changes are read after each tick).
    void onTimersChanged(std::function<void()> listener);
    // New random text colours for the two page hints (log, then sawn).
    void tickHint();
    // The periodic update check, and the notice check; both read the update
    // mailbox off the user-interface thread.
    void tickUpdate();
    void tickNotice();
    // 0x00BBGGRR; black until the first tick.
    Color logHintColor() const { return m_logHintColor; }
    Color sawnHintColor() const { return m_sawnHintColor; }

    // ---- the update mailbox ------------------------------------------------
    // "检查更新".
    void checkForUpdate();
    // The announcement window's content, opened by the notice check.
    NoticeBoard& notice();
    UpdateChecks& updateChecks() { return *m_updates; }
    // Whether a list, sheet or report holds entries that closing would lose.
    bool hasUnsavedWork() const;

    // ---- closing -----------------------------------------------------------
    // The pages holding entries not saved since they were typed, opened, made
    // or cleared (their names, as the clerk knows them); empty when closing
    // loses nothing.
    std::vector<std::string> unsavedPages() const;
    // The window is asked to close: when a page holds unsaved entries the
    // clerk is asked whether to close anyway. True when it may close.
    bool mayClose();

    // ---- focus -------------------------------------------------------------
    // Gives a grid the keyboard focus: the desktop moves it there and the
    // grid's got-focus handler runs.
    void focus(Grid& grid);
    // The view reports a focus change the user made (the view itself has
    // raised the grid's got-focus event).
    void noteFocus(Grid* grid) { m_focused = grid; }
    Grid* focusedGrid() const { return m_focused; }

    // ---- log page ----------------------------------------------------------
    // "清空输入": empties the input row, focuses InputGrid, cursor to (1, 0).
    void clearInput();
    LogPage& logPage() { return *m_logPage; }

    // ---- sawn page ---------------------------------------------------------
    SawnPage& sawnPage() { return *m_sawnPage; }

    // ---- report page -------------------------------------------------------
    ReportPage& reportPage() { return *m_reportPage; }

    // The folder of the running program, where "使用说明" writes its document.
    void setProgramDir(std::string dir) { m_services.programDir = std::move(dir); }
    const std::string& programDir() const { return m_services.programDir; }

    Random& random() { return m_random; }
    SettingsStore& settings() { return m_settings; }
    Desktop& desktop() { return m_desktop; }
    // What the page objects are built on.
    PageServices& services() { return m_services; }

private:
    void loadRememberedTexts();
    void bindBoxToKey(EditBox& box, const char* key);
    Color drawColor();

    SettingsStore& m_settings;
    Desktop& m_desktop;
    Random m_random;
    bool m_precise = false;
    Grid* m_focused = nullptr;
    int m_hintInterval = 0;
    Color m_logHintColor = 0;
    Color m_sawnHintColor = 0;
    PageServices m_services;

    // The page objects hold each page's handlers and commands, attached to
    // the grids' hooks when they are built:
    std::unique_ptr<LogPage> m_logPage;        // entry, recalculation, list commands
    std::unique_ptr<SawnPage> m_sawnPage;      // sheet recalculation and commands
    std::unique_ptr<ReportPage> m_reportPage;  // reports and their commands
    // Last, so that it goes first: no mailbox result arrives after the pages.
    std::unique_ptr<UpdateChecks> m_updates;
};

}  // namespace csb
