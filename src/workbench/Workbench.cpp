#include "workbench/Workbench.h"

#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/CalculationFile.h"
#include "pagekit/Desktop.h"
#include "pagekit/SettingsStore.h"
#include "pagekit/StoredWidths.h"
#include "pagekit/texts.h"
#include "reportpage/ReportLayout.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"
#include "workbench/UpdateChecks.h"
#include "workbench/texts.h"

namespace csb {

Workbench::Workbench(SettingsStore& settings, Desktop& desktop)
    : inputGrid(2, kInputColumns, 0, 0, 26, 68),
      logGrid(2, kLogColumns, 1, 0, 30, 88),
      sawnGrid(kSawnDesignRows, kSawnColumns, 1, 0, 30, 60),
      reportGrid(1, kReportColumns, 1, 0, 30, 100),
      companyBox(text::kSampleCompany),
      logCustomerBox(text::kSampleLogCustomer),
      sawnCustomerBox(text::kSampleSawnCustomer),
      m_settings(settings),
      m_desktop(desktop),
      m_services{settings,
                 desktop,
                 inputGrid,
                 logGrid,
                 sawnGrid,
                 reportGrid,
                 workGrid,
                 companyBox,
                 logCustomerBox,
                 sawnCustomerBox,
                 [this] { return m_precise; },
                 [this](Grid& grid) { focus(grid); }} {
    inputGrid.setEnterKey(EnterKey::Default);
    logGrid.setEnterKey(EnterKey::NextColumn);

    // Every change of the three boxes is remembered at once, whoever made it.
    bindBoxToKey(companyBox, key::kCompany);
    bindBoxToKey(logCustomerBox, key::kLogCustomer);
    bindBoxToKey(sawnCustomerBox, key::kSawnCustomer);

    // Each page knows its own layout only; a loaded table is told apart here.
    m_services.kindOf = [](const Grid& table) {
        if (IsLogList(table)) return TableKind::LogList;
        if (IsSawnSheet(table)) return TableKind::SawnSheet;
        if (IsReport(table)) return TableKind::Report;
        return TableKind::Unknown;
    };

    // Page objects are built here, after the grids and boxes they attach to:
    m_logPage = std::make_unique<LogPage>(m_services);
    m_sawnPage = std::make_unique<SawnPage>(m_services);
    m_reportPage = std::make_unique<ReportPage>(m_services);
    m_updates = std::make_unique<UpdateChecks>(desktop, m_random, [this] { return hasUnsavedWork(); });
}

Workbench::~Workbench() = default;

void Workbench::bindBoxToKey(EditBox& box, const char* key) {
    // A failed write (no settings file could be made) is not reported: the
    // program runs on and simply remembers nothing.
    box.onTextChanged.connect([this, &box, key] { m_settings.write(key, box.text()); });
}

void Workbench::start(unsigned seed) {
    m_random.seed(seed);
    m_updates->start();

    loadRememberedTexts();

    LayoutInputGrid(inputGrid);
    ApplyInputGridStyle(inputGrid);
    LayoutLogGrid(logGrid);
    ApplyLogGridStyle(logGrid, m_settings, true);
    LayoutSawnGrid(sawnGrid);
    ApplySawnGridStyle(sawnGrid, m_settings);
    ApplyReportLayout(reportGrid, m_settings, false);

    ApplyStoredWidths(logGrid, m_settings, key::kLogWidthPrefix, kLogStoredWidthColumns);
    ApplyStoredWidths(sawnGrid, m_settings, key::kSawnWidthPrefix, kSawnStoredWidthColumns);
    ApplyStoredWidths(reportGrid, m_settings, key::kReportWidthPrefix, kReportStoredWidthColumns);

    clearInput();
    m_logPage->markSaved();
    m_sawnPage->markSaved();
    m_reportPage->markSaved();
    m_hintInterval = 3000;
}

void Workbench::loadRememberedTexts() {
    if (m_settings.exists()) {
        // Setting a box runs its handler, which stores the text; storing what
        // a key already reads as leaves the file as it is.
        companyBox.setText(m_settings.read(key::kCompany));
        logCustomerBox.setText(m_settings.read(key::kLogCustomer));
        sawnCustomerBox.setText(m_settings.read(key::kSawnCustomer));
        return;
    }
    if (!m_settings.create()) m_desktop.message(text::kSettingsNotCreated, text::kCaption);
    // Either way the boxes get the sample texts; when the file could not be
    // made these are just their design texts again and the writes fail.
    companyBox.setText(text::kSampleCompany);
    logCustomerBox.setText(text::kSampleLogCustomer);
    sawnCustomerBox.setText(text::kSampleSawnCustomer);
}

void Workbench::clickPrecise() {
    m_precise = !m_precise;

    // Ends any edit (keeping its text) and leaves each grid without a current
    // cell, so the next moves always fire.
    ClearCurrentCells(m_services);

    // Both lists recalculate whole under the new mode, each given the focus
    // in turn as a click into it would: a save right after the click stores
    // what the button says.
    focus(logGrid);
    m_logPage->recalculate();
    focus(sawnGrid);
    m_sawnPage->recalculate();
}

std::vector<std::string> Workbench::unsavedPages() const {
    std::vector<std::string> names;
    if (m_logPage->modified()) names.emplace_back(text::kUnsavedLogList);
    if (m_sawnPage->modified()) names.emplace_back(text::kUnsavedSawnSheet);
    if (m_reportPage->modified()) names.emplace_back(text::kUnsavedReport);
    return names;
}

bool Workbench::mayClose() {
    const std::vector<std::string> names = unsavedPages();
    if (names.empty()) return true;
    std::string question;
    for (const std::string& name : names) question += (question.empty() ? "" : text::kNameSeparator) + name;
    question += text::kUnsavedQuestion;
    return m_desktop.ask({question, text::kCaption, text::kCloseAnyway, text::kDoNotClose});
}

Color Workbench::drawColor() {
    const int r = m_random.draw(0, 255);
    const int g = m_random.draw(0, 255);
    const int b = m_random.draw(0, 255);
    return static_cast<Color>(r + g * 256 + b * 65536);
}

void Workbench::tickHint() {
    m_logHintColor = drawColor();
    m_sawnHintColor = drawColor();
}

void Workbench::tickUpdate() { m_updates->tickUpdate(); }

void Workbench::tickNotice() { m_updates->tickNotice(); }

int Workbench::updateTimerInterval() const { return m_updates->updateInterval(); }

int Workbench::noticeTimerInterval() const { return m_updates->noticeInterval(); }

void Workbench::onTimersChanged(std::function<void()> listener) {
    m_updates->onTimersChanged(std::move(listener));
}

void Workbench::checkForUpdate() { m_updates->checkNow(); }

NoticeBoard& Workbench::notice() { return m_updates->notice(); }

bool Workbench::hasUnsavedWork() const {
    return m_logPage->modified() || m_sawnPage->modified() || m_reportPage->modified();
}

void Workbench::focus(Grid& grid) {
    m_focused = &grid;
    m_desktop.focusGrid(grid);
    grid.raiseGotFocus();
}

void Workbench::clearInput() { m_logPage->clearInput(); }

}  // namespace csb
