/*
 * Sets up the script hooks only when CAISUANBAO_DUMP_ON_EXIT names a file. It turns SIGTERM and
 * SIGINT into an event-loop exit through a socket pair, adds an application-wide Ctrl+Q that exits
 * the loop directly, and writes the dump from an aboutToQuit handler. Both ways of quitting end in
 * QCoreApplication::exit, so the loop ends and the dump is written the same way. On Windows the
 * signal part does nothing.
 */
#include "gui/ScriptHooks.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QSocketNotifier>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#endif

#include "base/FileIo.h"
#include "gui/GridView.h"
#include "gui/Program.h"
#include "tables/TableText.h"

namespace csb::gui {

namespace {

#ifndef _WIN32
// A signal handler may only write to a descriptor; the event loop reads the
// other end and quits from there.
int g_signalPipe[2] = {-1, -1};

void OnTerminateSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

void QuitOnTerminateSignals() {
    // If the pair cannot be made, no handler is installed and the two signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        // Stops the notifier after the first byte, so further signals cannot run the exit again.
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_signalPipe[1], &byte, 1);
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts start again instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#else
void QuitOnTerminateSignals() {}
#endif

}  // namespace

void InstallScriptHooks(Program& program) {
    const char* dumpFile = std::getenv("CAISUANBAO_DUMP_ON_EXIT");
    // An unset or empty variable leaves the program without any hooks.
    if (dumpFile == nullptr || *dumpFile == '\0') return;
    const std::string path = dumpFile;

    QuitOnTerminateSignals();
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &program.window());
    // Works from any window of the program, the owner-less settings dialog included, not just the
    // main window.
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, &program.window(), [] {
        // quit() would ask the window to close, and the window asks about
        // lists not saved; exit() ends the loop as it stands.
        QCoreApplication::exit(0);
    });

    Workbench& bench = program.workbench();
    MainWin& window = program.window();
    // bench and window are captured by reference, so the Program must still exist when aboutToQuit
    // fires.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [&bench, &window, path] {
        std::string dump;
        const std::pair<const char*, const Grid*> grids[] = {{"inputGrid", &bench.inputGrid},
                                                             {"logGrid", &bench.logGrid},
                                                             {"sawnGrid", &bench.sawnGrid},
                                                             {"reportGrid", &bench.reportGrid}};
        for (const auto& [name, grid] : grids) dump += std::string("== ") + name + "\n" + GridAsTsv(*grid);
        dump += "== views\n";
        for (const auto& [name, grid] : grids) {
            // A grid with no view on the window has no line in the views section.
            if (const GridView* view = window.viewOf(*grid))
                dump += std::string(name) + "\t" + std::to_string(view->lastWholeRow()) + "\n";
        }
        WriteFileAtomically(path, dump);
    });
}

}  // namespace csb::gui
