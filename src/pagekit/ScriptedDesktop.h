#pragma once

// A Desktop that answers every dialog from a queue and records everything
// shown, for tests and the command line. An empty queue answers "cancel".

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "grid/Grid.h"
#include "pagekit/Desktop.h"
#include "tables/PageLayout.h"

namespace csb {

class ScriptedDesktop : public Desktop {
public:
    struct Message {
        std::string text;
        std::string caption;
        bool operator==(const Message&) const = default;
    };
    // A grid as the print preview showed it.
    struct Preview {
        Grid grid;
        PrintOptions options;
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
    // Runs while the preview is open, on the grid it shows (what the clerk
    // does there: change margins, print, or a failure that throws).
    std::function<void(Grid&, const PrintOptions&)> onPreview;
    std::deque<bool> questionAnswers;  // an empty queue answers "no"

    // ---- what was shown or asked --------------------------------------------
    std::vector<Message> messages;
    std::vector<FileDialogRequest> openFileRequests;
    std::vector<FileDialogRequest> saveFileRequests;
    std::vector<std::string> folderPrompts;
    std::vector<InputRequest> inputRequests;
    std::vector<Grid*> focusRequests;
    std::vector<std::string> opened;
    int closeRequests = 0;
    std::vector<Preview> previews;
    std::vector<Question> questions;
    std::vector<std::string> helpShown;  // the documents shown

    // The grid most recently given the focus, or nullptr.
    Grid* focusedGrid() const { return focusRequests.empty() ? nullptr : focusRequests.back(); }

    void message(const std::string& text, const std::string& caption) override;
    bool ask(const Question& question) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& prompt) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    void focusGrid(Grid& grid) override;
    void openWithDesktop(const std::string& pathOrUrl) override;
    void showHelp(std::string_view html) override;
    void closeMainWindow() override;
    void printPreview(Grid& grid, const PrintOptions& options) override;
    // Posted work waits until the test runs it, the way a real window runs
    // it when its handler has ended.
    void postToUiThread(std::function<void()> work) override;

    // Runs the work posted so far, in the order it was posted (also work
    // posted while it runs); returns how much ran.
    int runPosted();
    // Waits until some work is posted or the time is up; true when some waits.
    bool waitForPosted(std::chrono::milliseconds limit);
    // Waits for posted work and runs it until `done` holds or the time is up.
    bool runPostedUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    struct Posted {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<std::function<void()>> work;
    };
    // Shared, so that a desktop stays movable (tests start afresh by
    // assigning a new one).
    std::shared_ptr<Posted> m_posted = std::make_shared<Posted>();
};

}  // namespace csb
