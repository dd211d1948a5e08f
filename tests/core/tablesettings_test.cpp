// The table settings dialog driven without a window: what opening it does,
// every box storing and applying each change to its own list only, the
// default buttons in their order, and "说明".

#include "workbench/TableSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../ProgramTest.h"
#include "../StoredKeys.h"
#include "base/Numbers.h"
#include "workbench/texts.h"

namespace csb {
namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, std::string>;
using Boxes = TableSettings::ListBoxes;

class TableSettingsTest : public test::ProgramTest {
protected:
    // Keys written into the file by hand while the program runs: the dialog
    // reads the file when it opens, the lists still show what start-up made.
    void storeByHand(const Keys& keys) {
        for (const auto& [key, value] : keys) ASSERT_TRUE(m_store->write(key, value));
    }

    Keys stored() const { return test::StoredKeys(m_drive.settingsFile()); }

    std::string fileBytes() const {
        std::ifstream in(m_drive.settingsFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The input row and the three lists as they are now, to tell later which
    // of them changed (in the order of kGrids).
    std::vector<Grid> lists() {
        std::vector<Grid> copies;
        for (Grid Workbench::*grid : kGrids) copies.push_back(bench().*grid);
        return copies;
    }

    static constexpr Grid Workbench::*kGrids[] = {&Workbench::inputGrid, &Workbench::logGrid,
                                                  &Workbench::sawnGrid, &Workbench::reportGrid};
};

// One property of a list, when all its cells (or rows) agree on it; else
// "mixed".
enum class Field { Face, Size, RowHeight };

std::string Uniform(const Grid& grid, Field field) {
    std::string seen;
    bool first = true;
    auto agree = [&](const std::string& value) {
        if (first) seen = value;
        first = false;
        return seen == value;
    };
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (field == Field::RowHeight) {
            if (!agree(ToText(grid.rowHeight(r)))) return "mixed";
            continue;
        }
        for (int c = 0; c < grid.columnCount(); ++c) {
            const LogFont& font = *grid.cell(r, c).font;
            if (!agree(field == Field::Face ? font.faceName : ToText(-font.height))) return "mixed";
        }
    }
    return seen;
}

TEST_F(TableSettingsTest, OpeningWithoutStoredFontsShowsTheDesignTextsAndChangesNothing) {
    // Keys that are missing and keys that are stored empty alike run nothing:
    // a size box's handler would set the list's size to 0.
    const Keys setups[] = {
        {},
        {{"原木字体", ""}, {"原木字体大小", ""}, {"锯材行高", ""}, {"报表字体", ""}},
    };
    for (const Keys& setup : setups) {
        storeByHand(setup);
        const std::string before = fileBytes();
        const std::vector<Grid> shown = lists();

        TableSettings dialog(bench().services());

        for (Boxes* boxes : {&dialog.log, &dialog.sawn, &dialog.report}) {
            EXPECT_EQ(boxes->face.text(), "黑体");
            EXPECT_EQ(boxes->size.text(), "");
            EXPECT_EQ(boxes->rowHeight.text(), "");
        }
        EXPECT_EQ(fileBytes(), before);
        const std::vector<Grid> after = lists();
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(after[i].sameContent(shown[i])) << i;
    }
}

TEST_F(TableSettingsTest, OpeningStoresEachStoredTextAgainAndAppliesItToItsList) {
    const Keys byHand = {{"原木字体", "宋体"},     {"原木字体大小", "20"}, {"原木行高", "40.9"},
                         {"锯材字体大小", "16.9"}, {"报表字体", "楷体"},   {"报表行高", "2"}};
    storeByHand(byHand);
    const Keys before = stored();
    const Grid input = bench().inputGrid;

    TableSettings dialog(bench().services());

    EXPECT_EQ(dialog.log.face.text(), "宋体");
    EXPECT_EQ(dialog.log.size.text(), "20");
    EXPECT_EQ(dialog.log.rowHeight.text(), "40.9");
    EXPECT_EQ(dialog.sawn.face.text(), "黑体");
    EXPECT_EQ(dialog.sawn.size.text(), "16.9");
    EXPECT_EQ(dialog.sawn.rowHeight.text(), "");
    EXPECT_EQ(dialog.report.face.text(), "楷体");
    EXPECT_EQ(dialog.report.rowHeight.text(), "2");
    // Written back as they were.
    EXPECT_EQ(stored(), before);

    EXPECT_EQ(Uniform(bench().logGrid, Field::Face), "宋体");
    EXPECT_EQ(Uniform(bench().logGrid, Field::Size), "20");
    EXPECT_EQ(Uniform(bench().logGrid, Field::RowHeight), "40");
    EXPECT_EQ(Uniform(bench().sawnGrid, Field::Size), "16");
    EXPECT_EQ(Uniform(bench().sawnGrid, Field::RowHeight), "30");
    EXPECT_EQ(Uniform(bench().reportGrid, Field::Face), "楷体");
    EXPECT_EQ(Uniform(bench().reportGrid, Field::RowHeight), ToText(Grid::kMinimumSize));
    EXPECT_TRUE(bench().inputGrid.sameContent(input));
}

TEST_F(TableSettingsTest, EveryChangeOfABoxIsStoredAndAppliedToItsListAtOnce) {
    struct Step {
        const char* typed;    // the box's whole text after the keystroke
        const char* applied;  // what the whole list shows then
    };
    struct Case {
        Boxes TableSettings::*list;
        EditBox Boxes::*box;
        Grid Workbench::*grid;
        Field field;
        const char* key;
        std::vector<Step> steps;
    };
    const std::string minimum = ToText(Grid::kMinimumSize);
    // clang-format off
    const Case cases[] = {
        // 1 then 8: size 1, then 18.
        {&TableSettings::log, &Boxes::size, &Workbench::logGrid, Field::Size, "原木字体大小",
         {{"1", "1"}, {"18", "18"}}},
        // Emptied: the rows drop to the grid's minimum at once.
        {&TableSettings::report, &Boxes::rowHeight, &Workbench::reportGrid, Field::RowHeight, "报表行高",
         {{"", minimum.c_str()}}},
        {&TableSettings::log, &Boxes::rowHeight, &Workbench::logGrid, Field::RowHeight, "原木行高",
         {{"5", minimum.c_str()}, {"55.9", "55"}, {"3000000000", "32767"}}},
        // Sizes past any screen stop at 32767 pixels either way.
        {&TableSettings::report, &Boxes::size, &Workbench::reportGrid, Field::Size, "报表字体大小",
         {{"99999999", "32767"}, {"-3000000000", "-32767"}}},
        // Not a number, then full-width digits.
        {&TableSettings::sawn, &Boxes::size, &Workbench::sawnGrid, Field::Size, "锯材字体大小",
         {{"a", "0"}, {"２２", "22"}}},
        // A face the computer may not have is applied as typed, an empty one too.
        {&TableSettings::sawn, &Boxes::face, &Workbench::sawnGrid, Field::Face, "锯材字体",
         {{"宋", "宋"}, {"宋体", "宋体"}, {"", ""}}},
        {&TableSettings::report, &Boxes::face, &Workbench::reportGrid, Field::Face, "报表字体",
         {{"No Such Font", "No Such Font"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        restart();
        TableSettings dialog(bench().services());
        EditBox& box = (dialog.*(c.list)).*(c.box);
        const Grid& grid = bench().*(c.grid);
        for (const Step& step : c.steps) {
            const std::vector<Grid> others = lists();
            box.setText(step.typed);
            EXPECT_EQ(Uniform(grid, c.field), step.applied) << c.key << " = " << step.typed;
            EXPECT_EQ(stored()[c.key], step.typed) << c.key;
            // No other list, and never the input row, is touched.
            const std::vector<Grid> now = lists();
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (kGrids[i] != c.grid) {
                    EXPECT_TRUE(now[i].sameContent(others[i])) << c.key << ": " << i;
                }
            }
        }
    }
}

TEST_F(TableSettingsTest, AnEmptiedBoxGivesTheDefaultAgainAtTheNextStart) {
    {
        TableSettings dialog(bench().services());
        dialog.report.rowHeight.setText("");
        dialog.log.size.setText("");
        EXPECT_EQ(Uniform(bench().logGrid, Field::Size), "0");
    }
    restart();
    EXPECT_EQ(Uniform(bench().reportGrid, Field::RowHeight), "30");
    EXPECT_EQ(Uniform(bench().logGrid, Field::Size), "14");
}

TEST_F(TableSettingsTest, DefaultFontsAndRowHeightsSetTheBoxesInOrder) {
    TableSettings dialog(bench().services());
    const std::pair<const char*, EditBox*> boxes[] = {
        {"log face", &dialog.log.face},
        {"log size", &dialog.log.size},
        {"log height", &dialog.log.rowHeight},
        {"sawn face", &dialog.sawn.face},
        {"sawn size", &dialog.sawn.size},
        {"sawn height", &dialog.sawn.rowHeight},
        {"report face", &dialog.report.face},
        {"report size", &dialog.report.size},
        {"report height", &dialog.report.rowHeight},
    };
    std::vector<std::string> order;
    for (const auto& [name, box] : boxes)
        box->onTextChanged.connect([&order, name = name] { order.push_back(name); });
    dialog.log.face.setText("宋体");
    dialog.sawn.size.setText("30");
    dialog.report.rowHeight.setText("50");
    order.clear();

    dialog.allDefaults();

    const std::vector<std::string> expected = {"log face",   "sawn face",   "report face",
                                               "log size",   "sawn size",   "report size",
                                               "log height", "sawn height", "report height"};
    EXPECT_EQ(order, expected);
    const Keys keys = stored();
    for (const char* list : {"原木", "锯材", "报表"}) {
        EXPECT_EQ(keys.at(std::string(list) + "字体"), "黑体");
        EXPECT_EQ(keys.at(std::string(list) + "字体大小"), "14");
        EXPECT_EQ(keys.at(std::string(list) + "行高"), "30");
    }
    for (const Grid* grid : {&bench().logGrid, &bench().sawnGrid, &bench().reportGrid}) {
        EXPECT_EQ(Uniform(*grid, Field::Face), "黑体");
        EXPECT_EQ(Uniform(*grid, Field::Size), "14");
        EXPECT_EQ(Uniform(*grid, Field::RowHeight), "30");
    }

    order.clear();
    dialog.defaultRowHeights();
    EXPECT_EQ(order, std::vector<std::string>(expected.begin() + 6, expected.end()));
}

TEST_F(TableSettingsTest, DefaultWidthsBringBackDraggedColumnsAndStoreEveryWidth) {
    struct List {
        Grid Workbench::*grid;
        const char* prefix;
        std::vector<int> design;  // the hidden last column stays 0 and is not stored
    };
    const List lists[] = {
        {&Workbench::logGrid, "原木表格列宽", {88, 88, 88, 88, 88, 88, 88, 156, 0}},
        {&Workbench::sawnGrid, "锯材表格列宽", {60, 60, 60, 60, 60, 106, 100, 128, 136, 0}},
        {&Workbench::reportGrid, "报表表格列宽", {213, 80, 100, 100, 100, 100, 80, 0}},
    };
    for (bool all : {false, true}) {
        // A first start: no widths are stored yet.
        fs::remove(m_drive.settingsFile());
        restart();
        // Columns dragged shut or wide, and the hidden ones opened by hand.
        for (const List& list : lists) {
            Grid& grid = bench().*(list.grid);
            grid.setColumnWidth(0, 0);
            grid.setColumnWidth(1, 300);
            grid.setColumnWidth(grid.columnCount() - 1, 50);
        }
        bench().logGrid.setColumnWidth(7, 0);
        ASSERT_EQ(stored().count("原木表格列宽0"), 0u);

        TableSettings dialog(bench().services());
        all ? dialog.allDefaults() : dialog.defaultWidths();

        const Keys keys = stored();
        for (const List& list : lists) {
            const Grid& grid = bench().*(list.grid);
            const int stored = static_cast<int>(list.design.size()) - 1;
            for (int c = 0; c <= stored; ++c) {
                EXPECT_EQ(grid.columnWidth(c), list.design[c]) << list.prefix << c;
                const auto key = keys.find(list.prefix + ToText(c));
                if (c < stored) {
                    ASSERT_NE(key, keys.end()) << list.prefix << c;
                    EXPECT_EQ(key->second, ToText(list.design[c]));
                } else {
                    EXPECT_EQ(key, keys.end()) << list.prefix << c;
                }
            }
        }
    }
    // From now on every start lays the lists out so.
    bench().sawnGrid.setColumnWidth(5, 10);
    restart();
    EXPECT_EQ(bench().sawnGrid.columnWidth(5), 106);
    EXPECT_EQ(bench().sawnGrid.columnWidth(9), 0);
}

TEST_F(TableSettingsTest, ExplainShowsThreeLines) {
    TableSettings dialog(bench().services());
    dialog.explain();
    const std::vector<ScriptedDesktop::Message> expected = {
        {"字体：请直接输入您电脑上的字体名！(输入的字体名必须是您的电脑上有的字体)\r\n"
         "字体大小和行高请直接输入需要的数字！\r\n"
         "表格的列宽请直接在表格头（灰色框线）拖、拉！",
         "表格设置说明"}};
    EXPECT_EQ(m_desktop.messages, expected);
}

TEST_F(TableSettingsTest, ChangesApplyForThisRunWhenTheSettingsCannotBeWritten) {
    // Something that is not a settings file stands where it should be.
    const fs::path file = m_drive.settingsFile();
    fs::remove(file);
    fs::create_directory(file);

    TableSettings dialog(bench().services());
    dialog.log.size.setText("24");
    dialog.defaultWidths();

    EXPECT_EQ(Uniform(bench().logGrid, Field::Size), "24");
    EXPECT_EQ(bench().logGrid.columnWidth(7), 156);
    EXPECT_TRUE(m_desktop.messages.empty());
    EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace csb
