#pragma once

// Captions and cell texts of the report page.

#include <array>

namespace csb::reporttext {

// ReportGrid, row 0, columns 0 to 6, as the receipt report and a cleared
// sheet show them.
inline constexpr std::array<const char*, 7> kReceiptHeaders = {
    "客户名称", "数量(支)", "材积(m3)", "总价值(元)", "卸码费(元)", "实际价值(元)", "备注"};

// Page buttons.
inline constexpr const char* kReceiptReport = "制作收货报表";
inline constexpr const char* kTransferReport = "制作调货报表";

}  // namespace csb::reporttext
