#pragma once

// Texts the table documents put on paper.

namespace csb::tabletext {

// The footer band: page number and page count, and the date (no leading zeros).
inline constexpr const char* kPageNumber = "第 %d 页 / 共 %d 页";
inline constexpr const char* kDate = "%d-%d-%d";

// The title face when none is set.
inline constexpr const char* kDefaultTitleFace = "黑体";

}  // namespace csb::tabletext
