// When CSB_TEST_SET_LOCALE is set, the suite runs under a decimal-comma
// locale: every number the program reads or writes must come out the same.
// "1" takes the locale of the environment (LC_ALL, on Linux); another value
// names the locale (Windows has no LC_ALL: "German_Germany.1252").

#include <clocale>
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace {

class LocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* wanted = std::getenv("CSB_TEST_SET_LOCALE");
        if (wanted == nullptr) return;
        const char* set = std::setlocale(LC_ALL, std::string_view(wanted) == "1" ? "" : wanted);
        ASSERT_NE(set, nullptr) << "the locale " << wanted << " is not installed";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "expected a decimal-comma locale";
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

}  // namespace
