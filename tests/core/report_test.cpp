/*
 * Tests the report page by building folders of calculation files, pointing the scripted desktop's
 * folder chooser at them, running the receipt or transfer report, and checking the report grid,
 * prompts, messages, stored settings and saved files. Each test gets a fresh fixture: a test
 * drive, a settings store on that drive's settings file, a scripted desktop, and a Workbench
 * started on them with the month fixed to March 2024. The desktop's queued answers are consumed in
 * order by the dialogs the page opens, so each answer must be pushed before the call that asks for
 * it; a dialog with no queued answer acts as cancelled. Golden cases rebuild a folder from a case
 * description and compare the sheet's TSV with a stored file. The last tests run the command-line
 * tool through RunCli and check how a folder and a file name are joined.
 */
#include "reportpage/ReportPage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "../CalculationFiles.h"
#include "../TabFields.h"
#include "../TestDrive.h"
#include "CliRunner.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "base/TextCodec.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/Instructions.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "reportpage/ReportLayout.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"
#include "workbench/Workbench.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// The colour a finished report shows only in column 6, and the one the header's remark cell has
// after clearing.
constexpr Color kRed = Rgb(255, 0, 0);

// Case lines carry the kind and the path in fields 0 and 1, so totals slot k takes field k+2, and
// missing fields become empty; for example {"log", "a.Kv", "=1支"} gives "=1支" in slot 0 and "" in
// every other slot.
test::TotalsTexts TotalsFrom(const std::vector<std::string>& fields) {
    test::TotalsTexts totals;
    for (std::size_t k = 0; k < totals.size(); ++k) totals[k] = k + 2 < fields.size() ? fields[k + 2] : "";
    return totals;
}

// An ASSERT inside a void helper leaves only the helper, so a failed save is reported with the
// library's reason while the calling test keeps running.
void SaveOrFail(Grid grid, const fs::path& path) {
    std::string reason;
    ASSERT_TRUE(TableFile::Save(grid, Utf8FromPath(path), &reason)) << path << ": " << reason;
}

// A Workbench started on its own empty D: drive, with a folder for the
// calculation files and the report files of one test.
class ReportPageTest : public ::testing::Test {
protected:
    // The month is fixed after start so that every title the page suggests in these tests is
    // "2024年3月份收货清单报表". The report folder is created here so that tests can write files into it
    // straight away.
    ReportPageTest() {
        m_bench = std::make_unique<Workbench>(m_store, m_desktop);
        m_bench->start(1);
        m_bench->services().thisMonth = [] { return YearMonth{2024, 3}; };
        fs::create_directories(folder());
    }

    // Every test's calculation and report files go here; the Chinese folder name exercises
    // conversion of non-ASCII paths on each platform.
    fs::path folder() const { return m_drive.root() / PathFromUtf8("月报"); }
    Workbench& bench() { return *m_bench; }
    ReportPage& page() { return m_bench->reportPage(); }
    Grid& report() { return m_bench->reportGrid; }

    // The file lands directly in the report folder, which the constructor has already created.
    void addLogFile(const std::string& name, const test::TotalsTexts& totals) {
        SaveOrFail(test::LogListDocument(totals), folder() / PathFromUtf8(name));
    }
    void addSawnFile(const std::string& name, const test::TotalsTexts& totals) {
        SaveOrFail(test::SawnSheetDocument(totals), folder() / PathFromUtf8(name));
    }

    // Sets a folder up as a case file describes it (see the comment at the
    // top of each tests/cases/reports/*/folder.tsv) and returns the commands
    // the case runs.
    std::vector<std::string> buildFolder(const fs::path& description) {
        // Blank lines and lines starting with '#' are skipped. Each remaining line is split on
        // tabs: field 0 is the kind and field 1 is a path relative to the report folder.
        std::ifstream in(description);
        std::vector<std::string> commands;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            const std::vector<std::string> f = test::SplitTabs(line);
            // A line with only one field gets an empty path; only "run" lines are meant to be that
            // short.
            const fs::path path = f.size() > 1 ? folder() / PathFromUtf8(f[1]) : fs::path();
            // Parent folders are created before writing, so an entry may name a file nested in
            // folders that no earlier line created.
            if (f[0] != "run") fs::create_directories(path.parent_path());
            if (f[0] == "run") {
                commands.push_back(f.at(1));
            } else if (f[0] == "log") {
                SaveOrFail(test::LogListDocument(TotalsFrom(f)), path);
            } else if (f[0] == "sawn") {
                SaveOrFail(test::SawnSheetDocument(TotalsFrom(f)), path);
            } else if (f[0] == "table") {
                // A "table" entry is a grid of the given rows and columns where each cell holds
                // r*10+c; for example, cell (2,3) holds 23.
                Grid grid(std::stoi(f.at(2)), std::stoi(f.at(3)));
                for (int r = 0; r < grid.rowCount(); ++r)
                    for (int c = 0; c < grid.columnCount(); ++c) grid.setInteger(r, c, r * 10 + c);
                SaveOrFail(grid, path);
            } else if (f[0] == "bytes") {
                // The temporary stream writes the raw bytes and closes at the end of this
                // statement, before the next line is read.
                std::ofstream(path, std::ios::binary) << f.at(2);
            } else if (f[0] == "dir") {
                fs::create_directories(path);
            } else {
                // An unknown kind fails the test but the remaining lines are still read.
                ADD_FAILURE() << "unknown entry: " << line;
            }
        }
        return commands;
    }

    // "clear" needs no folder, so it returns before an answer is queued. Both report commands open
    // the folder chooser, which takes the report folder queued next.
    void run(const std::string& command) {
        if (command == "clear") return page().clearData();
        m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
        if (command == "receipt")
            EXPECT_TRUE(page().receiptReport());
        else if (command == "transfer")
            EXPECT_TRUE(page().transferReport());
        else
            ADD_FAILURE() << "unknown command: " << command;
    }

    test::TestDrive m_drive;
    SettingsStore m_store{m_drive.settingsFile()};
    ScriptedDesktop m_desktop;
    std::unique_ptr<Workbench> m_bench;
};

// ---- golden cases: a folder and the sheet it gives ------------------------

std::vector<std::string> CaseNames() {
    // Each entry under the cases' reports folder becomes one test case, named by its folder name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(CSB_TEST_CASES_DIR) / "reports"))
        names.push_back(Utf8FromPath(entry.path().filename()));
    // directory_iterator yields entries in an unspecified order; sorting keeps the cases in a
    // stable order.
    std::sort(names.begin(), names.end());
    return names;
}

class ReportCase : public ReportPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReportCase, SheetMatchesExpected) {
    const fs::path dir = fs::path(CSB_TEST_CASES_DIR) / "reports" / GetParam();
    // Commands run in the order the description file lists them, after every file has been
    // written.
    for (const std::string& command : buildFolder(dir / "folder.tsv")) run(command);
    // CSB_UPDATE_GOLDEN=1 rewrites the expected sheets (review the diff).
    if (std::getenv("CSB_UPDATE_GOLDEN"))
        std::ofstream(dir / "expected.tsv", std::ios::binary) << GridAsTsv(report());
    // The expected file is read as bytes and compared with the sheet's TSV text, so any change in
    // layout or totals fails here.
    EXPECT_EQ(GridAsTsv(report()), test::ReadWholeFile(dir / "expected.tsv"));
    // A golden case must also run without any message shown to the clerk.
    EXPECT_TRUE(m_desktop.messages.empty());
}

// The name generator uses each case folder's name as the test name.
INSTANTIATE_TEST_SUITE_P(Reports, ReportCase, ::testing::ValuesIn(CaseNames()),
                         [](const auto& info) { return info.param; });

// ---- the report procedure -----------------------------------------------------

TEST_F(ReportPageTest, FinishedReportHasItsFixedLookAndCursorOnTheLastCell) {
    // Settings that the sheet's own layout would use must not reach a report.
    ASSERT_TRUE(m_store.write("报表字体大小", "20"));
    // These settings would change the font if the report applied them; the checks below expect
    // 14-pixel bold 黑体 in every cell regardless.
    ASSERT_TRUE(m_store.write("报表字体", "宋体"));
    addLogFile("客户甲.Kv", {"=1支", "=1立方", "=1元", "-码费1元", "=0元"});
    // transferReport opens the chooser and takes this folder; the prompt recorded below names the
    // transfer slips.
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));

    ASSERT_TRUE(page().transferReport());

    EXPECT_EQ(m_desktop.folderPrompts,
              std::vector<std::string>{"请选择您要制作报表的调货单所在的文件夹目录"});
    // One file gives four rows: the header, the file's row, and two closing rows, the last of
    // which holds the sums (see the tests that follow).
    ASSERT_EQ(report().rowCount(), 4);
    for (int r = 0; r < report().rowCount(); ++r) {
        for (int c = 0; c < report().columnCount(); ++c) {
            const Cell& cell = report().cell(r, c);
            EXPECT_EQ(cell.font->pixelSize(), 14) << r << "," << c;
            EXPECT_EQ(cell.font->faceName, "黑体") << r << "," << c;
            EXPECT_TRUE(cell.font->bold()) << r << "," << c;
            EXPECT_EQ(cell.format & fmt::HorizontalMask, fmt::Center) << r << "," << c;
            EXPECT_EQ(cell.textColor == kRed, c == 6) << r << "," << c;
        }
    }
    // The cursor is left on the last row and in column 7.
    EXPECT_EQ(report().currentRow(), 3);
    EXPECT_EQ(report().currentColumn(), 7);
}

TEST_F(ReportPageTest, CancelledChooserChangesNothing) {
    const Grid before(report());
    // No folder answer is queued, so the chooser returns as cancelled and the report reports
    // failure.
    EXPECT_FALSE(page().receiptReport());
    EXPECT_EQ(m_desktop.folderPrompts,
              std::vector<std::string>{"请选择您要制作报表的收货单所在的文件夹目录"});
    EXPECT_TRUE(report().sameContent(before));
}

TEST_F(ReportPageTest, FolderThatCannotBeListedIsNamedAndChangesNothing) {
    const Grid before(report());
    // The folder named here does not exist, so listing it fails.
    const std::string missing = Utf8FromPath(folder() / PathFromUtf8("不存在"));
    m_desktop.folderAnswers.push_back(missing);

    EXPECT_FALSE(page().receiptReport());

    // Exactly one message is shown, and its text contains the full path that could not be listed.
    ASSERT_EQ(m_desktop.messages.size(), 1u);
    EXPECT_NE(m_desktop.messages[0].text.find(missing), std::string::npos);
    EXPECT_EQ(m_desktop.messages[0].caption, "提示：");
    // Why, in the clerk's language.
    EXPECT_NE(m_desktop.messages[0].text.find("文件或文件夹不存在"), std::string::npos)
        << m_desktop.messages[0].text;
    EXPECT_TRUE(report().sameContent(before));
}

// An opened report keeps its body rows and its closing rows; the new report's header replaces row
// 0 and the new rows are appended after row 2, so the customer lands in row 3 and the sums in row
// 5.
TEST_F(ReportPageTest, ReportIsAppendedBelowAnOpenedReport) {
    addLogFile("客户甲.Kv", {"=2支", "=1立方", "=10元", "-码费1元", "=9元"});
    Grid earlier(3, 8, 1, 0);
    earlier.setText(0, 0, "旧表头");
    earlier.setText(1, 0, "旧行");
    earlier.setText(2, 0, "旧合计");
    SaveOrFail(earlier, folder() / PathFromUtf8("旧报表.Kvy"));
    m_desktop.openFileAnswers.push_back(Utf8FromPath(folder() / PathFromUtf8("旧报表.Kvy")));
    // open takes the queued file answer and loads the earlier report into the sheet.
    ASSERT_TRUE(page().open());

    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().receiptReport());

    EXPECT_EQ(report().text(0, reportcol::kName), "客户名称");
    EXPECT_EQ(report().text(1, reportcol::kName), "旧行");
    EXPECT_EQ(report().text(2, reportcol::kName), "旧合计");
    EXPECT_EQ(report().text(3, reportcol::kName), "客户甲");
    EXPECT_EQ(report().text(5, reportcol::kPieces), "=2支");
    // Three old rows plus the customer row and two closing rows make six.
    EXPECT_EQ(report().rowCount(), 6);
}

// What the folder holds beside lists: only regular files named .Kv in any
// case are rows, a link counting as what it names.
TEST_F(ReportPageTest, OnlyRegularCalculationFilesAreRows) {
    // Every file gets the same totals, so only the row names tell the entries apart.
    const test::TotalsTexts totals{"=1支", "=1立方", "=10元", "-码费1元", "=9元"};
    addLogFile("甲.Kv", totals);
    addLogFile("乙.KV", totals);
    // ".bak" is the last extension here, so this file is not a list.
    addLogFile("丙.kv.bak", totals);
    // A folder whose name ends in .Kv is not a regular file.
    fs::create_directories(folder() / PathFromUtf8("丁.Kv"));
#ifndef _WIN32
    const fs::path elsewhere = m_drive.root() / "elsewhere";
    fs::create_directories(elsewhere);
    SaveOrFail(test::LogListDocument(totals), elsewhere / "list.Kv");
    // This link names a real list, so it gives a row under the link's own name.
    fs::create_symlink(elsewhere / "list.Kv", folder() / PathFromUtf8("戊.Kv"));  // a list
    // A link to nothing, a link to a folder, and a FIFO are expected to give no row.
    fs::create_symlink(elsewhere / "gone.Kv", folder() / PathFromUtf8("己.Kv"));  // names nothing
    fs::create_directory_symlink(elsewhere, folder() / PathFromUtf8("庚.Kv"));    // a folder
    // Opening a FIFO for reading blocks until a writer opens it, so this test would hang if the
    // report opened every .Kv entry it listed.
    ASSERT_EQ(::mkfifo((folder() / PathFromUtf8("辛.Kv")).c_str(), 0600), 0);     // no writer ever comes
#endif
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().receiptReport());

    std::vector<std::string> rows;
    // Row 0 is the header and the last two rows close the sheet, so only rows 1 to rowCount-3 name
    // files.
    for (int r = 1; r < report().rowCount() - 2; ++r) rows.push_back(report().text(r, reportcol::kName));
    // Sorting makes the check independent of the order in which the folder is listed.
    std::sort(rows.begin(), rows.end());
#ifndef _WIN32
    // 乙 counts with an upper-case extension, and 戊 counts through its link.
    EXPECT_EQ(rows, (std::vector<std::string>{"乙", "戊", "甲"}));
#else
    EXPECT_EQ(rows, (std::vector<std::string>{"乙", "甲"}));
#endif
}

// Files copied from a Windows computer may keep their names in GBK bytes.
TEST_F(ReportPageTest, NamesInGbkBytesAreShownAsTheClerkWroteThem) {
#ifdef _WIN32
    // GTEST_SKIP ends the test here on Windows.
    GTEST_SKIP()
        << "Windows keeps every file name in UTF-16: names in GBK bytes exist on byte-named systems only";
#endif
    addLogFile("客户乙.Kv", {"=1支", "=1立方", "=10元", "-码费1元", "=9元"});
    // The name is written as GBK bytes, not UTF-8, while the file's contents are an ordinary list.
    SaveOrFail(test::LogListDocument({"=2支", "=2立方", "=20元", "-码费2元", "=18元"}),
               folder() / ToGbk("客户甲.Kv"));
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().receiptReport());
    // The GBK-named file is shown under its decoded name and still comes first.
    EXPECT_EQ(report().text(1, reportcol::kName), "客户甲");
    EXPECT_EQ(report().text(1, reportcol::kPieces), "=2支");
    EXPECT_EQ(report().text(2, reportcol::kName), "客户乙");
    // Row 4 is the sums row: 2 pieces plus 1 piece gives "=3支".
    EXPECT_EQ(report().text(4, reportcol::kPieces), "=3支");
}

// Calculation files saved by the log page itself, not shaped by hand.
TEST_F(ReportPageTest, ReadsTheTotalsOfListsTheLogPageSaved) {
    struct Lot {
        const char* customer;
        const char* feeRate;  // empty: no unloading fee
    };
    for (const Lot& lot : {Lot{"客户甲", "12"}, Lot{"客户乙", ""}}) {
        LogPage& log = bench().logPage();
        // The list and every input column are cleared so that nothing from the first lot carries
        // into the second.
        log.clearList();
        Grid& input = bench().inputGrid;
        for (int column = 0; column < kInputColumns; ++column) input.setText(kInputRow, column, "");
        input.setText(kInputRow, inputcol::kFee, lot.feeRate);
        input.setText(kInputRow, inputcol::kLength, "4");
        input.setText(kInputRow, inputcol::kDiameter, "20");
        input.setText(kInputRow, inputcol::kPieces, "10");
        input.setText(kInputRow, inputcol::kPrice, "1350");
        // addLine computes a line from the input row: length 4, diameter 20, 10 pieces, price
        // 1350.
        log.addLine();
        bench().logCustomerBox.setText(lot.customer);
        // The save dialog's answer is queued before save asks for it; the file is named after the
        // customer.
        m_desktop.saveFileAnswers.push_back(
            Utf8FromPath(folder() / PathFromUtf8(std::string(lot.customer) + ".Kv")));
        log.save();
    }
    // Neither save may have shown a message; otherwise the files below would not be the ones
    // intended.
    ASSERT_TRUE(m_desktop.messages.empty());

    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().receiptReport());

    // Folder order puts 客户甲 first. 客户乙's list had no fee: its totals are
    // moved back under their headers.
    EXPECT_EQ(report().text(1, reportcol::kName), "客户甲");
    // 客户甲 was entered with fee rate 12, so its fee cell holds an unloading-fee deduction.
    EXPECT_NE(report().text(1, reportcol::kFee).find("-码费"), std::string::npos);
    EXPECT_EQ(report().text(2, reportcol::kName), "客户乙");
    // The list's totals row in the no-fee form: pieces in cell 2, volume in
    // 3, the net (= the value) in 5.
    EXPECT_EQ(report().text(2, reportcol::kPieces), bench().logGrid.text(2, 2));
    EXPECT_EQ(report().text(2, reportcol::kVolume), bench().logGrid.text(2, 3));
    EXPECT_EQ(report().text(2, reportcol::kValue), bench().logGrid.text(2, 5));
    EXPECT_EQ(report().text(2, reportcol::kFee), "");
    // Each lot had 10 pieces, so the two rows add up to 20 and the sums row must read "=20支".
    const double pieces = ExtractNumber(report().text(1, reportcol::kPieces)) +
                          ExtractNumber(report().text(2, reportcol::kPieces));
    EXPECT_EQ(report().text(4, reportcol::kPieces), "=" + ToText(pieces) + "支");
    EXPECT_EQ(pieces, 20);
}

// ---- the sheet's commands -----------------------------------------------------

TEST_F(ReportPageTest, ClearKeepsOnlyTheHeaderWithTheStoredLook) {
    // Font size 18 and column widths of 150 and 0 are stored before the report is made; clearing
    // must bring them back.
    ASSERT_TRUE(m_store.write("报表字体大小", "18"));
    ASSERT_TRUE(m_store.write("报表表格列宽0", "150"));
    ASSERT_TRUE(m_store.write("报表表格列宽3", "0"));
    addSawnFile("客户甲.Kv", {"=3捆(支)", "=2.4立方", "=3120元", "-运费120元", "=3000元"});
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().transferReport());

    // clearData runs after a full transfer report, so the header it leaves comes from clearing,
    // not from the report.
    page().clearData();

    // Only the header remains, with the receipt-style texts even after a transfer report.
    ASSERT_EQ(report().rowCount(), 1);
    EXPECT_EQ(report().text(0, reportcol::kPieces), "数量(支)");
    EXPECT_EQ(report().text(0, reportcol::kFee), "卸码费(元)");
    EXPECT_EQ(report().cell(0, reportcol::kVolume).font->pixelSize(), 18);
    EXPECT_EQ(report().columnWidth(reportcol::kName), 150);
    EXPECT_EQ(report().columnWidth(reportcol::kValue), 0);
    // The title column stays at width zero even though no setting names it.
    EXPECT_EQ(report().columnWidth(reportcol::kTitle), 0);
    EXPECT_EQ(report().cell(0, reportcol::kRemark).textColor, kRed);
}

TEST_F(ReportPageTest, SavedTitleIsShownSavedAndReadBackWhenOpened) {
    addLogFile("客户甲.Kv", {"=1支", "=1立方", "=1元", "-码费1元", "=0元"});
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    // The report must exist before save; its header cell in the remarks column receives the title.
    ASSERT_TRUE(page().receiptReport());
    const fs::path file = folder() / PathFromUtf8("三月.Kvy");
    m_desktop.inputAnswers.push_back("三月收货");
    m_desktop.saveFileAnswers.push_back(Utf8FromPath(file));

    // save first asks for a title, suggesting the fixed month, and then asks where to save.
    ASSERT_TRUE(page().save());

    const ScriptedDesktop::InputRequest asked{"提示：", "请输入您将要保存的收货清单报表的标题！",
                                              "2024年3月份收货清单报表"};
    EXPECT_EQ(m_desktop.inputRequests, std::vector{asked});
    ASSERT_EQ(m_desktop.saveFileRequests.size(), 1u);
    EXPECT_EQ(m_desktop.saveFileRequests[0].filter, "保存文件(*.Kvy)|*.Kvy");
    EXPECT_EQ(m_desktop.saveFileRequests[0].defaultExtension, "Kvy");
    EXPECT_EQ(m_desktop.saveFileRequests[0].title, "请选择您将要保存的文件到哪个目录并输入文件名");
    EXPECT_EQ(report().text(0, reportcol::kRemark), "三月收货");
    EXPECT_TRUE(m_desktop.messages.empty());
    // The current cell is still set after saving.
    EXPECT_TRUE(report().hasCurrentCell());  // saving leaves the sheet as it was

    Grid saved;
    ASSERT_TRUE(TableFile::Load(saved, Utf8FromPath(file)));
    EXPECT_EQ(saved.text(0, reportcol::kRemark), "三月收货");
    // The saved file holds exactly the sheet's text, title included.
    EXPECT_EQ(GridAsTsv(saved), GridAsTsv(report()));

    page().clearData();
    m_desktop.openFileAnswers.push_back(Utf8FromPath(file));
    // open reads back the file saved above and names its title in a message.
    ASSERT_TRUE(page().open());

    ASSERT_EQ(m_desktop.openFileRequests.size(), 1u);
    EXPECT_EQ(m_desktop.openFileRequests[0].filter, "打开文件(*.Kvy)|*.Kvy");
    EXPECT_EQ(m_desktop.openFileRequests[0].title, "只支持打开后缀为Kvy的文件，请选择您要打开的文件名");
    const ScriptedDesktop::Message opened{"你打开的报表是：三月收货", "提示："};
    EXPECT_EQ(m_desktop.messages, std::vector{opened});
    EXPECT_EQ(GridAsTsv(report()), GridAsTsv(saved));
    // Opening keeps the title column hidden.
    EXPECT_EQ(report().columnWidth(reportcol::kTitle), 0);
}

TEST(ReportTitle, SuggestsTheMonthItIs) {
    // The month is written without a leading zero: {2025, 1} gives "1月份", not "01月份".
    EXPECT_EQ(SuggestedReportTitle({2014, 12}), "2014年12月份收货清单报表");
    EXPECT_EQ(SuggestedReportTitle({2025, 1}), "2025年1月份收货清单报表");
    // CurrentMonth reads the real clock, so only its range is checked.
    const YearMonth now = CurrentMonth();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

TEST_F(ReportPageTest, FileWithTheTitleOnlyOverTheRemarksOpensWithIt) {
    // A grid with nothing but the title in the remarks column of row 0 is still opened and named
    // by that title.
    Grid old(2, 8, 1, 0);
    old.setText(0, reportcol::kRemark, "二月收货");
    SaveOrFail(old, folder() / PathFromUtf8("二月.Kvy"));
    m_desktop.openFileAnswers.push_back(Utf8FromPath(folder() / PathFromUtf8("二月.Kvy")));

    ASSERT_TRUE(page().open());

    const ScriptedDesktop::Message opened{"你打开的报表是：二月收货", "提示："};
    EXPECT_EQ(m_desktop.messages, std::vector{opened});
}

TEST_F(ReportPageTest, EmptyTitleIsRefusedUntilOneIsGiven) {
    // Each empty answer draws a refusal and a new prompt with the same suggested title; the third
    // answer is accepted and the file is written.
    m_desktop.inputAnswers = {"", "", "标题"};
    m_desktop.saveFileAnswers.push_back(Utf8FromPath(folder() / "t.Kvy"));

    EXPECT_TRUE(page().save());

    EXPECT_EQ(m_desktop.inputRequests.size(), 3u);
    for (const auto& request : m_desktop.inputRequests)
        EXPECT_EQ(request.initialText, "2024年3月份收货清单报表");
    const ScriptedDesktop::Message refused{"您必须输入您将要保存的收货清单报表的标题，才能保存！", "提示："};
    EXPECT_EQ(m_desktop.messages, (std::vector{refused, refused}));
    EXPECT_TRUE(fs::exists(folder() / "t.Kvy"));
}

TEST_F(ReportPageTest, CancelWritesNothing) {
    const Grid before(report());
    // The first empty title is refused, and the nullopt then cancels the prompt, so no save dialog
    // is opened and the sheet is unchanged.
    m_desktop.inputAnswers = {"", std::nullopt};
    EXPECT_FALSE(page().save());
    EXPECT_TRUE(m_desktop.saveFileRequests.empty());
    EXPECT_TRUE(report().sameContent(before));

    // Cancelled at the file dialog: the title stays on the sheet, no file.
    m_desktop.inputAnswers = {"四月收货"};
    EXPECT_FALSE(page().save());
    EXPECT_EQ(m_desktop.saveFileRequests.size(), 1u);
    EXPECT_EQ(report().text(0, reportcol::kRemark), "四月收货");
    EXPECT_TRUE(fs::is_empty(folder()));

    // With no open answer queued, open cancels and leaves the unsaved title where it is.
    EXPECT_FALSE(page().open());
    EXPECT_EQ(report().text(0, reportcol::kRemark), "四月收货");
}

TEST_F(ReportPageTest, FailedSaveAndFailedOpenAreNamedAndChangeNothing) {
    // The parent folder does not exist, so writing the file must fail with a message naming the
    // path.
    const std::string nowhere = Utf8FromPath(folder() / PathFromUtf8("没有这个文件夹") / "r.Kvy");
    m_desktop.inputAnswers = {"标题"};
    m_desktop.saveFileAnswers.push_back(nowhere);
    EXPECT_FALSE(page().save());
    ASSERT_EQ(m_desktop.messages.size(), 1u);
    EXPECT_NE(m_desktop.messages[0].text.find(nowhere), std::string::npos);

    const fs::path broken = folder() / PathFromUtf8("坏.Kvy");
    // A file that is not a table fails to load, and the sheet must keep its earlier content.
    std::ofstream(broken, std::ios::binary) << "not a report";
    const Grid before(report());
    m_desktop.openFileAnswers.push_back(Utf8FromPath(broken));
    EXPECT_FALSE(page().open());
    ASSERT_EQ(m_desktop.messages.size(), 2u);
    EXPECT_NE(m_desktop.messages[1].text.find(Utf8FromPath(broken)), std::string::npos);
    EXPECT_EQ(m_desktop.messages[1].caption, "提示：");
    EXPECT_TRUE(report().sameContent(before));
}

TEST_F(ReportPageTest, NarrowDraggedColumnsCollapseAndAllWidthsAreStored) {
    // A width of 6 collapses to 0, while 10 is kept as dragged.
    report().setColumnWidth(reportcol::kValue, 6);
    report().setColumnWidth(reportcol::kNet, 10);
    // Only the change event stores widths; setting them alone stores nothing.
    report().raiseColumnWidthChanged();

    EXPECT_EQ(report().columnWidth(reportcol::kValue), 0);
    EXPECT_EQ(report().columnWidth(reportcol::kNet), 10);
    const char* expected[] = {"213", "80", "100", "0", "100", "10", "80"};
    // Keys 0 to 6 are written, and key 7 reads as empty because nothing stores it.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(m_store.read("报表表格列宽" + ToText(k)), expected[k]) << k;
    EXPECT_EQ(m_store.read("报表表格列宽7"), "");
}

TEST_F(ReportPageTest, HelpOpensTheDocumentWrittenIntoTheProgramFolder) {
    // The instructions document is written into the program folder set here, and help is shown
    // once.
    bench().setProgramDir(Utf8FromPath(m_drive.root()));
    page().instructions();
    EXPECT_EQ(m_desktop.helpShown.size(), 1u);
    EXPECT_TRUE(fs::exists(m_drive.root() / PathFromUtf8(kInstructionsFileName)));
}

// ---- the command line ---------------------------------------------------------

TEST_F(ReportPageTest, CommandLinePrintsTheSheetTheButtonMakesAndSavesIt) {
    addLogFile("客户甲.Kv", {"=12支", "=1.5立方", "=900元", "-码费20元", "=880元"});
    addLogFile("客户乙.Kv", {"=8支", "=0.5立方", "=300元", "-码费10元", "=290元"});
    m_desktop.folderAnswers.push_back(Utf8FromPath(folder()));
    ASSERT_TRUE(page().receiptReport());
    // The folder is wrapped in single quotes so that RunCli passes it as one argument, Chinese
    // characters included.
    const std::string dir = "'" + Utf8FromPath(folder()) + "'";

    const test::CliResult shown = test::RunCli("report receipt " + dir);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The command line prints the same TSV the button leaves on the sheet.
    EXPECT_EQ(shown.out, GridAsTsv(report()));

    const std::string out = Utf8FromPath(m_drive.root() / PathFromUtf8("三月.Kvy"));
    const test::CliResult saved =
        test::RunCli("report transfer " + dir + " --title 三月收货 -o '" + out + "'");
    EXPECT_EQ(saved.status, 0) << saved.err;
    Grid file;
    ASSERT_TRUE(TableFile::Load(file, out));
    EXPECT_EQ(file.text(0, reportcol::kRemark), "三月收货");
    // The transfer form's pieces header is "捆(支)", not the receipt's.
    EXPECT_EQ(file.text(0, reportcol::kPieces), "捆(支)");
    EXPECT_EQ(saved.out, GridAsTsv(file));

    const test::CliResult untitled = test::RunCli("report receipt " + dir + " -o '" + out + "'");
    EXPECT_EQ(untitled.status, 0) << untitled.err;
    ASSERT_TRUE(TableFile::Load(file, out));
    // Without a title the command line takes the one the page suggests.
    EXPECT_EQ(file.text(0, reportcol::kRemark), SuggestedReportTitle(CurrentMonth()));
}

TEST(ReportCommandLine, RefusesWhatItCannotDo) {
    // A folder that cannot be listed exits with status 1, prints nothing on stdout, and writes one
    // line to stderr naming the folder.
    const test::CliResult missing = test::RunCli("report receipt /nonexistent/月报");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_NE(missing.err.find("/nonexistent/月报"), std::string::npos);

    // Usage errors exit with status 2: a missing report kind, an unknown kind, a missing folder,
    // -o without a file, an empty title, and an extra argument.
    for (const char* args : {"report", "report monthly .", "report receipt", "report receipt . -o",
                             "report receipt . --title ''", "report receipt . extra"})
        EXPECT_EQ(test::RunCli(args).status, 2) << args;

    // An output file whose folder does not exist exits with status 1, and the error names the
    // file.
    const test::CliResult unwritable = test::RunCli("report receipt . -o /nonexistent/r.Kvy");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("/nonexistent/r.Kvy"), std::string::npos);
}

// The report joins each list's name to the folder the clerk chose: the same
// path the file system's own joining gives.
TEST(ReportFilePaths, JoinedAsThePathsOwnRulesJoinThem) {
    // The list covers empty, root, relative, trailing-slash, doubled-slash and dot forms, and on
    // Windows also drive-only, drive-root and UNC share forms.
    const std::vector<std::string> folders = {
        "",
        "/",
        "月报",
        "月报/",
        "/home/会计/2026年12月",
        "a//",
        "./b",
#ifdef _WIN32
        "D:",
        "D:\\",
        "D:\\月报",
        "\\\\server\\share\\",
#endif
    };
    // Each folder is joined with two names, and each result must equal std::filesystem's own
    // operator/ converted back to UTF-8.
    for (const std::string& folder : folders)
        for (const std::string name : {"客户甲.Kv", "x.KV"})
            EXPECT_EQ(JoinUtf8Path(folder, name), Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name)))
                << folder << " + " << name;
}

}  // namespace
}  // namespace csb
