#include "gui/Program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTabWidget>
#include <QTranslator>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "gui/GridView.h"

namespace csb::gui {

namespace {
// The window's own texts in the face the lists use (宋体, drawn with the
// system's CJK font), at the size the desktop gives: their Chinese came from
// that font anyway, through the fallback of the desktop's Latin face, and a
// start now loads one face instead of two.
void UseChineseWindowFont() {
    QFont font(QString::fromUtf8("宋体"));
    font.setPointSizeF(QApplication::font().pointSizeF());
    QApplication::setFont(font);
}

// Installs the font substitutions, the window's font and Qt's Chinese texts
// before any member widget exists.
csb::SettingsStore MakeSettings() {
    InstallFontSubstitutions();
    UseChineseWindowFont();
    InstallQtChineseTexts();
    return csb::SettingsStore(csb::SettingsStore::DefaultPath());
}
}  // namespace

bool InstallQtChineseTexts() {
    // The program speaks Chinese whatever the system's language is.
    static const bool installed = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        return QCoreApplication::installTranslator(translator);
    }();
    return installed;
}

unsigned TickCount() {
    // steady_clock counts from boot on the systems we build for.
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

Program::Program()
    : m_settings(MakeSettings()),
      m_bench(m_settings, m_desktop),
      m_window(std::make_unique<MainWin>(m_bench, &m_desktop)) {
    // "使用说明" writes its document beside the program when it may.
    m_bench.setProgramDir(QCoreApplication::applicationDirPath().toStdString());
}

Program::~Program() = default;

void Program::start() {
    if (const char* page = std::getenv("CAISUANBAO_SHOW_PAGE")) {
        const std::string_view which(page);
        if (which == "1" || which == "2") m_window->tabs()->setCurrentIndex(which == "1" ? 1 : 2);
    }
    m_window->show();
    m_window->start(TickCount());
}

}  // namespace csb::gui
