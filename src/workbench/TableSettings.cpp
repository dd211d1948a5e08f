#include "workbench/TableSettings.h"

#include <string>

#include "base/Numbers.h"
#include "grid/Grid.h"
#include "logpage/LogLayout.h"
#include "pagekit/PageServices.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/StyleSettings.h"
#include "pagekit/texts.h"
#include "reportpage/ReportLayout.h"
#include "sawnpage/SawnLayout.h"
#include "workbench/texts.h"

namespace csb {

namespace {

// The row height every list is drawn with before the settings say otherwise.
constexpr int kDesignRowHeight = 30;

void SetAllWidths(Grid& grid, int width) {
    for (int column = 0; column < grid.columnCount(); ++column) grid.setColumnWidth(column, width);
}

}  // namespace

TableSettings::ListBoxes::ListBoxes() : face(text::kDefaultFace) {}

TableSettings::TableSettings(PageServices& services) : m_services(services) {
    attach(log, services.logGrid, key::kLogFace, key::kLogFontSize, key::kLogRowHeight);
    attach(sawn, services.sawnGrid, key::kSawnFace, key::kSawnFontSize, key::kSawnRowHeight);
    attach(report, services.reportGrid, key::kReportFace, key::kReportFontSize, key::kReportRowHeight);
    fill();
}

void TableSettings::attach(ListBoxes& boxes, Grid& grid, const char* faceKey, const char* sizeKey,
                           const char* rowHeightKey) {
    SettingsStore& settings = m_services.settings;
    // The text is stored as typed and applied as it converts: an empty or
    // non-numeric size or height applies 0 (the grid raises a row height to
    // its minimum), an empty face an empty face. The defaults for empty keys
    // come back only when a list's style is applied again. A write that fails
    // is not reported: the list still changes for this run.
    boxes.face.onTextChanged.connect([&settings, &grid, &box = boxes.face, faceKey] {
        settings.write(faceKey, box.text());
        grid.setFontName(0, 0, grid.rowCount(), grid.columnCount(), box.text());
    });
    boxes.size.onTextChanged.connect([&settings, &grid, &box = boxes.size, sizeKey] {
        settings.write(sizeKey, box.text());
        grid.setFontSize(0, 0, grid.rowCount(), grid.columnCount(), TruncatedNumber(box.text()));
    });
    boxes.rowHeight.onTextChanged.connect([&settings, &grid, &box = boxes.rowHeight, rowHeightKey] {
        settings.write(rowHeightKey, box.text());
        grid.setAllRowHeights(TruncatedNumber(box.text()));
    });
}

void TableSettings::fill() {
    const std::pair<EditBox*, const char*> boxes[] = {
        {&log.face, key::kLogFace},       {&log.size, key::kLogFontSize},
        {&log.rowHeight, key::kLogRowHeight},   {&sawn.face, key::kSawnFace},
        {&sawn.size, key::kSawnFontSize},       {&sawn.rowHeight, key::kSawnRowHeight},
        {&report.face, key::kReportFace},       {&report.size, key::kReportFontSize},
        {&report.rowHeight, key::kReportRowHeight},
    };
    for (const auto& [box, key] : boxes) {
        std::string stored = m_services.settings.read(key);
        if (!stored.empty()) box->setText(std::move(stored));
    }
}

void TableSettings::defaultFonts() {
    for (ListBoxes* boxes : {&log, &sawn, &report}) boxes->face.setText(text::kDefaultFace);
    for (ListBoxes* boxes : {&log, &sawn, &report}) boxes->size.setText(ToText(text::kDefaultFontSize));
}

void TableSettings::defaultRowHeights() {
    for (ListBoxes* boxes : {&log, &sawn, &report}) boxes->rowHeight.setText(ToText(kDesignRowHeight));
}

void TableSettings::defaultWidths() {
    Grid& logGrid = m_services.logGrid;
    SetAllWidths(logGrid, 88);
    logGrid.setColumnWidth(logcol::kParking, 0);
    logGrid.setColumnWidth(logcol::kRemark, kLogRemarkWidth);

    Grid& sawnGrid = m_services.sawnGrid;
    SetAllWidths(sawnGrid, 60);
    sawnGrid.setColumnWidth(sawncol::kHidden, 0);
    sawnGrid.setColumnWidth(sawncol::kPrice, 106);
    sawnGrid.setColumnWidth(sawncol::kVolume, 100);
    sawnGrid.setColumnWidth(sawncol::kValue, 128);
    sawnGrid.setColumnWidth(sawncol::kRemark, 136);

    Grid& reportGrid = m_services.reportGrid;
    SetAllWidths(reportGrid, 100);
    reportGrid.setColumnWidth(reportcol::kName, 213);
    reportGrid.setColumnWidth(reportcol::kPieces, 80);
    reportGrid.setColumnWidth(reportcol::kRemark, 80);
    reportGrid.setColumnWidth(reportcol::kTitle, 0);

    // Stored even where a list had no widths before, so that every start and
    // every clear from now on lays the lists out this way.
    SettingsStore& settings = m_services.settings;
    StoreWidths(logGrid, settings, key::kLogWidthPrefix, kLogStoredWidthColumns);
    StoreWidths(sawnGrid, settings, key::kSawnWidthPrefix, kSawnStoredWidthColumns);
    StoreWidths(reportGrid, settings, key::kReportWidthPrefix, kReportStoredWidthColumns);
}

void TableSettings::allDefaults() {
    defaultFonts();
    defaultRowHeights();
    defaultWidths();
}

void TableSettings::explain() {
    m_services.desktop.message(text::kTableSettingsHelp, text::kTableSettingsHelpCaption);
}

}  // namespace csb
