// Whether a page holds something closing the window would lose: texts not
// saved since the list was last saved, opened or cleared.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../ProgramTest.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

class UnsavedTest : public test::ProgramTest {
protected:
    std::string file(const std::string& name) { return (m_drive.root() / name).string(); }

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
    bench().clickPrecise();
    EXPECT_FALSE(bench().logPage().modified());
    EXPECT_FALSE(bench().sawnPage().modified());
}

TEST_F(UnsavedTest, LogListFromTypingToSavedOpenedAndCleared) {
    LogPage& page = bench().logPage();
    addLogLine();
    EXPECT_TRUE(page.modified());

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

    page.clearList();
    EXPECT_FALSE(page.modified());

    m_desktop.openFileAnswers.push_back(file("甲.Kv"));
    ASSERT_TRUE(page.open());
    EXPECT_FALSE(page.modified());
}

TEST_F(UnsavedTest, SawnSheetAndReport) {
    SawnPage& sawn = bench().sawnPage();
    Grid& sheet = bench().sawnGrid;
    sheet.setText(1, sawncol::kLength, "4");
    sheet.setCurrentCell(1, 1);
    EXPECT_TRUE(sawn.modified());
    fs::create_directory(m_drive.root() / "sawn");
    m_desktop.saveFileAnswers.push_back(file("sawn/乙.Kv"));
    ASSERT_TRUE(sawn.save());
    EXPECT_FALSE(sawn.modified());
    sawn.clearData();
    EXPECT_FALSE(sawn.modified());

    // A report just made is unsaved until it is saved; clearing drops it.
    ReportPage& report = bench().reportPage();
    m_desktop.folderAnswers.push_back((m_drive.root() / "sawn").string());
    ASSERT_TRUE(report.transferReport());
    EXPECT_TRUE(report.modified());
    m_desktop.inputAnswers.push_back("十二月");
    m_desktop.saveFileAnswers.push_back(file("十二月.Kvy"));
    ASSERT_TRUE(report.save());
    EXPECT_FALSE(report.modified());
    m_desktop.folderAnswers.push_back((m_drive.root() / "sawn").string());
    ASSERT_TRUE(report.transferReport());
    report.clearData();
    EXPECT_FALSE(report.modified());
}

}  // namespace
}  // namespace csb
