#include "pagekit/ScriptedDesktop.h"

namespace csb {

namespace {
template <typename T>
T Next(std::deque<T>& queue, T cancel) {
    if (queue.empty()) return cancel;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}
}  // namespace

void ScriptedDesktop::message(const std::string& text, const std::string& caption) {
    messages.push_back({text, caption});
}

std::optional<std::string> ScriptedDesktop::openFile(const FileDialogRequest& request) {
    openFileRequests.push_back(request);
    return Next(openFileAnswers, std::optional<std::string>{});
}

std::optional<std::string> ScriptedDesktop::saveFile(const FileDialogRequest& request) {
    saveFileRequests.push_back(request);
    return Next(saveFileAnswers, std::optional<std::string>{});
}

std::string ScriptedDesktop::chooseFolder(const std::string& prompt) {
    folderPrompts.push_back(prompt);
    return Next(folderAnswers, std::string{});
}

std::optional<std::string> ScriptedDesktop::inputBox(const std::string& caption, const std::string& prompt,
                                                     const std::string& initialText) {
    inputRequests.push_back({caption, prompt, initialText});
    return Next(inputAnswers, std::optional<std::string>{});
}

void ScriptedDesktop::focusGrid(Grid& grid) { focusRequests.push_back(&grid); }

void ScriptedDesktop::openWithDesktop(const std::string& pathOrUrl) { opened.push_back(pathOrUrl); }

}  // namespace csb
