#pragma once

// Hooks for scripts that drive the real window (tools/check-*-window.sh).
// They do nothing unless CAISUANBAO_DUMP_ON_EXIT names a file; then:
//   - when the program ends, the grids are written to that file as
//     tab-separated text, each after a line "== <grid name>" (inputGrid,
//     logGrid, sawnGrid, reportGrid), in the form `caisuanbao-cli show` uses,
//     then after "== views" a line per list: its name and the last row that
//     showed whole on screen;
//   - Ctrl+Q ends the program without the question closing the window asks
//     about lists not saved (the key travels in the same queue as the keys
//     typed before it, so everything typed has been handled by then);
//   - SIGTERM and SIGINT end the program the normal way.

namespace csb::gui {

class Program;

void InstallScriptHooks(Program& program);

}  // namespace csb::gui
