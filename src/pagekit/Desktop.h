#pragma once

// The one seam between the pages and the screen. Page code asks the Desktop
// for every dialog and every request that a window system would answer; the
// Qt layer shows real dialogs, tests and the command line answer from a script.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace csb {

class Grid;
struct PrintOptions;

struct FileDialogRequest {
    std::string title;             // empty: the system's default title
    std::string filter;            // "text|pattern[|text|pattern...]"
    std::string defaultExtension;  // appended to a name typed without one, e.g. "Kv"
    std::string initialName;
    std::string folder;  // where the dialog starts (UTF-8); empty: the desktop's choice
};

// A question with two answers, the first of which is `yes`.
struct Question {
    std::string text;
    std::string caption;
    std::string yes;
    std::string no;
    bool operator==(const Question&) const = default;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal message box with an OK button and no icon.
    virtual void message(const std::string& text, const std::string& caption) = 0;
    // A modal question: true when `yes` was chosen (closing the box is `no`).
    virtual bool ask(const Question& question) = 0;
    // File dialogs: the chosen path (UTF-8), or nothing when cancelled.
    virtual std::optional<std::string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogRequest& request) = 0;
    // The folder chooser: the chosen folder, or an empty text when cancelled.
    virtual std::string chooseFolder(const std::string& prompt) = 0;
    // The input box ("确认输入(&O)", "取消(&C)"): the text, or nothing on cancel.
    virtual std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& initialText) = 0;
    // Keyboard focus moves to a grid's view.
    virtual void focusGrid(Grid& grid) = 0;
    // Opens a file or an address with the desktop's viewer.
    virtual void openWithDesktop(const std::string& pathOrUrl) = 0;
    // Closes the main window, which ends the program.
    virtual void closeMainWindow() = 0;
    // Runs `work` on the user-interface thread once the handler running
    // there now has ended. Safe to call from any thread: this is how work
    // done off that thread hands its result back.
    virtual void postToUiThread(std::function<void()> work) = 0;
    // The print preview of a grid, modal: the clerk pages through it, sets
    // margins and the printer, and prints from it. Returns when it closes;
    // the grid's margins may have changed.
    virtual void printPreview(Grid& grid, const PrintOptions& options) = 0;
    // Shows the help document (HTML, UTF-8) in a window of the program.
    virtual void showHelp(std::string_view html) = 0;
};

}  // namespace csb
