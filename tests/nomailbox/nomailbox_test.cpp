// A build without the update mailbox reader (the Windows one) is a copy
// without an update mailbox, even when the environment names one: the
// program runs no check and "检查更新" says so, and `caisuanbao-cli
// update-check` answers none-configured. Built into the core tests of such a
// build only, in place of the mail decoding tests.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../TestDrive.h"
#include "../TestPlatform.h"
#include "../core/CliRunner.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "workbench/UpdateChecks.h"
#include "workbench/Workbench.h"

namespace csb {
namespace {

using Message = ScriptedDesktop::Message;

TEST(MailText, IsNotInThisBuild) {
    GTEST_SKIP() << "this build decodes no mails (it has no GMime): tests/core/mailtext_test.cpp is left out";
}

// The environment names a mailbox on loopback, where nothing answers: a build
// that tried to read it would answer "failed", not none-configured.
class NoMailboxTest : public ::testing::Test {
protected:
    NoMailboxTest() {
        if (const char* old = std::getenv(kVariable)) m_old = old;
        test::SetEnv(kVariable, "pop3://127.0.0.1:9");
    }
    ~NoMailboxTest() override {
        m_bench.reset();
        if (m_old)
            test::SetEnv(kVariable, *m_old);
        else
            test::UnsetEnv(kVariable);
    }

    static constexpr const char* kVariable = "CAISUANBAO_UPDATE_POP3";
    std::optional<std::string> m_old;
    test::TestDrive m_drive;
    ScriptedDesktop m_desktop;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Workbench> m_bench;
};

TEST_F(NoMailboxTest, UpdateCheckAnswersNoneConfigured) {
    for (const char* args : {"update-check", "update-check --notice"}) {
        SCOPED_TRACE(args);
        const auto result = test::RunCli(args);
        EXPECT_EQ(result.out, "none-configured\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST_F(NoMailboxTest, TheProgramChecksNothingAndCheckForUpdatesSaysSo) {
    m_store = std::make_unique<SettingsStore>(m_drive.settingsFile());
    m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
    m_bench->start(7);

    m_bench->tickUpdate();
    m_bench->tickNotice();
    EXPECT_FALSE(m_bench->updateChecks().busy());
    m_bench->checkForUpdate();
    EXPECT_EQ(m_desktop.messages,
              (std::vector<Message>{{"本软件没有设置更新邮箱，无法检查更新。", "提示："}}));
    EXPECT_EQ(m_desktop.runPosted(), 0);
    EXPECT_FALSE(m_bench->notice().isOpen());
}

}  // namespace
}  // namespace csb
