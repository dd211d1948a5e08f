// When CSB_TEST_SET_LOCALE is set, the suite runs under the locale of the
// environment (CTest runs it once with a decimal-comma locale): every number
// the program reads or writes must come out the same.

#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class LocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("CSB_TEST_SET_LOCALE") == nullptr) return;
        const char* set = std::setlocale(LC_ALL, "");
        ASSERT_NE(set, nullptr) << "the locale named by LC_ALL is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "expected a decimal-comma locale";
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

}  // namespace
