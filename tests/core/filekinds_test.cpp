// Both pages save ".Kv" files, and a report can be saved under any name: a
// file of another kind is told apart by its columns and header row and
// refused, leaving the list, the sheet and the boxes as they were.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../CalculationFiles.h"
#include "../ProgramTest.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "reportpage/ReportLayout.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"
#include "tables/TableFile.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

class FileKindsTest : public test::ProgramTest {
protected:
    std::string save(const Grid& document, const std::string& name) {
        const std::string path = (m_drive.root() / name).string();
        EXPECT_TRUE(TableFile::Save(document, path));
        return path;
    }
    std::string logFile() {
        return save(test::LogListDocument({"=10支", "=1.38立方", "=1863元", "-码费20元", "=1843元"}),
                    "原木.Kv");
    }
    std::string sawnFile() {
        return save(test::SawnSheetDocument({"=3捆(支)", "=2.4立方", "=3120元", "-运费120元", "=3000元"}),
                    "锯材.Kv");
    }
    std::string reportFile() {
        Grid report(3, kReportColumns, 1, 0);
        ApplyReportLayout(report, *m_store, false);
        report.setText(0, reportcol::kRemark, "三月收货");  // a saved report's title
        report.setText(1, 0, "客户甲");
        return save(report, "报表.Kv");
    }
};

TEST_F(FileKindsTest, KindsAreToldByColumnsAndHeaderRow) {
    Grid log = test::LogListDocument({});
    Grid sawn = test::SawnSheetDocument({});
    EXPECT_EQ(bench().services().kindOf(log), TableKind::LogList);
    EXPECT_EQ(bench().services().kindOf(sawn), TableKind::SawnSheet);
    EXPECT_EQ(bench().services().kindOf(bench().reportGrid), TableKind::Report);

    // A header or two retitled by the clerk does not change the kind...
    log.setText(0, logcol::kRemark, "说明");
    log.setText(0, logcol::kMode, "方式");
    EXPECT_EQ(bench().services().kindOf(log), TableKind::LogList);
    // ...a grid of another width, or of other headers, is of no known kind.
    log.setColumnCount(kLogColumns + 1);
    EXPECT_EQ(bench().services().kindOf(log), TableKind::Unknown);
    EXPECT_EQ(bench().services().kindOf(Grid(3, kLogColumns, 1, 0)), TableKind::Unknown);
    EXPECT_EQ(bench().services().kindOf(Grid()), TableKind::Unknown);
}

TEST_F(FileKindsTest, EachPageRefusesTheOtherKindsAndKeepsWhatItShows) {
    bench().logGrid.setText(1, logcol::kRemark, "正在收的一批");
    bench().sawnGrid.setText(1, sawncol::kRemark, "正在调的一批");
    const Grid logBefore(bench().logGrid);
    const Grid sawnBefore(bench().sawnGrid);
    const std::string company = bench().companyBox.text();
    const std::string logCustomer = bench().logCustomerBox.text();
    const std::string sawnCustomer = bench().sawnCustomerBox.text();

    const struct {
        const char* what;
        std::string path;
        bool onLogPage;
        const char* message;
    } cases[] = {
        {"a sawn sheet on the log page", sawnFile(), true, "这个文件不是原木计算清单"},
        {"a report on the log page", reportFile(), true, "这个文件不是原木计算清单"},
        {"a log list on the sawn page", logFile(), false, "这个文件不是锯材计算表"},
        {"a report on the sawn page", reportFile(), false, "这个文件不是锯材计算表"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_desktop.messages.clear();
        m_desktop.openFileAnswers.push_back(c.path);
        EXPECT_FALSE(c.onLogPage ? bench().logPage().open() : bench().sawnPage().open());
        ASSERT_EQ(m_desktop.messages.size(), 1u);
        EXPECT_EQ(m_desktop.messages[0].caption, "提示：");
        EXPECT_EQ(m_desktop.messages[0].text.rfind(c.message, 0), 0u) << m_desktop.messages[0].text;
        EXPECT_NE(m_desktop.messages[0].text.find(c.path), std::string::npos);
        EXPECT_TRUE(bench().logGrid.sameContent(logBefore));
        EXPECT_TRUE(bench().sawnGrid.sameContent(sawnBefore));
        EXPECT_EQ(bench().companyBox.text(), company);
        EXPECT_EQ(bench().logCustomerBox.text(), logCustomer);
        EXPECT_EQ(bench().sawnCustomerBox.text(), sawnCustomer);
    }

    // Each page still opens its own kind.
    m_desktop.openFileAnswers.push_back(logFile());
    EXPECT_TRUE(bench().logPage().open());
    m_desktop.openFileAnswers.push_back(sawnFile());
    EXPECT_TRUE(bench().sawnPage().open());
}

}  // namespace
}  // namespace csb
