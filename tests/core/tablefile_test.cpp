// Table files: the bytes the writer produces, checked against files built by
// hand from the record layouts; files of every version read back; damaged,
// truncated and hostile files refused without touching the grid; saves that
// fail leaving the old file alone.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "../TestPlatform.h"
#include "CliRunner.h"
#include "base/FileIo.h"
#include "base/texts.h"
#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "pagekit/SettingsStore.h"
#include "reportpage/ReportLayout.h"
#include "sawnpage/SawnLayout.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"

namespace {

namespace fs = std::filesystem;
using namespace csb;

// ---- an independent little-endian file builder ----------------------------------

std::string Le(std::int32_t v) {
    // Each byte is taken from the value as unsigned, low byte first, so negatives are well
    // defined: -1 gives FF FF FF FF and 0x825 gives 25 08 00 00.
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// Cuts the bytes to `size` or pads them with zeros. A text that fills the field gets no
// terminating zero: 256 'x' in a 256-byte field stays 256 'x'.
std::string Field(std::string_view bytes, std::size_t size) {
    std::string s(bytes.substr(0, size));
    s.resize(size, '\0');
    return s;
}

// Overwrites four bytes in place, so the file keeps its length as long as `offset` leaves four
// bytes after it.
void PutLe(std::string& file, std::size_t offset, std::int32_t v) { file.replace(offset, 4, Le(v)); }

// The 60 bytes of a LOGFONTA.
std::string FontValue(std::int32_t height, std::int32_t weight, std::string_view faceGbk,
                      std::uint8_t italic = 0, std::uint8_t charSet = 134) {
    // Height, three zero fields, then weight: five 4-byte fields, 20 bytes. Eight single bytes
    // follow, then the 32-byte face, for 60 in all.
    std::string s = Le(height) + Le(0) + Le(0) + Le(0) + Le(weight);
    // Italic, two zero bytes, the character set, then four more zero bytes.
    for (std::uint8_t b : {italic, std::uint8_t{0}, std::uint8_t{0}, charSet, std::uint8_t{0},
                           std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}})
        s += static_cast<char>(b);
    // The face is cut or zero-padded to its 32-byte field.
    return s + Field(faceGbk, 32);
}

// One attribute record: row, column, then the value's bytes.
struct Rec {
    // `value` is already encoded: four little-endian bytes for a colour, format, attribute,
    // margin, flag or state, or 60 for a font.
    std::int32_t row, column;
    std::string value;
};

// The indices into `HandFile::lists`. Their order is the order in which `build` writes both the
// counts and the records. `States` counts and writes only from version 2.
enum List { Fonts, Backgrounds, TextColors, Formats, AttributeA, Margins, FlagB, States };

// Offsets of settings-block fields in the file.
constexpr std::size_t kRowsAt = 12, kColumnsAt = 16, kEditorCountAt = 96, kMergeCountAt = 100,
                      kCellCountAt = 104, kFontCountAt = 108, kStateCountAt = 136;

const std::string kHeiTi = "\xBA\xDA\xCC\xE5";   // 黑体
const std::string kSongTi = "\xCB\xCE\xCC\xE5";  // 宋体
// Four GBK bytes; SmallSheet puts them in front of "1.5" as the text of cell 2,2.
const std::string kShanMu = "\xC9\xBC\xC4\xBE";  // 杉木

// A table file of any version, written field by field from the layouts.
struct HandFile {
    // Decides which counts and blocks `build` emits: states from 2, rules A from 3, rules B from
    // 4, title, face and print values from 5, length-prefixed texts from 6.
    std::int32_t version = 6;
    // Four bytes at offset 0; a changed letter makes the reader refuse the file.
    std::string magic = "TBLD";
    // The first six fields of the settings block, starting at offset 12 in this order.
    std::int32_t rows = 2, columns = 3, fixedRows = 1, fixedColumns = 0;
    std::int32_t rowHeight = 30, columnWidth = 60;
    // grid line colour ... alternate colour 2, as a SawnGrid carries them
    std::array<std::int32_t, 15> settings{0x808080, 0xFFFFFF, 0, 0, 3, 1,        1,       1,
                                          1,        0,        1, 0, 1, 0xFFFFFF, 0xFFFFFF};
    // When filled they are indexed by row and column without a check, so they need `rows` and
    // `columns` entries.
    std::vector<std::int32_t> heights, widths;  // empty: rowHeight / columnWidth each
    // Raw bytes as `Editor` builds them, written one after another with nothing in between.
    std::vector<std::string> editors;           // whole records with their items
    // Six values each. The refused cases read them as master row, master column, then top, left,
    // bottom and right of the range: merge(1, 2, 1, 3) is {1, 2, 1, 2, 1, 3}.
    std::vector<std::array<std::int32_t, 6>> merges;
    struct CellRec {
        // With no check state and no picture, a cell record carries only its text.
        CellRec(std::int32_t r, std::int32_t c, std::string text, std::int32_t checkState = 0,
                std::string pictureBytes = {})
            : row(r), column(c), gbk(std::move(text)), check(checkState), picture(std::move(pictureBytes)) {}
        std::int32_t row, column;
        std::string gbk;
        std::int32_t check;
        std::string picture;
    };
    // Every cell record is written, in the order given.
    std::vector<CellRec> cells;
    // Indexed by `List`; each list's count goes in the header and its records follow the cell
    // records.
    std::array<std::vector<Rec>, 8> lists;
    // Four values per rule, written as they stand.
    std::vector<std::array<std::int32_t, 4>> rulesA, rulesB;
    // Written from version 5 into a 256-byte field, so 256 bytes leave no zero.
    std::string titleGbk;
    std::string faceGbk = kHeiTi;
    // Ten values written after the face. The writer test finds the last seven at offset 448: title
    // at 148, face at 404, print at 436, 436 + 12 = 448.
    std::array<std::int32_t, 10> print{20, 1, 2, 60, 60, 40, 40, 20, 20, 20};
    // A reader refuses anything under 540 bytes. Padding lets a small hand-built file through, as
    // the writer pads a nearly empty grid. Tests that check exact bytes turn it off.
    bool padTo540 = true;

    std::string build() const {
        // Magic, version, then a zero field, so the settings block starts at offset 12.
        std::string f = magic + Le(version) + Le(0);
        for (std::int32_t v : {rows, columns, fixedRows, fixedColumns, rowHeight, columnWidth}) f += Le(v);
        for (std::int32_t v : settings) f += Le(v);
        // With the six shape fields and fifteen settings before them, these counts land at 96, 100
        // and 104.
        f += Le(static_cast<std::int32_t>(editors.size())) + Le(static_cast<std::int32_t>(merges.size())) +
             Le(static_cast<std::int32_t>(cells.size()));
        // The seven lists from fonts to flag B take 108 to 135 whatever the version; version 1's
        // counts end there.
        for (int l = Fonts; l <= FlagB; ++l) f += Le(static_cast<std::int32_t>(lists[l].size()));
        // The state count sits at 136, the rule counts at 140 and 144, so a version 5 title starts
        // at 148.
        if (version >= 2) f += Le(static_cast<std::int32_t>(lists[States].size()));
        if (version >= 3) f += Le(static_cast<std::int32_t>(rulesA.size()));
        if (version >= 4) f += Le(static_cast<std::int32_t>(rulesB.size()));
        if (version >= 5) {
            f += Field(titleGbk, 256) + Field(faceGbk, 32);
            for (std::int32_t v : print) f += Le(v);
        }
        // Row heights start at 476 in versions 5 and 6.
        for (int r = 0; r < rows; ++r) f += Le(heights.empty() ? rowHeight : heights[r]);
        for (int c = 0; c < columns; ++c) f += Le(widths.empty() ? columnWidth : widths[c]);
        for (const std::string& e : editors) f += e;
        for (const auto& m : merges)
            for (std::int32_t v : m) f += Le(v);
        for (const CellRec& c : cells) {
            f += Le(c.row) + Le(c.column);
            // Version 6 gives the length with the zero counted, then the text and its zero: four
            // GBK bytes give Le(5). Earlier versions use a fixed 256-byte field.
            f += version >= 6 ? Le(static_cast<std::int32_t>(c.gbk.size() + 1)) + c.gbk + '\0'
                              : Field(c.gbk, 256);
            // Check state, picture size, then the picture's own bytes.
            f += Le(c.check) + Le(static_cast<std::int32_t>(c.picture.size())) + c.picture;
        }
        // List records follow the cells in `List` order. The loop stops before the states for
        // version 1, whose header has no state count.
        for (int l = Fonts; l <= States; ++l) {
            if (l == States && version < 2) break;
            // Row and column, then the value's bytes with no size of their own; the reader must
            // know each list's record size.
            for (const Rec& r : lists[l]) f += Le(r.row) + Le(r.column) + r.value;
        }
        if (version >= 3)
            for (const auto& rule : rulesA)
                for (std::int32_t v : rule) f += Le(v);
        if (version >= 4)
            for (const auto& rule : rulesB)
                for (std::int32_t v : rule) f += Le(v);
        // Zeros go only at the end, after the last record.
        if (padTo540 && f.size() < 540) f.resize(540, '\0');
        return f;
    }
};

// Column, kind, an 8-byte field, a 12-byte field, two numbers, then the item count at 4 + 4 + 8 +
// 12 + 4 + 4 = 36, where the refused cases patch it.
std::string Editor(std::int32_t column, std::int32_t kind, std::string_view a, std::string_view b,
                   std::int32_t c, std::int32_t d, const std::vector<std::string>& items) {
    std::string e = Le(column) + Le(kind) + Field(a, 8) + Field(b, 12) + Le(c) + Le(d) +
                    Le(static_cast<std::int32_t>(items.size()));
    // Each item is cut or padded to 100 bytes, so 100 'y' fill an item with no zero.
    for (const std::string& item : items) e += Field(item, 100);
    return e;
}

// A small sheet with the cells of every version: two header texts, one text
// below, a bold header, a centred cell, a red text, a read-only cell.
HandFile SmallSheet(std::int32_t version) {
    // Three by three; texts only in 0,0, 0,1 and 2,2, and every look record points inside.
    HandFile h;
    h.version = version;
    h.rows = 3;
    h.columns = 3;
    h.cells = {{0, 0, "\xB3\xA4\xB6\xC8"}, {0, 1, "\xBA\xCF\xBC\xC6"}, {2, 2, kShanMu + "1.5"}};
    // ReadsEveryVersion reads weight 700 and the face back from this record in every version.
    h.lists[Fonts] = {{0, 0, FontValue(-14, 700, kSongTi)}};
    h.lists[TextColors] = {{2, 2, Le(0x0000FF)}};
    h.lists[Formats] = {{0, 1, Le(0x825)}};
    // A state record, counted only from version 2. The reader tests expect cell 1,0 to read as
    // read-only from version 2 on.
    h.lists[States] = {{1, 0, Le(0x08)}};
    // One rule of each kind, so a load finds one from version 3 and one from version 4.
    h.rulesA = {{{1, 2, 3, 4}}};
    h.rulesB = {{{5, 6, 7, 8}}};
    // Counted only from version 5, so older loads keep the title the target grid already had.
    h.titleGbk = "\xD4\xC2\xB1\xA8";  // 月报
    return h;
}

// ---- the grids ----------------------------------------------------------------------

// Laid out like a freshly cleared sawn sheet: 5 rows, 10 columns, headers,
// the hidden last column, the merged totals cells.
Grid SawnLikeGrid() {
    // Rows, columns, fixed rows, fixed columns, row height and column width: the first six fields
    // the writer test expects.
    Grid g(5, 10, 1, 0, 30, 60);
    const char* headers[] = {"序号", "长度(米)", "宽度(厘米)", "厚度(厘米)", "根数",
                             "件数", "单价(元)", "体积(立方)", "备注",       "隐藏"};
    for (int c = 0; c < 10; ++c) g.setText(0, c, headers[c]);
    g.setText(4, 0, "合计");
    g.setText(4, 1, "= 根");
    g.setText(4, 3, "= 立方");
    // These two merges are the ones the round trip expects back.
    g.merge(4, 1, 4, 2);
    g.merge(4, 3, 4, 4);
    // Width 0 hides the column. The round trip brings it back at width 6.
    g.setColumnWidth(9, 0);
    g.setFontSize(0, 0, 18, 8, 14);
    g.setFontBold(0, 0, 18, 8, true);
    g.setCentered(0, 0, 18, 8);
    // Cells 0..4 of column 8; the round trip checks cell 2,8.
    g.setTextColor(0, 8, 4, 8, Rgb(255, 0, 0));
    // The totals row becomes read-only; the round trip checks cell 4,0.
    g.setReadOnly(4, 0, 4, 9, true);
    return g;
}

// Everything else a file carries, including what this program never sets.
void AddRarities(Grid& g) {
    // A tab, a newline and a backslash in one text, which the TSV output must escape.
    g.setText(1, 1, "a\tb\nc\\d");
    // The emoji has no GBK form, yet the round trip still compares equal.
    g.setText(2, 5, "杉木 😀");
    g.setBackgroundColor(1, 1, 1, 1, Rgb(0, 255, 0));
    // A zero height that a load raises to the minimum, as AfterRoundTrip does.
    g.setRowHeight(3, 0);
    // These fields are set directly on the cell, not through the grid's setters.
    Cell& c = g.cellRef(3, 3);
    c.attributeA = 7;
    c.margin = 2;
    c.flagB = 5;
    c.checkState = 1;
    c.picture = std::string("P\0IC", 4);
    // 0x400 is a state bit with no name here; it must travel like the named ones.
    c.state |= state::Selected | state::Fixed | 0x400;
    // Only this cell's font turns italic, so it gets a font record of its own.
    g.cellRef(2, 2).font.edit().italic = 1;
    g.columnEditors().push_back({3, 104, "ABCDEFGH", "xyz", 5, -1, {"one", "二"}});
    g.rulesA().push_back({1, 2, 3, 4});
    g.rulesB().push_back({-5, 6, 7, 8});
    PrintSettings& p = g.printSettings();
    p.title = "二〇二六年收货报表";
    p.titleFace = "楷体";
    p.titleSize = 24;
    p.titleBold = 0;
    p.titleAlignment = 3;
    p.margins = {1, 2, 3, 4, 5, 6, 7};
    g.settings().alternateShading = 1;
    g.settings().gridLineMode = 2;
    // The file holds no current cell, so the loaded grid has none.
    g.setCurrentCell(2, 3);
}

// What a grid looks like after a save and a load: sizes raised to the
// minimum, flag B stored as 1, no current or selected bits.
Grid AfterRoundTrip(const Grid& saved) {
    Grid g = saved;
    // Sets each size back through the checked setter, so a height or width under the minimum is
    // raised as a load would raise it.
    for (int r = 0; r < g.rowCount(); ++r) g.setRowHeightChecked(r, g.rowHeight(r));
    for (int c = 0; c < g.columnCount(); ++c) g.setColumnWidthChecked(c, g.columnWidth(c));
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            Cell& cell = g.cellRef(r, c);
            // The file keeps flag B as 0 or 1: 5 comes back as 1, as the layout test's record
            // shows.
            cell.flagB = cell.flagB != 0 ? 1 : 0;
            // Only these two bits are dropped; every other state bit, named or not, survives.
            cell.state &= ~(state::Current | state::Selected);
        }
    return g;
}

// A grid with content of its own, to be (or not be) replaced by a load.
Grid Occupied() {
    // The content is there so that a refused load can be seen to leave it. A load of versions 1 to
    // 4 keeps its title.
    Grid g(3, 2);
    g.setText(1, 1, "old");
    g.merge(0, 0, 0, 1);
    g.printSettings().title = "old title";
    return g;
}

class TableFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and separate tests out of one
        // another's folders.
        m_dir = fs::temp_directory_path() / ("csb-tablefile-" + std::to_string(test::ProcessId()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier crashed run may have left.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Goes through the UTF-8 path conversions so Chinese file names work on every platform.
    std::string path(const std::string& name) const { return Utf8FromPath(m_dir / PathFromUtf8(name)); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(PathFromUtf8(path(name)), std::ios::binary) << bytes;
        return path(name);
    }
    // The folder's file names; the save tests use them to show no temporary file is left behind.
    std::set<std::string> names() const {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(m_dir)) n.insert(Utf8FromPath(e.path().filename()));
        return n;
    }

    fs::path m_dir;
};

// ---- the writer ----------------------------------------------------------------------

TEST_F(TableFileTest, SawnLikeGridHeaderAndSettingsBlock) {
    Grid g = SawnLikeGrid();
    ASSERT_TRUE(TableFile::Save(g, path("a.Kv")));
    const std::string f = test::ReadWholeFile(path("a.Kv"));
    // Longer than 540 bytes, so padding plays no part in the offsets below.
    ASSERT_GT(f.size(), 540u);
    EXPECT_EQ(f.substr(0, 12), "TBLD" + Le(6) + Le(0));
    // Twenty-one values from offset 12: six shape fields, then the fifteen settings as HandFile
    // carries them.
    const std::int32_t block[] = {5, 10, 1, 0, 30, 60, 0x808080, 0xFFFFFF, 0,        0,       3,
                                  1, 1,  1, 1, 0,  1,  0,        1,        0xFFFFFF, 0xFFFFFF};
    for (std::size_t i = 0; i < std::size(block); ++i)
        EXPECT_EQ(f.substr(12 + 4 * i, 4), Le(block[i])) << "settings field " << i;
    // the initial print margins, then the row heights and the widths (hidden column 9 = 0)
    EXPECT_EQ(f.substr(448, 28), Le(60) + Le(60) + Le(40) + Le(40) + Le(20) + Le(20) + Le(20));
    // The first row's height.
    EXPECT_EQ(f.substr(476, 4), Le(30));
    // 476, plus five row heights (20), plus nine widths (36), lands on column 9's width.
    EXPECT_EQ(f.substr(476 + 20 + 36, 4), Le(0));
}

// Every kind of record, each written only when its condition holds, in
// row-major order; compared byte for byte with a file built from the layouts.
TEST_F(TableFileTest, WritesExactlyTheLayout) {
    Grid g(3, 4, 1, 0, 30, 60);
    g.setText(0, 0, "长度");
    g.setCentered(0, 0, 0, 0);
    g.setFontBold(0, 0, 0, 0, true);
    g.setBackgroundColor(0, 1, 0, 1, 0x00FF00);
    // Setters given the default value must not leave a record that a load would turn into a look
    // of its own.
    g.setBackgroundColor(1, 0, 1, 0, 0xFFFFFF);  // the default: no record
    g.setTextColor(1, 2, 1, 2, 0x000000);        // the default: no record
    // A font that differs only in character set writes no font record.
    g.cellRef(1, 0).font.edit().charSet = 0;     // looks the same: no record
    g.setText(1, 1, "a");
    g.setTextColor(1, 1, 1, 1, 0x0000FF);
    g.cellRef(2, 0).checkState = 1;
    g.cellRef(2, 1).picture = "PIC";
    Cell& c = g.cellRef(2, 2);
    c.attributeA = 7;
    c.margin = 3;
    c.flagB = 5;
    c.state = state::ReadOnly | state::Selected;
    // The writer stops at the zero, so the record holds "x" alone.
    g.setText(2, 3, std::string("x\0y", 3));  // a C string ends at its zero
    g.merge(1, 2, 1, 3);
    // "ABCDEFGHIJ" is ten bytes; the expected record keeps the first eight.
    g.columnEditors().push_back({3, 104, "ABCDEFGHIJ", "xyz", 5, -1, {"one", "two"}});
    g.rulesA().push_back({1, 2, 3, 4});
    g.rulesB().push_back({5, 6, 7, 8});
    g.printSettings().title = "月报";
    g.setCurrentCell(1, 1);
    // Current is set on a cell with text; the expected file has no state record for it.
    g.cellRef(1, 1).state = state::Current;

    HandFile h;
    h.rows = 3;
    h.columns = 4;
    h.editors = {Editor(3, 104, "ABCDEFGH", "xyz", 5, -1, {"one", "two"})};
    // merge(1, 2, 1, 3) written as master 1,2 and range 1,2 to 1,3.
    h.merges = {{1, 2, 1, 2, 1, 3}};
    // A cell record appears only for text, a check state or a picture. Cell 2,2 has attributes but
    // none of these, so it gets none. Cell 2,0 gets one for its check state alone.
    h.cells = {{0, 0, "\xB3\xA4\xB6\xC8"}, {1, 1, "a"}, {2, 0, "", 1}, {2, 1, "", 0, "PIC"}, {2, 3, "x"}};
    // Making the cell bold changes only the weight, so the record carries the default font's
    // height -12 and face.
    h.lists[Fonts] = {{0, 0, FontValue(-12, 700, kSongTi)}};
    h.lists[Backgrounds] = {{0, 1, Le(0x00FF00)}};
    h.lists[TextColors] = {{1, 1, Le(0x0000FF)}};
    // The value setCentered stores, in the cell whose text it centres.
    h.lists[Formats] = {{0, 0, Le(0x825)}};
    h.lists[AttributeA] = {{2, 2, Le(7)}};
    h.lists[Margins] = {{2, 2, Le(3)}};
    // Flag B 5 is written as 1.
    h.lists[FlagB] = {{2, 2, Le(1)}};
    // ReadOnly | Selected is written as 0x08: the selection bit never reaches the file.
    h.lists[States] = {{2, 2, Le(0x08)}};
    h.rulesA = {{{1, 2, 3, 4}}};
    h.rulesB = {{{5, 6, 7, 8}}};
    h.titleGbk = "\xD4\xC2\xB1\xA8";
    h.padTo540 = false;

    const std::string expected = h.build();
    ASSERT_GT(expected.size(), 540u);
    // A copy, to show that encoding changes nothing in the grid.
    const Grid before(g);
    EXPECT_EQ(TableFile::Encode(g), expected);
    // The file holds no cursor or selection; the grid keeps both.
    EXPECT_TRUE(g.sameContent(before));
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.currentColumn(), 1);
    EXPECT_EQ(g.cell(1, 1).state, state::Current);
    EXPECT_EQ(g.cell(2, 2).state, state::ReadOnly | state::Selected);
}

TEST_F(TableFileTest, RoundTripBringsBackTheWholeGrid) {
    // The plain sheet and the one with every rarity take the same path, and both must come back
    // whole.
    for (bool rare : {false, true}) {
        Grid g = SawnLikeGrid();
        if (rare) AddRarities(g);
        const Grid expected = AfterRoundTrip(g);
        ASSERT_TRUE(TableFile::Save(g, path("r.Kv")));

        Grid loaded = Occupied();
        // Cells with no font record take the target grid's default font. Without this step they
        // would not match the saved grid.
        loaded.setDefaultFont(g.defaultFont());
        std::string reason;
        ASSERT_TRUE(TableFile::Load(loaded, path("r.Kv"), &reason)) << reason;
        EXPECT_TRUE(loaded.sameContent(expected)) << "rarities: " << rare;
        // Saved at width 0, the column is raised to the minimum on load.
        EXPECT_EQ(loaded.columnWidth(9), 6);  // saved hidden, loads visible
        EXPECT_EQ(loaded.text(0, 1), "长度(米)");
        EXPECT_EQ(loaded.merges().size(), 2u);
        EXPECT_EQ(loaded.cell(0, 3).format, fmt::Centered);
        EXPECT_EQ(loaded.cell(2, 8).textColor, Rgb(255, 0, 0));
        // The header font size of 14 is stored as height -14.
        EXPECT_EQ(loaded.cell(1, 0).font->height, -14);
        EXPECT_TRUE(loaded.cell(4, 0).readOnly());
        EXPECT_FALSE(loaded.hasCurrentCell());
    }
}

// The header cells of the pages' lists are fixed cells, and a saved list
// says so: one state record for each cell of the header row. A load brings
// every state bit back; a file without those records (as earlier versions
// saved) loads without them and saves without them.
TEST_F(TableFileTest, HeaderCellsAreSavedAsFixedCells) {
    // A path with no file behind it; the report layout takes whatever this store reads, which is
    // empty.
    const SettingsStore settings(m_dir / "no-settings.dll");
    Grid log(2, kLogColumns, 1, 0, 30, 88);
    LayoutLogGrid(log);
    Grid sawn(kSawnDesignRows, kSawnColumns, 1, 0, 30, 60);
    LayoutSawnGrid(sawn);
    Grid report(1, kReportColumns, 1, 0, 30, 88);
    ApplyReportLayout(report, settings, false);
    const struct {
        const char* name;
        const Grid& grid;
        std::int32_t records;
    } lists[] = {{"log list", log, 9}, {"sawn sheet", sawn, 10}, {"report", report, 8}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        const std::string bytes = TableFile::Encode(list.grid);
        EXPECT_EQ(bytes.substr(kStateCountAt, 4), Le(list.records));
        Grid loaded;
        ASSERT_TRUE(TableFile::Decode(bytes, loaded));
        for (int r = 0; r < loaded.rowCount(); ++r)
            for (int c = 0; c < loaded.columnCount(); ++c)
                ASSERT_EQ(loaded.cell(r, c).state, r == 0 ? state::Fixed : list.grid.cell(r, c).state)
                    << r << "," << c;
        // Encoding the loaded grid writes the same records again, so a load and a save keep the
        // count.
        EXPECT_EQ(TableFile::Encode(loaded).substr(kStateCountAt, 4), Le(list.records));

        Grid unmarked = list.grid;
        for (int c = 0; c < unmarked.columnCount(); ++c) unmarked.cellRef(0, c).state &= ~state::Fixed;
        const std::string old = TableFile::Encode(unmarked);
        EXPECT_EQ(old.substr(kStateCountAt, 4), Le(0));
        // Each state record is 12 bytes, row, column and value, so the difference is 12 times the
        // count.
        EXPECT_EQ(old.size() + 12 * static_cast<std::size_t>(list.records), bytes.size());
        ASSERT_TRUE(TableFile::Decode(old, loaded));
        // The older file brings back no Fixed bit.
        EXPECT_EQ(loaded.cell(0, 0).state, 0u);
        EXPECT_EQ(TableFile::Encode(loaded).substr(kStateCountAt, 4), Le(0));
    }
}

TEST_F(TableFileTest, ChineseIsGbkOnDiskAndFixedFieldsAreCutAtACharacter) {
    Grid g(2, 2);
    g.setText(1, 0, "杉木");
    // Twenty two-byte characters, 40 bytes, into the 32-byte face field.
    g.setFontName(1, 1, 1, 1, "宋体宋体宋体宋体宋体宋体宋体宋体宋体宋体");  // 40 bytes
    std::string longTitle;
    for (int i = 0; i < 200; ++i) longTitle += "木";
    g.printSettings().title = longTitle;
    const std::string f = TableFile::Encode(g);

    // The text's own four GBK bytes, with the length counting its zero.
    EXPECT_NE(f.find(Le(5) + kShanMu + '\0'), std::string::npos);  // length 5, GBK bytes, zero
    // 255 bytes at most: 127 characters of two bytes, then zeros
    std::string title;
    // 255 bytes would split the 128th character, so 127 characters, 254 bytes, are kept.
    for (int i = 0; i < 127; ++i) title += "\xC4\xBE";
    EXPECT_EQ(f.substr(148, 256), Field(title, 256));
    std::string face;
    // The face keeps 15 two-byte characters, 30 bytes: a 16th would leave no room for the zero in
    // 32 bytes.
    for (int i = 0; i < 15; ++i) face += kSongTi.substr(i % 2 * 2, 2);
    EXPECT_NE(f.find(Field(face, 32)), std::string::npos);

    Grid loaded;
    ASSERT_TRUE(TableFile::Decode(f, loaded));
    EXPECT_EQ(loaded.text(1, 0), "杉木");
    // 127 characters, three UTF-8 bytes each once decoded.
    EXPECT_EQ(loaded.printSettings().title, longTitle.substr(0, 127 * 3));
    EXPECT_EQ(loaded.cell(1, 1).font->faceName.size(), 15u * 3);
}

// A grid so empty that its file would be shorter than a reader accepts still
// loads back.
TEST_F(TableFileTest, NearlyEmptyGridLoadsBack) {
    Grid g(1, 1);
    const std::string f = TableFile::Encode(g);
    // The writer pads to exactly the 540 bytes a reader needs.
    EXPECT_EQ(f.size(), 540u);
    Grid loaded = Occupied();
    ASSERT_TRUE(TableFile::Decode(f, loaded));
    EXPECT_EQ(loaded.rowCount(), 1);
    EXPECT_EQ(loaded.columnCount(), 1);
    EXPECT_EQ(loaded.text(0, 0), "");
}

// Column editors are carried back unchanged, also one whose column the grid
// does not have (a reader steps over editors, whatever they name).
TEST_F(TableFileTest, EditorsOfColumnsOutsideTheGridTravelBack) {
    HandFile h = SmallSheet(6);
    // The second editor names column 9 in a three-column sheet.
    h.editors = {Editor(1, 104, "", "", 0, 0, {"a"}), Editor(9, 102, "", "", 0, 0, {})};
    Grid g;
    ASSERT_TRUE(TableFile::Decode(h.build(), g));
    ASSERT_EQ(g.columnEditors().size(), 2u);
    // Shrinking to two columns keeps both editors, and both come back from a new encode.
    g.setColumnCount(2);
    Grid loaded;
    ASSERT_TRUE(TableFile::Decode(TableFile::Encode(g), loaded));
    EXPECT_EQ(loaded.columnEditors(), g.columnEditors());
}

// ---- the reader ------------------------------------------------------------------------

TEST_F(TableFileTest, ReadsEveryVersion) {
    // The same hand-built sheet in every version from 1 to 6, each loaded over an occupied grid.
    for (std::int32_t version = 1; version <= 6; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::string file = write("v" + std::to_string(version) + ".Kv", SmallSheet(version).build());
        Grid g = Occupied();
        std::string reason;
        ASSERT_TRUE(TableFile::Load(g, file, &reason)) << reason;
        EXPECT_EQ(GridAsTsv(g), "长度\t合计\t\n\t\t\n\t\t杉木1.5\n");
        EXPECT_EQ(g.cell(0, 0).font->weight, 700);
        EXPECT_EQ(g.cell(0, 0).font->faceName, "宋体");
        EXPECT_EQ(g.cell(0, 1).format, fmt::Centered);
        EXPECT_EQ(g.cell(2, 2).textColor, 0x0000FFu);
        EXPECT_EQ(g.merges().size(), 0u);
        EXPECT_EQ(g.cell(1, 0).readOnly(), version >= 2);
        EXPECT_EQ(g.rulesA().size(), version >= 3 ? 1u : 0u);
        EXPECT_EQ(g.rulesB().size(), version >= 4 ? 1u : 0u);
        EXPECT_EQ(g.printSettings().title, version >= 5 ? "月报" : "old title");

        // The command-line "show" must print the same TSV for every version and exit with 0.
        const auto run = test::RunCli("show '" + file + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "长度\t合计\t\n\t\t\n\t\t杉木1.5\n");
    }
}

// A text that fills the old fixed field has no terminating zero.
TEST_F(TableFileTest, OldFixedTextFieldMayBeFull) {
    // Version 5 stores the 256 bytes in the fixed field with no zero. Version 6 gives them with a
    // length of 257, and both must read back whole.
    for (std::int32_t version : {5, 6}) {
        HandFile h = SmallSheet(version);
        h.cells = {{1, 1, std::string(256, 'x')}};
        Grid g;
        ASSERT_TRUE(TableFile::Decode(h.build(), g));
        EXPECT_EQ(g.text(1, 1), std::string(256, 'x'));
    }
}

// Column editors are stepped over and kept, items and all.
TEST_F(TableFileTest, ReadsColumnEditors) {
    HandFile h = SmallSheet(6);
    // The 100-byte item fills its field with no zero; the second editor has no items at all.
    h.editors = {Editor(2, 108, "ABCDEFGH", "b", 1, 2, {"x", std::string(100, 'y')}),
                 Editor(0, 102, "", "", 0, 0, {})};
    Grid g;
    ASSERT_TRUE(TableFile::Decode(h.build(), g));
    ASSERT_EQ(g.columnEditors().size(), 2u);
    EXPECT_EQ(g.columnEditors()[0],
              (ColumnEditor{2, 108, "ABCDEFGH", "b", 1, 2, {"x", std::string(100, 'y')}}));
    // The cells after the editors still read, so the editor records were stepped over by their
    // sizes.
    EXPECT_EQ(g.text(2, 2), "杉木1.5");
}

TEST_F(TableFileTest, RefusedFilesLeaveTheGridAsItWas) {
    const HandFile base = SmallSheet(6);
    const std::string good = base.build();
    // Cell record 0 starts after the block, the sizes and no editors or merges.
    const std::size_t cell0 = 476 + 3 * 4 + 3 * 4;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"539 bytes", good.substr(0, 539)},
        {"539 complete bytes",
         [] {
             HandFile h;
             h.padTo540 = false;
             std::string f = h.build();
             f.resize(539, '\0');
             return f;
         }()},
        {"another magic",
         [&] {
             std::string f = good;
             // Only the fourth magic byte differs.
             f[3] = 'E';
             return f;
         }()},
        {"version 0",
         [&] {
             std::string f = good;
             // Versions 0 and 7 lie just outside the six the reader knows.
             PutLe(f, 4, 0);
             return f;
         }()},
        {"version 7",
         [&] {
             std::string f = good;
             PutLe(f, 4, 7);
             return f;
         }()},
        {"a million rows in 600 bytes",
         [&] {
             std::string f = good;
             // The row heights alone would need four million bytes, far past the 600 left.
             PutLe(f, kRowsAt, 1000000);
             f.resize(600);
             return f;
         }()},
        {"negative rows",
         [&] {
             std::string f = good;
             PutLe(f, kRowsAt, -1);
             return f;
         }()},
        {"negative columns",
         [&] {
             std::string f = good;
             PutLe(f, kColumnsAt, -3);
             return f;
         }()},
        {"too many cells",
         [] {
             // Nine million cells in a file whose every count and record is well formed.
             HandFile h;
             h.rows = 3000;
             h.columns = 3000;
             return h.build();
         }()},
        {"negative cell count",
         [&] {
             std::string f = good;
             // The cell count at 104, with the other counts untouched.
             PutLe(f, kCellCountAt, -1);
             return f;
         }()},
        {"huge cell count",
         [&] {
             std::string f = good;
             PutLe(f, kCellCountAt, 0x7FFFFFFF);
             return f;
         }()},
        {"huge font count",
         [&] {
             std::string f = good;
             PutLe(f, kFontCountAt, 0x7FFFFFFF);
             return f;
         }()},
        {"one state too many",
         [&] {
             std::string f = good;
             // The sheet has one state record; a count of two asks for twelve bytes that belong to
             // the rule lists.
             PutLe(f, kStateCountAt, 2);
             return f;
         }()},
        {"huge merge count",
         [&] {
             std::string f = good;
             PutLe(f, kMergeCountAt, 1 << 30);
             return f;
         }()},
        {"huge editor count",
         [&] {
             std::string f = good;
             PutLe(f, kEditorCountAt, 1 << 30);
             return f;
         }()},
        {"cell row past the grid",
         [&] {
             std::string f = good;
             // Row 3 in a three-row grid, in the first cell record.
             PutLe(f, cell0, 3);
             return f;
         }()},
        {"negative cell column",
         [&] {
             std::string f = good;
             PutLe(f, cell0 + 4, -1);
             return f;
         }()},
        {"text length 0",
         [&] {
             std::string f = good;
             // A version 6 length counts the text's zero, so even an empty text gives at least 1.
             PutLe(f, cell0 + 8, 0);
             return f;
         }()},
        {"text length past the end",
         [&] {
             std::string f = good;
             PutLe(f, cell0 + 8, 1 << 30);
             return f;
         }()},
        {"picture past the end",
         [&] {
             std::string f = good;
             // The picture size follows the 4-byte length, the five text bytes and the 4-byte
             // check state.
             PutLe(f, cell0 + 8 + 4 + 5 + 4, 1 << 30);
             return f;
         }()},
        {"negative picture size",
         [&] {
             std::string f = good;
             PutLe(f, cell0 + 8 + 4 + 5 + 4, -2);
             return f;
         }()},
        {"merge past the grid",
         [] {
             HandFile h = SmallSheet(6);
             h.merges = {{0, 0, 0, 0, 3, 1}};
             return h.build();
         }()},
        {"merge master outside it",
         [] {
             HandFile h = SmallSheet(6);
             h.merges = {{2, 2, 0, 0, 1, 1}};
             return h.build();
         }()},
        {"merge upside down",
         [] {
             HandFile h = SmallSheet(6);
             h.merges = {{1, 1, 1, 1, 0, 0}};
             return h.build();
         }()},
        {"font past the grid",
         [] {
             HandFile h = SmallSheet(6);
             // Row 9 in a three-row sheet.
             h.lists[Fonts][0].row = 9;
             return h.build();
         }()},
        {"state past the grid",
         [] {
             HandFile h = SmallSheet(2);
             // Column 3 in a three-column sheet, in a version 2 file.
             h.lists[States][0].column = 3;
             return h.build();
         }()},
        {"text colour on a negative row",
         [] {
             HandFile h = SmallSheet(6);
             h.lists[TextColors][0].row = -1;
             return h.build();
         }()},
        // Two faults: the first in file order is the one told.
        {"state past the grid after a font past it",
         [] {
             HandFile h = SmallSheet(6);
             // The font records come before the states in the file.
             h.lists[Fonts][0].row = 9;
             h.lists[States][0].column = 7;
             return h.build();
         }()},
        {"font past the grid in a file that ends early",
         [] {
             HandFile h = SmallSheet(6);
             h.lists[Fonts][0].row = 9;
             const std::string f = h.build();
             // One byte short, so this file is also cut off before its end.
             return f.substr(0, f.size() - 1);
         }()},
        {"editor with a million items",
         [] {
             HandFile h = SmallSheet(6);
             std::string e = Editor(0, 104, "", "", 0, 0, {});
             // The editor has no items, yet its count asks for a million 100-byte items.
             PutLe(e, 36, 1000000);
             h.editors = {e};
             return h.build();
         }()},
        {"negative editor items",
         [] {
             HandFile h = SmallSheet(6);
             std::string e = Editor(0, 104, "", "", 0, 0, {});
             PutLe(e, 36, -1);
             h.editors = {e};
             return h.build();
         }()},
        {"ends inside the rule lists", [&] { return good.substr(0, good.size() - 1); }()},
    };
    const Grid before = SawnLikeGrid();
    for (const auto& c : cases) {
        Grid g = before;
        std::string reason;
        // Each refused file goes through the same bad.Kv, written anew for each case.
        EXPECT_FALSE(TableFile::Load(g, write("bad.Kv", c.bytes), &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
        // A reason is a single line, with no line break anywhere in it.
        EXPECT_EQ(reason.find('\n'), std::string::npos) << c.name;
        EXPECT_TRUE(g.sameContent(before)) << c.name;
        // A load of the texts alone refuses the same files for the same reason.
        std::string textsReason;
        // Row -3 counts from the end, as -1 names the last row in the texts-only test. Both loads
        // must refuse with the same reason and leave the grid alone.
        EXPECT_FALSE(TableFile::Decode(c.bytes, g, {.look = false, .textRows = {0, -3}}, &textsReason))
            << c.name;
        EXPECT_EQ(textsReason, reason) << c.name;
        EXPECT_TRUE(g.sameContent(before)) << c.name;
    }
    Grid g;
    // Without this check, every case above could fail for a reason the base file itself has.
    EXPECT_TRUE(TableFile::Decode(good, g));  // the unharmed file is good
    EXPECT_TRUE(TableFile::Decode(good, g, {.look = false, .textRows = {0, -3}}));
}

// The texts alone: the same shape, sizes and texts as a whole load, and the
// cells in the grid's default look.
TEST_F(TableFileTest, TextsOnlyLoadKeepsShapeAndTextsAndDropsTheLook) {
    Grid g = SawnLikeGrid();
    AddRarities(g);
    ASSERT_TRUE(TableFile::Save(g, path("t.Kv")));
    // Two loads of one file over grids with content of their own: one whole, one of the texts
    // only.
    Grid whole = Occupied(), texts = Occupied();
    ASSERT_TRUE(TableFile::Load(whole, path("t.Kv")));
    ASSERT_TRUE(TableFile::LoadTexts(texts, path("t.Kv")));
    ASSERT_EQ(texts.rowCount(), whole.rowCount());
    ASSERT_EQ(texts.columnCount(), whole.columnCount());
    EXPECT_EQ(texts.fixedRows(), whole.fixedRows());
    EXPECT_EQ(texts.merges(), whole.merges());
    for (int r = 0; r < whole.rowCount(); ++r) {
        EXPECT_EQ(texts.rowHeight(r), whole.rowHeight(r)) << r;
        for (int c = 0; c < whole.columnCount(); ++c) {
            EXPECT_EQ(texts.text(r, c), whole.text(r, c)) << r << ", " << c;
            // With no look loaded, each cell gets the target grid's default font, format and
            // state.
            EXPECT_EQ(texts.cell(r, c).font, texts.defaultFont()) << r << ", " << c;
            EXPECT_EQ(texts.cell(r, c).format, fmt::Default) << r << ", " << c;
            EXPECT_EQ(texts.cell(r, c).state, 0u) << r << ", " << c;
        }
    }
    EXPECT_EQ(whole.cell(2, 8).textColor, Rgb(255, 0, 0));  // the whole load has the look
    EXPECT_EQ(texts.cell(2, 8).textColor, kDefaultColor);

    // Some rows only: the first and the last; one beyond the grid asks for
    // nothing.
    Grid some = Occupied();
    // Rows 1000 and -1000 fall outside the five rows and add nothing.
    ASSERT_TRUE(TableFile::LoadTexts(some, path("t.Kv"), {0, -1, 1000, -1000}));
    ASSERT_EQ(some.rowCount(), whole.rowCount());
    const int last = whole.rowCount() - 1;
    for (int r = 0; r < whole.rowCount(); ++r)
        for (int c = 0; c < whole.columnCount(); ++c)
            EXPECT_EQ(some.text(r, c), r == 0 || r == last ? whole.text(r, c) : "") << r << ", " << c;
    EXPECT_EQ(some.text(last, 0), "合计");
    // Row 2 did have a text, so its empty cells in `some` show the row was left out.
    EXPECT_EQ(whole.text(2, 5), "杉木 😀");  // a row not asked for
}

// Whatever length a file is cut to, the grid is either untouched or the
// whole file was read.
TEST_F(TableFileTest, EveryPrefixIsRefusedOrComplete) {
    Grid source = SawnLikeGrid();
    AddRarities(source);
    ASSERT_TRUE(TableFile::Save(source, path("full.Kv")));
    const std::string full = test::ReadWholeFile(path("full.Kv"));
    const Grid before = Occupied();
    // In memory: the file system only adds the whole-file read.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        Grid g = before;
        // The view cuts the file without copying it.
        const bool loaded = TableFile::Decode(std::string_view(full).substr(0, n), g);
        if (n < full.size()) {
            ASSERT_FALSE(loaded) << n;
            ASSERT_TRUE(g.sameContent(before)) << n;
        } else {
            // Only the full length may load, and then into the normalised grid.
            ASSERT_TRUE(loaded);
            EXPECT_TRUE(g.sameContent(AfterRoundTrip(source)));
        }
    }
}

TEST_F(TableFileTest, MissingFileIsRefused) {
    Grid g = Occupied();
    const Grid before = g;
    std::string reason;
    EXPECT_FALSE(TableFile::Load(g, path("none.Kv"), &reason));
    // The exact reason for a file that does not exist.
    EXPECT_EQ(reason, "无法打开文件：文件或文件夹不存在");
    EXPECT_TRUE(g.sameContent(before));
}

// ---- saving safely ---------------------------------------------------------------------

// A grid bigger than the room left on the disk.
Grid BigSheet() {
    Grid g = SawnLikeGrid();
    // Two hundred rows of text make an encoding larger than 4096 bytes, so the size limit stops
    // the save.
    for (int i = 0; i < 200; ++i) g.appendRow();
    for (int r = 5; r < g.rowCount(); ++r) g.setText(r, 1, "木材木材木材");
    return g;
}

TEST_F(TableFileTest, FailedWriteLeavesTheOldFileAndNoLitter) {
    const std::string old = "the old file's bytes";
    const std::string target = write("list.Kv", old);
    Grid g = BigSheet();
    std::string reason;
    {
        // The limit holds only inside this block. When it cannot be set the test is skipped.
        const test::FileSizeLimit limit(4096);  // the disk is full after 4 KiB
        if (!limit.set()) GTEST_SKIP() << test::FileSizeLimit::kUnavailable;
        EXPECT_FALSE(TableFile::Save(g, target, &reason));
    }
    // The reason names the size limit that was hit.
    EXPECT_EQ(reason, "写入出错：文件超出了允许的大小");
    EXPECT_EQ(test::ReadWholeFile(target), old);
    // The old bytes stay, and no temporary file is left beside them.
    EXPECT_EQ(names(), std::set<std::string>{"list.Kv"});
}

TEST_F(TableFileTest, SaveOverAFolderOrIntoAMissingFolderFails) {
    Grid g = BigSheet();
    std::string reason;
    // the target is a folder: the rename fails, the folder stays as it was
    fs::create_directories(m_dir / "folder.Kv");
    // The folder's content must survive the failed save.
    write("folder.Kv/inside", "x");
    EXPECT_FALSE(TableFile::Save(g, path("folder.Kv"), &reason));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.Kv"));
    EXPECT_EQ(test::ReadWholeFile(path("folder.Kv/inside")), "x");
    EXPECT_EQ(names(), std::set<std::string>{"folder.Kv"});

    // a folder that does not exist: nothing is created
    EXPECT_FALSE(TableFile::Save(g, path("missing/list.Kv"), &reason));
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// A file the user may not write stays as it is, though the folder would let
// a new file be renamed over it.
TEST_F(TableFileTest, SaveRefusesAReadOnlyFile) {
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file, so no file is read-only to it";
#endif
    const std::string target = write("只读.Kv", "old");
    // Removes write permission for owner, group and others, while the folder stays writable.
    fs::permissions(PathFromUtf8(target),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    Grid g = SawnLikeGrid();
    std::string reason;
    EXPECT_FALSE(TableFile::Save(g, target, &reason));
    // The save refuses with the read-only reason before writing anything.
    EXPECT_EQ(reason, basetext::kReadOnly);
    EXPECT_EQ(test::ReadWholeFile(target), "old");
    EXPECT_EQ(names(), std::set<std::string>{"只读.Kv"});
    // Gives write permission back; on Windows a read-only file cannot be deleted, so TearDown
    // needs this to clean up.
    fs::permissions(PathFromUtf8(target), fs::perms::owner_write, fs::perm_options::add);
}

// On Windows a file another program holds open without sharing (a clerk's
// spreadsheet program, say) cannot be replaced: the save says so in Chinese
// and the file keeps what it had.
TEST_F(TableFileTest, SaveRefusesAFileAnotherProgramHoldsOpen) {
#ifndef _WIN32
    GTEST_SKIP() << "a file open elsewhere can be replaced here; only Windows refuses";
#else
    const std::string target = write("打开着.Kv", "old");
    // A share mode of zero lets no other open of the file succeed while this handle is held.
    const HANDLE held = ::CreateFileW(PathFromUtf8(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Grid g = SawnLikeGrid();
    std::string reason;
    EXPECT_FALSE(TableFile::Save(g, target, &reason));
    ::CloseHandle(held);
    // The reason must start with the cannot-replace text.
    EXPECT_EQ(reason.rfind(basetext::kCannotReplace, 0), 0u) << reason;
    EXPECT_EQ(reason.find("系统错误"), std::string::npos) << reason;  // a cause the clerk can read
    EXPECT_EQ(test::ReadWholeFile(target), "old");
    EXPECT_EQ(names(), std::set<std::string>{"打开着.Kv"});
#endif
}

TEST_F(TableFileTest, SaveReplacesTheFileKeepingItsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits to keep, only the read-only flag";
#endif
    const std::string target = write("list.Kv", "old");
    // Owner read and write with group read; the new file must end with the same bits.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Grid g = SawnLikeGrid();
    ASSERT_TRUE(TableFile::Save(g, target));
    EXPECT_EQ(test::ReadWholeFile(target), TableFile::Encode(g));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::set<std::string>{"list.Kv"});
}

// A link is followed: the file it names gets the new content and the link
// stays a link (a clerk's shortcut into a shared folder keeps working).
TEST_F(TableFileTest, SaveThroughALinkReplacesTheFileItNames) {
#ifdef _WIN32
    GTEST_SKIP() << "making a link on Windows takes a privilege a clerk's account lacks";
#endif
    const std::string real = write("real.Kv", "old");
    // A folder link to the test folder itself, so the second name reaches the same file through a
    // linked folder.
    fs::create_directory_symlink(m_dir, m_dir / "linked-folder");
    // A file link to real.Kv.
    fs::create_symlink(m_dir / "real.Kv", m_dir / "link.Kv");
    Grid g = SawnLikeGrid();
    for (const char* name : {"link.Kv", "linked-folder/real.Kv"}) {
        ASSERT_TRUE(TableFile::Save(g, path(name))) << name;
        EXPECT_TRUE(fs::is_symlink(m_dir / "link.Kv"));
        EXPECT_EQ(test::ReadWholeFile(real), TableFile::Encode(g)) << name;
        // A new text for each save, so the file's bytes show that the second save went through.
        g.setText(1, 0, "2");
    }
    // The links stay links and no temporary file is left.
    EXPECT_EQ(names(), (std::set<std::string>{"link.Kv", "linked-folder", "real.Kv"}));
}

// ---- the grid as text ------------------------------------------------------------------

TEST_F(TableFileTest, ShowPrintsEveryCellAsTsv) {
    Grid g(2, 4);
    g.setText(0, 0, "a\tb");
    g.setText(0, 1, "c\r\nd\\");
    // The merge covers this cell, so its text does not appear in the expected output.
    g.setText(0, 2, "covered");  // under the merge of 0,1..0,2
    g.setText(1, 3, "隐藏");
    g.merge(0, 1, 0, 2);
    g.setColumnWidth(3, 0);
    g.setRowHeight(1, 0);
    // Tab, CR, LF and backslash are written as escapes. The covered cell is empty. The hidden
    // column and the zero-height row are still printed.
    const std::string expected = "a\\tb\tc\\r\\nd\\\\\t\t\n\t\t\t隐藏\n";
    EXPECT_EQ(GridAsTsv(g), expected);

    const std::string file = path("g.Kvy");
    ASSERT_TRUE(TableFile::Save(g, file));
    auto run = test::RunCli("show '" + file + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);

    // A four-byte file: exit status 1, nothing on stdout, one line of reason on stderr.
    run = test::RunCli("show '" + write("bad.Kvy", "TBLD") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("不到 540 字节"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);

    // "show" with no file exits with status 2.
    EXPECT_EQ(test::RunCli("show").status, 2);
}

// Writes the fuzzing seed files into $CSB_SEED_DIR, run as
//   CSB_SEED_DIR=fuzz/corpus/tablefile core_tests --gtest_also_run_disabled_tests
//     --gtest_filter='*DISABLED_WriteFuzzSeeds'
TEST_F(TableFileTest, DISABLED_WriteFuzzSeeds) {
    const char* dir = std::getenv("CSB_SEED_DIR");
    ASSERT_NE(dir, nullptr);
    fs::create_directories(dir);
    // Each seed file is overwritten as it is written.
    const auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(fs::path(dir) / name, std::ios::binary) << bytes;
    };
    Grid sawn = SawnLikeGrid();
    put("sawn-v6.Kv", TableFile::Encode(sawn));
    // The same sheet with every rarity added makes a second seed.
    AddRarities(sawn);
    put("everything-v6.Kv", TableFile::Encode(sawn));
    for (std::int32_t version = 1; version <= 5; ++version)
        put("small-v" + std::to_string(version) + ".Kv", SmallSheet(version).build());
    HandFile h = SmallSheet(6);
    h.editors = {Editor(2, 108, "ABCDEFGH", "b", 1, 2, {"x", "y"})};
    // A merge of 1,1 to 2,2 with master 1,1, and a cell that has a check state and a picture.
    h.merges = {{1, 1, 1, 1, 2, 2}};
    h.cells.push_back({1, 0, "", 1, "PICTURE"});
    put("editors-v6.Kv", h.build());
}

}  // namespace
