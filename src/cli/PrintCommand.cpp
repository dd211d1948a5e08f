// caisuanbao-cli print log|sawn|report FILE -o OUT.pdf [--title TEXT]
// [--company TEXT] [--paper A4|A5|B5|Letter] [--landscape]: opens FILE on
// that page as "打开" does and runs the page's "打印" with every page of the
// preview written to the PDF file OUT instead, in the layout and drawing the
// printer gets. --company replaces the company box's text after opening;
// --title answers the report page's title prompt (required there).
//
// Exit status: 0 the PDF was written, 1 FILE could not be read or OUT
// could not be written (an existing OUT is left as it was), 2 usage.
//
// A build without Qt (CSB_WITHOUT_PRINT: the Windows one) takes the same
// arguments and refuses with status 1, writing nothing.

#include <CLI/CLI.hpp>

#ifndef CSB_WITHOUT_PRINT
#include <QGuiApplication>
#include <QPageSize>
#endif
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/Commands.h"
#ifndef CSB_WITHOUT_PRINT
#include "cli/CliSession.h"
#include "logpage/LogPage.h"
#include "paint/PagePainter.h"
#include "reportpage/ReportPage.h"
#include "sawnpage/SawnPage.h"
#include "workbench/texts.h"
#endif

namespace csb::cli {

namespace {

enum class Page { Log, Sawn, Report };

struct Options {
    std::string page;
    std::string file;
    std::string output;
    std::optional<std::string> title, company;
    std::string paper = "A4";
    bool landscape = false;

    Page which() const { return page == "sawn" ? Page::Sawn : page == "report" ? Page::Report : Page::Log; }
};

#ifndef CSB_WITHOUT_PRINT
QPageSize::PageSizeId PaperByName(const std::string& name) {
    const QString n = QString::fromStdString(name).toLower();
    if (n == QLatin1String("a5")) return QPageSize::A5;
    if (n == QLatin1String("b5")) return QPageSize::B5;
    if (n == QLatin1String("letter")) return QPageSize::Letter;
    return QPageSize::A4;
}

// The page's "打开" on FILE; false (told on standard error) when it could not be read.
bool Open(Workbench& bench, CliDesktop& desktop, const Options& options) {
    desktop.openFileAnswers.push_back(options.file);
    switch (options.which()) {
    case Page::Log: return bench.logPage().open();
    case Page::Sawn: return bench.sawnPage().open();
    case Page::Report: return bench.reportPage().open();
    }
    return false;
}

void Print(Workbench& bench, CliDesktop& desktop, const Options& options) {
    switch (options.which()) {
    case Page::Log: bench.logPage().print(); break;
    case Page::Sawn: bench.sawnPage().print(); break;
    case Page::Report:
        desktop.inputAnswers.push_back(*options.title);
        bench.reportPage().print();
        break;
    }
}

// Qt's own notes (a missing runtime folder, say) are not the clerk's business.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}
#endif

int RunPrint(const Options& options) {
    // The report page refuses an empty title and asks again; nobody is there to ask.
    if (options.file.empty() || options.output.empty() ||
        (options.which() == Page::Report && (!options.title || options.title->empty())))
        return UsageError("print");
#ifdef CSB_WITHOUT_PRINT
    std::fprintf(stderr,
                 "caisuanbao-cli print: this build cannot print (it is built without Qt); %s not written\n",
                 options.output.c_str());
    return 1;
#else
    // Fonts and the PDF writer need a GUI application, never a screen.
    static char name[] = "caisuanbao-cli", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    int argc = 3;
    qInstallMessageHandler(QuietQtMessages);
    QGuiApplication app(argc, argv);

    CliSession session;
    Workbench& bench = session.bench();
    CliDesktop& desktop = session.desktop();
    if (!Open(bench, desktop, options)) return 1;
    if (options.company) bench.companyBox.setText(*options.company);

    std::optional<bool> written;
    std::string reason;
    desktop.onPreview = [&](Grid& grid, const PrintOptions& printOptions) {
        written = paint::WritePdf(grid, printOptions, QPageSize(PaperByName(options.paper)),
                                  options.landscape, text::kMainTitle, options.output, &reason);
    };
    Print(bench, desktop, options);
    if (!written) {
        std::fprintf(stderr, "caisuanbao-cli print: nothing was printed\n");
        return 1;
    }
    if (!*written) {
        std::fprintf(stderr, "caisuanbao-cli print: %s: %s\n", options.output.c_str(), reason.c_str());
        return 1;
    }
    return 0;
#endif
}

}  // namespace

Runner DeclarePrint(CLI::App& app) {
    auto options = std::make_shared<Options>();
    app.add_option("PAGE", options->page, "the page whose print command runs: log, sawn or report")
        ->required()
        ->check(CLI::IsMember({"log", "sawn", "report"}));
    app.add_option("FILE", options->file, "the calculation file (log, sawn) or report file (report) to open")
        ->required();
    app.add_option("-o", options->output, "the PDF file to write")->required();
    app.add_option("--title", options->title, "the report's title (required for a report)");
    app.add_option("--company", options->company, "the company box's text (制表单位)");
    app.add_option("--paper", options->paper, "A4 (the default), A5, B5 or Letter")
        ->check(CLI::IsMember({"A4", "A5", "B5", "Letter"}, CLI::ignore_case));
    app.add_flag("--landscape", options->landscape, "print across the paper");
    return [options] { return RunPrint(*options); };
}

}  // namespace csb::cli
