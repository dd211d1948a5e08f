#pragma once

// The three activities that read the update mailbox: the periodic update
// check (update timer), the same check on demand ("检查更新") and the notice
// check (notice timer), which opens the announcement window, whose text is
// fetched in turn. The mailbox work runs off the user-interface thread; its
// results come back there through the Desktop and are applied in the order
// the clerk has always seen: timer, message, browser, closing.

#include <functional>
#include <string>

#include "pagekit/BackgroundWork.h"
#include "pagekit/UpdateScan.h"
#include "workbench/NoticeBoard.h"
#include "workbench/Random.h"

namespace csb {

class Desktop;

class UpdateChecks {
public:
    // `unsavedWork` tells whether closing the program now would lose entries.
    UpdateChecks(Desktop& desktop, Random& random, std::function<bool()> unsavedWork);
    UpdateChecks(const UpdateChecks&) = delete;
    UpdateChecks& operator=(const UpdateChecks&) = delete;

    // Draws the first intervals: update 60 to 120 s, notice 10 to 18 s.
    void start();
    // Milliseconds; 0 stops the timer.
    int updateInterval() const { return m_updateInterval; }
    int noticeInterval() const { return m_noticeInterval; }
    // Runs when a finished check changed an interval above.
    void onTimersChanged(std::function<void()> listener) { m_timersChanged = std::move(listener); }

    // Update timer tick: a new interval, then the check, unless the one
    // started at an earlier tick is still at work.
    void tickUpdate();
    // "检查更新" clicked.
    void checkNow();
    // Notice timer tick.
    void tickNotice();

    NoticeBoard& notice() { return m_notice; }
    // Whether any mailbox work is under way (for tests).
    bool busy() const { return m_periodicRunning || m_onDemandRunning || m_noticeRunning || m_fetchRunning; }

private:
    void applyPeriodic(const UpdateScanResult& result);
    void applyOnDemand(const UpdateScanResult& result);
    void applyNotice(const NoticeScanResult& result);
    void applyNoticeText(const NoticeScanResult& result);
    void announceNewerVersion(const std::string& address);
    void openAddress(const std::string& address);
    void stopUpdateTimer();
    // Starts `scan` of the mailbox off this thread, its result to `apply`
    // here; false when there is no mailbox (or no thread).
    template <typename Result>
    bool startScan(Result (*scan)(const MailboxAccess&, const std::atomic<bool>*),
                   void (UpdateChecks::*apply)(const Result&));
    void timersChanged() {
        if (m_timersChanged) m_timersChanged();
    }

    Desktop& m_desktop;
    Random& m_random;
    std::function<bool()> m_unsavedWork;
    std::function<void()> m_timersChanged;
    int m_updateInterval = 0;
    int m_noticeInterval = 0;
    bool m_periodicRunning = false;
    bool m_onDemandRunning = false;
    bool m_noticeRunning = false;
    bool m_fetchRunning = false;
    bool m_announcing = false;
    NoticeBoard m_notice;
    // Last, so it goes first: no result arrives while the rest is going.
    BackgroundWork m_work;
};

}  // namespace csb
