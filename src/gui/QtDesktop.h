#pragma once

// The Desktop of the real program: Qt dialogs over the main window, focus
// requests sent to the grid views, the desktop's viewer for files and
// addresses, and the program's help window.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <map>
#include <memory>

#include "pagekit/Desktop.h"

class QPrinter;

namespace csb::gui {

class QtDesktop : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    // Dialogs are shown over this window (none: no owner).
    void setWindow(QWidget* window) { m_window = window; }
    // The view that receives the focus asked for a grid.
    void addGridView(const Grid& grid, QWidget* view) { m_views[&grid] = view; }

    void message(const std::string& text, const std::string& caption) override;
    bool ask(const Question& question) override;
    std::optional<std::string> openFile(const FileDialogRequest& request) override;
    std::optional<std::string> saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& prompt) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;
    void focusGrid(Grid& grid) override;
    void openWithDesktop(const std::string& pathOrUrl) override;
    void closeMainWindow() override;
    // A queued call on the user-interface thread's event loop.
    void postToUiThread(std::function<void()> work) override;
    // The preview prints on the program's one printer: the system's default
    // until a print dialog confirms another, which then stays.
    void printPreview(Grid& grid, const PrintOptions& options) override;
    QPrinter& printer();
    void showHelp(std::string_view html) override;

    // The help window, once shown (it stays for the run, hidden when closed).
    QTextBrowser* helpWindow() const { return m_help; }

private:
    std::optional<std::string> fileDialog(const FileDialogRequest& request, bool save);

    // Lives on the user-interface thread, where posted work runs; work still
    // queued when the desktop goes is dropped with it.
    QObject m_postTarget;
    QPointer<QWidget> m_window;
    std::map<const Grid*, QPointer<QWidget>> m_views;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QTextBrowser> m_help;
};

// "text|pattern|text|pattern" -> Qt's "text (pattern)" filters; patterns
// separated by ';' become space-separated.
QStringList QtNameFilters(const std::string& filter);

}  // namespace csb::gui
