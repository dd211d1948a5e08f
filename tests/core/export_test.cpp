// "导出到Execl" on the three pages, and the workbooks it writes, read back with
// a real spreadsheet reader (openpyxl, through tests/tools/read_workbook.py).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CalculationFiles.h"
#include "../ProgramTest.h"
#include "../TabFields.h"
#include "CliRunner.h"
#include "base/FileIo.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/WorkbookExport.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"
#include "tables/GridWorkbook.h"
#include "tables/TableFile.h"
#include "tables/Workbook.h"
#include "tables/texts.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// The text and caption of the message box shown after every successful export, on all three pages.
// The command line prints the same text to standard error.
constexpr const char* kDone = "原木材积计算导出到excel文件完成！";
constexpr const char* kDoneCaption = "导出成功";
// The caption of a failed export and the start of its text. The path follows that start, then a
// newline and a parenthesised reason.
constexpr const char* kFailedCaption = "导出失败提示：";
constexpr const char* kFailed = "导出失败，文件没有写入：";

// ---- reading a workbook back -------------------------------------------------

struct SheetCell {
    std::string type;    // openpyxl's data type: "s" text, "n" number or blank
    std::string format;  // number format
    std::string value;
};

struct Sheet {
    std::string error;                       // what the reader said when it could not read the file
    std::map<std::string, SheetCell> cells;  // by address, "A1"
    std::map<std::string, double> widths;    // set widths by column letter, as shown
};

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 't')
            out += '\t';
        else if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 'x' && i + 2 < text.size()) {
            // Two hex digits give one byte, and i skips past them.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

// Runs the reader script and parses its lines, either "cell, address, type, format, value" or
// "width, letter, width". Any other line, an empty one included, appends the first 2000 characters
// of the whole output to error, so one stray line brings its context with it.
Sheet ReadWorkbook(const fs::path& path) {
    Sheet sheet;
    const std::string command = "/usr/bin/python3 '" CSB_WORKBOOK_READER "' '" + path.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        sheet.error = "cannot run the reader";
        return sheet;
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = ::pclose(pipe);
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        // For a last line without a newline, end is npos; substr stops at the end of the text, and
        // start then moves past it, which ends the loop.
        const std::vector<std::string> f = test::SplitTabs(output.substr(start, end - start));
        start = end == std::string::npos ? output.size() : end + 1;
        if (f[0] == "cell" && f.size() == 5)
            sheet.cells[f[1]] = {f[2], f[3], Unescape(f[4])};
        else if (f[0] == "width" && f.size() == 3)
            sheet.widths[f[1]] = std::stod(f[2]);
        else
            sheet.error += Unescape(output.substr(0, 2000));
    }
    // A non-zero exit whose lines were all well formed still counts as an error, with the whole
    // output attached.
    if (status != 0 && sheet.error.empty()) sheet.error = "reader failed: " + output;
    return sheet;
}

// Keeps the column letters only: the address of row 0 always ends in the single digit 1, so
// dropping one character leaves "AA" for column 26.
std::string Letter(int column) {
    const std::string address = Workbook::CellAddress(0, column);
    return address.substr(0, address.size() - 1);
}

// The sheet holds every cell of the grid's visible columns as the text the
// grid shows (a cell a merge covers shows none) in the text format, nothing
// in a hidden column, and every visible column is as wide as its texts need
// but at least 10.
void ExpectSheetShowsGrid(const Sheet& sheet, const Grid& grid) {
    // A reader error would make every check below fail, so the comparison stops here.
    ASSERT_EQ(sheet.error, "");
    std::size_t written = 0;
    for (int c = 0; c < grid.columnCount(); ++c) {
        // A width of 0 marks a hidden column, whose cells must be absent and which must have no
        // width of its own.
        const bool hidden = grid.columnWidth(c) == 0;
        double fit = 0;
        for (int r = 0; r < grid.rowCount(); ++r) {
            const std::string address = Workbook::CellAddress(r, c);
            const auto found = sheet.cells.find(address);
            if (hidden) {
                EXPECT_TRUE(found == sheet.cells.end()) << address << " of a hidden column was written";
                continue;
            }
            ++written;
            // Under a merge the grid shows nothing, whatever text the cell holds, so the sheet
            // must hold an empty text there.
            const std::string shown = grid.isCovered(r, c) ? "" : grid.text(r, c);
            fit = std::max(fit, FitWidth(shown));
            ASSERT_TRUE(found != sheet.cells.end()) << address << " is missing";
            EXPECT_EQ(found->second.value, shown) << address;
            EXPECT_EQ(found->second.format, "@") << address;
            // openpyxl reports an empty text cell as n, a blank, so only non-empty texts are
            // expected with type s.
            EXPECT_EQ(found->second.type, shown.empty() ? "n" : "s") << address;
        }
        const auto width = sheet.widths.find(Letter(c));
        if (hidden) {
            EXPECT_TRUE(width == sheet.widths.end()) << "column " << Letter(c) << " got a width";
        } else if (grid.rowCount() > 0) {
            ASSERT_TRUE(width != sheet.widths.end()) << "column " << Letter(c) << " has no width";
            // The expected width is the widest fitted text in the column, but never under 10. A
            // grid without rows checks no widths.
            EXPECT_DOUBLE_EQ(width->second, std::max(10.0, fit)) << "column " << Letter(c);
        }
    }
    // Only the visible cells were counted, so any extra cell, in a hidden column or beyond the
    // grid, makes the two counts differ.
    EXPECT_EQ(sheet.cells.size(), written);
}

// The names are sorted, so two listings compare equal whatever order the directory gives them in.
std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- the workbook itself ---------------------------------------------------

// The Windows build has no workbook library (Debian packages none for it):
// there every workbook save fails, and what needs one written is skipped.
#ifdef _WIN32
#define CSB_NEEDS_WORKBOOKS() GTEST_SKIP() << "the Windows build has no libxlsxwriter and writes no workbooks"
#else
// Expands to nothing here, so the test runs.
#define CSB_NEEDS_WORKBOOKS()
#endif

TEST(Workbook, TextsComeBackAsTheSameTextsInTheTextFormat) {
    // Each case fills one row of column A and is read back. Every text must come back in the text
    // format @, never as a number, formula or boolean.
    CSB_NEEDS_WORKBOOKS();
    const struct {
        const char* text;
        const char* readBack;
    } cases[] = {
        {"0123", "0123"},
        {"=36支", "=36支"},
        {"=1+2", "=1+2"},
        {"1/2", "1/2"},
        {"TRUE", "TRUE"},
        {"1e5", "1e5"},
        {" 12 ", " 12 "},
        {"", ""},
        {"甲\t乙", "甲\t乙"},
        {"两行\n文字", "两行\n文字"},
        {"回车\r", "回车\r"},
        {"<&>\"'", "<&>\"'"},
        // Characters XML cannot hold, and texts that look like its escapes.
        {"\x01控制\x1f", "\x01控制\x1f"},
        {"_x0041_", "_x0041_"},
        {"_x005F_x0041_", "_x005F_x0041_"},
        {"\xEF\xBF\xBE", "\xEF\xBF\xBE"},
        {"𠀀𠀁", "𠀀𠀁"},
        // Bytes that are not UTF-8 arrive as replacement characters, not as a
        // file the reader refuses.
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        // Each byte that starts no well-formed character is one: a surrogate,
        // a character past U+10FFFF and an overlong "/" are not characters.
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF5\x80\x80\x80!", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    const int n = static_cast<int>(std::size(cases));
    Grid grid(n, 1);
    for (int r = 0; r < n; ++r) grid.setText(r, 0, cases[r].text);

    test::TestDrive drive;
    const fs::path file = drive.root() / "texts.xlsx";
    std::string reason;
    ASSERT_TRUE(SaveGridAsWorkbook(grid, file.string(), &reason)) << reason;
    const Sheet sheet = ReadWorkbook(file);
    ASSERT_EQ(sheet.error, "");
    for (int r = 0; r < n; ++r) {
        const auto found = sheet.cells.find(Workbook::CellAddress(r, 0));
        ASSERT_TRUE(found != sheet.cells.end()) << r;
        EXPECT_EQ(found->second.value, cases[r].readBack) << "case " << r;
        EXPECT_EQ(found->second.format, "@") << "case " << r;
    }
}

// FitWidth counts 2 for each wide character and 1 for any other, plus 1 when the text is not
// empty. So 检尺径(cm) gives 3 × 2 + 4 + 1 = 11, and 𠀀 gives 2 + 1 = 3.
TEST(Workbook, WidthsAddressesAndTheMinimum) {
    const struct {
        const char* text;
        double width;
    } fits[] = {
        {"", 0}, {"0", 2}, {"=3460元", 8}, {"检尺径(cm)", 11}, {"ＡＢ", 5}, {"한글", 5}, {"𠀀", 3}, {"é", 2},
    };
    for (const auto& f : fits) EXPECT_EQ(FitWidth(f.text), f.width) << f.text;

    // The fitted width with its fraction dropped, at least 10.
    const double widths[][2] = {{0, 10}, {9, 10}, {10, 10}, {10.6, 10}, {10.99, 10}, {11, 11}, {12.5, 12.5}};
    for (const auto& w : widths) EXPECT_EQ(SheetColumnWidth(w[0]), w[1]) << w[0];

    const struct {
        int row, column;
        const char* address;
    } addresses[] = {{0, 0, "A1"},   {9, 9, "J10"},  {0, 25, "Z1"},
                     {1, 26, "AA2"}, {0, 51, "AZ1"}, {0, 702, "AAA1"}};
    // Letters run from A to Z, then AA to ZZ, so 26 + 26 × 26 = 702 columns come before AAA, and
    // index 702 is AAA.
    for (const auto& a : addresses) EXPECT_EQ(Workbook::CellAddress(a.row, a.column), a.address);
}

TEST(Workbook, WorkbookThatCannotBeWrittenLeavesTheTargetAsItWas) {
    CSB_NEEDS_WORKBOOKS();
    test::TestDrive drive;
    const fs::path target = drive.root() / "账本.xlsx";
    // These old bytes must survive the failed save untouched.
    std::ofstream(target, std::ios::binary) << "the old workbook";
    {
        Workbook book(target.string());
        ASSERT_TRUE(book.setText(0, 0, "甲"));
        // Whatever stands in the way of the file libxlsxwriter writes at the
        // end (here a folder where its temporary file was) fails the save.
        for (const auto& entry : fs::directory_iterator(drive.root())) {
            if (entry.path() == target) continue;
            fs::remove(entry.path());
            fs::create_directory(entry.path());
        }
        std::string reason;
        EXPECT_FALSE(book.save(&reason));
        EXPECT_NE(reason.find("无法写出电子表格"), std::string::npos) << reason;
    }
    // Once the workbook object is gone, the old file is as it was and nothing else is left in the
    // folder.
    EXPECT_EQ(test::ReadWholeFile(target), "the old workbook");
    EXPECT_EQ(FolderListing(drive.root()), std::vector<std::string>{"账本.xlsx"});
}

// Where there is no workbook library, the export says so plainly, in the
// program and on the command line, and leaves no file behind.
TEST(WorkbookWithoutLibrary, ExportIsRefusedAndNothingIsWritten) {
#ifndef _WIN32
    // Only builds without the workbook library run this test.
    GTEST_SKIP() << "this build writes workbooks: the tests of them run here";
#else
    test::TestDrive drive;
    const fs::path old = drive.root() / PathFromUtf8("旧账本.xlsx");
    std::ofstream(old, std::ios::binary) << "old bytes";
    {
        Workbook book(Utf8FromPath(old));
        std::string reason;
        // Writing a cell and saving both fail, with the same reason text.
        EXPECT_FALSE(book.setText(0, 0, "甲", &reason));
        EXPECT_EQ(reason, tabletext::kNoWorkbookLibrary);
        EXPECT_FALSE(book.save(&reason));
        EXPECT_EQ(reason, tabletext::kNoWorkbookLibrary);
    }

    const std::string list = Utf8FromPath(drive.root() / PathFromUtf8("柯老板.Kv"));
    ASSERT_EQ(test::RunCli("log --fee 12 -o '" + list + "'", "4\t20\t10\t1350\n").status, 0);
    // An existing target and a new one both fail with status 1 and the library reason, and neither
    // prints the success text.
    for (const fs::path& target : {old, drive.root() / PathFromUtf8("新账本.xlsx")}) {
        const test::CliResult result =
            test::RunCli("export log '" + list + "' -o '" + Utf8FromPath(target) + "'");
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(tabletext::kNoWorkbookLibrary), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(kDone), std::string::npos) << result.err;
    }
    EXPECT_EQ(test::ReadWholeFile(old), "old bytes");
    // Only the old workbook and the saved list remain, so no export file was made.
    EXPECT_EQ(FolderListing(drive.root()), (std::vector<std::string>{"旧账本.xlsx", "柯老板.Kv"}));
#endif
}

// ---- the pages' command ----------------------------------------------------

class ExportTest : public test::ProgramTest {
protected:
    // Skipping in SetUp skips every test of this fixture, and of the command-line fixture built on
    // it, where no workbook can be written.
    void SetUp() override { CSB_NEEDS_WORKBOOKS(); }

    fs::path out(const std::string& name) const { return m_drive.root() / name; }

    // Types a lot into the log page's input row as a clerk does.
    void typeLogLot(const std::string& fee, const std::vector<std::vector<std::string>>& lines) {
        // Each field is typed into the single input row and confirmed with Enter: the fee first,
        // then each line's four fields in order.
        Grid& input = bench().inputGrid;
        auto type = [&input](int column, const std::string& text) {
            input.setCurrentCell(kInputRow, column);
            input.beginEdit(text);
            input.pressKey(vk::Return);
        };
        type(inputcol::kFee, fee);
        for (const auto& line : lines)
            for (int k = 0; k < 4; ++k)
                type(inputcol::kLength + k, line[k]);  // Enter on the price adds the line
    }

    void makeReceiptReport(const std::string& customer) {
        const fs::path folder = m_drive.root() / "月报";
        fs::create_directories(folder);
        // Two saved lists share one folder, and that folder is queued as the folder dialog's
        // answer so the report page builds its receipt report from them.
        Grid first = test::LogListDocument({"=12支", "=1.5立方", "=900元", "-码费20元", "=880元"});
        Grid second = test::LogListDocument({"=8支", "=0.5立方", "=300元", "-码费10元", "=290元"});
        ASSERT_TRUE(TableFile::Save(first, (folder / (customer + ".Kv")).string()));
        ASSERT_TRUE(TableFile::Save(second, (folder / "乙.Kv").string()));
        m_desktop.folderAnswers.push_back(folder.string());
        ASSERT_TRUE(bench().reportPage().receiptReport());
    }
};

TEST_F(ExportTest, EachPageWritesItsOwnGridAndSaysSo) {
    typeLogLot("10", {{"4", "20", "10", "1350"}, {"4", "22", "5", "1400"}});
    bench().sawnPage().addRow();
    // A text under a merge of the totals row, which the sheet does not show.
    Grid& sheet = bench().sawnGrid;
    // The cell right of the bundle total is covered by a merge. Its text must not reach the
    // workbook, which ExpectSheetShowsGrid checks by expecting an empty text there.
    ASSERT_TRUE(sheet.isCovered(sheet.rowCount() - 1, sawntotal::kBundles + 1));
    sheet.setText(sheet.rowCount() - 1, sawntotal::kBundles + 1, "看不见");
    makeReceiptReport("丙");

    // Each page pairs its export action with the grid it must write, reached through a member
    // pointer into Workbench.
    const struct {
        const char* name;
        bool (*run)(Workbench&);
        Grid Workbench::*grid;
    } pages[] = {
        {"log.xlsx", [](Workbench& b) { return b.logPage().exportToSheet(); }, &Workbench::logGrid},
        {"sawn.xlsx", [](Workbench& b) { return b.sawnPage().exportToSheet(); }, &Workbench::sawnGrid},
        {"report.xlsx", [](Workbench& b) { return b.reportPage().exportToSheet(); }, &Workbench::reportGrid},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // The messages and requests are cleared each round, so each page is checked for exactly
        // one dialog and one message.
        m_desktop.messages.clear();
        m_desktop.saveFileRequests.clear();
        m_desktop.saveFileAnswers.push_back(out(page.name).string());
        const Grid before = bench().*page.grid;
        EXPECT_TRUE(page.run(bench()));

        ASSERT_EQ(m_desktop.saveFileRequests.size(), 1u);
        const FileDialogRequest& request = m_desktop.saveFileRequests[0];
        EXPECT_EQ(request.title, "");
        EXPECT_EQ(request.filter, "Excel 文件(*.xlsx)|*.xlsx");
        EXPECT_EQ(request.defaultExtension, "xlsx");
        EXPECT_EQ(request.initialName, "");
        // The dialog opens in the process's current folder, with no title or name preset.
        EXPECT_EQ(PathFromUtf8(request.folder), fs::current_path());
        EXPECT_EQ(m_desktop.messages, (std::vector<ScriptedDesktop::Message>{{kDone, kDoneCaption}}));

        // The copy taken before the export shows that exporting leaves the grid's content
        // unchanged.
        EXPECT_TRUE((bench().*page.grid).sameContent(before)) << "exporting changed the grid";
        ExpectSheetShowsGrid(ReadWorkbook(out(page.name)), bench().*page.grid);
    }
}

TEST_F(ExportTest, HiddenColumnsLeaveTheirLettersEmpty) {
    typeLogLot("10", {{"4", "20", "10", "1350"}, {"6", "30", "2", "0123"}});
    Grid& list = bench().logGrid;
    // The clerk drags the volume column below 10 pixels, which hides it.
    list.setColumnWidth(logcol::kVolume, 6);
    // Only once the width-changed event is raised does the 6-pixel width turn into 0.
    list.raiseColumnWidthChanged();
    ASSERT_EQ(list.columnWidth(logcol::kVolume), 0);
    ASSERT_EQ(list.columnWidth(logcol::kParking), 0);  // always hidden

    m_desktop.saveFileAnswers.push_back(out("list.xlsx").string());
    ASSERT_TRUE(bench().logPage().exportToSheet());
    const Sheet sheet = ReadWorkbook(out("list.xlsx"));
    ExpectSheetShowsGrid(sheet, list);
    // The columns right of the hidden one keep their letters.
    EXPECT_EQ(sheet.cells.count("D1"), 0u);
    EXPECT_EQ(sheet.cells.at("E1").value, "单价(元)");
    EXPECT_EQ(sheet.cells.at("E3").value, "123");  // the list computes with numbers
    // Row 4 is the totals row: 10 + 2 = 12 pieces.
    EXPECT_EQ(sheet.cells.at("B4").value, "=12支");
    EXPECT_EQ(sheet.cells.count("I1"), 0u);
}

TEST_F(ExportTest, LongCustomerNameKeepsItsFittedWidthShortColumnsGetTen) {
    makeReceiptReport("收购柯老板原杉木第二车间三号仓库");
    m_desktop.saveFileAnswers.push_back(out("月报.xlsx").string());
    ASSERT_TRUE(bench().reportPage().exportToSheet());
    const Sheet sheet = ReadWorkbook(out("月报.xlsx"));
    ExpectSheetShowsGrid(sheet, bench().reportGrid);
    EXPECT_EQ(sheet.cells.at("A2").value, "收购柯老板原杉木第二车间三号仓库");
    EXPECT_EQ(sheet.widths.at("A"), 33);  // 16 wide characters and the margin
    // Short columns get the minimum width of 10.
    EXPECT_EQ(sheet.widths.at("B"), 10);
    EXPECT_EQ(sheet.widths.at("G"), 10);
}

TEST_F(ExportTest, ChosenNameBecomesAnXlsxName) {
    const struct {
        const char* chosen;
        const char* written;
    } names[] = {
        {"账本", "账本.xlsx"},
        {"账本.xlsx", "账本.xlsx"},
        {"账本.XLSX", "账本.XLSX"},
        {"账本.xls", "账本.xlsx"},
        {"账本.XLS", "账本.xlsx"},
        {"账本.csv", "账本.csv"},
        {"月.报/账本", "月.报/账本.xlsx"},
    };
    // .xls in either case becomes .xlsx, and .xlsx in any case stays. Another extension such as
    // .csv is kept, and a name without one gains .xlsx; a dot in a folder name is not an
    // extension.
    for (const auto& n : names) EXPECT_EQ(WorkbookFileName(n.chosen), n.written) << n.chosen;

    m_desktop.saveFileAnswers.push_back(out("账本.xls").string());
    ASSERT_TRUE(bench().logPage().exportToSheet());
    // Only the .xlsx file was written beside the Documents folder already on the drive; no .xls
    // file was made.
    EXPECT_EQ(FolderListing(m_drive.root()), (std::vector<std::string>{"Documents", "账本.xlsx"}));
    EXPECT_EQ(ReadWorkbook(out("账本.xlsx")).error, "");
}

TEST_F(ExportTest, TextBeingTypedIsExported) {
    Grid& sheet = bench().sawnGrid;
    sheet.setCurrentCell(1, sawncol::kRemark);
    // This edit is still open when the export starts.
    ASSERT_TRUE(sheet.beginEdit("正在输入"));
    m_desktop.saveFileAnswers.push_back(out("sheet.xlsx").string());
    ASSERT_TRUE(bench().sawnPage().exportToSheet());
    // The open edit is committed into the grid, and the workbook gets that text in I2, which is
    // row 1 of the remark column.
    EXPECT_EQ(sheet.text(1, sawncol::kRemark), "正在输入");
    EXPECT_EQ(ReadWorkbook(out("sheet.xlsx")).cells.at("I2").value, "正在输入");
}

TEST_F(ExportTest, CancelWritesNothingAndSaysNothing) {
    const auto before = FolderListing(m_drive.root());
    // No answer is queued for the save dialog, so it is cancelled. The export returns false, shows
    // no message and writes nothing.
    EXPECT_FALSE(bench().sawnPage().exportToSheet());
    EXPECT_EQ(m_desktop.saveFileRequests.size(), 1u);
    EXPECT_TRUE(m_desktop.messages.empty());
    EXPECT_EQ(FolderListing(m_drive.root()), before);
}

TEST_F(ExportTest, FailedExportNamesFileAndReasonAndLeavesTheOldFile) {
    const fs::path old = out("账本.xlsx");
    std::ofstream(old, std::ios::binary) << "the workbook from last month";
    fs::create_directory(out("文件夹.xlsx"));
    const auto listing = FolderListing(m_drive.root());

    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } failures[] = {
        // Longer than a spreadsheet cell holds: found while writing, after the
        // temporary file was made.
        {"long text", old.string(), "单元格 B3 的文字超过 32767 个字"},
        {"missing folder", out("没有/账本.xlsx").string(), "无法建立文件：文件或文件夹不存在"},
        // Refused before anything is written: only a regular file is replaced.
        {"folder in the way", out("文件夹.xlsx").string(), "不是普通文件（文件夹）"},
    };
    // 40000 characters pass the cell limit of 32767. The text is blanked for the other cases, so
    // only their paths make them fail.
    bench().sawnGrid.setText(2, sawncol::kWidth, std::string(40000, '9'));
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        m_desktop.messages.clear();
        m_desktop.saveFileAnswers.push_back(f.path);
        if (std::string(f.what) != "long text") bench().sawnGrid.setText(2, sawncol::kWidth, "");
        EXPECT_FALSE(bench().sawnPage().exportToSheet());
        ASSERT_EQ(m_desktop.messages.size(), 1u);
        EXPECT_EQ(m_desktop.messages[0].caption, kFailedCaption);
        // The message text must start with the failure phrase, the path and a newline, ahead of
        // the parenthesised reason.
        EXPECT_EQ(m_desktop.messages[0].text.rfind(kFailed + f.path + "\n(", 0), 0u)
            << m_desktop.messages[0].text;
        EXPECT_NE(m_desktop.messages[0].text.find(f.reason), std::string::npos) << m_desktop.messages[0].text;
        // Every case leaves the old workbook's bytes and the folder listing as they were, so no
        // temporary file is left behind.
        EXPECT_EQ(test::ReadWholeFile(old), "the workbook from last month");
        EXPECT_EQ(FolderListing(m_drive.root()), listing);
    }
}

// ---- the command line ---------------------------------------------------------

class ExportCommandTest : public ExportTest {};

TEST_F(ExportCommandTest, WritesWhatThePageShowsAfterOpeningTheFile) {
    typeLogLot("10", {{"4", "20", "10", "1350"}, {"4", "22", "5", "1400"}});
    const std::string list = out("柯老板.Kv").string();
    m_desktop.saveFileAnswers.push_back(list);
    // Saving each page gives the command line a real file of each of the three kinds to export.
    bench().logPage().save();
    bench().sawnPage().addRow();
    const std::string sheet = out("调货.Kv").string();
    m_desktop.saveFileAnswers.push_back(sheet);
    ASSERT_TRUE(bench().sawnPage().save());
    makeReceiptReport("柯老板");
    const std::string report = out("月报.Kvy").string();
    // Saving the report asks for a text first, answered here with 三月.
    m_desktop.inputAnswers.push_back("三月");
    m_desktop.saveFileAnswers.push_back(report);
    ASSERT_TRUE(bench().reportPage().save());

    const struct {
        const char* page;
        std::string file;
        bool (*open)(Workbench&);
        Grid Workbench::*grid;
    } cases[] = {
        {"log", list, [](Workbench& b) { return b.logPage().open(); }, &Workbench::logGrid},
        {"sawn", sheet, [](Workbench& b) { return b.sawnPage().open(); }, &Workbench::sawnGrid},
        {"report", report, [](Workbench& b) { return b.reportPage().open(); }, &Workbench::reportGrid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The target has no extension, so the command writes target + ".xlsx", which is the file
        // read back below.
        const std::string target = out(std::string(c.page) + "-导出").string();
        const test::CliResult result =
            test::RunCli(std::string("export ") + c.page + " '" + c.file + "' -o '" + target + "'");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find(kDone), std::string::npos) << result.err;
        // Opening the same file in the program fills the grid the workbook is compared with, so
        // the command must write exactly what the page shows.
        m_desktop.openFileAnswers.push_back(c.file);
        ASSERT_TRUE(c.open(bench()));
        ExpectSheetShowsGrid(ReadWorkbook(target + ".xlsx"), bench().*c.grid);
    }
}

TEST_F(ExportCommandTest, RefusesWhatItCannotDo) {
    Grid sheet = test::SawnSheetDocument({"=1捆(支)", "=1立方", "=1元", "-运费 元", "=1元"});
    // The 40000-character remark is over the cell limit, so exporting this sheet fails after the
    // input has been read.
    sheet.setText(1, sawncol::kRemark, std::string(40000, 'x'));
    const std::string tooLong = out("长.Kv").string();
    ASSERT_TRUE(TableFile::Save(sheet, tooLong));
    const std::string old = out("旧.xlsx").string();
    std::ofstream(old, std::ios::binary) << "old bytes";

    const test::CliResult unwritable = test::RunCli("export sawn '" + tooLong + "' -o '" + old + "'");
    EXPECT_EQ(unwritable.status, 1);
    // The failure goes to standard error with the caption the program shows, and without the
    // success text.
    EXPECT_NE(unwritable.err.find(kFailedCaption), std::string::npos) << unwritable.err;
    EXPECT_EQ(unwritable.err.find(kDone), std::string::npos) << unwritable.err;
    EXPECT_EQ(test::ReadWholeFile(old), "old bytes");

    const test::CliResult missing =
        test::RunCli("export log '" + out("没有.Kv").string() + "' -o '" + old + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("没有.Kv"), std::string::npos) << missing.err;
    EXPECT_EQ(test::ReadWholeFile(old), "old bytes");

    // Each of these is a usage error, status 2: missing arguments, -o without a value, an unknown
    // page kind, an output given without -o, an extra argument, and an empty output name.
    for (const char* args :
         {"export", "export log", "export log a.Kv", "export log a.Kv -o", "export print a.Kv -o b",
          "export log a.Kv b.xlsx", "export log a.Kv -o b.xlsx extra", "export log a.Kv -o ''"})
        EXPECT_EQ(test::RunCli(args).status, 2) << args;
}

}  // namespace
}  // namespace csb
