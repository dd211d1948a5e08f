/*
 * Checks the built-in instructions document and ShowInstructions. ShowInstructions writes that
 * document into the program folder, or into the folder above the settings file's folder when the
 * program folder is missing or empty. It replaces any old copy, shows the document in the help
 * window and returns the path it wrote. The tests also check that the sawn page's instructions
 * action ends the cursors of all three grids without recalculating. When nothing can be written,
 * the document is still shown and an empty path is returned. Tests that need the workbench call
 * start() first, after any change to the drive.
 */
#include "pagekit/Instructions.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileIo.h"

#include "../TestDrive.h"
#include "CliRunner.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "sawnpage/SawnPage.h"
#include "workbench/Workbench.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

class InstructionsTest : public ::testing::Test {
protected:
    // Builds the store on the drive's settings file, then the workbench on that store and the
    // scripted desktop, so a redirection of the drive has to happen before this call.
    void start() {
        m_store = std::make_unique<SettingsStore>(m_drive.settingsFile());
        m_bench = std::make_unique<Workbench>(*m_store, m_desktop);
        m_bench->start(3);
    }

    // Declared before the two pointers, so the drive and desktop are destroyed after the workbench
    // and store, since members are destroyed in reverse order.
    test::TestDrive m_drive;
    ScriptedDesktop m_desktop;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<Workbench> m_bench;
};

TEST_F(InstructionsTest, DocumentHasASectionForEachPage) {
    const std::string_view document = InstructionsDocument();
    EXPECT_NE(document.find(R"(<meta charset="utf-8">)"), std::string_view::npos);
    // Each anchor id, page heading and key term must appear somewhere in the text; the streamed
    // section names whichever one is missing.
    for (const char* section :
         {"id=\"log\"", "原木计算使用说明", "id=\"sawn\"", "锯材计算使用说明", "id=\"report\"",
          "报表使用说明", "精确计算", "卸码费", "运费", "制作收货报表", "Tab"})
        EXPECT_NE(document.find(section), std::string_view::npos) << section;
}

TEST_F(InstructionsTest, WrittenIntoTheProgramFolderOrBesideTheSettingsAndOpened) {
    start();
    const fs::path programDir = m_drive.root() / PathFromUtf8("程序");
    fs::create_directories(programDir);
    // The two parent_path calls give the folder one level above the folder that holds the settings
    // file.
    const fs::path fallback = m_drive.settingsFile().parent_path().parent_path();
    // An existing program folder is used as it is, while a folder that does not exist and an empty
    // path both fall back to the folder above the settings.
    const struct {
        fs::path programDir;
        fs::path expectedFolder;
    } cases[] = {
        {programDir, programDir},
        {m_drive.root() / "no such folder", fallback},
        {{}, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8FromPath(c.programDir));
        const fs::path expected = c.expectedFolder / PathFromUtf8("材算宝使用说明.html");
        // An old document is replaced.
        std::ofstream(expected, std::ios::binary) << "old";
        // Cleared for each case, so the check below sees only this call's help window.
        m_desktop.helpShown.clear();
        m_bench->setProgramDir(Utf8FromPath(c.programDir));

        EXPECT_EQ(ShowInstructions(m_bench->services(), m_bench->programDir()), Utf8FromPath(expected));

        EXPECT_EQ(m_desktop.helpShown, std::vector<std::string>{std::string(InstructionsDocument())});
        EXPECT_TRUE(m_desktop.opened.empty());  // the help window needs no browser
        EXPECT_EQ(test::ReadWholeFile(expected), InstructionsDocument());
        EXPECT_TRUE(m_desktop.messages.empty());
    }
}

TEST_F(InstructionsTest, EndsTheCursorsAndKeepsWhatWasTyped) {
    start();
    m_bench->setProgramDir(Utf8FromPath(m_drive.root()));
    Grid& sheet = m_bench->sawnGrid;
    sheet.setCurrentCell(2, 1);
    ASSERT_TRUE(sheet.beginEdit("150"));
    const std::string volumeBefore = sheet.text(2, 6);

    // A cell edit is still open here: afterwards the typed 150 must be kept, while the volume in
    // column 6 keeps its earlier text.
    m_bench->sawnPage().instructions();

    EXPECT_EQ(sheet.text(2, 1), "150");
    EXPECT_EQ(sheet.text(2, 6), volumeBefore);  // nothing recalculated
    EXPECT_FALSE(sheet.hasCurrentCell());
    EXPECT_FALSE(m_bench->inputGrid.hasCurrentCell());
    EXPECT_FALSE(m_bench->logGrid.hasCurrentCell());
}

TEST_F(InstructionsTest, ShownEvenWhenItCannotBeWrittenAnywhere) {
    // A drive below a plain file: neither the settings folders nor the
    // document's fallback folder can exist.
    const fs::path blocker = m_drive.root() / "file";
    std::ofstream(blocker) << "x";
    // Redirected before start(), so the store is built on a settings path that cannot be created.
    m_drive.redirect(blocker / "D");
    start();
    // Drops whatever start() reported, so the check at the end covers only ShowInstructions.
    m_desktop.messages.clear();
    m_bench->setProgramDir(Utf8FromPath(blocker / "program"));

    PageServices& services = m_bench->services();
    // The empty return means no copy was written, yet the help window still opens once and no
    // message box appears.
    EXPECT_EQ(ShowInstructions(services, m_bench->programDir()), "");
    EXPECT_EQ(m_desktop.helpShown.size(), 1u);
    EXPECT_TRUE(m_desktop.messages.empty());
}

}  // namespace
}  // namespace csb
