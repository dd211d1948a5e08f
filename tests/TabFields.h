#pragma once

// Splits a line of tab-separated text into its fields, for tests that read
// TSV output: "a\tb\t" gives "a", "b", "".

#include <string>
#include <vector>

namespace csb::test {

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace csb::test
