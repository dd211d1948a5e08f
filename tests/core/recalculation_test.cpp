// A recalculation computes and styles only the rows that changed since the
// last one. Whatever was done to a list in between, what it leaves must be
// exactly what a recalculation of every row leaves: a second program that is
// handed the same grid (all of it new to that page) is the reference.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ProgramTest.h"
#include "base/Numbers.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/texts.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"

namespace csb {
namespace {

class IncrementalRecalculationTest : public test::ProgramTest {
protected:
    IncrementalRecalculationTest() : m_referenceStore(m_drive.settingsFile()) {
        m_reference = std::make_unique<Workbench>(m_referenceStore, m_referenceDesktop);
        m_reference->start(7);
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    std::string number() {
        static const char* kTexts[] = {"4", "2.5", "22", "8",           "1350", "",
                                       "x", "0",   "17", "99999999999", "-3"};
        return kTexts[pick(0, 10)];
    }

    // The reference program's page, run over a copy of `before` with the same
    // input row and mode; returns how many messages it showed.
    std::size_t fullLogRecalculation(const Grid& before) {
        if (m_reference->precise() != bench().precise()) m_reference->clickPrecise();
        m_reference->inputGrid.setText(kInputRow, inputcol::kFee,
                                       bench().inputGrid.text(kInputRow, inputcol::kFee));
        m_reference->logGrid.assignContent(before);
        const std::size_t shown = m_referenceDesktop.messages.size();
        m_reference->logPage().recalculate();
        return m_referenceDesktop.messages.size() - shown;
    }

    std::size_t fullSawnRecalculation(const Grid& before) {
        if (m_reference->precise() != bench().precise()) m_reference->clickPrecise();
        m_reference->sawnGrid.assignContent(before);
        const std::size_t shown = m_referenceDesktop.messages.size();
        m_reference->sawnPage().recalculate();
        return m_referenceDesktop.messages.size() - shown;
    }

    std::mt19937 m_random{20261213};
    SettingsStore m_referenceStore;
    ScriptedDesktop m_referenceDesktop;
    std::unique_ptr<Workbench> m_reference;
};

TEST_F(IncrementalRecalculationTest, LogListEndsAsAFullRecalculationLeavesIt) {
    Grid& list = bench().logGrid;
    LogPage& page = bench().logPage();
    // What a clerk, a file or the settings may do to a list between two
    // recalculations.
    const std::vector<std::function<void()>> changes = {
        [&] {  // a line entered at the end
            list.appendRow();
            const int row = list.rowCount() - 2;
            for (int c : {logcol::kLength, logcol::kDiameter, logcol::kPieces, logcol::kPrice})
                list.setText(row, c, number());
            list.setText(row, logcol::kMode, pick(0, 3) == 0 ? "1" : "");
        },
        [&] {  // a cell of some line typed over
            if (list.rowCount() < 3) return;
            const int column = std::vector<int>{logcol::kLength, logcol::kDiameter, logcol::kPieces,
                                                logcol::kPrice,  logcol::kMode,     logcol::kRemark,
                                                logcol::kVolume, logcol::kValue}[pick(0, 7)];
            list.setText(pick(1, list.rowCount() - 2), column, column == logcol::kMode ? "按根" : number());
        },
        [&] {  // a line deleted
            if (list.rowCount() > 3) list.deleteRow(pick(1, list.rowCount() - 2));
        },
        [&] {  // a row put in between
            if (list.rowCount() < 3) return;
            const int row = pick(1, list.rowCount() - 2);
            list.insertRow(row);
            list.setText(row, logcol::kLength, number());
            list.setText(row, logcol::kPieces, number());
        },
        [&] { bench().inputGrid.setText(kInputRow, inputcol::kFee, pick(0, 1) ? "12" : ""); },
        [&] { list.setRowHeight(pick(0, list.rowCount() - 1), pick(10, 50)); },
        [&] { list.cellRef(pick(0, list.rowCount() - 1), pick(0, 8)).textColor = Rgb(0, 0, 255); },
        [&] { m_store->write(key::kLogFontSize, std::to_string(pick(12, 16))); },
        [&] { m_store->write(key::kLogRowHeight, pick(0, 1) ? "" : std::to_string(pick(20, 40))); },
        [&] { bench().clickPrecise(); },
        [&] { page.recalculateNet(); },  // styles without computing the lines
        [&] {                            // a list opened (or cleared) replaces everything
            Grid copy(list);
            list.assignContent(copy);
        },
    };

    for (int step = 0; step < 400; ++step) {
        for (int k = pick(1, 3); k > 0; --k) changes[static_cast<std::size_t>(pick(0, 11))]();
        // Enter adds lines far more often than anything else happens.
        if (step % 2 == 0) changes[0]();
        const Grid before(list);
        const std::size_t shown = m_desktop.messages.size();
        page.recalculate();
        const std::size_t expectedMessages = fullLogRecalculation(before);
        ASSERT_TRUE(list.sameContent(m_reference->logGrid)) << "step " << step;
        ASSERT_EQ(m_desktop.messages.size() - shown, expectedMessages) << "step " << step;
    }
    EXPECT_GT(list.rowCount(), 50);
}

TEST_F(IncrementalRecalculationTest, SawnSheetEndsAsAFullRecalculationAndStyleLeaveIt) {
    Grid& sheet = bench().sawnGrid;
    SawnPage& page = bench().sawnPage();
    const std::vector<std::function<void()>> changes = {
        [&] { page.addRow(); },
        [&] { sheet.setText(pick(1, sheet.rowCount() - 2), pick(0, 8), number()); },
        [&] {
            if (sheet.rowCount() > 4) sheet.deleteRow(pick(1, sheet.rowCount() - 2));
        },
        [&] { sheet.setRowHeight(pick(0, sheet.rowCount() - 1), pick(10, 50)); },
        [&] { sheet.cellRef(pick(0, sheet.rowCount() - 1), sawncol::kRemark).textColor = Rgb(0, 0, 255); },
        [&] { m_store->write(key::kSawnFontSize, std::to_string(pick(12, 16))); },
        [&] { m_store->write(key::kSawnRowHeight, pick(0, 1) ? "" : std::to_string(pick(20, 40))); },
        [&] { bench().clickPrecise(); },
    };

    for (int step = 0; step < 300; ++step) {
        // A row added is styled as the whole sheet would be.
        Grid before(sheet);
        page.addRow();
        m_reference->sawnGrid.assignContent(before);
        m_reference->sawnGrid.insertRow(m_reference->sawnGrid.rowCount() - 1);
        ApplySawnGridStyle(m_reference->sawnGrid, m_referenceStore);
        ASSERT_TRUE(sheet.sameContent(m_reference->sawnGrid)) << "step " << step;

        for (int k = pick(1, 3); k > 0; --k) changes[static_cast<std::size_t>(pick(0, 7))]();
        before = sheet;
        const std::size_t shown = m_desktop.messages.size();
        page.recalculate();
        const std::size_t expectedMessages = fullSawnRecalculation(before);
        ASSERT_TRUE(sheet.sameContent(m_reference->sawnGrid)) << "step " << step;
        ASSERT_EQ(m_desktop.messages.size() - shown, expectedMessages) << "step " << step;
    }
}

}  // namespace
}  // namespace csb
