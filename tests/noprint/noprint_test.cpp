// A build without Qt (the Windows one) prints nothing: `caisuanbao-cli print`
// takes the same arguments, refuses plainly with status 1 and writes no PDF,
// not even over an old one. Built into the core tests of such a build only, in
// place of the PDF tests of the print command.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../TestDrive.h"
#include "../TestPlatform.h"
#include "../core/CliRunner.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

TEST(CliPrint, IsNotInThisBuild) {
    GTEST_SKIP() << "this build has no Qt and prints nothing: tests/core/cli_print_test.cpp is left out";
}

TEST(NoPrint, PrintRefusesAndWritesNothing) {
    test::TestDrive drive;
    const std::string list = Utf8FromPath(drive.root() / PathFromUtf8("收货.Kv"));
    const auto saved = test::RunCli("log --fee 12 -o '" + list + "'", "4\t20\t10\t1350\n");
    ASSERT_EQ(saved.status, 0) << saved.err;

    const fs::path old = drive.root() / PathFromUtf8("旧的.pdf"), fresh = drive.root() / "new.pdf";
    std::ofstream(old, std::ios::binary) << "old";
    for (const fs::path& pdf : {old, fresh}) {
        SCOPED_TRACE(Utf8FromPath(pdf));
        const auto run = test::RunCli("print log '" + list + "' -o '" + Utf8FromPath(pdf) + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("this build cannot print"), std::string::npos) << run.err;
    }
    EXPECT_EQ(test::ReadWholeFile(old), "old");
    EXPECT_FALSE(fs::exists(fresh));

    // What is not a print command at all is still a usage error.
    const std::string out = " -o '" + Utf8FromPath(fresh) + "'";
    for (const std::string& arguments : {"print log '" + list + "'", "print book '" + list + "'" + out,
                                         "print report '" + list + "'" + out}) {
        EXPECT_EQ(test::RunCli(arguments).status, 2) << arguments;
    }
}

}  // namespace
}  // namespace csb
