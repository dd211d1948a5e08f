#include "workbench/TableSettings.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace

TableSettings::ListBoxes::ListBoxes() : face(text::kDefaultFace) {}

TableSettings::TableSettings(PageServices& services) : m_services(services) {
    for (const List& list : lists()) attach(list);
    fill();
}

std::array<TableSettings::List, 3> TableSettings::lists() {
    return {{
        {log, m_services.logGrid, {key::kLogFace, key::kLogFontSize, key::kLogRowHeight}},
        {sawn, m_services.sawnGrid, {key::kSawnFace, key::kSawnFontSize, key::kSawnRowHeight}},
        {report, m_services.reportGrid, {key::kReportFace, key::kReportFontSize, key::kReportRowHeight}},
    }};
}

void TableSettings::attach(const List& list) {
    SettingsStore& settings = m_services.settings;
    Grid& grid = list.grid;
    // The text is stored as typed and applied as it converts: an empty or
    // non-numeric size or height applies 0 (the grid raises a row height to
    // its minimum), an empty face an empty face. The defaults for empty keys
    // come back only when a list's style is applied again. A write that fails
    // is not reported: the list still changes for this run.
    list.boxes.face.onTextChanged.connect([&settings, &grid, &box = list.boxes.face, key = list.keys.face] {
        settings.write(key, box.text());
        grid.setFontName(0, 0, grid.rowCount(), grid.columnCount(), box.text());
    });
    list.boxes.size.onTextChanged.connect([&settings, &grid, &box = list.boxes.size, key = list.keys.size] {
        settings.write(key, box.text());
        grid.setFontSize(0, 0, grid.rowCount(), grid.columnCount(), TruncatedNumber(box.text()));
    });
    list.boxes.rowHeight.onTextChanged.connect(
        [&settings, &grid, &box = list.boxes.rowHeight, key = list.keys.rowHeight] {
            settings.write(key, box.text());
            grid.setAllRowHeights(TruncatedNumber(box.text()));
        });
}

void TableSettings::fill() {
    for (const List& list : lists()) {
        const std::pair<EditBox&, const char*> boxes[] = {
            {list.boxes.face, list.keys.face},
            {list.boxes.size, list.keys.size},
            {list.boxes.rowHeight, list.keys.rowHeight},
        };
        for (const auto& [box, key] : boxes) {
            std::string stored = m_services.settings.read(key);
            if (!stored.empty()) box.setText(std::move(stored));
        }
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
    // Each list's design widths: one for every column, then those of its own
    // columns, the hidden one at 0.
    struct Design {
        Grid& grid;
        int every;
        std::vector<std::pair<int, int>> columns;
        const char* keyPrefix;
        int storedColumns;
    };
    // clang-format off
    const Design lists[] = {
        {m_services.logGrid, 88, {{logcol::kParking, 0}, {logcol::kRemark, kLogRemarkWidth}},
         key::kLogWidthPrefix, kLogStoredWidthColumns},
        {m_services.sawnGrid, 60,
         {{sawncol::kHidden, 0}, {sawncol::kPrice, 106}, {sawncol::kVolume, 100}, {sawncol::kValue, 128},
          {sawncol::kRemark, 136}},
         key::kSawnWidthPrefix, kSawnStoredWidthColumns},
        {m_services.reportGrid, 100,
         {{reportcol::kName, 213}, {reportcol::kPieces, 80}, {reportcol::kRemark, 80}, {reportcol::kTitle, 0}},
         key::kReportWidthPrefix, kReportStoredWidthColumns},
    };
    // clang-format on
    for (const Design& list : lists) {
        for (int column = 0; column < list.grid.columnCount(); ++column)
            list.grid.setColumnWidth(column, list.every);
        for (const auto& [column, width] : list.columns) list.grid.setColumnWidth(column, width);
    }
    // Stored even where a list had no widths before, so that every start and
    // every clear from now on lays the lists out this way.
    for (const Design& list : lists)
        StoreWidths(list.grid, m_services.settings, list.keyPrefix, list.storedColumns);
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
