#pragma once

// Every caption and message of the main window and its start-up, in one place.
// UTF-8; the settings file stores the sample texts in GBK.

namespace csb::text {

inline constexpr const char* kMainTitle = "材算宝 v3.9脱机版";

// Top row.
inline constexpr const char* kCompanyLabel = "制表单位：";
inline constexpr const char* kPreciseButton = "精确计算";
inline constexpr const char* kPreciseTip = "价格精确到保留小数点后2位数(分)";
inline constexpr const char* kSettingsButton = "设置表格";
inline constexpr const char* kSettingsTip = "设置打印表格的字体与大小";
inline constexpr const char* kUpdateButton = "检查更新";
inline constexpr const char* kUpdateTip = "进入官方下载最新版";
// Where the newest version is offered; shown in the tooltip of "检查更新".
inline constexpr const char* kDownloadAddress = "https://caisuanbao.example/";

// The table settings dialog ("设置表格").
inline constexpr const char* kTableSettingsTitle = "表格设置 列宽请直接在表格头处拖、拉";
inline constexpr const char* kLogListGroup = "原木表格框设置";
inline constexpr const char* kSawnListGroup = "锯材表格框设置";
inline constexpr const char* kReportListGroup = "报表表格框设置";
inline constexpr const char* kFaceLabel = "字体：";
inline constexpr const char* kFontSizeLabel = "字体大小：";
inline constexpr const char* kRowHeightLabel = "行高：";
inline constexpr const char* kDefaultFontsButton = "默认字体";
inline constexpr const char* kDefaultRowHeightsButton = "默认行高";
inline constexpr const char* kDefaultWidthsButton = "默认列宽";
inline constexpr const char* kAllDefaultsButton = "全部默认";
inline constexpr const char* kExplainButton = "说明";
inline constexpr const char* kTableSettingsHelpCaption = "表格设置说明";
// Three lines; the first has ASCII parentheses, the third full-width ones.
inline constexpr const char* kTableSettingsHelp =
    "字体：请直接输入您电脑上的字体名！(输入的字体名必须是您的电脑上有的字体)\r\n"
    "字体大小和行高请直接输入需要的数字！\r\n"
    "表格的列宽请直接在表格头（灰色框线）拖、拉！";

// Tabs.
inline constexpr const char* kLogTab = "原木材积计算";
inline constexpr const char* kLogTabTip = "原木材积、价格计算";
inline constexpr const char* kSawnTab = "锯材材积计算";
inline constexpr const char* kSawnTabTip = "锯材材积、价格计算";
inline constexpr const char* kReportTab = "报表";
inline constexpr const char* kReportTabTip = "查看月收货量、制作月报表";

// Buttons shared by the pages.
inline constexpr const char* kOpen = "打开";
inline constexpr const char* kSave = "保存";
inline constexpr const char* kPrint = "打印";
inline constexpr const char* kHelp = "使用说明";
inline constexpr const char* kExport = "导出到Execl";
inline constexpr const char* kClearData = "清空数据";
inline constexpr const char* kCustomerLabel = "客户单位：";

// The texts the three boxes get at a first start, which are also their
// design texts.
inline constexpr const char* kSampleCompany = "duzezura";
inline constexpr const char* kSampleLogCustomer = "收购柯老板原杉木";
inline constexpr const char* kSampleSawnCustomer = "调柯老板杉木锯材";

// The input box's buttons.
inline constexpr const char* kInputOk = "确认输入(&O)";
inline constexpr const char* kInputCancel = "取消(&C)";

// Closing the window while a page holds entries not saved: the pages'
// names joined by "、", then the question.
inline constexpr const char* kUnsavedLogList = "原木清单";
inline constexpr const char* kUnsavedSawnSheet = "锯材表";
inline constexpr const char* kUnsavedReport = "报表";
inline constexpr const char* kNameSeparator = "、";
inline constexpr const char* kUnsavedQuestion = "还没有保存，关闭后会丢失。\n仍然关闭吗？";
inline constexpr const char* kCloseAnyway = "关闭";
inline constexpr const char* kDoNotClose = "不关闭";

inline constexpr const char* kSettingsNotCreated =
    "由于您的电脑操作系统有限制，您使用本软件可能会有所限制，请您联系作者解决此问题！";

}  // namespace csb::text

// The update check and the announcement window.
namespace csb::text {

inline constexpr const char* kNewerVersionCaption = "新版本更新：";
inline constexpr const char* kNewerVersionBefore = "有新版本，请到官网地址：";
inline constexpr const char* kNewerVersionAfter = "下载新版本更新使用！";
inline constexpr const char* kCurrentVersionBefore = "您使用的是最新的v3.9电脑版本，您可到官网地址：";
inline constexpr const char* kCurrentVersionAfter = "查看版本信息！";
inline constexpr const char* kOffline = "您的电脑未连接到网络";
inline constexpr const char* kNoUpdateMailbox = "本软件没有设置更新邮箱，无法检查更新。";
inline constexpr const char* kNoticeTitle = "公告：";

}  // namespace csb::text
