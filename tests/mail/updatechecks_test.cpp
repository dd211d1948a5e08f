// The update checks and the notice check as the window runs them: the
// mailbox work off the user-interface thread, its results applied when the
// desktop runs what was posted back, against the real POP3 server's
// mailboxes and against servers that misbehave.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../MailServers.h"
#include "../TestDrive.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/BackgroundWork.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/texts.h"
#include "sawnpage/SawnLayout.h"
#include "workbench/NoticeBoard.h"
#include "workbench/UpdateChecks.h"
#include "workbench/Workbench.h"
#include "workbench/texts.h"

namespace csb {
namespace {

using test::HostileServer;
using test::MailFixture;
using Message = ScriptedDesktop::Message;

// The caption of the newer-version message, and the caption the expected messages must carry.
const std::string kNewerCaption = "新版本更新：";

// With an empty address the message simply has nothing between the two phrases.
std::string Newer(const std::string& address) {
    return "有新版本，请到官网地址：" + address + "下载新版本更新使用！";
}
std::string Current(const std::string& address) {
    return "您使用的是最新的v3.9电脑版本，您可到官网地址：" + address + "查看版本信息！";
}

// A Workbench started on a ScriptedDesktop; onTimersChanged counts every change of the timers in
// m_timerChanges.
class UpdateChecksTest : public ::testing::Test {
protected:
    UpdateChecksTest() {
        // m_drive and m_env are members, so they exist before the constructor body makes the
        // store.
        m_store = std::make_unique<SettingsStore>(SettingsStore::DefaultPath());
        m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
        m_bench->start(7);
        m_bench->onTimersChanged([this] { ++m_timerChanges; });
    }
    // The workbench goes first; then background work gets up to five seconds to end before the
    // desktop and the servers it uses are destroyed with the fixture.
    ~UpdateChecksTest() override {
        m_bench.reset();
        BackgroundWork::waitForAll(std::chrono::seconds(5));
    }

    void SetUp() override {
        if (!MailFixture::get().ready()) GTEST_FAIL() << "the loopback mail servers did not start";
    }

    // Mailbox access goes through the environment, as for the window.
    void useMailbox(const std::string& account) { m_env.set(MailFixture::get().access(account)); }
    void useMailbox(const MailboxAccess& access) { m_env.set(access); }
    // The mailbox is a misbehaving server's.
    void useMailbox(const HostileServer& server, int timeoutMs) {
        // The fixture's "unused" account keeps every other setting; only the mailbox address and
        // the time-out change.
        MailboxAccess access = MailFixture::get().access("unused");
        access.pop3Address = server.address();
        access.timeoutMs = timeoutMs;
        m_env.set(access);
    }
    Workbench& bench() { return *m_bench; }
    // Runs what the checks post back until none is at work any more.
    void finishChecks() {
        // The mailbox work runs off this thread, and its results are applied only when
        // runPostedUntil runs what it posted, until no check is busy.
        ASSERT_TRUE(m_desktop.runPostedUntil([this] { return !m_bench->updateChecks().busy(); }))
            << "a check did not finish";
    }

    test::TestDrive m_drive;
    test::UpdateEnvironment m_env;
    ScriptedDesktop m_desktop;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Workbench> m_bench;
    // Counts the onTimersChanged calls.
    int m_timerChanges = 0;
};

TEST_F(UpdateChecksTest, APeriodicCheckThatFindsTheVersionStopsItselfSilently) {
    useMailbox("address-then-version");
    // The update timer is running once the workbench has started.
    ASSERT_GT(bench().updateTimerInterval(), 0);
    bench().tickUpdate();
    // The tick only starts the work; nothing is applied until the posted results run.
    EXPECT_TRUE(bench().updateChecks().busy()) << "the tick only starts the check";
    finishChecks();
    // A found version stops the timer (interval 0) with exactly one timer change, and shows, opens
    // and closes nothing.
    EXPECT_EQ(bench().updateTimerInterval(), 0);
    EXPECT_EQ(m_timerChanges, 1);
    EXPECT_TRUE(m_desktop.messages.empty());
    EXPECT_TRUE(m_desktop.opened.empty());
    EXPECT_EQ(m_desktop.closeRequests, 0);
}

// A button check always shows one message: the current-version text when the version mail is
// found, otherwise the newer text with a close request. The address is opened when there is one.
TEST_F(UpdateChecksTest, TheButtonTellsWhatTheMailboxSays) {
    const struct {
        const char* account;
        Message message;
        const char* opened;  // "" when nothing may be opened
        int closes;
    } cases[] = {
        {"address-then-version",
         {Current("https://caisuanbao.test/download"), "提示："},
         "https://caisuanbao.test/download",
         0},
        {"version-first", {Current(""), "提示："}, "", 0},
        {"two-addresses",
         {Current("https://caisuanbao.test/second"), "提示："},
         "https://caisuanbao.test/second",
         0},
        {"no-version",
         {Newer("https://caisuanbao.test/new"), kNewerCaption},
         "https://caisuanbao.test/new",
         1},
        {"empty", {Newer(""), kNewerCaption}, "", 1},
        {"near-misses",
         {Newer("https://caisuanbao.test/near"), kNewerCaption},
         "https://caisuanbao.test/near",
         1},
        {"encoded-gbk",
         {Current("https://caisuanbao.test/下载/gbk"), "提示："},
         "https://caisuanbao.test/下载/gbk",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        // A fresh desktop for each case; the same workbench stays.
        m_desktop = ScriptedDesktop{};
        useMailbox(c.account);
        // Noted so the current-version cases can show that the button left the timer as it was.
        const int interval = bench().updateTimerInterval();
        bench().checkForUpdate();
        finishChecks();
        ASSERT_EQ(m_desktop.messages.size(), 1u);
        EXPECT_EQ(m_desktop.messages[0], c.message);
        // An empty expected address means nothing may be opened.
        EXPECT_EQ(m_desktop.opened, std::string(c.opened).empty() ? std::vector<std::string>{}
                                                                  : std::vector<std::string>{c.opened});
        EXPECT_EQ(m_desktop.closeRequests, c.closes);
        if (c.closes == 0) {
            EXPECT_EQ(bench().updateTimerInterval(), interval) << "the timer is left running";
        }
    }
}

TEST_F(UpdateChecksTest, ANewerVersionFoundByTheTimerAnnouncesItAndCloses) {
    useMailbox("no-version");
    bench().tickUpdate();
    finishChecks();
    EXPECT_EQ(m_desktop.messages,
              (std::vector<Message>{{Newer("https://caisuanbao.test/new"), kNewerCaption}}));
    EXPECT_EQ(m_desktop.opened, std::vector<std::string>{"https://caisuanbao.test/new"});
    EXPECT_EQ(m_desktop.closeRequests, 1);
    EXPECT_EQ(bench().updateTimerInterval(), 0);
}

TEST_F(UpdateChecksTest, ANewerVersionLeavesTheProgramOpenWhileEntriesAreUnsaved) {
    useMailbox("no-version");
    const struct {
        const char* what;
        // Each case enters unsaved work of one kind.
        std::function<void(Workbench&)> enter;
    } cases[] = {
        {"a line typed into the log list",
         [](Workbench& b) {
             // Length, diameter and pieces, then addLine puts the line into the log list.
             b.inputGrid.setText(kInputRow, inputcol::kLength, "4");
             b.inputGrid.setText(kInputRow, inputcol::kDiameter, "20");
             b.inputGrid.setText(kInputRow, inputcol::kPieces, "3");
             b.logPage().addLine();
         }},
        {"a length typed into the sawn sheet",
         [](Workbench& b) { b.sawnGrid.setText(1, sawncol::kLength, "4"); }},
        {"a report row",
         [](Workbench& b) {
             b.reportGrid.appendRow();
             b.reportGrid.setText(1, 0, "x.Kv");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old workbench is dropped before its desktop is replaced, and a new one is made
        // against the fresh desktop, so entries from the previous case do not carry over.
        m_bench.reset();
        m_desktop = ScriptedDesktop{};
        m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
        m_bench->start(7);
        EXPECT_FALSE(bench().hasUnsavedWork());
        c.enter(bench());
        EXPECT_TRUE(bench().hasUnsavedWork());
        bench().checkForUpdate();
        finishChecks();
        // With unsaved work the message is still shown and the address still opened; only the
        // close request is held back.
        EXPECT_EQ(m_desktop.messages.size(), 1u);
        EXPECT_EQ(m_desktop.opened.size(), 1u);
        EXPECT_EQ(m_desktop.closeRequests, 0);
    }
}

TEST_F(UpdateChecksTest, OnceTheListIsSavedANewerVersionClosesTheProgram) {
    useMailbox("no-version");
    bench().inputGrid.setText(kInputRow, inputcol::kLength, "4");
    bench().inputGrid.setText(kInputRow, inputcol::kDiameter, "20");
    bench().logPage().addLine();
    bench().checkForUpdate();
    finishChecks();
    // The unsaved line holds back the first close.
    EXPECT_EQ(m_desktop.closeRequests, 0);

    // Answers the save dialog with a file on the test drive.
    m_desktop.saveFileAnswers.push_back((m_drive.root() / "lot.Kv").string());
    ASSERT_TRUE(bench().logPage().save());
    EXPECT_FALSE(bench().hasUnsavedWork());
    bench().checkForUpdate();
    finishChecks();
    // The desktop is not reset, so both checks' messages are counted.
    EXPECT_EQ(m_desktop.messages.size(), 2u);
    EXPECT_EQ(m_desktop.closeRequests, 1);
}

TEST_F(UpdateChecksTest, OfflineAndFailuresAreNeverANewerVersion) {
    const std::string closed = "127.0.0.1:" + std::to_string(test::ClosedPort());
    // The two servers live through every case; the lambdas take them by reference.
    HostileServer refusing("pop3", "reject-login");
    HostileServer dropping("pop3", "drop-mid-mail");
    const struct {
        const char* what;
        std::function<void(MailboxAccess&)> change;
        std::vector<Message> buttonSays;
    } cases[] = {
        {"offline",
         [&](MailboxAccess& a) { a.probeAddress = "http://" + closed + "/"; },
         {{"您的电脑未连接到网络", "提示："}}},
        {"no server", [&](MailboxAccess& a) { a.pop3Address = "pop3://" + closed; }, {}},
        {"login refused", [&](MailboxAccess& a) { a.pop3Address = refusing.address(); }, {}},
        {"line dropped inside a mail", [&](MailboxAccess& a) { a.pop3Address = dropping.address(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_desktop = ScriptedDesktop{};
        MailboxAccess access = MailFixture::get().access("no-version");
        c.change(access);
        useMailbox(access);
        const int before = bench().updateTimerInterval();
        bench().tickUpdate();
        finishChecks();
        // The timer's check shows nothing for any of these outcomes.
        EXPECT_TRUE(m_desktop.messages.empty()) << "the timer's check is silent";
        EXPECT_GT(bench().updateTimerInterval(), 0) << "and tries again at its next tick";
        // After a failure the timer keeps running with a newly drawn interval, unlike a found
        // version, which stops it.
        EXPECT_NE(bench().updateTimerInterval(), before) << "with a new interval";

        bench().checkForUpdate();
        finishChecks();
        // Only offline gets a message from the button; a failure shows nothing, and nothing is
        // opened or closed.
        EXPECT_EQ(m_desktop.messages, c.buttonSays);
        EXPECT_TRUE(m_desktop.opened.empty());
        EXPECT_EQ(m_desktop.closeRequests, 0);
    }
}

TEST_F(UpdateChecksTest, ACopyWithoutAMailboxChecksNothingAndSaysSo) {
    // Clears the mailbox from the environment.
    m_env.clear();
    bench().tickUpdate();
    bench().tickNotice();
    // Neither tick starts a check, and the update timer keeps running.
    EXPECT_FALSE(bench().updateChecks().busy());
    EXPECT_GT(bench().updateTimerInterval(), 0);
    bench().checkForUpdate();
    EXPECT_EQ(m_desktop.messages,
              (std::vector<Message>{{"本软件没有设置更新邮箱，无法检查更新。", "提示："}}));
    // The message is shown at once: nothing was posted, so runPosted runs nothing and returns 0.
    EXPECT_EQ(m_desktop.runPosted(), 0);
}

TEST_F(UpdateChecksTest, TheNoticeOpensOnceWithTheFirstHundredLinesOfTheAnnouncement) {
    useMailbox("notice");
    NoticeBoard& board = bench().notice();
    int changes = 0;
    board.onChange([&] { ++changes; });
    const int interval = bench().noticeTimerInterval();
    // The notice timer's interval lies between 10 and 18 seconds.
    ASSERT_GE(interval, 10000);
    ASSERT_LE(interval, 18000);

    bench().tickNotice();
    finishChecks();
    // A found announcement stops the notice timer and opens the board blinking every 2000 ms.
    EXPECT_EQ(bench().noticeTimerInterval(), 0);
    ASSERT_TRUE(board.isOpen());
    EXPECT_EQ(board.blinkInterval(), 2000);
    const std::string text = board.text();
    // The first and last lines show the text holds exactly the first hundred lines.
    EXPECT_EQ(text.substr(0, text.find('\n')), "第1行：今日起收购价格上调");
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "第100行：今日起收购价格上调");

    // Blinking: each tick draws red or blue.
    for (int i = 0; i < 8; ++i) {
        board.tickBlink();
        EXPECT_TRUE(board.textColor() == NoticeBoard::kRed || board.textColor() == NoticeBoard::kBlue);
    }
    // No further notice checks run in this run of the program.
    bench().tickNotice();
    // The notice timer was stopped, so this tick starts nothing.
    EXPECT_FALSE(bench().updateChecks().busy());
    board.close();
    // Closing the board stops the blinking.
    EXPECT_EQ(board.blinkInterval(), 0);
    // The open, the blinks and the close each call onChange.
    EXPECT_GT(changes, 3);
}

TEST_F(UpdateChecksTest, NoAnnouncementLeavesTheNoticeTimerRunning) {
    for (const char* account : {"near-misses", "empty"}) {
        SCOPED_TRACE(account);
        useMailbox(account);
        const int interval = bench().noticeTimerInterval();
        bench().tickNotice();
        finishChecks();
        // Without an announcement the notice timer keeps the interval it has; the update timer
        // draws a new one after a failure.
        EXPECT_EQ(bench().noticeTimerInterval(), interval) << "drawn once, kept";
        EXPECT_FALSE(bench().notice().isOpen());
    }
}

TEST_F(UpdateChecksTest, ACheckStillAtWorkIsNotStartedAgain) {
    HostileServer server("pop3", "stall-stat");
    // The server stalls after STAT, so the check stays busy until the 1500 ms time-out.
    useMailbox(server, 1500);
    bench().tickUpdate();
    ASSERT_TRUE(server.waitFor("command STAT"));
    const int first = bench().updateTimerInterval();
    // These ticks find the timer's check still at work and start no session, yet each draws a new
    // interval.
    bench().tickUpdate();
    bench().tickUpdate();
    EXPECT_NE(bench().updateTimerInterval(), first) << "each tick still draws a new interval";
    // The first press starts the button's own session; the second finds it at work and starts
    // none.
    bench().checkForUpdate();
    bench().checkForUpdate();
    finishChecks();
    // One session for the timer's check and one for the button.
    EXPECT_EQ(server.count("connected"), 2);
    // Both sessions end as failures, and the button shows nothing for a failure.
    EXPECT_TRUE(m_desktop.messages.empty());
}

TEST_F(UpdateChecksTest, ClosingDoesNotWaitForAStalledServer) {
    HostileServer server("pop3", "stall-stat");
    // A two-minute time-out, so only giving up can end these checks quickly.
    useMailbox(server, 120000);
    bench().tickUpdate();
    bench().checkForUpdate();
    // Proceeds only once the server reports STAT, so the workbench goes while the checks are
    // waiting on it.
    ASSERT_TRUE(server.waitFor("command STAT", 2));

    // Destroys the workbench without waiting for its checks.
    m_bench.reset();
    // Both checks were still waiting for the server when the program went.
    EXPECT_EQ(BackgroundWork::running(), 2);
    // No session was closed by the server side yet.
    EXPECT_EQ(server.count("closed"), 0);
    // They give up soon after, and nothing comes back.
    EXPECT_TRUE(BackgroundWork::waitForAll(std::chrono::seconds(5)));
    // Nothing posted back is left to run once the workbench is gone.
    EXPECT_EQ(m_desktop.runPosted(), 0);
}

}  // namespace
}  // namespace csb
