#include "reportpage/ReportPage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/FileIo.h"
#include "base/Numbers.h"
#include "base/TextCodec.h"
#include "pagekit/CalculationFile.h"
#include "pagekit/Instructions.h"
#include "pagekit/PrintCommand.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/StyleSettings.h"
#include "pagekit/WorkbookExport.h"
#include "pagekit/texts.h"
#include "reportpage/ReportLayout.h"
#include "reportpage/texts.h"
#include "tables/TableFile.h"

namespace csb {

// The two reports run one procedure; this is all that differs between them.
struct ReportPage::Kind {
    const char* folderPrompt;
    const std::array<const char*, 7>& headers;
    // Columns of the file's totals row (row count - 3) copied into report
    // columns 1 to 5, counted back from the file's column count.
    std::array<int, 5> fromEnd;
    // A log list without an unloading fee has its totals moved one column
    // right; the receipt report moves them back.
    bool undoNoFeeShift;
    const char* piecesUnit;
    const char* feeTotalPrefix;
    // The calculation files the report reads, and the remark of a row whose
    // file is of another kind.
    TableKind reads;
    const char* otherKindRemark;
};

namespace {

constexpr int kCopiedColumns = 5;
constexpr int kNameColumn = 0;
constexpr int kFeeColumn = 4;
// A list's totals row is the third row from its end (two signature rows
// follow it).
constexpr int kTotalsRowFromEnd = 3;
constexpr Color kRed = Rgb(255, 0, 0);
// The fixed look of a finished report, whatever the settings say.
constexpr int kReportFontSize = 14;
constexpr const char* kReportFace = "黑体";

const ReportPage::Kind kReceipt{reporttext::kReceiptFolderPrompt,
                                reporttext::kReceiptHeaders,
                                {8, 7, 6, 5, 4},
                                true,
                                reporttext::kPiecesUnit,
                                reporttext::kFeeTotalPrefix,
                                TableKind::LogList,
                                reporttext::kNotReceiptList};
const ReportPage::Kind kTransfer{reporttext::kTransferFolderPrompt,
                                 reporttext::kTransferHeaders,
                                 {9, 7, 5, 4, 3},
                                 false,
                                 reporttext::kBundlesUnit,
                                 reporttext::kFreightTotalPrefix,
                                 TableKind::SawnSheet,
                                 reporttext::kNotTransferList};

char FoldAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// A name as the clerk reads it. Files copied from a Windows computer can keep
// their names in GBK bytes, which are not UTF-8: those are decoded as GBK.
std::string DisplayName(const std::string& name) { return IsValidUtf8(name) ? name : FromGbk(name); }

// The order the rows come in. A folder listing has no order of its own (it
// differs between file systems), so the names are sorted the way a clerk's
// folder window shows them by name: ASCII letters without regard to case and
// Chinese characters by their GBK codes, which for the common characters is
// pinyin order (客户甲 before 客户乙). Names that differ only in case keep a
// fixed order by their bytes, so the result never depends on the system.
std::string FolderOrderKey(const std::string& name) {
    std::string key = ToGbk(DisplayName(name));
    for (char& ch : key) ch = FoldAscii(ch);
    return key;
}

void SortInFolderOrder(std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) keyed.emplace_back(FolderOrderKey(name), std::move(name));
    // Strings compare their bytes unsigned, as the GBK codes order.
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& [key, name] : keyed) names.push_back(std::move(name));
}

// ".Kv" in any letter case, as the system's wildcard match takes it.
bool IsCalculationFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".kv";
    if (name.size() < kExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kExtension.size());
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                      [](char x, char y) { return FoldAscii(x) == y; });
}

// The names of the calculation files directly in a folder (regular files
// only; sub-folders are not searched), in folder order. False with a reason
// when the folder cannot be listed.
bool ListCalculationFiles(const std::string& folder, std::vector<std::string>& names, std::string& reason) {
    if (!ListFolderFiles(folder, IsCalculationFileName, names, reason)) return false;
    SortInFolderOrder(names);
    return true;
}

// A total as the report writes it: its prefix, the number and its unit.
// Appended in turn: GCC 12 warns falsely (-Wrestrict) about a literal put in
// front of a temporary string when it inlines that at -O3.
std::string TotalText(std::string_view prefix, double total, std::string_view unit) {
    std::string text(prefix);
    text += ToText(total);
    text += unit;
    return text;
}

// A file name without its last three characters as the file system stores
// them in GBK (the ".Kv"), cut at a character boundary.
std::string CustomerName(const std::string& fileName) {
    const std::size_t bytes = GbkLength(fileName);
    return CutToGbkBytes(fileName, bytes >= 3 ? bytes - 3 : 0);
}

}  // namespace

ReportPage::ReportPage(PageServices& services)
    : m_services(services), m_report(services.reportGrid), m_work(services.workGrid) {
    m_report.onColumnWidthChanged.connect([this] { onColumnWidthChanged(); });
}

// ---- the two reports --------------------------------------------------------

bool ReportPage::receiptReport() { return makeReport(kReceipt); }

bool ReportPage::transferReport() { return makeReport(kTransfer); }

bool ReportPage::makeReport(const Kind& kind) {
    const std::string folder = m_services.desktop.chooseFolder(kind.folderPrompt);
    if (folder.empty()) return false;

    // A folder that cannot be read must not come out as a report of zeros.
    std::vector<std::string> names;
    std::string reason;
    if (!ListCalculationFiles(folder, names, reason)) {
        m_services.desktop.message(std::string(reporttext::kCannotListFolder) + folder + "\n(" + reason + ")",
                                   reporttext::kCaption);
        return false;
    }

    // An opened report file may be narrower than the sheet; the report needs
    // its header row and columns 0 to 6.
    const int headers = static_cast<int>(kind.headers.size());
    if (m_report.rowCount() < 1) m_report.setRowCount(1);
    if (m_report.columnCount() < headers) m_report.setColumnCount(headers);

    for (int column = 0; column < headers; ++column) m_report.setText(0, column, kind.headers[column]);

    std::array<double, kCopiedColumns> totals{};
    const int minimumColumns = kind.fromEnd.front();
    // Of each list the report reads the header row (which kind of list it
    // is) and the totals row, third from the end; the look of its cells
    // never reaches the report.
    TableFile::TextsReader reader({0, -kTotalsRowFromEnd});
    for (const std::string& name : names) {
        const bool loaded = reader.load(m_work, JoinUtf8Path(folder, name));

        m_report.appendRow();
        const int row = m_report.rowCount() - 1;
        m_report.setText(row, kNameColumn, CustomerName(DisplayName(name)));

        const int rows = m_work.rowCount();
        const int columns = m_work.columnCount();
        // No totals row where the report looks for one: the clerk sees which
        // file was left out, and the totals hold only what was read.
        if (!loaded || rows < kTotalsRowFromEnd || columns < minimumColumns) {
            m_report.setText(row, reportcol::kRemark, reporttext::kUnreadable);
            continue;
        }
        // A list of the other kind has its totals in other columns: read as
        // this kind's, a freight would come out as a fee, say. Its row says
        // so and adds nothing.
        const TableKind found = m_services.kindOf ? m_services.kindOf(m_work) : TableKind::Unknown;
        if (found != kind.reads && found != TableKind::Unknown) {
            m_report.setText(row, reportcol::kRemark, kind.otherKindRemark);
            continue;
        }
        for (int k = 0; k < kCopiedColumns; ++k)
            m_report.setText(row, 1 + k, m_work.text(rows - kTotalsRowFromEnd, columns - kind.fromEnd[k]));

        if (kind.undoNoFeeShift && m_report.text(row, 1).empty()) {
            m_report.setText(row, 1, m_report.text(row, 2));
            m_report.setText(row, 2, m_report.text(row, 3));
            m_report.setText(row, 3, m_report.text(row, 5));
        }
        for (int k = 0; k < kCopiedColumns; ++k) totals[k] += ExtractNumber(m_report.text(row, 1 + k));
    }

    m_report.appendRow();  // the separator
    m_report.appendRow();
    const int last = m_report.rowCount() - 1;
    const char* const yuan = reporttext::kYuan;
    m_report.setText(last, 0, reporttext::kTotal);
    m_report.setText(last, 1, TotalText("=", totals[0], kind.piecesUnit));
    m_report.setText(last, 2, TotalText("=", totals[1], reporttext::kVolumeUnit));
    m_report.setText(last, 3, TotalText("=", totals[2], yuan));
    m_report.setText(last, kFeeColumn, TotalText(kind.feeTotalPrefix, totals[3], yuan));
    m_report.setText(last, 5, TotalText("=", totals[4], yuan));

    // The fixed look, in one pass over the cells: the lists' bold centred
    // style in the report's own font, and the remarks in red.
    StyleFontWriter reportLook(StoredStyle{kReportFontSize, kReportFace, {}});
    m_report.updateCells(0, 0, m_report.rowCount(), m_report.columnCount(),
                         [&reportLook](Cell& cell, int column) {
                             reportLook(cell);
                             if (column == reportcol::kRemark) cell.textColor = kRed;
                         });
    m_report.setCurrentCell(last, m_report.columnCount() - 1);
    return true;
}

// ---- the sheet's commands ---------------------------------------------------

void ReportPage::applyLayout(bool withStoredWidths) {
    ApplyReportLayout(m_report, m_services.settings, withStoredWidths);
}

void ReportPage::clearData() {
    m_report.setRowCount(1);
    applyLayout(true);
    markSaved();
}

bool ReportPage::open() {
    const auto path =
        m_services.desktop.openFile({reporttext::kOpenTitle, reporttext::kOpenFilter, {}, {}, m_folder});
    if (!path) return false;
    m_folder = FolderOf(*path);

    std::string reason;
    if (!TableFile::Load(m_report, *path, &reason)) {
        m_services.desktop.message(reporttext::kCannotOpen + *path + "\n(" + reason + ")",
                                   reporttext::kCaption);
        return false;
    }
    const int lastColumn = m_report.columnCount() - 1;
    m_report.setColumnWidth(lastColumn, 0);
    markSaved();

    // The save command writes the title into the hidden last column's
    // header and into the remarks header; files that carry it only in the
    // remarks header open with it too.
    std::string title = m_report.text(0, lastColumn);
    if (title.empty()) title = m_report.text(0, reportcol::kRemark);
    m_services.desktop.message(reporttext::kOpened + title, reporttext::kCaption);
    return true;
}

std::optional<std::string> ReportPage::askTitle(const char* prompt, const char* required) {
    for (;;) {
        std::optional<std::string> title = m_services.desktop.inputBox(
            reporttext::kCaption, prompt, SuggestedReportTitle(m_services.thisMonth()));
        if (!title || !title->empty()) return title;
        m_services.desktop.message(required, reporttext::kCaption);
    }
}

bool ReportPage::save() {
    const std::optional<std::string> title = askTitle(reporttext::kTitlePrompt, reporttext::kTitleRequired);
    if (!title) return false;

    // The title stays on the sheet whether or not a file is written.
    if (m_report.rowCount() < 1) m_report.setRowCount(1);
    m_report.setText(0, reportcol::kRemark, *title);
    m_report.setText(0, m_report.columnCount() - 1, *title);

    const auto path = m_services.desktop.saveFile(
        {reporttext::kSaveTitle, reporttext::kSaveFilter, reporttext::kExtension, {}, m_folder});
    if (!path) return false;
    m_folder = FolderOf(*path);

    std::string reason;
    if (!TableFile::Save(m_report, *path, &reason)) {
        m_services.desktop.message(reporttext::kCannotSave + *path + "\n(" + reason + ")",
                                   reporttext::kCaption);
        return false;
    }
    markSaved();
    return true;
}

void ReportPage::print() {
    const std::optional<std::string> title =
        askTitle(reporttext::kPrintTitlePrompt, reporttext::kPrintTitleRequired);
    if (!title) return;
    // Only the signature rows take the report font: the sheet keeps its own look.
    static constexpr PrintDress kDress{
        .unitPrefix = reporttext::kUnitPrefix,
        .lastMergedColumn = -1,
        .lastAlignedColumn = -1,
        .redColumn = -1,
        .fontsOnWholeGrid = false,
        .fontSizeKey = key::kReportFontSize,
        .fontFaceKey = key::kReportFace,
        .rowHeightKey = nullptr,
    };
    PrintWithSignatures(m_services, m_report, kDress, *title);
}

std::string SuggestedReportTitle(YearMonth month) {
    char title[128];
    std::snprintf(title, sizeof title, reporttext::kTitleForMonth, month.year, month.month);
    return title;
}

void ReportPage::instructions() { ShowInstructions(m_services, m_services.programDir); }

bool ReportPage::exportToSheet() { return ExportGridToWorkbook(m_services.desktop, m_report); }

void ReportPage::onColumnWidthChanged() {
    // The hidden last column collapses too, but only columns 0 to 6 are remembered.
    CollapseAndStoreWidths(m_report, m_services.settings, key::kReportWidthPrefix, kReportStoredWidthColumns,
                           kReportColumns);
}

}  // namespace csb
