// caisuanbao-cli print: the three pages' print commands written to a PDF,
// read back with poppler's pdftotext and pdfinfo as any reader would.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TestDrive.h"
#include "CliRunner.h"
#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "tables/PageLayout.h"
#include "tables/TableFile.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

// What a command prints on standard output.
std::string Output(const std::string& command) {
    // Reads the command's whole output in 4096-byte chunks. When the pipe cannot be opened the
    // result is empty, which every caller below then treats as finding nothing.
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

// Standard error is merged into the text, so a pdftotext complaint shows up in the assertion
// messages that print it.
std::string PdfText(const fs::path& pdf) {
    return Output("pdftotext -raw -enc UTF-8 '" + pdf.string() + "' - 2>&1");
}
std::string PdfInfo(const fs::path& pdf) { return Output("pdfinfo '" + pdf.string() + "' 2>&1"); }

// The page count from pdfinfo's Pages: line, or -1 when the line is missing, so the comparisons
// with a real count fail.
int PdfPages(const fs::path& pdf) {
    std::smatch match;
    const std::string info = PdfInfo(pdf);
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : -1;
}

// The page size in points as pdfinfo writes it, such as "595 x 842" for A4 portrait; empty when no
// size line matches.
std::string PdfPageSize(const fs::path& pdf) {
    std::smatch match;
    const std::string info = PdfInfo(pdf);
    return std::regex_search(info, match, std::regex("Page size:\\s+(\\d+ x \\d+)")) ? match[1].str() : "";
}

// Counts non-overlapping occurrences: each search starts just past the previous match, so "aa" in
// "aaaa" counts 2.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

class CliPrintTest : public ::testing::Test {
protected:
    // Every file a test writes sits in the test drive's folder, which is removed when the fixture
    // ends.
    fs::path path(const std::string& name) const { return m_drive.root() / name; }

    // A log list of `lines` lines, each with its own diameter and pieces,
    // saved by `caisuanbao-cli log`.
    fs::path logList(int lines) {
        // Line i gets diameter 20 + i % 30 (21 up to 49, then 20 at i = 30) and i pieces, so the
        // rows differ. For 150 lines the pieces add up to 150 × 151 / 2 = 11325.
        std::string input;
        for (int i = 1; i <= lines; ++i)
            input += "4\t" + std::to_string(20 + i % 30) + "\t" + std::to_string(i) + "\t1350\n";
        const fs::path file = path("lot.Kv");
        const auto run = test::RunCli(
            "log --fee 12 --company 林场甲 --customer 收购柯老板原杉木 -o '" + file.string() + "'", input);
        // EXPECT rather than ASSERT, since gtest's ASSERT needs a function returning void; a
        // failed save shows here, and the caller's later load fails too.
        EXPECT_EQ(run.status, 0) << run.err;
        return file;
    }

    // The arguments name the page kind, the file, -o and any options. No standard input is given.
    test::CliResult print(const std::string& arguments) { return test::RunCli("print " + arguments); }

    test::TestDrive m_drive;
};

TEST_F(CliPrintTest, ALongLogListOnEveryPageOnce) {
    const fs::path list = logList(150);
    const fs::path pdf = path("out.pdf");
    const auto run = print("log '" + list.string() + "' -o '" + pdf.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;

    const int pages = PdfPages(pdf);
    // More than three pages, so the per-page checks below cover a first, a middle and a last page.
    ASSERT_GT(pages, 3);
    const std::string text = PdfText(pdf);
    EXPECT_EQ(Count(text, "收购柯老板原杉木"), static_cast<std::size_t>(pages)) << "the title on every page";
    EXPECT_EQ(Count(text, "检尺长(m) 检尺径(cm)"), static_cast<std::size_t>(pages))
        << "the header on every page";
    // The page number text built for each page and the total appears exactly once in the whole
    // document.
    for (int page = 1; page <= pages; ++page) EXPECT_EQ(Count(text, PageNumberText(page, pages)), 1u) << text;
    EXPECT_EQ(Count(text, DateText(Today())), static_cast<std::size_t>(pages));
    EXPECT_EQ(Count(text, "制表单位：林场甲"), 1u);
    EXPECT_EQ(Count(text, "制表人签名："), 1u);

    // Every line of the list, totals included, exactly once. A text wider
    // than its cell runs into the next one, so spaces do not count.
    auto squeezed = [](std::string s) {
        std::erase(s, ' ');
        return s;
    };
    std::vector<std::string> printed;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) printed.push_back(squeezed(l));
    Grid grid;
    ASSERT_TRUE(TableFile::Load(grid, list.string()));
    // Rows 1 up to rowCount − 3 are the lines and the totals row. The last two rows hold the
    // company and the customer, which show as the footer and the title checked above.
    for (int r = 1; r < grid.rowCount() - 2; ++r) {
        std::string line;
        // The hidden parking column is not printed (the saved totals row keeps
        // the fee rate there).
        for (int c = 0; c < logcol::kParking; ++c) line += grid.text(r, c);
        EXPECT_EQ(std::count(printed.begin(), printed.end(), squeezed(line)), 1) << line;
    }
    // The totals line starts a line of its own, with the 11325 pieces of the 150 lines.
    EXPECT_NE(text.find("\n合计 =11325支 ="), std::string::npos) << text;
}

TEST_F(CliPrintTest, CompanyPaperAndOrientation) {
    const fs::path list = logList(120);
    struct Case {
        const char* name;
        std::string options;
        const char* size;
    };
    // Sizes are in points: A4 is 595 × 842, A5 420 × 595 and Letter 612 × 792. --landscape swaps
    // width and height, as B5 shows with 709 × 499.
    const Case cases[] = {{"a4", "", "595 x 842"},
                          {"a5", "--paper A5", "420 x 595"},
                          {"letter", "--paper Letter", "612 x 792"},
                          {"b5", "--paper B5 --landscape", "709 x 499"},
                          {"landscape", "--landscape --company 第二林场", "842 x 595"}};
    std::vector<int> pages;
    for (const Case& c : cases) {
        const fs::path pdf = path(std::string(c.name) + ".pdf");
        const auto run = print("log '" + list.string() + "' -o '" + pdf.string() + "' " + c.options);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_EQ(PdfPageSize(pdf), c.size) << c.name;
        pages.push_back(PdfPages(pdf));
    }
    // The same 120 lines need more landscape A4 pages than portrait ones.
    EXPECT_GT(pages[4], pages[0]) << "a landscape page holds fewer rows";
    EXPECT_NE(PdfText(path("landscape.pdf")).find("制表单位：第二林场"), std::string::npos);
    EXPECT_NE(PdfText(path("a4.pdf")).find("制表单位：林场甲"), std::string::npos);
}

TEST_F(CliPrintTest, SawnSheetAndReport) {
    const fs::path sheet = path("sheet.Kv");
    // The expected totals follow from this line: 0.4 = 4 × 0.1 × 0.05 × 10 × 2 and 600 = 0.4 ×
    // 1500, with 2 as the bundle count.
    auto run = test::RunCli("sawn --customer 调柯老板杉木锯材 -o '" + sheet.string() + "'",
                            "4\t100\t50\t10\t2\t1500\n");
    ASSERT_EQ(run.status, 0) << run.err;
    run = print("sawn '" + sheet.string() + "' -o '" + path("sawn.pdf").string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = PdfText(path("sawn.pdf"));
    EXPECT_NE(text.find("调柯老板杉木锯材"), std::string::npos) << text;
    // No --company was given, so the footer shows the default company.
    EXPECT_NE(text.find("制表单位：duzezura"), std::string::npos);
    EXPECT_NE(text.find("合计 =2捆(支) =0.4立方 =600元"), std::string::npos) << text;
    EXPECT_NE(text.find(PageNumberText(1, 1)), std::string::npos);

    // A report file, as the report page saves it.
    const fs::path folder = path("lists");
    fs::create_directories(folder);
    fs::copy_file(path("sheet.Kv"), folder / "甲.Kv");
    const fs::path report = path("march.Kvy");
    // report transfer gathers the lists in the folder into a report file, with one line per list
    // named after its file, as 甲 shows below.
    run = test::RunCli("report transfer '" + folder.string() + "' -o '" + report.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string reportArgs =
        "report '" + report.string() + "' -o '" + path("report.pdf").string() + "'";
    // A missing --title and an empty one are both usage errors, status 2, and no PDF is needed to
    // find that.
    EXPECT_EQ(print(reportArgs).status, 2) << "the report needs a title";
    EXPECT_EQ(print(reportArgs + " --title ''").status, 2);
    run = print(reportArgs + " --title 2015年3月份收货清单报表");
    ASSERT_EQ(run.status, 0) << run.err;
    text = PdfText(path("report.pdf"));
    EXPECT_NE(text.find("2015年3月份收货清单报表"), std::string::npos) << text;
    EXPECT_NE(text.find("制表单位： duzezura"), std::string::npos) << text;
    EXPECT_NE(text.find("制表人签名："), std::string::npos);
    EXPECT_NE(text.find("甲 =2捆(支) =0.4立方 =600元"), std::string::npos) << text;
}

TEST_F(CliPrintTest, FailuresLeaveAnOldPdfAsItWas) {
    const fs::path list = logList(3);
    const fs::path pdf = path("old.pdf");
    std::ofstream(pdf) << "old";

    // A missing input and one that is not a table both give status 1, and the existing PDF keeps
    // its bytes.
    EXPECT_EQ(print("log '" + path("missing.Kv").string() + "' -o '" + pdf.string() + "'").status, 1);
    std::ofstream(path("junk.Kv")) << "not a table";
    EXPECT_EQ(print("log '" + path("junk.Kv").string() + "' -o '" + pdf.string() + "'").status, 1);
    EXPECT_EQ(test::ReadWholeFile(pdf), "old");

    // A folder where the file should go, and a folder that does not exist.
    fs::create_directories(path("taken.pdf"));
    // The error message names the refused target, and the folder standing there is left a folder.
    const auto onFolder = print("log '" + list.string() + "' -o '" + path("taken.pdf").string() + "'");
    EXPECT_EQ(onFolder.status, 1);
    EXPECT_NE(onFolder.err.find("taken.pdf"), std::string::npos);
    // A missing parent folder is not created: the failure leaves the drive's tree as it was.
    EXPECT_EQ(print("log '" + list.string() + "' -o '" + path("nowhere/out.pdf").string() + "'").status, 1);
    EXPECT_TRUE(fs::is_directory(path("taken.pdf")));
    EXPECT_FALSE(fs::exists(path("nowhere")));
}

TEST_F(CliPrintTest, UsageErrors) {
    const std::string list = logList(1).string();
    const std::string out = " -o '" + path("u.pdf").string() + "'";
    // Each of these is a usage error: nothing to print, no file, no -o, an unknown page kind, an
    // unsupported paper, an unknown option, and an option missing its value.
    for (const std::string& arguments : std::vector<std::string>{
             "", "log", "log '" + list + "'", "book '" + list + "'" + out,
             "log '" + list + "'" + out + " --paper A3", "log '" + list + "'" + out + " --bogus x",
             "log '" + list + "'" + out + " --company"}) {
        EXPECT_EQ(print(arguments).status, 2) << arguments;
    }
    // None of the refused calls left the output file behind.
    EXPECT_FALSE(fs::exists(path("u.pdf")));
}

}  // namespace
}  // namespace csb
