/*
 * Each dialog call is recorded in its vector and answered from its queue, falling back to a cancel
 * value once the queue is empty. Work posted for the UI thread waits in a mutex-guarded queue
 * shared through m_posted, and runs only when a test calls runPosted or runPostedUntil.
 */
#include "pagekit/ScriptedDesktop.h"

namespace csb {

namespace {
template <typename T>
T Next(std::deque<T>& queue, T cancel) {
    // The caller names its own cancel value: false for ask, nullopt for file dialogs and input,
    // and an empty string for chooseFolder.
    if (queue.empty()) return cancel;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}
}  // namespace

void ScriptedDesktop::message(const std::string& text, const std::string& caption) {
    messages.push_back({text, caption});
}

bool ScriptedDesktop::ask(const Question& question) {
    questions.push_back(question);
    return Next(questionAnswers, false);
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

void ScriptedDesktop::closeMainWindow() { ++closeRequests; }

void ScriptedDesktop::postToUiThread(std::function<void()> work) {
    {
        std::lock_guard lock(m_posted->mutex);
        m_posted->work.push_back(std::move(work));
    }
    // Notifies after the lock is released, so a woken waiter finds the mutex free.
    m_posted->arrived.notify_all();
}

int ScriptedDesktop::runPosted() {
    int ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(m_posted->mutex);
            if (m_posted->work.empty()) return ran;
            // Each item is taken under the lock and run outside it, so work can post more work
            // without deadlocking. That new work then runs in this same call.
            next = std::move(m_posted->work.front());
            m_posted->work.pop_front();
        }
        next();
        ++ran;
    }
}

bool ScriptedDesktop::waitForPosted(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_posted->mutex);
    // The predicate covers spurious wake-ups and returns true at once if work is already queued.
    return m_posted->arrived.wait_for(lock, limit, [this] { return !m_posted->work.empty(); });
}

bool ScriptedDesktop::runPostedUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        runPosted();
        if (done()) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return false;
        // Waits only for the time left: with a 20 s limit and 5 s gone, it waits at most 15 s
        // before running work and checking `done` again.
        waitForPosted(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
    }
}

void ScriptedDesktop::printPreview(Grid& grid, const PrintOptions& options) {
    previews.push_back({grid, options});
    if (onPreview) onPreview(grid, options);
}
void ScriptedDesktop::showHelp(std::string_view html) { helpShown.emplace_back(html); }

}  // namespace csb
