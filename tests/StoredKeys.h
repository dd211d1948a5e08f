#pragma once

// The key=value lines of a settings file as the file holds them, decoded from
// GBK: tests compare what was stored, an empty value and a missing key apart.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "base/TextCodec.h"

namespace csb::test {

inline std::map<std::string, std::string> StoredKeys(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string text = FromGbk(bytes);
    std::map<std::string, std::string> keys;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const auto eq = line.find('='); eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return keys;
}

}  // namespace csb::test
