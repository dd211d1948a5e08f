// caisuanbao-cli update-check: one line for what the mailbox says, through
// the same code and the same environment variables as the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../MailServers.h"
#include "../core/CliRunner.h"

namespace csb {
namespace {

using test::MailFixture;
using test::RunCli;

// Every test runs the command-line program against the loopback mail servers. SetUp fails the test
// when those servers are not ready, and a fatal failure there skips the test body.
class CliUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MailFixture::get().ready()) GTEST_FAIL() << "the loopback mail servers did not start";
    }
    // Carries the mailbox access to the program through its environment; each test calls set
    // before it runs the program.
    test::UpdateEnvironment m_env;
};

TEST_F(CliUpdateTest, PrintsOneLineForEachAnswer) {
    // A loopback address on the port from ClosedPort; the cases put it into the probe or the
    // mailbox address to make that end unreachable.
    const std::string closed = "127.0.0.1:" + std::to_string(test::ClosedPort());
    // One run per row: the fixture account, extra arguments, the expected output and exit status.
    // Optional pop3 "-" clears the mailbox address and any other non-empty value replaces it; a
    // non-empty probe replaces the probe page. The defaulted members let most rows give four
    // values.
    const struct {
        const char* account;
        const char* args;
        std::string out;
        int status;
        std::string pop3 = {};
        std::string probe = {};
    } cases[] = {
        {"address-then-version", "", "current\thttps://caisuanbao.test/download\n", 0},
        {"version-first", "", "current\t\n", 0},
        {"no-version", "", "newer\thttps://caisuanbao.test/new\n", 0},
        {"empty", "", "newer\t\n", 0},
        {"encoded-utf8", "", "current\thttps://caisuanbao.test/下载/utf8\n", 0},
        {"no-version", "", "offline\n", 0, {}, "http://" + closed + "/"},
        {"no-version", "", "failed\n", 0, "pop3://" + closed},
        {"no-version", "", "none-configured\n", 0, "-"},
        {"encoded-gbk", "--notice", "notice\t公告：杉木𠀀到货\n", 0},
        {"near-misses", "--notice", "no-notice\n", 0},
        {"no-version", "--notice", "offline\n", 0, {}, "http://" + closed + "/"},
        {"no-version", "--notice", "none-configured\n", 0, "-"},
    };
    for (const auto& c : cases) {
        // The trace needs the arguments too, since some accounts appear in several rows.
        SCOPED_TRACE(std::string(c.account) + " " + c.args);
        MailboxAccess access = MailFixture::get().access(c.account);
        if (c.pop3 == "-")
            access.pop3Address.clear();
        else if (!c.pop3.empty())
            access.pop3Address = c.pop3;
        // Every row expects status 0, even offline and failed, so the outcome is told only by the
        // printed line.
        if (!c.probe.empty()) access.probeAddress = c.probe;
        // Must come before RunCli so the program it starts reads this access.
        m_env.set(access);
        // With no extra arguments the command ends in a space, "update-check ".
        const auto result = RunCli(std::string("update-check ") + c.args);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.status, c.status) << result.err;
    }
}

// The notice account's announcement has a hundred lines; each line break must come out as the two
// characters backslash and n, so the answer stays on one line.
TEST_F(CliUpdateTest, AnAnnouncementStaysOneLine) {
    m_env.set(MailFixture::get().access("notice"));
    const auto result = RunCli("update-check --notice");
    EXPECT_EQ(result.status, 0);
    // The only newline is the last character; ASSERT stops here because the checks below rely on
    // that.
    ASSERT_EQ(result.out.find('\n'), result.out.size() - 1) << "one line";
    EXPECT_TRUE(result.out.starts_with("notice\t第1行：今日起收购价格上调\\n第2行")) << result.out;
    EXPECT_NE(result.out.find("\\n第100行：今日起收购价格上调\n"), std::string::npos);
}

// The reader is a module the program loads at the first check, from its own
// folder: a copy without the module beside it checks nothing and says why
// (the window shows such a failure as any other); with it, it checks.
TEST_F(CliUpdateTest, AProgramWithoutItsReaderModuleReportsAFailedCheck) {
    namespace fs = std::filesystem;
    // With its reader module loaded, the program answers "current\t\n" for this account.
    m_env.set(MailFixture::get().access("version-first"));
    const fs::path dir = test::MakeFolder(fs::temp_directory_path(), "csb-module-");
    const fs::path program = dir / "caisuanbao-cli";
    // Copies only the executable, so the module it loads from its own folder is not there yet.
    fs::copy_file(CSB_CLI_PATH, program);
    const auto check = [&] {
        // The copy is started through the shell, with paths quoted, and its output and errors are
        // redirected into files in the same folder.
        const std::string command = "'" + program.string() + "' update-check >'" + (dir / "out").string() +
                                    "' 2>'" + (dir / "err").string() + "'";
        // WIFEXITED and WEXITSTATUS decode the wait status from std::system; -1 stands for a run
        // that did not exit normally.
        const int raw = std::system(command.c_str());
        return test::CliResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadWholeFile(dir / "out"),
                               test::ReadWholeFile(dir / "err")};
    };

    const test::CliResult without = check();
    // A missing module still exits with 0; the failure shows as the "failed" line and the reason
    // on standard error.
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(without.out, "failed\n");
    EXPECT_NE(without.err.find("cannot load the mailbox reader"), std::string::npos) << without.err;

    // Puts the module beside the copy, so the second run in the same folder can load it.
    fs::copy_file(fs::path(CSB_CLI_PATH).parent_path() / "libcaisuanbao-mailbox.so",
                  dir / "libcaisuanbao-mailbox.so");
    const test::CliResult with = check();
    EXPECT_EQ(with.out, "current\t\n") << with.err;
    fs::remove_all(dir);
}

// An unknown option gives status 2, nothing on standard output, and the usage text on standard
// error.
TEST_F(CliUpdateTest, UnknownOptionsAreAUsageError) {
    m_env.set(MailFixture::get().access("no-version"));
    const auto result = RunCli("update-check --open-browser");
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("update-check [--notice]"), std::string::npos);
}

}  // namespace
}  // namespace csb
