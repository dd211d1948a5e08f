/*
 * Checks the log command of caisuanbao-cli end to end. Tab-separated lot lines go in on standard
 * input and the finished list comes out as tab-separated text. Warnings go to standard error, and
 * malformed input or an unknown option gives exit status 2.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/FileIo.h"

#include "../TestDrive.h"
#include "CliRunner.h"
#include "grid/Grid.h"
#include "tables/TableFile.h"

namespace {

// Two lines are priced by volume, and one has a fifth field, 1, that prices it by the piece: 5
// pieces at 20 give 100, shown as 支/元, and the piece total is 10 + 8 + 5 = 23.
const char* kExampleLot = "4\t20\t10\t1350\n4\t22\t8\t1350\n2\t8\t5\t20\t1\n";

TEST(CliLog, EntersTheLotAsTheClerkDoesAndPrintsTheList) {
    const auto run = csb::test::RunCli("log --fee 12", kExampleLot);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "检尺长(m)\t检尺径(cm)\t数量(支)\t材积(m3)\t单价(元)\t价值(元)\t计算方式\t备注\t\n"
              "4\t20\t10\t1.6\t1350\t2160\t立方/元\t\t\n"
              "4\t22\t8\t1.528\t1350\t2062\t立方/元\t\t\n"
              "2\t8\t5\t0.065\t20\t100\t支/元\t\t\n"
              "合计\t=23支\t=3.1930立方\t=4322元\t-码费42元\t=4280元\t\t\t\n");
    EXPECT_EQ(run.err, "");
}

TEST(CliLog, OptionsStepPreciseAndSaving) {
    csb::test::TestDrive drive;
    const std::string file = csb::Utf8FromPath(drive.root() / "lot.Kv");
    // An empty diameter keeps the one the step advanced to: 20, then 22.
    const auto run = csb::test::RunCli(
        "log --step 2 --fee 12 --precise --company 林场 --customer 柯老板 -o '" + file + "'",
        "4\t20\t10\t1350\n4\t\t8\t1350\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4\t22\t8\t1.528\t1350\t2062.8\t"), std::string::npos) << run.out;
    // With --precise fractions are kept: 2160 + 2062.8 = 4222.8, the fee 3.128 × 12 = 37.536 shows
    // as 37.54, and 4222.8 − 37.54 = 4185.26.
    EXPECT_NE(run.out.find("=3.1280立方\t=4222.8元\t-码费37.54元\t=4185.26元"), std::string::npos) << run.out;

    csb::Grid saved;
    ASSERT_TRUE(csb::TableFile::Load(saved, file));
    // The rows are the header, the two lines, the totals, then the company and customer rows.
    ASSERT_EQ(saved.rowCount(), 6);
    EXPECT_EQ(saved.text(4, 0), "林场");
    EXPECT_EQ(saved.text(5, 0), "柯老板");
}

TEST(CliLog, OverLimitWarningGoesToStandardErrorAndBadInputIsAUsageError) {
    const auto big = csb::test::RunCli("log", "4\t20\t10\t1000000000\t1\n");
    EXPECT_EQ(big.status, 0);
    EXPECT_NE(big.err.find("超出10亿"), std::string::npos);
    EXPECT_NE(big.out.find("\t10000000000\t"), std::string::npos);

    EXPECT_EQ(csb::test::RunCli("log", "4\t20\n").status, 2);
    EXPECT_EQ(csb::test::RunCli("log --bogus", "").status, 2);
}

}  // namespace
