#include "logpage/LogPage.h"

#include <climits>
#include <cmath>
#include <string>

#include "base/Numbers.h"
#include "logpage/LogLayout.h"
#include "logpage/LogVolume.h"
#include "logpage/texts.h"
#include "pagekit/CalculationFile.h"
#include "pagekit/Instructions.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/texts.h"

namespace csb {

namespace {

// Columns of the list.
constexpr int kLength = 0, kDiameter = 1, kPieces = 2, kVolume = 3, kPrice = 4, kValue = 5, kMode = 6,
              kParking = 8;
// Columns of the input row (row 1 of InputGrid).
constexpr int kInStep = 0, kInFee = 1, kInMode = 2, kInLength = 3, kInDiameter = 4, kInPieces = 5,
              kInPrice = 6;
constexpr int kInputRow = 1;
constexpr int kStoredColumns = kLogStoredWidthColumns;

constexpr double kValueLimit = 1000000000;

// The integer part of a sum of pieces, towards zero; a count no integer can
// hold (a typed 1e30, say) stops at the largest one instead of wrapping.
long long TowardZero(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.2e18) return LLONG_MAX;
    if (x <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(x);
}

}  // namespace

LogPage::LogPage(PageServices& services)
    : m_services(services), m_input(services.inputGrid), m_log(services.logGrid) {
    m_input.onKeyDown = [this](int key) { return onInputKeyDown(key); };
    m_log.onCurrentCellChanged = [this] { onLogCurrentCellChanged(); };
    m_log.onColumnWidthChanged = [this] { onLogColumnWidthChanged(); };
    // Only one of the two grids shows a cursor, so the first click into the
    // list after typing in the input row always counts as a move.
    m_input.onGotFocus = [this] { m_log.clearCurrentCell(); };
    m_log.onGotFocus = [this] { m_input.clearCurrentCell(); };
}

// ---- commands ---------------------------------------------------------------

void LogPage::clearInput() {
    // A cell being typed into is cleared too, not written back afterwards.
    m_input.endEdit(false);
    m_input.clearTexts(kInputRow, 0, kInputRow, kInPrice);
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
    ApplyStoredWidths(m_log, m_services.settings, key::kLogWidthPrefix, kStoredColumns);
    m_services.focus(m_input);
}

void LogPage::open() {
    OpenCalculationFile(m_services, m_log, m_services.logCustomerBox, logtext::kOpenTitle);
}

void LogPage::save() {
    ClearCurrentCells(m_services);
    SaveCalculationFile(m_services, m_log, m_services.logCustomerBox, logtext::kSaveTitle);
}

void LogPage::instructions() { ShowInstructions(m_services, m_services.programDir); }

// ---- input keys and adding a line -------------------------------------------

bool LogPage::onInputKeyDown(int key) {
    // Enter walks the input row from the step to the price.
    m_input.setEnterKey(EnterKey::NextColumn);
    if (key == vk::Control || key == vk::Add) {
        m_input.setText(kInputRow, kInMode, "1");
        // The numeric-pad plus only switches the mode; it types nothing.
        return key == vk::Add;
    }
    if (key == vk::Shift || key == vk::Subtract) {
        m_input.setText(kInputRow, kInMode, "");
        return key == vk::Subtract;
    }
    if (key == vk::Return && m_input.currentRow() == kInputRow && m_input.currentColumn() == kInPrice)
        addLine();
    return false;
}

void LogPage::addLine() {
    // The totals row becomes the new line; the appended row the totals row.
    m_log.appendRow();
    const int line = m_log.rowCount() - 2;
    auto inputNumber = [this](int column) { return ToNumber(m_input.text(kInputRow, column)); };
    m_log.setNumber(line, kLength, inputNumber(kInLength));
    m_log.setNumber(line, kDiameter, inputNumber(kInDiameter));
    m_log.setNumber(line, kPieces, inputNumber(kInPieces));
    m_log.setNumber(line, kPrice, inputNumber(kInPrice));
    m_log.setText(line, kMode, m_input.text(kInputRow, kInMode));

    // The move is what computes: it runs the full recalculation.
    m_log.setCurrentCell(m_log.rowCount() - 1, kParking);
    m_log.clearCurrentCell();

    // The Enter being handled must not move the cursor again.
    m_input.setEnterKey(EnterKey::Default);
    m_input.setCurrentCell(kInputRow, kInPieces);
    m_input.setNumber(kInputRow, kInDiameter, inputNumber(kInStep) + inputNumber(kInDiameter));
}

// ---- recalculation ----------------------------------------------------------

void LogPage::onLogCurrentCellChanged() {
    const int n = m_log.rowCount();
    const int c = m_log.columnCount();
    const bool onTotals = m_log.currentRow() == n - 1;
    const int column = m_log.currentColumn();
    if (onTotals && (column == c - 4 || column == c - 5))
        netOnlyRecalculation();
    else
        fullRecalculation();
}

void LogPage::fullRecalculation() {
    const int n = m_log.rowCount();
    const int totals = n - 1;
    const bool isPrecise = precise();

    for (int r = 1; r <= n - 2; ++r) {
        const double length = ToNumber(m_log.text(r, kLength));
        const double diameter = ToNumber(m_log.text(r, kDiameter));
        const double pieces = ToNumber(m_log.text(r, kPieces));
        const double price = ToNumber(m_log.text(r, kPrice));
        m_log.setNumber(r, kVolume, LogLineVolume(length, diameter, pieces));

        const PricingMode mode = PricingModeFromText(m_log.text(r, kMode));
        m_log.setText(r, kMode, std::string(PricingModeText(mode)));

        // The value is computed from the volume as shown, not the unrounded double.
        const double shownVolume = ToNumber(m_log.text(r, kVolume));
        const double value = LogLineValue(mode, pieces, shownVolume, price, isPrecise);
        if (isPrecise) {
            m_log.setNumber(r, kValue, value);
        } else {
            m_log.setInteger(r, kValue, WholePart(value));
            if (value - kValueLimit > kTolerance)
                m_services.desktop.message(logtext::kOverLimit, text::kCaption);
        }
    }
    m_log.setText(totals, kMode, "");

    long long totalPieces = 0;
    double totalVolume = 0;
    double totalValue = 0;
    for (int r = 1; r <= n - 2; ++r) {
        // The integer part is taken after each addition: two lines of 2.5 make 4.
        totalPieces = TowardZero(static_cast<double>(totalPieces) + ToNumber(m_log.text(r, kPieces)));
        totalVolume += ToNumber(m_log.text(r, kVolume));
        totalValue += ToNumber(m_log.text(r, kValue));
    }
    m_log.setText(totals, 1, "=" + ToText(totalPieces) + "支");
    m_log.setText(totals, 2, "=" + FormatFixed(totalVolume, 4) + "立方");
    m_log.setText(totals, 3, "=" + ToText(totalValue) + "元");
    m_log.setText(totals, 0, logtext::kTotal);

    // The unloading fee, from the totals as shown.
    const double volume = ExtractNumber(m_log.text(totals, 2));
    const std::string valueDigits = ExtractNumberText(m_log.text(totals, 3));
    const std::string& rateText = m_input.text(kInputRow, kInFee);
    const double rate = ToNumber(rateText);
    const double exactFee = volume * rate;
    const double fee0 = isPrecise ? RoundToPlaces(exactFee, 2) : RoundToPlaces(exactFee, -1);
    m_log.setText(totals, 4, "-码费" + ToText(fee0) + "元");

    std::string fee = ExtractNumberText(m_log.text(totals, 4));
    if (rateText.empty()) {
        fee = "0";
    } else if (!isPrecise) {
        // The fee's units digit becomes the total value's, so the net value
        // is a whole multiple of ten; the fee never falls below the exact fee.
        if (!fee.empty()) fee.pop_back();
        if (!valueDigits.empty()) fee += valueDigits.back();
        if (!NumGreater(ToNumber(fee), exactFee)) fee = ToText(ToNumber(fee) + 10);
        m_log.setText(totals, 4, "-码费" + fee + "元");
    }
    const double net = RoundToPlaces(ToNumber(valueDigits) - ToNumber(fee), 2);
    m_log.setText(totals, 5, "=" + ToText(net) + "元");

    finishRecalculation();
}

void LogPage::netOnlyRecalculation() {
    const int totals = m_log.rowCount() - 1;
    // In the no-fee form the cells are shifted and cell 3 holds the volume,
    // not the value: only the full recalculation can tell the net there.
    if (m_log.text(totals, 1).empty()) {
        fullRecalculation();
        return;
    }
    const double value = ExtractNumber(m_log.text(totals, 3));
    const double fee = ExtractNumber(m_log.text(totals, 4));
    m_log.setText(totals, 5, "=" + ToText(RoundToPlaces(value - fee, 2)) + "元");
    finishRecalculation();
}

void LogPage::finishRecalculation() {
    if (m_log.rowCount() == 2) WriteLogTotalsPlaceholder(m_log, 1);
    ApplyLogGridStyle(m_log, m_services.settings, false);

    const int totals = m_log.rowCount() - 1;
    const std::string& fee = m_log.text(totals, 4);
    if (fee == "-码费0元" || fee == "-码费 元") m_log.setText(totals, 4, "");
    if (m_log.text(totals, 4).empty()) {
        // No fee: pieces and volume move one column right, under their headers.
        m_log.setText(totals, 3, m_log.text(totals, 2));
        m_log.setText(totals, 2, m_log.text(totals, 1));
        m_log.setText(totals, 1, "");
    }
}

// ---- column widths ----------------------------------------------------------

void LogPage::onLogColumnWidthChanged() {
    CollapseAndStoreWidths(m_log, m_services.settings, key::kLogWidthPrefix, kStoredColumns);
}

}  // namespace csb
