#include "gui/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "gui/InputBox.h"
#include "gui/Printing.h"

namespace csb::gui {

namespace {
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
}  // namespace

QtDesktop::QtDesktop() = default;

QStringList QtNameFilters(const std::string& filter) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString text = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses of the text; a text
        // that already ends with them ("打开文件(*.Kv)") is used as it is.
        if (!text.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            text += QStringLiteral(" (") + patterns + QLatin1Char(')');
        filters << text;
    }
    return filters;
}

// A help window shown without a main window has no owner to go with.
QtDesktop::~QtDesktop() {
    if (m_help && !m_help->parent()) delete m_help.data();
}

void QtDesktop::message(const std::string& text, const std::string& caption) {
    // Over a modal dialog when one is open (the table settings have no
    // owner, so a box over the main window would bring it in front of them).
    QWidget* over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_window.data();
    QMessageBox box(QMessageBox::NoIcon, Q(caption), Q(text), QMessageBox::Ok, over);
    box.exec();
}

bool QtDesktop::ask(const Question& question) {
    QMessageBox box(QMessageBox::NoIcon, Q(question.caption), Q(question.text), QMessageBox::NoButton,
                    m_window);
    QPushButton* yes = box.addButton(Q(question.yes), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(Q(question.no), QMessageBox::RejectRole);
    // The safe answer is the one Enter and Esc give.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::string> QtDesktop::fileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(m_window);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.title.empty()) dialog.setWindowTitle(Q(request.title));
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Qt appends the suffix only to a name typed without one, which is the
    // rule the pages expect.
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
    if (!request.folder.empty()) dialog.setDirectory(Q(request.folder));
    if (!request.initialName.empty()) dialog.selectFile(Q(request.initialName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front().toStdString();
}

std::optional<std::string> QtDesktop::openFile(const FileDialogRequest& request) {
    return fileDialog(request, false);
}

std::optional<std::string> QtDesktop::saveFile(const FileDialogRequest& request) {
    return fileDialog(request, true);
}

std::string QtDesktop::chooseFolder(const std::string& prompt) {
    return QFileDialog::getExistingDirectory(m_window, Q(prompt), QString(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog)
        .toStdString();
}

std::optional<std::string> QtDesktop::inputBox(const std::string& caption, const std::string& prompt,
                                               const std::string& initialText) {
    const auto text = InputBox::ask(m_window, Q(caption), Q(prompt), Q(initialText));
    if (!text) return std::nullopt;
    return text->toStdString();
}

void QtDesktop::focusGrid(Grid& grid) {
    const auto found = m_views.find(&grid);
    if (found != m_views.end() && found->second) found->second->setFocus(Qt::OtherFocusReason);
}

void QtDesktop::closeMainWindow() {
    if (m_window) m_window->close();
}

void QtDesktop::postToUiThread(std::function<void()> work) {
    QMetaObject::invokeMethod(&m_postTarget, std::move(work), Qt::QueuedConnection);
}

void QtDesktop::openWithDesktop(const std::string& pathOrUrl) {
    const QString target = Q(pathOrUrl);
    const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}

QPrinter& QtDesktop::printer() {
    // Made at the first print: asking the system for its printers takes a while.
    if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void QtDesktop::printPreview(Grid& grid, const PrintOptions& options) {
    // The job is named after the main window, as the system lists it.
    const QString documentName = m_window ? m_window->window()->windowTitle() : QString();
    RunPrintPreview(grid, options, printer(), m_window, documentName);
}

void QtDesktop::showHelp(std::string_view html) {
    if (!m_help) {
        // A window of its own beside the main window, not over it: the clerk
        // reads and types at the same time.
        m_help = new QTextBrowser(m_window);
        m_help->setObjectName(QStringLiteral("helpWindow"));
        m_help->setWindowFlag(Qt::Window);
        m_help->setAttribute(Qt::WA_DeleteOnClose, false);
        m_help->setOpenExternalLinks(true);
        m_help->resize(760, 560);
    }
    m_help->setHtml(QString::fromUtf8(html.data(), static_cast<qsizetype>(html.size())));
    m_help->setWindowTitle(m_help->documentTitle());
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

}  // namespace csb::gui
