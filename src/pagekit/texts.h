#pragma once

// The texts and settings keys every page shares. UTF-8; the settings file
// stores them in GBK.

namespace csb::text {

inline constexpr const char* kCaption = "提示：";

// "导出到Execl" on every page. The one success text names the log page on all
// three pages; the clerks know it so.
inline constexpr const char* kExportFilter = "Excel 文件(*.xlsx)|*.xlsx";
inline constexpr const char* kExportExtension = "xlsx";
inline constexpr const char* kExportDoneCaption = "导出成功";
inline constexpr const char* kExportDone = "原木材积计算导出到excel文件完成！";
inline constexpr const char* kExportFailedCaption = "导出失败提示：";
inline constexpr const char* kExportFailed = "导出失败，文件没有写入：";

// The two signature rows a print command puts below a list for paper.
inline constexpr const char* kUnitPrefix = "制表单位：";
inline constexpr const char* kSignature = "制表人签名：";

// The default font of every list when its settings hold no face or size.
inline constexpr const char* kDefaultFace = "黑体";
inline constexpr int kDefaultFontSize = 14;

// The note of a number cell whose text is not wholly a number: the number
// the rules read from it stands between the two.
inline constexpr const char* kOddNumberRead = "这一格不全是数字，计算时按 ";
inline constexpr const char* kOddNumberEnd = " 算";

// The context menu of a line of the log list and the sawn sheet.
inline constexpr const char* kDeleteLine = "删除此行";

}  // namespace csb::text

// Keys of the settings file, section "程序配置".
namespace csb::key {

inline constexpr const char* kCompany = "制表单位";
inline constexpr const char* kLogCustomer = "收货客户单位";
inline constexpr const char* kSawnCustomer = "调货客户单位";

inline constexpr const char* kLogFace = "原木字体";
inline constexpr const char* kLogFontSize = "原木字体大小";
inline constexpr const char* kLogRowHeight = "原木行高";
inline constexpr const char* kLogWidthPrefix = "原木表格列宽";  // + column 0..7

inline constexpr const char* kSawnFace = "锯材字体";
inline constexpr const char* kSawnFontSize = "锯材字体大小";
inline constexpr const char* kSawnRowHeight = "锯材行高";
inline constexpr const char* kSawnWidthPrefix = "锯材表格列宽";  // + column 0..8

inline constexpr const char* kReportFace = "报表字体";
inline constexpr const char* kReportFontSize = "报表字体大小";
inline constexpr const char* kReportRowHeight = "报表行高";
inline constexpr const char* kReportWidthPrefix = "报表表格列宽";  // + column 0..6

}  // namespace csb::key

// The subjects by which the update mailbox's mails are told apart. They are
// compared whole, byte for byte, after decoding.
namespace csb::mailtext {

inline constexpr const char* kVersionSubject = "森码通版本验证邮件3.9";
inline constexpr const char* kAddressSubject = "更新地址";
inline constexpr const char* kNoticeSubject = "公告内容";

// The diagnostic of a check that found no mailbox reader module to load.
inline constexpr const char* kReaderMissing = "cannot load the mailbox reader: ";

}  // namespace csb::mailtext
