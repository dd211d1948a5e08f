/*
 * Runs the volume command with one to four numbers. Two numbers give one piece's volume, and a
 * third multiplies it as a count (0.0041 × 3 = 0.0123). Full-width digits read like ASCII ones,
 * and any other count of numbers is a usage error that mentions usage.
 */
#include <gtest/gtest.h>

#include "CliRunner.h"

namespace {

TEST(CliVolume, PrintsUnitAndLineVolume) {
    const struct {
        const char* args;
        int status;
        const char* out;
    } cases[] = {
        {"volume 4.2 13", 0, "0.078\n"},    {"volume 2 4 3", 0, "0.0041\n0.0123\n"},
        {"volume １２ ２０", 0, "0.649\n"}, {"volume 4", 2, ""},
        {"volume 1 2 3 4", 2, ""},          {"nosuchcommand", 2, ""},
    };
    for (const auto& c : cases) {
        const auto run = csb::test::RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("usage"), std::string::npos) << c.args;
        }
    }
}

}  // namespace
