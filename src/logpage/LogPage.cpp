#include "logpage/LogPage.h"

#include <algorithm>
#include <string>

#include "base/Numbers.h"
#include "logpage/LogLayout.h"
#include "logpage/LogRules.h"
#include "logpage/LogVolume.h"
#include "logpage/texts.h"
#include "pagekit/CalculationFile.h"
#include "pagekit/Instructions.h"
#include "pagekit/NumberCells.h"
#include "pagekit/PrintCommand.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/WorkbookExport.h"
#include "pagekit/texts.h"

namespace csb {

using namespace logcol;

namespace {
const CalculationFileKind kLogFiles{TableKind::LogList, logtext::kOpenTitle, logtext::kSaveTitle,
                                    logtext::kOtherKind};
}  // namespace

LogPage::LogPage(PageServices& services)
    : m_services(services), m_input(services.inputGrid), m_log(services.logGrid) {
    m_input.onKeyDown.connect([this](int key) { return onInputKeyDown(key); });
    m_log.onCurrentCellChanged.connect([this] { onLogCurrentCellChanged(); });
    m_log.onColumnWidthChanged.connect([this] { onLogColumnWidthChanged(); });
    // Only one of the two grids shows a cursor, so the first click into the
    // list after typing in the input row always counts as a move.
    m_input.onGotFocus.connect([this] { m_log.clearCurrentCell(); });
    m_log.onGotFocus.connect([this] { m_input.clearCurrentCell(); });
    m_log.onRowsChanged.connect([this](int first, int last) {
        m_toCompute.add(first, last);
        m_toStyle.add(first, last);
    });
    m_toCompute.addAll();
}

// ---- commands ---------------------------------------------------------------

void LogPage::clearInput() {
    // A cell being typed into is cleared too, not written back afterwards.
    m_input.endEdit(false);
    m_input.clearTexts(kInputRow, 0, kInputRow, inputcol::kPrice);
    m_services.focus(m_input);
    m_input.setCurrentCell(kInputRow, 0);
}

void LogPage::clearList() {
    m_log.endEdit(false);
    m_log.setRowCount(2);
    m_log.setColumnWidth(kParking, 0);
    // The old first line's remark would otherwise stay behind in the totals row.
    m_log.clearTexts(1, 0, 1, m_log.columnCount());
    LayoutLogGrid(m_log);
    ApplyLogGridStyle(m_log, m_services.settings, true);
    ApplyStoredWidths(m_log, m_services.settings, key::kLogWidthPrefix, kLogStoredWidthColumns);
    markSaved();
    m_services.focus(m_input);
}

bool LogPage::open() {
    if (!OpenCalculationFile(m_services, m_log, m_services.logCustomerBox, kLogFiles, m_folder)) return false;
    takeFeeRateFromList();
    markSaved();
    return true;
}

bool LogPage::save() {
    ClearCurrentCells(m_services);
    // The fee rate lives in the input row only. The saved copy keeps it in
    // the hidden parking cell of its totals row, empty everywhere else, so
    // that the first recalculation after opening the file again keeps the fee.
    const std::string rate = m_input.text(kInputRow, inputcol::kFee);
    const auto keepRate = [&rate](Grid& copy) {
        if (copy.rowCount() >= 2 && copy.columnCount() > kParking)
            copy.setText(copy.rowCount() - 1, kParking, rate);
    };
    if (!SaveCalculationFile(m_services, m_log, m_services.logCustomerBox, kLogFiles, m_folder, keepRate))
        return false;
    markSaved();
    return true;
}

void LogPage::print() {
    ClearCurrentCells(m_services);
    // The hidden parking column stays outside the signature merges.
    static constexpr PrintDress kDress{
        .unitPrefix = text::kUnitPrefix,
        .lastMergedColumn = kRemark,
        .lastAlignedColumn = kParking,
        .redColumn = kRemark,
        .fontsOnWholeGrid = true,
        .fontSizeKey = key::kLogFontSize,
        .fontFaceKey = key::kLogFace,
        .rowHeightKey = key::kLogRowHeight,
    };
    PrintWithSignatures(m_services, m_log, kDress, m_services.logCustomerBox.text());
}

void LogPage::takeFeeRateFromList() {
    const int totals = m_log.rowCount() - 1;
    if (totals < 1 || m_log.columnCount() <= kParking) return;
    std::string rate = m_log.text(totals, kParking);
    if (!rate.empty()) {
        m_log.setText(totals, kParking, "");
        m_input.setText(kInputRow, inputcol::kFee, std::move(rate));
        return;
    }
    // A list whose totals show no fee had no rate: a rate left in the input
    // row from another lot must not add one at the first click. Files from
    // before the rate was kept, with a fee, leave the input row as it is.
    const bool noFeeForm = m_log.text(totals, logtotal::kLabel) == logtext::kTotal &&
                           m_log.text(totals, logtotal::kPieces).empty() &&
                           m_log.text(totals, logtotal::kFee).empty();
    if (noFeeForm) m_input.setText(kInputRow, inputcol::kFee, "");
}

void LogPage::instructions() { ShowInstructions(m_services, m_services.programDir); }

bool LogPage::exportToSheet() { return ExportGridToWorkbook(m_services.desktop, m_log); }

bool LogPage::deleteLine(int row) {
    if (!isLine(row)) return false;
    // Text typed into another cell stays; one typed into this line goes with it.
    if (m_log.isEditing() && m_log.currentRow() != row) m_log.endEdit(true);
    m_log.deleteRow(row);
    recalculate();
    return true;
}

// ---- input keys and adding a line -------------------------------------------

bool LogPage::onInputKeyDown(int key) {
    // Enter walks the input row from the step to the price.
    m_input.setEnterKey(EnterKey::NextColumn);
    if (key == vk::Control || key == vk::Add) {
        m_input.setText(kInputRow, inputcol::kMode, "1");
        // The numeric-pad plus only switches the mode; it types nothing.
        return key == vk::Add;
    }
    if (key == vk::Shift || key == vk::Subtract) {
        m_input.setText(kInputRow, inputcol::kMode, "");
        return key == vk::Subtract;
    }
    if (key == vk::Return && m_input.currentRow() == kInputRow && m_input.currentColumn() == inputcol::kPrice)
        addLine();
    return false;
}

void LogPage::addLine() {
    // The totals row becomes the new line; the appended row the totals row.
    m_log.appendRow();
    const int line = m_log.rowCount() - 2;
    auto inputNumber = [this](int column) { return ToNumber(m_input.text(kInputRow, column)); };
    m_log.setNumber(line, kLength, inputNumber(inputcol::kLength));
    m_log.setNumber(line, kDiameter, inputNumber(inputcol::kDiameter));
    m_log.setNumber(line, kPieces, inputNumber(inputcol::kPieces));
    m_log.setNumber(line, kPrice, inputNumber(inputcol::kPrice));
    m_log.setText(line, kMode, m_input.text(kInputRow, inputcol::kMode));

    // The move is what computes: it runs the full recalculation.
    m_log.setCurrentCell(m_log.rowCount() - 1, kParking);
    m_log.clearCurrentCell();

    // The Enter being handled must not move the cursor again.
    m_input.setEnterKey(EnterKey::Default);
    m_input.setCurrentCell(kInputRow, inputcol::kPieces);
    m_input.setNumber(kInputRow, inputcol::kDiameter,
                      inputNumber(inputcol::kStep) + inputNumber(inputcol::kDiameter));
}

// ---- recalculation ----------------------------------------------------------

void LogPage::onLogCurrentCellChanged() {
    const int n = m_log.rowCount();
    const int c = m_log.columnCount();
    const bool onTotals = m_log.currentRow() == n - 1;
    const int column = m_log.currentColumn();
    if (onTotals && (column == c - 4 || column == c - 5))
        recalculateNet();
    else
        recalculate();
}

void LogPage::recalculate() {
    const int n = m_log.rowCount();
    // An opened file may have no totals row at all; the header is not one.
    if (n < 2) return;
    const int totals = n - 1;
    const int lines = n - 2;
    const bool isPrecise = precise();
    if (isPrecise != m_linesPrecise) {
        m_toCompute.addAll();
        m_linesPrecise = isPrecise;
    }

    // Lines past the end went with their rows.
    for (std::size_t i = static_cast<std::size_t>(lines); i < m_lines.size(); ++i)
        m_overLimitLines -= m_lines[i].overLimit ? 1 : 0;
    m_lines.resize(static_cast<std::size_t>(lines));
    int firstChanged = lines + 1;
    for (const auto& [first, last] : m_toCompute.take(totals)) {
        for (int r = std::max(first, 1); r <= last; ++r) computeLine(r, isPrecise);
        if (last >= 1) firstChanged = std::min(firstChanged, std::max(first, 1));
    }
    // Every line over the limit is named again, as each recalculation does.
    for (int i = 0; i < m_overLimitLines; ++i)
        m_services.desktop.message(logtext::kOverLimit, text::kCaption);
    m_log.setText(totals, kMode, "");

    // The totals add up line by line; from the first changed line on they
    // are added again.
    for (int r = firstChanged; r <= lines; ++r) {
        LineResult& line = m_lines[static_cast<std::size_t>(r - 1)];
        line.sum = r > 1 ? m_lines[static_cast<std::size_t>(r - 2)].sum : LogTotals{};
        line.sum.add(line.pieces, line.volume, line.value);
    }
    const LogTotals sum = lines > 0 ? m_lines.back().sum : LogTotals{};
    const LogFee fee =
        ComputeLogFee(sum.volume, sum.value, m_input.text(kInputRow, inputcol::kFee), isPrecise);

    m_log.setText(totals, logtotal::kLabel, logtext::kTotal);
    m_log.setText(totals, logtotal::kPieces, "=" + ToText(sum.pieces) + "支");
    m_log.setText(totals, logtotal::kVolume, "=" + FormatFixed(sum.volume, 4) + "立方");
    m_log.setText(totals, logtotal::kValue, "=" + ToText(sum.value) + "元");
    m_log.setText(totals, logtotal::kFee, "-码费" + fee.shown + "元");
    m_log.setText(totals, logtotal::kNet, "=" + ToText(fee.net) + "元");

    finishRecalculation();
    // What the recalculation wrote itself is up to date.
    m_toCompute.clear();
}

void LogPage::recalculateAll() {
    m_toCompute.addAll();
    m_toStyle.addAll();
    recalculate();
}

void LogPage::computeLine(int r, bool isPrecise) {
    const std::string& modeText = m_log.text(r, kMode);
    const PricingMode mode = PricingModeFromText(modeText);
    // A mode typed as "1" or "0" is written out as its name; a name stays.
    const bool modeNamed = modeText == PricingModeText(mode);
    const double pieces = ToNumber(m_log.text(r, kPieces));
    LogLineResult line = ComputeLogLine(ToNumber(m_log.text(r, kLength)), ToNumber(m_log.text(r, kDiameter)),
                                        pieces, ToNumber(m_log.text(r, kPrice)), mode, isPrecise);
    // The text the rules read the volume back from, written once.
    m_log.setText(r, kVolume, std::move(line.volumeText));
    if (!modeNamed) m_log.setText(r, kMode, std::string(PricingModeText(mode)));
    const double shownValue = WriteLineValue(m_log, r, kValue, line.value, isPrecise);

    LineResult& result = m_lines[static_cast<std::size_t>(r - 1)];
    m_overLimitLines += (line.overLimit ? 1 : 0) - (result.overLimit ? 1 : 0);
    result.overLimit = line.overLimit;
    // The totals add the cells as they show: the pieces as read above, the
    // volume and the value as their texts read back.
    result.pieces = pieces;
    result.volume = line.shownVolume;
    result.value = shownValue;
}

void LogPage::recalculateNet() {
    if (m_log.rowCount() < 2) return;
    const int totals = m_log.rowCount() - 1;
    // In the no-fee form the cells are shifted and cell 3 holds the volume,
    // not the value: only the full recalculation can tell the net there.
    if (m_log.text(totals, logtotal::kPieces).empty()) {
        recalculate();
        return;
    }
    const double net = LogNet(ExtractNumber(m_log.text(totals, logtotal::kValue)),
                              ExtractNumber(m_log.text(totals, logtotal::kFee)));
    m_log.setText(totals, logtotal::kNet, "=" + ToText(net) + "元");
    finishRecalculation();
}

void LogPage::finishRecalculation() {
    if (m_log.rowCount() == 2) WriteLogTotalsPlaceholder(m_log, 1);
    // Only rows written since the last styling take the style again, unless
    // the settings changed it.
    const StoredStyle style = ReadLogStyle(m_services.settings);
    if (style != m_style) {
        m_toStyle.addAll();
        m_style = style;
    }
    for (const auto& [first, last] : m_toStyle.take(m_log.rowCount()))
        ApplyLogStyleToRows(m_log, style, first, last);
    m_toStyle.clear();

    const int totals = m_log.rowCount() - 1;
    const std::string& fee = m_log.text(totals, logtotal::kFee);
    if (fee == "-码费0元" || fee == "-码费 元") m_log.setText(totals, logtotal::kFee, "");
    if (m_log.text(totals, logtotal::kFee).empty()) {
        // No fee: pieces and volume move one column right, under their headers.
        m_log.setText(totals, logtotal::kValue, m_log.text(totals, logtotal::kVolume));
        m_log.setText(totals, logtotal::kVolume, m_log.text(totals, logtotal::kPieces));
        m_log.setText(totals, logtotal::kPieces, "");
    }
}

// ---- column widths ----------------------------------------------------------

void LogPage::onLogColumnWidthChanged() {
    CollapseAndStoreWidths(m_log, m_services.settings, key::kLogWidthPrefix, kLogStoredWidthColumns);
}

}  // namespace csb
