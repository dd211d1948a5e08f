// The mailbox reader against a real POP3 server and against servers that
// misbehave: what each mailbox situation reads as, and that every failure on
// the way is a failure.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../MailServers.h"
#include "pagekit/ConnectivityProbe.h"
#include "pagekit/MailText.h"
#include "pagekit/Pop3Client.h"
#include "pagekit/UpdateScan.h"
#include "pagekit/WebAddress.h"

namespace csb {
namespace {

using test::HostileServer;
using test::MailFixture;

// Every test reads mailboxes on the loopback servers; SetUp fails the test when those servers are
// not ready.
class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MailFixture::get().ready()) GTEST_FAIL() << "the loopback mail servers did not start";
    }
    // Access for one of the fixture's named accounts.
    static MailboxAccess access(const std::string& account) { return MailFixture::get().access(account); }
    // A misbehaving server's mailbox.
    static MailboxAccess access(const HostileServer& server, int timeoutMs = 10000) {
        // Starts from the fixture's "unused" account, so every other setting, such as the probe
        // address, stays as the fixture gives it; only the mailbox address and the time-out
        // change.
        MailboxAccess a = access("unused");
        a.pop3Address = server.address();
        // The default of 10 seconds is shortened by the hostile tests so that stalls end quickly.
        a.timeoutMs = timeoutMs;
        return a;
    }
};

// The outcome and the address a scan of one account is expected to give.
struct VersionCase {
    const char* account;
    MailboxOutcome outcome;
    const char* address;
};

TEST_F(MailboxTest, EachMailboxReadsAsItsMailsSay) {
    // The address is reported even when no version mail is found (no-version, near-misses), and it
    // is empty when the mailbox holds none; for two-addresses the second address is expected.
    const VersionCase cases[] = {
        {"address-then-version", MailboxOutcome::Found, "https://caisuanbao.test/download"},
        {"version-first", MailboxOutcome::Found, ""},
        {"no-version", MailboxOutcome::NotFound, "https://caisuanbao.test/new"},
        {"empty", MailboxOutcome::NotFound, ""},
        {"two-addresses", MailboxOutcome::Found, "https://caisuanbao.test/second"},
        {"near-misses", MailboxOutcome::NotFound, "https://caisuanbao.test/near"},
        {"encoded-gbk", MailboxOutcome::Found, "https://caisuanbao.test/下载/gbk"},
        {"encoded-utf8", MailboxOutcome::Found, "https://caisuanbao.test/下载/utf8"},
        {"multipart", MailboxOutcome::Found, "https://caisuanbao.test/multipart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        const UpdateScanResult result = ScanForVersion(access(c.account));
        // The scan's error text is shown only when the outcome differs.
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        EXPECT_EQ(result.address, c.address);
    }
}

TEST_F(MailboxTest, TheFirstAnnouncementIsFoundWithItsFirstHundredLines) {
    std::string hundred;
    // Builds the hundred expected lines; pop_back drops the last newline, so the expected text
    // does not end in one.
    for (int i = 1; i <= 100; ++i) hundred += "第" + std::to_string(i) + "行：今日起收购价格上调\n";
    hundred.pop_back();
    const struct {
        const char* account;
        MailboxOutcome outcome;
        std::string text;
    } cases[] = {
        {"notice", MailboxOutcome::Found, hundred},
        {"encoded-gbk", MailboxOutcome::Found, "公告：杉木𠀀到货"},
        {"encoded-utf8", MailboxOutcome::Found, "公告：松木到货"},
        {"near-misses", MailboxOutcome::NotFound, ""},
        {"empty", MailboxOutcome::NotFound, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        const NoticeScanResult result = ScanForNotice(access(c.account));
        EXPECT_EQ(result.outcome, c.outcome) << result.error;
        EXPECT_EQ(result.text, c.text);
    }
}

TEST_F(MailboxTest, TheClientSpeaksPop3StepByStep) {
    // Drives the client by hand: login, count, TOP requests, then logout.
    Pop3Client client(access("two-addresses"));
    ASSERT_TRUE(client.login()) << client.error();
    // The two-addresses mailbox holds four mails.
    EXPECT_EQ(client.messageCount(), 4u);
    // Asks for mail 3 with ten body lines; the result tests false when the command fails.
    const auto third = client.top(3, 10);
    ASSERT_TRUE(third);
    EXPECT_EQ(DecodeMail(*third).subject, "更新地址");
    EXPECT_EQ(DecodeMail(*third).body, "https://caisuanbao.test/second\n");
    // A mail number past the count fails.
    EXPECT_FALSE(client.top(9, 10)) << "there is no mail 9";
    // After a failed command the session carries on.
    EXPECT_TRUE(client.top(1, 0));
    // After logout the count no longer answers.
    client.logout();
    EXPECT_FALSE(client.messageCount());
}

TEST_F(MailboxTest, OfflineFailedAndNotConfiguredAreTheirOwnAnswers) {
    // A probe page that does not answer gives Offline.
    MailboxAccess closedProbe = access("no-version");
    closedProbe.probeAddress = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
    EXPECT_EQ(ScanForVersion(closedProbe).outcome, MailboxOutcome::Offline);

    // An unreachable mailbox gives Failed for both scans.
    MailboxAccess closedMailbox = access("no-version");
    closedMailbox.pop3Address = "pop3://127.0.0.1:" + std::to_string(test::ClosedPort());
    EXPECT_EQ(ScanForVersion(closedMailbox).outcome, MailboxOutcome::Failed);
    EXPECT_EQ(ScanForNotice(closedMailbox).outcome, MailboxOutcome::Failed);

    MailboxAccess notAMailbox = access("no-version");
    // A web server answering where a POP3 server is expected also gives Failed.
    notAMailbox.pop3Address = MailFixture::get().probeAddress();  // a web page
    EXPECT_EQ(ScanForVersion(notAMailbox).outcome, MailboxOutcome::Failed);

    MailboxAccess none = access("no-version");
    // With no mailbox address both scans give NotConfigured.
    none.pop3Address.clear();
    EXPECT_EQ(ScanForVersion(none).outcome, MailboxOutcome::NotConfigured);
    EXPECT_EQ(ScanForNotice(none).outcome, MailboxOutcome::NotConfigured);

    // Without a probe page the computer counts as online.
    MailboxAccess noProbe = access("no-version");
    noProbe.probeAddress.clear();
    // NotFound here shows the mailbox was read: without a probe page the computer counts as
    // online.
    EXPECT_EQ(ScanForVersion(noProbe).outcome, MailboxOutcome::NotFound);
}

TEST_F(MailboxTest, ThePageCountsAsAnAnswerWhenItsTextBeforeAnyZeroByteIsNotEmpty) {
    const struct {
        const char* mode;
        bool online;
    } cases[] = {{"ok", true}, {"not-found", true}, {"zero-first", false}, {"empty", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        HostileServer page("http", c.mode);
        EXPECT_EQ(ProbeOnline(page.address(), 5000), c.online);
        // Each probe sends exactly one GET for the root.
        EXPECT_EQ(page.count("request GET / "), 1);
    }
    HostileServer silent("http", "stall");
    // A page that never answers, a non-HTTP scheme and a closed port all count as offline within
    // the 300 ms time-out.
    EXPECT_FALSE(ProbeOnline(silent.address(), 300));
    EXPECT_FALSE(ProbeOnline("file:///etc/passwd", 300));
    EXPECT_FALSE(ProbeOnline("http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", 300));
}

struct HostileCase {
    const char* mode;
    MailboxOutcome outcome;
};

// Each misbehaving mode, with a 700 ms time-out, must end both scans as Failed, not as NotFound.
TEST_F(MailboxTest, AServerThatStallsLiesOrDropsTheLineGivesAFailure) {
    const HostileCase cases[] = {
        {"stall-greeting", MailboxOutcome::Failed},  {"stall-stat", MailboxOutcome::Failed},
        {"stall-mid-mail", MailboxOutcome::Failed},  {"drop-mid-mail", MailboxOutcome::Failed},
        {"drop-after-line", MailboxOutcome::Failed}, {"missing-mail", MailboxOutcome::Failed},
        {"garbage-stat", MailboxOutcome::Failed},    {"reject-login", MailboxOutcome::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        HostileServer server("pop3", c.mode);
        const MailboxAccess a = access(server, 700);
        EXPECT_EQ(ScanForVersion(a).outcome, c.outcome);
        EXPECT_EQ(ScanForNotice(a).outcome, c.outcome);
    }
}

TEST_F(MailboxTest, AHugeMailIsCutAndReadOn) {
    // The huge-line server sends an address mail with one 8 MiB line.
    HostileServer server("pop3", "huge-line");
    const MailboxAccess a = access(server);
    const UpdateScanResult result = ScanForVersion(a);
    // The cut mail is still read, so the scan finds the version.
    EXPECT_EQ(result.outcome, MailboxOutcome::Found) << result.error;
    // The address mail's 8 MiB line was cut with the mail at 1 MiB.
    EXPECT_GT(result.address.size(), kMaxMailBytes / 2);
    EXPECT_LT(result.address.size(), kMaxMailBytes);
    // Only the 'a' characters of the line are kept, and the cut text is not a web address.
    EXPECT_EQ(result.address.find_first_not_of('a'), std::string::npos);
    EXPECT_FALSE(IsWebAddress(result.address));
}

TEST_F(MailboxTest, AMailboxClaimingEndlessMailsIsReadOnlySoFar) {
    // The lying-stat server claims more mails than the scan reads.
    HostileServer server("pop3", "lying-stat");
    const MailboxAccess a = access(server);
    EXPECT_EQ(ScanForVersion(a).outcome, MailboxOutcome::NotFound);
    // The scan stops after kMaxMailsScanned TOP commands and reports NotFound.
    EXPECT_EQ(server.count("command TOP "), static_cast<int>(kMaxMailsScanned));
}

TEST_F(MailboxTest, AScanThatIsNoLongerWantedStopsWithoutWaitingForTheServer) {
    HostileServer server("pop3", "stall-stat");
    // A two-minute time-out, so only the cancel flag can end the scan in time.
    const MailboxAccess a = access(server, 120000);
    std::atomic<bool> cancel{false};
    // Sets the flag once the server has received STAT, while the scan is waiting for its answer.
    std::thread giveUp([&] {
        server.waitFor("command STAT");
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const UpdateScanResult result = ScanForVersion(a, &cancel);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the checks, so the thread never outlives the flag or the server it uses.
    giveUp.join();
    EXPECT_EQ(result.outcome, MailboxOutcome::Failed);
    // Far less than the two-minute time-out.
    EXPECT_LT(waited, std::chrono::seconds(60));
}

}  // namespace
}  // namespace csb
