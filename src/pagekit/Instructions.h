#pragma once

// The "使用说明" command of all three pages: the program's own help document
// (HTML, built into the program) is written out as 材算宝使用说明.html, for
// the clerk to keep or print, and shown in the program's help window, which
// needs no browser.

#include <string>
#include <string_view>

#include "pagekit/PageServices.h"

namespace csb {

inline constexpr const char* kInstructionsFileName = "材算宝使用说明.html";

// The help document, UTF-8: one section each for the log, sawn and report pages.
std::string_view InstructionsDocument();

// Ends the grids' cursors and edits, writes the document into `programDir`
// (UTF-8) or, when that folder cannot take it, beside the settings folder,
// and shows it in the help window, also when it could be written nowhere.
// Returns the path written (UTF-8), or an empty text.
std::string ShowInstructions(PageServices& services, const std::string& programDir);

}  // namespace csb
