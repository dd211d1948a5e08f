#pragma once

// A Desktop that answers every dialog from a queue and records everything
// shown, for tests and the command line. An empty queue answers "cancel".

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pagekit/Desktop.h"

namespace csb {

class ScriptedDesktop : public Desktop {
public:
    struct Message {
        std::string text;
        std::string caption;
        bool operator==(const Message&) const = default;
    };
    struct InputRequest {
        std::string caption;
        std::string prompt;
        std::string initialText;
        bool operator==(const InputRequest&) const = default;
    };

    // ---- answers, used in order ---------------------------------------------
    // nullopt in a queue is an explicit cancel.
    std::deque<std::optional<std::string>> openFileAnswers;
    std::deque<std::optional<std::string>> saveFileAnswers;
    std::deque<std::string> folderAnswers;  // "" cancels
    std::deque<std::optional<std::string>> inputAnswers;

    // ---- what was shown or asked --------------------------------------------
    std::vector<Message> messages;
    std::vector<FileDialogRequest> openFileRequests;
    std::vector<FileDialogRequest> saveFileRequests;
    std::vector<std::string> folderPrompts;
    std::vector<InputRequest> inputRequests;
    std::vector<Grid*> focusRequests;
    std::vector<std::string> opened;

    // The grid most recently given the focus, or nullptr.
    Grid* focusedGrid() const { return focusRequests.empty() ? nullptr : focusRequests.back(); }

    void message(const std::string& text, const std::string& caption) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& prompt) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    void focusGrid(Grid& grid) override;
    void openWithDesktop(const std::string& pathOrUrl) override;
};

}  // namespace csb
