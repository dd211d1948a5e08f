// What an update mail may hand to the web browser: one web address, never a
// file, a program or a script. Every build checks it, with or without the
// mailbox reader.

#include <gtest/gtest.h>

#include "pagekit/WebAddress.h"

namespace csb {
namespace {

TEST(WebAddress, OnlyOneWebAddressGoesToTheBrowser) {
    const struct {
        const char* text;
        bool web;
    } cases[] = {
        {"https://caisuanbao.test/download", true},
        {"HTTP://caisuanbao.test/", true},
        {"https://caisuanbao.test/下载", true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"caisuanbao.test/download", false},
        {"https://a.test/ https://b.test/", false},
        {"https://a.test/\nsecond line", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

}  // namespace
}  // namespace csb
