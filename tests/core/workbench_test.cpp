/*
 * Drives a Workbench with no window on a test drive of its own, checking what it reads from and
 * writes to the settings file and how it lays out its grids. givenSettings writes keys before a
 * start. startProgram then builds a fresh SettingsStore, ScriptedDesktop and Workbench on the same
 * file and calls start(seed). Because of this, a second call behaves like a restart that reads
 * whatever the earlier start or the test left behind. The tests cover the keys a first start
 * stores, stored fonts, row heights and widths, a file that cannot be created, the start-up
 * layout, clearing input, the precise toggle and the seeded timers.
 */
#include "workbench/Workbench.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../StoredKeys.h"
#include "../TestDrive.h"
#include "base/FileIo.h"
#include "base/TextCodec.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/texts.h"
#include "sawnpage/SawnLayout.h"
#include "workbench/texts.h"

namespace csb {
namespace {

namespace fs = std::filesystem;
using Settings = std::vector<std::pair<std::string, std::string>>;

// One Workbench on its own empty D: drive, driven without a window.
class WorkbenchTest : public ::testing::Test {
protected:
    // Writes a settings file holding these keys before the program starts.
    void givenSettings(const Settings& keys) {
        // create() makes the file first, and each key is then written to it. Any failure stops the
        // test.
        SettingsStore store(m_drive.settingsFile());
        ASSERT_TRUE(store.create());
        for (const auto& [key, value] : keys) ASSERT_TRUE(store.write(key, value));
    }

    Workbench& startProgram(unsigned seed = 1) {
        // The old Workbench is destroyed first, because it was constructed with the desktop and
        // store that are replaced on the next lines.
        m_bench.reset();
        m_desktop = ScriptedDesktop{};
        m_store = std::make_unique<SettingsStore>(m_drive.settingsFile());
        m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
        m_bench->start(seed);
        return *m_bench;
    }

    // The key=value lines of the settings file, decoded.
    std::map<std::string, std::string> storedKeys() const { return test::StoredKeys(m_drive.settingsFile()); }

    test::TestDrive m_drive;
    ScriptedDesktop m_desktop;
    // Held by pointer so each start can rebuild them. The bench is declared last, so it is
    // destroyed before the store and desktop it was given.
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Workbench> m_bench;
};

TEST_F(WorkbenchTest, FirstStartStoresExactlyTheThreeSampleTexts) {
    Workbench& bench = startProgram();

    EXPECT_EQ(bench.companyBox.text(), "duzezura");
    EXPECT_EQ(bench.logCustomerBox.text(), "收购柯老板原杉木");
    EXPECT_EQ(bench.sawnCustomerBox.text(), "调柯老板杉木锯材");
    const std::map<std::string, std::string> expected = {
        {"制表单位", "duzezura"}, {"收货客户单位", "收购柯老板原杉木"}, {"调货客户单位", "调柯老板杉木锯材"}};
    // Exactly these three keys: a first start stores no font, row-height or width keys.
    EXPECT_EQ(storedKeys(), expected);
    EXPECT_TRUE(m_desktop.messages.empty());

    // The next start reads them back and shows no sample text of its own.
    SettingsStore(m_drive.settingsFile()).write("制表单位", "林场");
    EXPECT_EQ(startProgram().companyBox.text(), "林场");
}

// On Windows the settings file has one place: a first start of the program
// makes D:\Documents\Tencent Files\Kv\ule.dll, in GBK. The Windows test run
// maps D: to a scratch folder and looks at the file from outside as well.
TEST(FirstStartOnDriveD, CreatesTheSettingsFileInGbk) {
#ifndef _WIN32
    GTEST_SKIP() << "drive D: is a Windows thing; elsewhere the tests above start on a drive folder";
#else
    if (std::getenv("CSB_TEST_SCRATCH_DRIVE_D") == nullptr)
        GTEST_SKIP() << "D: is the user's own drive; tools/test.sh maps it to a scratch folder and sets "
                        "CSB_TEST_SCRATCH_DRIVE_D";
    const fs::path file = SettingsStore::DefaultPath();
    ASSERT_EQ(file, fs::path(L"D:\\Documents\\Tencent Files\\Kv\\ule.dll"));
    ASSERT_FALSE(fs::exists(file)) << "a first start needs a drive D: without the settings file";

    SettingsStore store(file);
    ScriptedDesktop desktop;
    Workbench bench(store, desktop);
    bench.start(1);
    EXPECT_TRUE(desktop.messages.empty());
    std::string bytes;
    // Compared with the ToGbk of the expected text: GBK bytes, CRLF line ends, and the three keys
    // under one section header in this order.
    ASSERT_TRUE(ReadFileBytes(Utf8FromPath(file), 4096, bytes));
    EXPECT_EQ(bytes, ToGbk("[程序配置]\r\n制表单位=duzezura\r\n收货客户单位=收购柯老板原杉木\r\n"
                           "调货客户单位=调柯老板杉木锯材\r\n"));
#endif
}

// A missing key reads as empty: the empty box its handler stores changes
// nothing, so the file is left as it was.
TEST_F(WorkbenchTest, MissingKeyGivesAnEmptyBoxAndStaysMissing) {
    givenSettings({{"收货客户单位", "甲木材厂"}});
    Workbench& bench = startProgram();

    EXPECT_EQ(bench.companyBox.text(), "");
    EXPECT_EQ(bench.logCustomerBox.text(), "甲木材厂");
    EXPECT_EQ(bench.sawnCustomerBox.text(), "");
    const std::map<std::string, std::string> expected = {{"收货客户单位", "甲木材厂"}};
    EXPECT_EQ(storedKeys(), expected);
}

TEST_F(WorkbenchTest, EveryAssignmentToABoxStoresItsKey) {
    Workbench& bench = startProgram();
    int refreshes = 0;
    bench.sawnCustomerBox.onChanged.connect([&] { ++refreshes; });
    // The same text twice and the empty text are each stored, and onChanged fires each of the
    // three times.
    for (const char* text : {"乙", "乙", ""}) {
        bench.sawnCustomerBox.setText(text);
        EXPECT_EQ(storedKeys()["调货客户单位"], text);
    }
    EXPECT_EQ(refreshes, 3);
}

TEST_F(WorkbenchTest, StoredFontOfEachListAsTyped) {
    struct List {
        const char* sizeKey;
        const char* faceKey;
        Grid Workbench::*grid;
        int row, column;  // a cell its style reaches
    };
    const List lists[] = {
        {"原木字体大小", "原木字体", &Workbench::logGrid, 1, 3},
        {"锯材字体大小", "锯材字体", &Workbench::sawnGrid, 2, 8},
        {"报表字体大小", "报表字体", &Workbench::reportGrid, 0, 6},
    };
    struct Case {
        const char* size;
        int height;  // negative: a character height in pixels; 0 the widget default
        const char* face;
        const char* expectedFace;
    };
    // "16.9" keeps its whole part, giving -16. An empty size falls back to 14. "abc" reads as 0.
    // An empty face gives 黑体, and any other face is kept as typed.
    const Case cases[] = {
        {"16.9", -16, "", "黑体"},
        {"", -14, "宋体", "宋体"},
        {"abc", 0, "No Such Font", "No Such Font"},
        {"２０", -20, "", "黑体"},  // typed in full width
    };
    for (const List& list : lists) {
        for (const Case& c : cases) {
            // Both keys are written before each restart, so no value from the previous case
            // remains in them.
            givenSettings({{list.sizeKey, c.size}, {list.faceKey, c.face}});
            Workbench& bench = startProgram();
            // One cell the list's style reaches; in every case it must also stay bold.
            const LogFont& font = *((bench).*(list.grid)).cell(list.row, list.column).font;
            EXPECT_EQ(font.height, c.height) << list.sizeKey << " = " << c.size;
            EXPECT_EQ(font.faceName, c.expectedFace) << list.faceKey << " = " << c.face;
            EXPECT_TRUE(font.bold());
        }
    }
}

TEST_F(WorkbenchTest, StoredRowHeightsApplyOnlyWhenSet) {
    givenSettings({{"原木行高", "40.7"}, {"锯材行高", "2"}});
    Workbench& bench = startProgram();
    // 40.7 is cut to 40 for every row.
    EXPECT_EQ(bench.logGrid.rowHeight(0), 40);
    EXPECT_EQ(bench.logGrid.rowHeight(1), 40);
    // Below the grid's minimum it is raised to the minimum.
    EXPECT_EQ(bench.sawnGrid.rowHeight(3), Grid::kMinimumSize);
    // The report list has no stored height and keeps 30.
    EXPECT_EQ(bench.reportGrid.rowHeight(0), 30);
}

TEST_F(WorkbenchTest, StoredWidthsNeedTheKeyOfColumnZero) {
    // The log list's column-0 key is empty, so none of its stored widths apply, not even column
    // 3's 200. The sawn list has every key from 0 to 8, so all of them apply, a stored 0 too. The
    // report has only key 0, so its other columns read 0.
    Settings keys = {{"原木表格列宽0", ""}, {"原木表格列宽3", "200"}};
    for (int c = 0; c <= 8; ++c) keys.push_back({"锯材表格列宽" + std::to_string(c), c == 2 ? "0" : "70"});
    keys.push_back({"报表表格列宽0", "150"});  // the other report keys are missing: 0
    givenSettings(keys);
    Workbench& bench = startProgram();

    EXPECT_EQ(bench.logGrid.columnWidth(3), 88);
    EXPECT_EQ(bench.logGrid.columnWidth(7), 156);
    EXPECT_EQ(bench.logGrid.columnWidth(8), 0);

    EXPECT_EQ(bench.sawnGrid.columnWidth(2), 0);
    EXPECT_EQ(bench.sawnGrid.columnWidth(5), 70);
    EXPECT_EQ(bench.sawnGrid.columnWidth(9), 0);  // the hidden column is not stored

    EXPECT_EQ(bench.reportGrid.columnWidth(0), 150);
    EXPECT_EQ(bench.reportGrid.columnWidth(1), 0);
    EXPECT_EQ(bench.reportGrid.columnWidth(7), 0);
}

TEST_F(WorkbenchTest, DesignWidthsWithoutStoredOnes) {
    Workbench& bench = startProgram();
    // Seven input columns; each list's last entry is its hidden column, at 0.
    const std::vector<int> input = {68, 80, 68, 80, 85, 68, 68};
    const std::vector<int> log = {88, 88, 88, 88, 88, 88, 88, 156, 0};
    const std::vector<int> sawn = {60, 60, 60, 60, 60, 106, 100, 128, 136, 0};
    const std::vector<int> report = {213, 80, 100, 100, 100, 100, 80, 0};
    auto widths = [](const Grid& grid) {
        std::vector<int> w;
        for (int c = 0; c < grid.columnCount(); ++c) w.push_back(grid.columnWidth(c));
        return w;
    };
    EXPECT_EQ(widths(bench.inputGrid), input);
    EXPECT_EQ(widths(bench.logGrid), log);
    EXPECT_EQ(widths(bench.sawnGrid), sawn);
    EXPECT_EQ(widths(bench.reportGrid), report);
}

TEST_F(WorkbenchTest, SettingsThatCannotBeCreatedAreReportedOnce) {
    // A drive "folder" that is a plain file can hold no folders.
    const fs::path blocked = m_drive.root() / "not-a-drive";
    // A plain file where the redirected drive should be a folder, so no settings folder can be
    // made under it.
    std::ofstream(blocked) << "x";
    m_drive.redirect(blocked);

    Workbench& bench = startProgram();
    const std::vector<ScriptedDesktop::Message> expected = {{text::kSettingsNotCreated, "提示："}};
    EXPECT_EQ(m_desktop.messages, expected);
    EXPECT_EQ(bench.companyBox.text(), "duzezura");
    EXPECT_EQ(bench.logCustomerBox.text(), "收购柯老板原杉木");
    EXPECT_EQ(bench.sawnCustomerBox.text(), "调柯老板杉木锯材");
    EXPECT_FALSE(fs::exists(m_drive.settingsFile()));
    // The defaults apply, and the program runs on.
    EXPECT_EQ(bench.logGrid.cell(0, 0).font->height, -14);
    EXPECT_EQ(bench.logGrid.cell(0, 0).font->faceName, "黑体");
    // A later write fails as well but adds no message: the failure is reported only once.
    bench.companyBox.setText("乙");
    EXPECT_EQ(m_desktop.messages.size(), 1u);
}

TEST_F(WorkbenchTest, StartUpLaysOutTheTotalsRows) {
    Workbench& bench = startProgram();
    const std::vector<std::string> logTotals = {"合计", "= 支", "= 立方", "= 元", "-码费 元",
                                                "= 元", "",     "",       ""};
    // Row 1 of the log list is its totals row; row 0 holds the headers.
    for (int c = 0; c < 9; ++c) EXPECT_EQ(bench.logGrid.text(1, c), logTotals[c]) << c;
    EXPECT_EQ(bench.logGrid.text(0, 7), "备注");
    EXPECT_EQ(bench.logGrid.cell(1, 7).textColor, Rgb(255, 0, 0));

    // The sawn sheet starts with five rows, the last being its totals row; the report starts with
    // only its header row.
    ASSERT_EQ(bench.sawnGrid.rowCount(), 5);
    const std::vector<MergeRange> merges = {{4, 1, 4, 1, 4, 2}, {4, 3, 4, 3, 4, 4}};
    EXPECT_EQ(bench.sawnGrid.merges(), merges);
    const std::vector<std::string> sawnTotals = {"合计", "= 捆(支)", "",     "= 立方", "",
                                                 "= 元", "-运费 元", "= 元", ""};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(bench.sawnGrid.text(4, c), sawnTotals[c]) << c;

    ASSERT_EQ(bench.reportGrid.rowCount(), 1);
    EXPECT_EQ(bench.reportGrid.text(0, 0), "客户名称");
    EXPECT_EQ(bench.reportGrid.cell(0, 6).textColor, Rgb(255, 0, 0));
}

TEST_F(WorkbenchTest, InputHeaderRowIsGreyAndReadOnly) {
    Workbench& bench = startProgram();
    Grid& input = bench.inputGrid;
    for (int c = 0; c < input.columnCount(); ++c) {
        EXPECT_TRUE(input.cell(0, c).readOnly()) << c;
        EXPECT_EQ(input.cell(0, c).background, Rgb(192, 192, 192)) << c;
        EXPECT_FALSE(input.cell(1, c).readOnly()) << c;
        EXPECT_EQ(input.cell(1, c).background, kDefaultColor) << c;
    }
    EXPECT_EQ(input.text(0, 6), "单价(元)");

    input.setCurrentCell(0, 2);
    // A read-only header cell refuses the edit and keeps its text.
    EXPECT_FALSE(input.beginEdit("9"));
    EXPECT_EQ(input.text(0, 2), "计算方式");
    input.setCurrentCell(1, 2);
    ASSERT_TRUE(input.beginEdit("1"));
    // Ending the edit with true keeps the typed text.
    input.endEdit(true);
    EXPECT_EQ(input.text(1, 2), "1");
}

TEST_F(WorkbenchTest, ClearInputEmptiesTheRowAndTakesTheFocus) {
    Workbench& bench = startProgram();
    // At start-up the input row has the focus, with its current cell at row 1, column 0, and the
    // desktop was asked to focus it.
    EXPECT_EQ(bench.focusedGrid(), &bench.inputGrid);
    EXPECT_EQ(m_desktop.focusedGrid(), &bench.inputGrid);
    EXPECT_EQ(bench.inputGrid.currentRow(), 1);
    EXPECT_EQ(bench.inputGrid.currentColumn(), 0);

    for (int c = 0; c < 7; ++c) bench.inputGrid.setText(1, c, "5");
    bench.focus(bench.logGrid);
    bench.logGrid.setCurrentCell(1, 2);
    // Moving to the log list takes the current cell away from the input row.
    EXPECT_FALSE(bench.inputGrid.hasCurrentCell());

    // Empties the texts but keeps the cell style. The current cell leaves the log list and returns
    // to row 1, column 0 of the input row, while the header row stays as it was.
    bench.clearInput();
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(bench.inputGrid.text(1, c), "") << c;
        EXPECT_TRUE(bench.inputGrid.cell(1, c).font->bold()) << c;  // the look stays
    }
    EXPECT_EQ(bench.focusedGrid(), &bench.inputGrid);
    EXPECT_FALSE(bench.logGrid.hasCurrentCell());
    EXPECT_EQ(bench.inputGrid.currentRow(), 1);
    EXPECT_EQ(bench.inputGrid.currentColumn(), 0);
    EXPECT_EQ(bench.inputGrid.text(0, 0), "跳径(cm)");
}

TEST_F(WorkbenchTest, PreciseToggleKeepsTypedTextsAndRecalculatesUnderTheNewMode) {
    Workbench& bench = startProgram();
    // 4 m by 100 by 30 mm, ten a bundle, one bundle, at 1333 a cubic metre:
    // 0.12 m3 worth 159.96 yuan.
    Grid& sawn = bench.sawnGrid;
    const char* line[] = {"4", "100", "30", "10", "1", "1333"};
    for (int c = 0; c < 6; ++c) sawn.setText(1, sawncol::kLength + c, line[c]);
    sawn.setCurrentCell(2, 1);
    ASSERT_TRUE(sawn.beginEdit("150"));
    bench.focus(bench.logGrid);
    bench.logGrid.setCurrentCell(1, 7);
    ASSERT_TRUE(bench.logGrid.beginEdit("待复检"));
    // Cleared so that only the focus requests the toggle makes are compared.
    m_desktop.focusRequests.clear();

    ASSERT_FALSE(bench.precise());
    // Both open edits end with what was typed and the pages are recalculated. Focus is then asked
    // for the log list and then the sawn sheet, and no grid is left with a current cell.
    bench.clickPrecise();

    EXPECT_TRUE(bench.precise());
    EXPECT_EQ(bench.logGrid.text(1, 7), "待复检");
    EXPECT_EQ(sawn.text(2, 1), "150");
    EXPECT_FALSE(bench.logGrid.isEditing());
    EXPECT_FALSE(sawn.isEditing());
    EXPECT_EQ(sawn.text(1, sawncol::kVolume), "0.12");
    EXPECT_EQ(sawn.text(1, sawncol::kValue), "159.96");
    const std::vector<Grid*> expectedFocus = {&bench.logGrid, &sawn};
    EXPECT_EQ(m_desktop.focusRequests, expectedFocus);
    EXPECT_EQ(bench.focusedGrid(), &sawn);
    EXPECT_FALSE(bench.inputGrid.hasCurrentCell());
    EXPECT_FALSE(bench.logGrid.hasCurrentCell());
    EXPECT_FALSE(sawn.hasCurrentCell());

    bench.clickPrecise();
    EXPECT_FALSE(bench.precise());
    // Back in the first mode, 159.96 shows as 159: the fraction is dropped, not rounded to 160.
    EXPECT_EQ(sawn.text(1, sawncol::kValue), "159");
}

TEST_F(WorkbenchTest, TimersFollowTheSeed) {
    {
        ScriptedDesktop desktop;
        SettingsStore store(m_drive.settingsFile());
        // Constructed but not started: all three timers are 0 until start() sets them.
        Workbench idle(store, desktop);
        EXPECT_EQ(idle.hintTimerInterval(), 0);
        EXPECT_EQ(idle.updateTimerInterval(), 0);
        EXPECT_EQ(idle.noticeTimerInterval(), 0);
    }
    // Records the three intervals, then over 20 ticks the two hint colours and the update
    // interval. After every tick the update interval stays within 60000 to 120000, and the hint
    // interval ends at 3000.
    auto run = [&](unsigned seed) {
        Workbench& bench = startProgram(seed);
        std::vector<long long> seen = {bench.hintTimerInterval(), bench.updateTimerInterval(),
                                       bench.noticeTimerInterval()};
        EXPECT_GE(bench.updateTimerInterval(), 60000);
        EXPECT_LE(bench.updateTimerInterval(), 120000);
        EXPECT_GE(bench.noticeTimerInterval(), 10000);
        EXPECT_LE(bench.noticeTimerInterval(), 18000);
        for (int tick = 0; tick < 20; ++tick) {
            bench.tickHint();
            bench.tickUpdate();
            EXPECT_LE(bench.logHintColor(), 0xFFFFFFu);
            EXPECT_LE(bench.sawnHintColor(), 0xFFFFFFu);
            EXPECT_GE(bench.updateTimerInterval(), 60000);
            EXPECT_LE(bench.updateTimerInterval(), 120000);
            seen.push_back(bench.logHintColor());
            seen.push_back(bench.sawnHintColor());
            seen.push_back(bench.updateTimerInterval());
        }
        EXPECT_EQ(bench.hintTimerInterval(), 3000);
        return seen;
    };
    const auto first = run(20240501);
    // The same seed gives the same sequence and another seed a different one, so what is seen
    // follows from the seed.
    EXPECT_EQ(run(20240501), first);
    EXPECT_NE(run(7), first);
}

}  // namespace
}  // namespace csb
