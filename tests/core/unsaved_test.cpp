// Whether a page holds something closing the window would lose: texts not
// saved since the list was last saved, opened or cleared.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileIo.h"

#include "../ProgramTest.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// Each test runs on the program ProgramTest starts. The scripted desktop's queued answers are what
// a save, open, folder or input dialog returns, so each is queued just before the call that asks
// for it.
class UnsavedTest : public test::ProgramTest {
protected:
    // The name goes through PathFromUtf8 and back, so a Chinese file name under the test drive's
    // root reaches the dialogs as UTF-8.
    std::string file(const std::string& name) { return Utf8FromPath(m_drive.root() / PathFromUtf8(name)); }

    // Types one log line into the input row: the four values fill kLength and the three columns
    // after it, each confirmed with Return. This alone is enough to mark the log page modified.
    void addLogLine() {
        Grid& input = bench().inputGrid;
        const char* line[] = {"4", "20", "10", "1350"};
        for (int i = 0; i < 4; ++i) {
            input.setCurrentCell(kInputRow, inputcol::kLength + i);
            input.beginEdit(line[i]);
            input.pressKey(vk::Return);
        }
    }
};

TEST_F(UnsavedTest, NothingAtStartUpOrAfterALookAround) {
    EXPECT_FALSE(bench().logPage().modified());
    EXPECT_FALSE(bench().sawnPage().modified());
    EXPECT_FALSE(bench().reportPage().modified());
    // Clicking about recalculates an empty list and sheet: nothing to lose.
    bench().logGrid.setCurrentCell(1, 2);
    bench().sawnGrid.setCurrentCell(2, 3);
    // The precise toggle recalculates both pages, yet neither turns modified, so running a
    // recalculation by itself does not set the flag.
    bench().clickPrecise();
    EXPECT_FALSE(bench().logPage().modified());
    EXPECT_FALSE(bench().sawnPage().modified());
}

TEST_F(UnsavedTest, LogListFromTypingToSavedOpenedAndCleared) {
    LogPage& page = bench().logPage();
    addLogLine();
    EXPECT_TRUE(page.modified());

    // The file lands at the drive root and is opened again at the end of the test.
    m_desktop.saveFileAnswers.push_back(file("甲.Kv"));
    ASSERT_TRUE(page.save());
    EXPECT_FALSE(page.modified());

    // A cell typed over in the list counts once the edit ends.
    bench().logGrid.setCurrentCell(1, logcol::kRemark);
    bench().logGrid.beginEdit("复检");
    bench().logGrid.clearCurrentCell();
    EXPECT_TRUE(page.modified());

    // A failed save leaves it unsaved.
    m_desktop.saveFileAnswers.push_back(file("no such folder/甲.Kv"));
    EXPECT_FALSE(page.save());
    EXPECT_TRUE(page.modified());

    // Clearing leaves nothing to lose, even though the last save failed.
    page.clearList();
    EXPECT_FALSE(page.modified());

    // The list opened from the file equals the file, so it starts unmodified.
    m_desktop.openFileAnswers.push_back(file("甲.Kv"));
    ASSERT_TRUE(page.open());
    EXPECT_FALSE(page.modified());
}

TEST_F(UnsavedTest, SawnSheetAndReport) {
    SawnPage& sawn = bench().sawnPage();
    Grid& sheet = bench().sawnGrid;
    sheet.setText(1, sawncol::kLength, "4");
    // After a text is set and the current cell moves, the sheet counts as modified.
    sheet.setCurrentCell(1, 1);
    EXPECT_TRUE(sawn.modified());
    // The sheet is saved into its own folder, so the report can later gather sheets from that
    // folder.
    fs::create_directory(m_drive.root() / "sawn");
    m_desktop.saveFileAnswers.push_back(file("sawn/乙.Kv"));
    ASSERT_TRUE(sawn.save());
    EXPECT_FALSE(sawn.modified());
    sawn.clearData();
    EXPECT_FALSE(sawn.modified());

    // A report just made is unsaved until it is saved; clearing drops it.
    ReportPage& report = bench().reportPage();
    m_desktop.folderAnswers.push_back(Utf8FromPath(m_drive.root() / "sawn"));
    ASSERT_TRUE(report.transferReport());
    EXPECT_TRUE(report.modified());
    // Saving a report uses one queued input answer and one queued file path.
    m_desktop.inputAnswers.push_back("十二月");
    m_desktop.saveFileAnswers.push_back(file("十二月.Kvy"));
    ASSERT_TRUE(report.save());
    EXPECT_FALSE(report.modified());
    // A second report is made and then cleared without saving.
    m_desktop.folderAnswers.push_back(Utf8FromPath(m_drive.root() / "sawn"));
    ASSERT_TRUE(report.transferReport());
    report.clearData();
    EXPECT_FALSE(report.modified());
}

TEST_F(UnsavedTest, ClosingAsksOnlyWhenSomethingWouldBeLost) {
    // With no page modified, closing is allowed without asking anything.
    EXPECT_TRUE(bench().mayClose());
    EXPECT_TRUE(m_desktop.questions.empty());

    addLogLine();
    bench().sawnGrid.setText(1, sawncol::kLength, "4");
    // The report has nothing here, so only the log list and the sawn sheet are named, in that
    // order.
    EXPECT_EQ(bench().unsavedPages(), (std::vector<std::string>{"原木清单", "锯材表"}));
    // The first answer refuses and the second agrees, so mayClose gives false and then true,
    // asking the same question both times.
    m_desktop.questionAnswers = {false, true};
    EXPECT_FALSE(bench().mayClose());
    EXPECT_TRUE(bench().mayClose());
    const Question asked{"原木清单、锯材表还没有保存，关闭后会丢失。\n仍然关闭吗？", "提示：", "关闭",
                         "不关闭"};
    EXPECT_EQ(m_desktop.questions, (std::vector{asked, asked}));

    m_desktop.saveFileAnswers.push_back(file("甲.Kv"));
    ASSERT_TRUE(bench().logPage().save());
    // Saving one page and clearing the other leaves nothing unsaved.
    bench().sawnPage().clearData();
    m_desktop.questions.clear();
    EXPECT_TRUE(bench().unsavedPages().empty());
    EXPECT_TRUE(bench().mayClose());
    EXPECT_TRUE(m_desktop.questions.empty());
}

}  // namespace
}  // namespace csb
