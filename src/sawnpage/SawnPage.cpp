#include "sawnpage/SawnPage.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Numbers.h"
#include "pagekit/CalculationFile.h"
#include "pagekit/Instructions.h"
#include "pagekit/NumberCells.h"
#include "pagekit/PrintCommand.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/WorkbookExport.h"
#include "pagekit/texts.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnRules.h"
#include "sawnpage/texts.h"

namespace csb {

using namespace sawncol;

namespace {

constexpr int kFirstDataRow = 1;
const CalculationFileKind kSawnFiles{TableKind::SawnSheet, sawntext::kFileDialogTitle,
                                     sawntext::kFileDialogTitle, sawntext::kOtherKind};

std::string TotalText(const std::string& number, const char* unit) { return "=" + number + unit; }

// A factor of the volume: none where the cell is truly empty; a space or a
// word is a factor that reads as 0.
std::optional<double> Factor(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return ToNumber(text);
}

}  // namespace

SawnPage::SawnPage(PageServices& services) : m_services(services), m_sawn(services.sawnGrid) {
    m_sawn.onCurrentCellChanged.connect([this] { recalculate(); });
    m_sawn.onKeyDown.connect([this](int key) { return onKeyDown(key); });
    m_sawn.onColumnWidthChanged.connect([this] { onColumnWidthChanged(); });
    m_sawn.onRowsChanged.connect([this](int first, int last) {
        m_toStyle.add(first, last);
        m_toColour.add(first, last);
        m_toCompute.add(first, last);
    });
    m_toStyle.addAll();
    m_toColour.addAll();
    m_toCompute.addAll();
}

// ---- recalculation ----------------------------------------------------------

void SawnPage::recalculate() {
    // Enter walks a line from left to right and on to the next line.
    m_sawn.setEnterKey(EnterKey::NextColumn);

    const int n = m_sawn.rowCount();
    // A loaded file may have no totals row at all; the header is not one.
    if (n < 2) return;
    const int totals = n - 1;
    const bool precise = m_services.precise();

    if (precise != m_linesPrecise) {
        m_toCompute.addAll();
        m_linesPrecise = precise;
    }
    const int lines = n - 2;
    // Lines past the end went with their rows.
    for (std::size_t i = static_cast<std::size_t>(lines); i < m_lines.size(); ++i)
        m_overLimitLines -= m_lines[i].overLimit ? 1 : 0;
    m_lines.resize(static_cast<std::size_t>(lines));
    int firstChanged = lines + 1;
    for (const auto& [first, last] : m_toCompute.take(totals)) {
        for (int r = std::max(first, kFirstDataRow); r <= last; ++r) computeLine(r, precise);
        if (last >= kFirstDataRow) firstChanged = std::min(firstChanged, std::max(first, kFirstDataRow));
    }
    // The whole number stays true beyond 32 bits; the warning still points
    // the clerk to precise mode for such lines, at every recalculation.
    for (int i = 0; i < m_overLimitLines; ++i)
        m_services.desktop.message(sawntext::kOverLimit, text::kCaption);

    // The running sums from the first changed line on; the totals show the
    // last line's, and a sheet without lines keeps whatever its totals row held.
    for (int r = firstChanged; r <= lines; ++r) {
        LineResult& line = m_lines[static_cast<std::size_t>(r - 1)];
        line.sum = r > 1 ? m_lines[static_cast<std::size_t>(r - 2)].sum : SawnTotals{};
        line.sum.add(line.bundles, line.volume, line.value);
    }
    if (lines > 0) {
        const SawnTotals& sum = m_lines.back().sum;
        m_sawn.setText(totals, sawntotal::kBundles, TotalText(ToText(sum.bundles), sawntext::kBundlesUnit));
        m_sawn.setText(totals, sawntotal::kVolume, TotalText(ToText(sum.volume), sawntext::kVolumeUnit));
        m_sawn.setText(totals, sawntotal::kValue, TotalText(ToText(sum.value), sawntext::kYuanUnit));
    }

    // The freight is whatever number the clerk typed into its cell; its sign
    // and words are dropped ("-运费 350元" deducts 350).
    const double net = SawnNet(ExtractNumber(m_sawn.text(totals, sawntotal::kValue)),
                               ExtractNumber(m_sawn.text(totals, sawntotal::kFreight)), precise);
    const std::string netText = precise ? ToText(net) : ToText(WholePart(net));
    m_sawn.setText(totals, sawntotal::kNet, TotalText(netText, sawntext::kYuanUnit));

    for (const auto& [first, last] : m_toColour.take(n)) ColourSawnRemarks(m_sawn, first, last);
    m_toColour.clear();  // What the recalculation wrote itself is up to date.
    m_toCompute.clear();
}

void SawnPage::computeLine(int r, bool precise) {
    const double volume = SawnLineVolume(ToNumber(m_sawn.text(r, kLength)), ToNumber(m_sawn.text(r, kWidth)),
                                         ToNumber(m_sawn.text(r, kThickness)),
                                         Factor(m_sawn.text(r, kPieces)), Factor(m_sawn.text(r, kBundles)));
    m_sawn.setNumber(r, kVolume, volume);
    // The value is computed from the volume as shown, not the unrounded double.
    const double shownVolume = ToNumber(m_sawn.text(r, kVolume));
    const SawnLineValue line = ComputeSawnLineValue(shownVolume, ToNumber(m_sawn.text(r, kPrice)), precise);
    const double shownValue = WriteLineValue(m_sawn, r, kValue, line.value, precise);

    LineResult& result = m_lines[static_cast<std::size_t>(r - 1)];
    m_overLimitLines += (line.overLimit ? 1 : 0) - (result.overLimit ? 1 : 0);
    result.overLimit = line.overLimit;
    // The totals add the cells as they show.
    result.bundles = ToNumber(m_sawn.text(r, kBundles));
    result.volume = shownVolume;
    result.value = shownValue;
}

bool SawnPage::modified() const {
    // An empty sheet fills with zeros as it recalculates; only a line with
    // something typed into it is worth keeping.
    bool typed = false;
    for (int r = kFirstDataRow; r <= m_sawn.rowCount() - 2 && !typed; ++r) {
        for (int c : {kLength, kWidth, kThickness, kPieces, kBundles, kPrice, kRemark})
            typed = typed || !m_sawn.text(r, c).empty();
    }
    return typed && m_saved.differs(m_sawn);
}

// ---- keys -------------------------------------------------------------------

bool SawnPage::onKeyDown(int key) {
    if (key != vk::Tab) return false;
    // Without a cursor the grid's own Tab finds the first cell.
    if (!m_sawn.hasCurrentCell()) return false;
    const int next = m_sawn.currentRow() + 1;
    if (next < m_sawn.rowCount()) {
        // Tab starts the next line: column 0 of the row below.
        m_sawn.setCurrentCell(next, 0);
        return true;
    }
    // From the totals row there is no row below: leaving the sheet and
    // tabbing into it again starts at its first cell.
    m_sawn.clearCurrentCell();
    return false;
}

// ---- column widths ----------------------------------------------------------

void SawnPage::onColumnWidthChanged() {
    CollapseAndStoreWidths(m_sawn, m_services.settings, key::kSawnWidthPrefix, kSawnStoredWidthColumns);
}

// ---- commands ---------------------------------------------------------------

void SawnPage::addRow() {
    // The new line goes just above the totals row; its results appear at the
    // next cursor move.
    m_sawn.insertRow(m_sawn.rowCount() - 1);
    // Rows not written since they were styled with the same settings keep
    // their style.
    const StoredStyle style = ReadSawnStyle(m_services.settings);
    if (style != m_style) {
        m_toStyle.addAll();
        m_style = style;
    }
    for (const auto& [first, last] : m_toStyle.take(m_sawn.rowCount()))
        ApplySawnStyleToRows(m_sawn, style, first, last);
    m_toStyle.clear();
}

bool SawnPage::open() {
    ClearCurrentCells(m_services);
    if (!OpenCalculationFile(m_services, m_sawn, m_services.sawnCustomerBox, kSawnFiles, m_folder))
        return false;
    markSaved();
    return true;
}

bool SawnPage::save() {
    ClearCurrentCells(m_services);
    if (!SaveCalculationFile(m_services, m_sawn, m_services.sawnCustomerBox, kSawnFiles, m_folder))
        return false;
    markSaved();
    return true;
}

void SawnPage::clearData() {
    // A cell being typed into is cleared too, not written back afterwards.
    m_sawn.endEdit(false);
    m_sawn.clearTexts(0, 0, m_sawn.rowCount(), m_sawn.columnCount());
    m_sawn.setRowCount(kSawnDesignRows);
    // A short sheet opened from a file keeps its old totals merges when it
    // grows back to five rows; a cleared sheet has only the new totals row's.
    m_sawn.unmergeAll();
    LayoutSawnGrid(m_sawn);
    ApplySawnGridStyle(m_sawn, m_services.settings);
    ApplyStoredWidths(m_sawn, m_services.settings, key::kSawnWidthPrefix, kSawnStoredWidthColumns);
    m_services.focus(m_sawn);
    // Landing on the first line recalculates the empty sheet; that is the
    // cleared state too.
    m_sawn.setCurrentCell(kFirstDataRow, 0);
    markSaved();
}

void SawnPage::print() {
    ClearCurrentCells(m_services);
    // The sheet's own style draws the remarks red already.
    static constexpr PrintDress kDress{
        .unitPrefix = text::kUnitPrefix,
        .lastMergedColumn = kSawnColumns - 1,
        .lastAlignedColumn = kSawnColumns - 1,
        .redColumn = -1,
        .fontsOnWholeGrid = true,
        .fontSizeKey = key::kSawnFontSize,
        .fontFaceKey = key::kSawnFace,
        .rowHeightKey = key::kSawnRowHeight,
    };
    PrintWithSignatures(m_services, m_sawn, kDress, m_services.sawnCustomerBox.text());
}

void SawnPage::instructions() { ShowInstructions(m_services, m_services.programDir); }

bool SawnPage::exportToSheet() { return ExportGridToWorkbook(m_services.desktop, m_sawn); }

bool SawnPage::deleteLine(int row) {
    if (!isLine(row)) return false;
    if (m_sawn.isEditing() && m_sawn.currentRow() != row) m_sawn.endEdit(true);
    m_sawn.deleteRow(row);
    // A sheet without lines would keep the deleted line's totals: an empty
    // line takes its place and the totals come to zero.
    if (m_sawn.rowCount() < 3) m_sawn.insertRow(m_sawn.rowCount() - 1);
    // Lines move up into the rows the style reaches.
    ApplySawnGridStyle(m_sawn, m_services.settings);
    recalculate();
    return true;
}

}  // namespace csb
