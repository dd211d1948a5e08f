/*
 * Holds the fixed Chinese captions used by the print preview, its page-jump and margin dialogs,
 * and printing errors. Each one is a UTF-8 string constant.
 */
#pragma once

// Captions and messages of the print preview, its dialogs and printing.

namespace csb::guitext {

// Captions of the preview's commands, from printing to leaving the preview.
inline constexpr const char* kPreviewTitle = "打印预览";
inline constexpr const char* kPrint = "打印";
inline constexpr const char* kMargins = "页边距";
inline constexpr const char* kPrintSetup = "打印设置";
inline constexpr const char* kPreviousPage = "上页";
inline constexpr const char* kNextPage = "下页";
inline constexpr const char* kGoToPage = "到指定页";
inline constexpr const char* kZoomIn = "放大";
inline constexpr const char* kZoomOut = "缩小";
inline constexpr const char* kFitWidth = "等宽";
inline constexpr const char* kFitHeight = "等高";
inline constexpr const char* kExit = "退出";
// The current page and the page count.
inline constexpr const char* kPageOfPages = "%1 / %2";

// Title and prompt of the box that asks which page to jump to.
inline constexpr const char* kJumpTitle = "页面跳转";
inline constexpr const char* kJumpPrompt = "请输入欲跳转到页号:";

// Per this title, the margin boxes take their values in tenths of a millimetre.
inline constexpr const char* kMarginsTitle = "页边距设置(单位: 0.1毫米)";
inline constexpr const char* kMarginTop = "上:";
inline constexpr const char* kMarginBottom = "下:";
inline constexpr const char* kMarginLeft = "左:";
inline constexpr const char* kMarginRight = "右:";
inline constexpr const char* kMarginHeader = "页眉:";
inline constexpr const char* kMarginFooter = "页脚:";
inline constexpr const char* kMarginGap = "表头与表格间隔:";
inline constexpr const char* kDefaults = "默认值";

// In Qt, the '&' marks the next letter as the Alt shortcut for the button.
inline constexpr const char* kOk = "确定(&O)";
inline constexpr const char* kCancel = "取消(&C)";

// Caption and texts of the boxes shown when the printer cannot be set up or a print fails.
inline constexpr const char* kErrorCaption = "错误";
inline constexpr const char* kPrinterNotReady = "打印机初始化出错,请检查打印设置!";
inline constexpr const char* kPrintFailed = "打印表格出错,请检查打印设置或稍候重试!";

}  // namespace csb::guitext
