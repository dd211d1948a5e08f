/*
 * Builds the main window over a Workbench. Each tab page is a TabPage that stores every control's
 * design rectangle in the tab control's coordinates. It applies those rectangles again on each
 * move, resize and show, so a stretching list grows with the window and the other controls keep
 * their places. The top row is laid over the tab strip. Three timers tick the Workbench and then
 * arm themselves again with whatever interval it now reports. Buttons call the page objects'
 * commands. Focus changes tell the Workbench which grid is active. The callbacks registered with
 * the Workbench are removed when the window is destroyed.
 */
#include "gui/MainWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "gui/EditBoxBinding.h"
#include "gui/GridView.h"
#include "gui/NoticeWindow.h"
#include "gui/QtDesktop.h"
#include "gui/SettingsDialog.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "logpage/texts.h"
#include "pagekit/NumberCells.h"
#include "pagekit/texts.h"
#include "reportpage/ReportPage.h"
#include "reportpage/texts.h"
#include "sawnpage/SawnLayout.h"
#include "sawnpage/SawnPage.h"
#include "sawnpage/texts.h"
#include "workbench/TableSettings.h"
#include "workbench/Workbench.h"
#include "workbench/texts.h"

namespace csb::gui {

namespace {

// The text constants are UTF-8 byte strings, so every caption goes through this conversion.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The window's size as the controls' places were drawn for it.
constexpr QSize kDesignSize(800, 600);
// A list is never squeezed below this, however small the window gets.
constexpr QSize kSmallestList(120, 60);

// A tab page whose controls keep the places they were drawn at in the tab
// control's own coordinates, tab strip included, wherever the style puts the
// page area below the strip. A list placed to stretch takes whatever the tab
// control has beyond its design size; the other controls keep their places.
class TabPage : public QWidget {
public:
    explicit TabPage(QTabWidget& tabs) : m_tabs(tabs) {}

    // The widget is reparented to this page and its design place is recorded so that relayout can
    // apply it again later. It is positioned once straight away. The widget's own type is returned
    // so the caller can keep a typed pointer in one expression.
    template <typename W>
    W* place(W* widget, const char* name, QRect designPlace, bool stretch = false) {
        widget->setParent(this);
        widget->setObjectName(QString::fromLatin1(name));
        m_places.push_back({widget, designPlace, stretch});
        position(widget, designPlace, stretch);
        return widget;
    }

protected:
    // Moves also count, because the translation in position depends on where the page sits inside
    // the tab control, and not only on its size.
    void moveEvent(QMoveEvent*) override { relayout(); }
    void resizeEvent(QResizeEvent*) override { relayout(); }
    void showEvent(QShowEvent*) override { relayout(); }

private:
    struct Place {
        // A QPointer, so a control deleted elsewhere turns null and relayout skips it instead of
        // touching a dangling pointer.
        QPointer<QWidget> widget;
        QRect designPlace;
        bool stretch;
    };

    void relayout() {
        for (const Place& place : m_places)
            if (place.widget) position(place.widget, place.designPlace, place.stretch);
    }
    void position(QWidget* widget, QRect designPlace, bool stretch) const {
        // While the page is not yet inside the tab control, mapTo has no common ancestor to map
        // through, so positioning waits. The later show or resize runs it again.
        if (!m_tabs.isAncestorOf(this)) return;
        QRect rect = designPlace;
        if (stretch) {
            // The amount the tab control exceeds 800x600, which may be negative. For example, tabs
            // of 1000x700 give 200x100, and the log grid's 792x460 becomes 992x560. Tabs only 150
            // high would make its height 460-450=10, which the clamp raises to 60.
            const QSize grown = m_tabs.size() - kDesignSize;
            rect.setWidth(std::max(kSmallestList.width(), designPlace.width() + grown.width()));
            rect.setHeight(std::max(kSmallestList.height(), designPlace.height() + grown.height()));
        }
        // The design place is in tab-control coordinates, so the page's own offset is subtracted.
        // If the page starts 22 pixels down, the log grid's y of 110 becomes 88 within the page.
        widget->setGeometry(rect.translated(-mapTo(&m_tabs, QPoint(0, 0))));
    }

    QTabWidget& m_tabs;
    std::vector<Place> m_places;
};

QPushButton* Button(const char* caption) { return new QPushButton(Q(caption)); }

// A push button that breaks its caption over lines when it is too narrow for
// one, as the tall export button of the log page needs ("导出到" / "Execl").
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The frame is drawn with the caption removed. The caption is then drawn separately,
    // word-wrapped and centred in the style's contents area, because the stock push button would
    // keep it on one line.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                             QPalette::ButtonText);
    }
};

QLabel* HintLabel(const char* text) {
    auto* label = new QLabel(Q(text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// QLabel draws its text in the palette's WindowText role, so that role takes the colour split into
// its channels.
void SetTextColor(QLabel* label, Color color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    label->setPalette(palette);
}

// An interval of 0 stops a timer; a changed interval restarts it.
void Arm(QTimer* timer, int interval) {
    if (interval <= 0) {
        timer->stop();
        return;
    }
    if (!timer->isActive() || timer->interval() != interval) timer->start(interval);
}

// The page is added to the tab control before any control is placed on it, so position() finds it
// a descendant right away.
TabPage* AddPage(QTabWidget* tabs, const char* name, const char* caption, const char* tip) {
    auto* page = new TabPage(*tabs);
    page->setObjectName(QString::fromLatin1(name));
    const int index = tabs->addTab(page, Q(caption));
    tabs->setTabToolTip(index, Q(tip));
    return page;
}

}  // namespace

MainWin::MainWin(csb::Workbench& bench, QtDesktop* desktop, QWidget* parent)
    : QWidget(parent), m_bench(bench) {
    setObjectName("mainWin");
    setWindowTitle(Q(text::kMainTitle));
    // The places of the controls were drawn for 12-pixel captions.
    QFont captions = font();
    // A pixel size rather than a point size, so the captions keep the same size on any screen
    // density the design rectangles assume.
    captions.setPixelSize(12);
    setFont(captions);
    move(50, 50);
    resize(kDesignSize);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("tabs");
    // The tab control starts at exactly the design size; resizeEvent keeps it filling the window
    // afterwards.
    m_tabs->setGeometry(QRect(QPoint(0, 0), kDesignSize));
    m_tabs->setDocumentMode(true);
    // Narrow tabs, so that the three captions end left of the top row.
    m_tabs->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 7px; }"));
    buildLogPage(AddPage(m_tabs, "logPage", text::kLogTab, text::kLogTabTip));
    buildSawnPage(AddPage(m_tabs, "sawnPage", text::kSawnTab, text::kSawnTabTip));
    buildReportPage(AddPage(m_tabs, "reportPage", text::kReportTab, text::kReportTabTip));
    m_tabs->setCurrentIndex(0);

    // Built after the tabs, so the top row stays above the tab strip.
    buildTopRow();

    m_hintTimer = new QTimer(this);
    m_hintTimer->setObjectName("hintTimer");
    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName("updateTimer");
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setObjectName("noticeTimer");
    // Each tick advances the hint state, repaints both hint labels in their new colours, and arms
    // the timer again with the interval the Workbench now wants, where zero stops it.
    connect(m_hintTimer, &QTimer::timeout, this, [this] {
        m_bench.tickHint();
        showHintColors();
        Arm(m_hintTimer, m_bench.hintTimerInterval());
    });
    // Checks may change the interval, so it is read again after every tick rather than fixed at
    // start.
    connect(m_updateTimer, &QTimer::timeout, this, [this] {
        m_bench.tickUpdate();
        Arm(m_updateTimer, m_bench.updateTimerInterval());
    });
    connect(m_noticeTimer, &QTimer::timeout, this, [this] {
        m_bench.tickNotice();
        Arm(m_noticeTimer, m_bench.noticeTimerInterval());
    });
    // The mailbox checks finish later, off this thread's handlers; what they
    // change reaches the window through these.
    m_bench.onTimersChanged([this] { armMailboxTimers(); });
    // Every change to the notice board reaches showNotice, which either refreshes the open window
    // or opens one.
    m_bench.notice().onChange([this] { showNotice(); });

    // The Workbench keeps track of which grid has the keyboard focus when the
    // user moves it (the view raises the grid's got-focus itself).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Walks up from the newly focused widget to the nearest GridView. Only a view inside this
        // window is reported, and the walk stops at the first view either way. Focus moving to a
        // widget outside any grid view, or to no widget at all, reports nothing.
        for (QWidget* w = now; w != nullptr; w = w->parentWidget()) {
            if (auto* view = qobject_cast<GridView*>(w)) {
                if (view->window() == this) m_bench.noteFocus(&view->grid());
                return;
            }
        }
    });

    // All four views already exist here, because the pages are built earlier in the constructor;
    // the desktop gets each grid paired with its view.
    if (desktop != nullptr) {
        desktop->setWindow(this);
        for (GridView* view : {m_log.inputGrid, m_log.logGrid, m_sawn.sawnGrid, m_report.reportGrid})
            desktop->addGridView(view->grid(), view);
    }
}

MainWin::~MainWin() {
    // The Workbench outlives the window, and a check may still finish.
    m_bench.onTimersChanged(nullptr);
    m_bench.notice().onChange(nullptr);
}

// The QPointer turns null once the announcement window is destroyed, so this returns nullptr again
// after it closes.
NoticeWindow* MainWin::noticeWindow() const { return m_noticeWindow.data(); }

// Only the update and notice timers follow the mailbox checks; the hint timer is left as it is.
void MainWin::armMailboxTimers() {
    Arm(m_updateTimer, m_bench.updateTimerInterval());
    Arm(m_noticeTimer, m_bench.noticeTimerInterval());
}

// An open window is only refreshed, even when the board has since closed. A new window is created
// only while the board is open, and once the old one is destroyed the QPointer is null, so a later
// notice can open another.
void MainWin::showNotice() {
    csb::NoticeBoard& board = m_bench.notice();
    if (m_noticeWindow) {
        m_noticeWindow->refresh();
        return;
    }
    if (!board.isOpen()) return;
    m_noticeWindow = new NoticeWindow(board, this);
    m_noticeWindow->show();
}

void MainWin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The tab control fills the window; its pages stretch their lists.
    if (m_tabs) m_tabs->setGeometry(rect());
}

void MainWin::closeEvent(QCloseEvent* event) {
    // A list not saved is asked about before it is lost.
    if (m_bench.mayClose())
        event->accept();
    else
        event->ignore();
}

// The geometry is in window coordinates across the row of the tab strip. The controls are created
// after the tab control and raised at the end, so the strip never covers them.
void MainWin::buildTopRow() {
    auto* label = new QLabel(Q(text::kCompanyLabel), this);
    label->setObjectName("companyLabel");
    label->setGeometry(231, -1, 64, 23);

    m_companyBox = new QLineEdit(this);
    m_companyBox->setObjectName("companyBox");
    m_companyBox->setGeometry(290, 2, 230, 20);
    BindLineEdit(*m_companyBox, m_bench.companyBox);

    m_preciseButton = new QPushButton(Q(text::kPreciseButton), this);
    m_preciseButton->setObjectName("preciseButton");
    m_preciseButton->setGeometry(525, 2, 63, 19);
    m_preciseButton->setCheckable(true);
    m_preciseButton->setToolTip(Q(text::kPreciseTip));
    // The checkable button toggles itself on click, so its state is reset from the Workbench
    // afterwards; if the Workbench leaves precise mode unchanged, the button flips back.
    connect(m_preciseButton, &QPushButton::clicked, this, [this] {
        m_bench.clickPrecise();
        m_preciseButton->setChecked(m_bench.precise());
    });

    m_settingsButton = new QPushButton(Q(text::kSettingsButton), this);
    m_settingsButton->setObjectName("settingsButton");
    m_settingsButton->setGeometry(593, 2, 63, 19);
    m_settingsButton->setToolTip(Q(text::kSettingsTip));
    connect(m_settingsButton, &QPushButton::clicked, this, [this] {
        // Opening fills the boxes from the settings. Every change is stored
        // and applied as it is made, so closing leaves nothing to do; the
        // timers of this window run on while the dialog is open.
        csb::TableSettings settings(m_bench.services());
        SettingsDialog dialog(settings);
        dialog.exec();
    });

    m_updateButton = new QPushButton(Q(text::kUpdateButton), this);
    m_updateButton->setObjectName("updateButton");
    m_updateButton->setGeometry(661, 2, 63, 19);
    m_updateButton->setToolTip(Q(text::kUpdateTip) + QStringLiteral(" (") + Q(text::kDownloadAddress) +
                               QLatin1Char(')'));
    connect(m_updateButton, &QPushButton::clicked, this, [this] { m_bench.checkForUpdate(); });

    for (QWidget* w : std::initializer_list<QWidget*>{label, m_companyBox, m_preciseButton, m_settingsButton,
                                                      m_updateButton})
        w->raise();
}

void MainWin::buildLogPage(QWidget* pageWidget) {
    // The cast holds because AddPage always creates a TabPage.
    auto* page = static_cast<TabPage*>(pageWidget);
    // Views and buttons are created without a parent; place() gives them the page as parent.
    m_log.inputGrid = page->place(new GridView(m_bench.inputGrid), "inputGrid", {0, 24, 520, 56});
    m_log.logGrid = page->place(new GridView(m_bench.logGrid), "logGrid", {0, 110, 792, 460}, true);
    m_log.clearInput = page->place(Button(logtext::kClearInput), "logClearInputButton", {521, 23, 65, 25});
    m_log.clearList = page->place(Button(logtext::kClearList), "logClearListButton", {521, 54, 65, 25});
    m_log.open = page->place(Button(text::kOpen), "logOpenButton", {590, 23, 65, 25});
    m_log.save = page->place(Button(text::kSave), "logSaveButton", {589, 54, 65, 25});
    m_log.print = page->place(Button(text::kPrint), "logPrintButton", {659, 23, 65, 25});
    m_log.help = page->place(Button(text::kHelp), "logHelpButton", {659, 54, 65, 25});
    m_log.exportToSheet =
        page->place(new WrappingButton(Q(text::kExport)), "logExportButton", {728, 23, 65, 56});
    page->place(new QLabel(Q(text::kCustomerLabel)), "logCustomerLabel", {529, 87, 64, 16});
    m_log.customerBox = page->place(new QLineEdit, "logCustomerBox", {588, 86, 204, 20});
    BindLineEdit(*m_log.customerBox, m_bench.logCustomerBox);
    m_log.hint = page->place(HintLabel(logtext::kHint), "logHint", {2, 89, 530, 12});

    // The note lambda keeps a reference to the grid and gives a note only for the page's number
    // cells whose text OddNumberNote objects to.
    m_log.inputGrid->setCellNote([&grid = m_bench.inputGrid](int row, int column) {
        return IsInputNumberCell(row, column) ? OddNumberNote(grid.text(row, column)) : std::nullopt;
    });
    m_log.logGrid->setCellNote([&grid = m_bench.logGrid](int row, int column) {
        return IsLogNumberCell(grid, row, column) ? OddNumberNote(grid.text(row, column)) : std::nullopt;
    });

    // The page is captured by reference in the lambdas below, which relies on the Workbench
    // outliving this window.
    csb::LogPage& logs = m_bench.logPage();
    m_log.logGrid->setLineDeletion([&logs](int row) { return logs.isLine(row); },
                                   [&logs](int row) { return logs.deleteLine(row); });
    connect(m_log.clearInput, &QPushButton::clicked, this, [&logs] { logs.clearInput(); });
    connect(m_log.clearList, &QPushButton::clicked, this, [&logs] { logs.clearList(); });
    connect(m_log.open, &QPushButton::clicked, this, [&logs] { logs.open(); });
    connect(m_log.print, &QPushButton::clicked, this, [&logs] { logs.print(); });
    connect(m_log.save, &QPushButton::clicked, this, [&logs] { logs.save(); });
    connect(m_log.help, &QPushButton::clicked, this, [&logs] { logs.instructions(); });
    connect(m_log.exportToSheet, &QPushButton::clicked, this, [&logs] { logs.exportToSheet(); });
}

void MainWin::buildSawnPage(QWidget* pageWidget) {
    auto* page = static_cast<TabPage*>(pageWidget);
    // The sawn grid is the only stretching control on its page, so it takes all of the window's
    // extra size.
    m_sawn.sawnGrid = page->place(new GridView(m_bench.sawnGrid), "sawnGrid", {2, 80, 790, 491}, true);
    m_sawn.addRow = page->place(Button(sawntext::kAddRow), "sawnAddRowButton", {4, 26, 72, 25});
    m_sawn.print = page->place(Button(text::kPrint), "sawnPrintButton", {120, 26, 72, 25});
    m_sawn.clearData = page->place(Button(text::kClearData), "sawnClearButton", {236, 26, 72, 25});
    m_sawn.open = page->place(Button(text::kOpen), "sawnOpenButton", {352, 26, 72, 25});
    m_sawn.save = page->place(Button(text::kSave), "sawnSaveButton", {468, 26, 72, 25});
    m_sawn.exportToSheet = page->place(Button(text::kExport), "sawnExportButton", {587, 26, 104, 25});
    m_sawn.help = page->place(Button(text::kHelp), "sawnHelpButton", {718, 26, 72, 25});
    page->place(new QLabel(Q(text::kCustomerLabel)), "sawnCustomerLabel", {541, 58, 64, 16});
    m_sawn.customerBox = page->place(new QLineEdit, "sawnCustomerBox", {602, 55, 190, 20});
    BindLineEdit(*m_sawn.customerBox, m_bench.sawnCustomerBox);
    m_sawn.hint = page->place(HintLabel(sawntext::kHint), "sawnHint", {5, 60, 520, 13});

    m_sawn.sawnGrid->setCellNote([&grid = m_bench.sawnGrid](int row, int column) {
        return IsSawnNumberCell(grid, row, column) ? OddNumberNote(grid.text(row, column)) : std::nullopt;
    });

    csb::SawnPage& sawn = m_bench.sawnPage();
    m_sawn.sawnGrid->setLineDeletion([&sawn](int row) { return sawn.isLine(row); },
                                     [&sawn](int row) { return sawn.deleteLine(row); });
    connect(m_sawn.addRow, &QPushButton::clicked, this, [&sawn] { sawn.addRow(); });
    connect(m_sawn.open, &QPushButton::clicked, this, [&sawn] { sawn.open(); });
    connect(m_sawn.print, &QPushButton::clicked, this, [&sawn] { sawn.print(); });
    connect(m_sawn.save, &QPushButton::clicked, this, [&sawn] { sawn.save(); });
    connect(m_sawn.clearData, &QPushButton::clicked, this, [&sawn] { sawn.clearData(); });
    connect(m_sawn.help, &QPushButton::clicked, this, [&sawn] { sawn.instructions(); });
    connect(m_sawn.exportToSheet, &QPushButton::clicked, this, [&sawn] { sawn.exportToSheet(); });
}

void MainWin::buildReportPage(QWidget* pageWidget) {
    auto* page = static_cast<TabPage*>(pageWidget);
    m_report.reportGrid =
        page->place(new GridView(m_bench.reportGrid), "reportGrid", {0, 56, 794, 520}, true);
    // WorkGrid has no view: the reports use it out of sight.
    m_report.receiptReport =
        page->place(Button(reporttext::kReceiptReport), "reportReceiptButton", {5, 26, 91, 25});
    m_report.transferReport =
        page->place(Button(reporttext::kTransferReport), "reportTransferButton", {119, 26, 91, 25});
    m_report.print = page->place(Button(text::kPrint), "reportPrintButton", {233, 26, 65, 25});
    m_report.clearData = page->place(Button(text::kClearData), "reportClearButton", {321, 26, 65, 25});
    m_report.open = page->place(Button(text::kOpen), "reportOpenButton", {409, 26, 65, 25});
    m_report.save = page->place(Button(text::kSave), "reportSaveButton", {497, 26, 65, 25});
    m_report.exportToSheet = page->place(Button(text::kExport), "reportExportButton", {587, 26, 104, 25});
    m_report.help = page->place(Button(text::kHelp), "reportHelpButton", {718, 26, 72, 25});

    // Like the other pages, each button simply calls the matching command of the report page.
    csb::ReportPage& reports = m_bench.reportPage();
    connect(m_report.receiptReport, &QPushButton::clicked, this, [&reports] { reports.receiptReport(); });
    connect(m_report.transferReport, &QPushButton::clicked, this, [&reports] { reports.transferReport(); });
    connect(m_report.clearData, &QPushButton::clicked, this, [&reports] { reports.clearData(); });
    connect(m_report.open, &QPushButton::clicked, this, [&reports] { reports.open(); });
    connect(m_report.print, &QPushButton::clicked, this, [&reports] { reports.print(); });
    connect(m_report.save, &QPushButton::clicked, this, [&reports] { reports.save(); });
    connect(m_report.help, &QPushButton::clicked, this, [&reports] { reports.instructions(); });
    connect(m_report.exportToSheet, &QPushButton::clicked, this, [&reports] { reports.exportToSheet(); });
}

// The Workbench starts first, so the intervals read afterwards reflect its started state; a zero
// interval leaves that timer stopped.
void MainWin::start(unsigned seed) {
    m_bench.start(seed);
    Arm(m_updateTimer, m_bench.updateTimerInterval());
    Arm(m_noticeTimer, m_bench.noticeTimerInterval());
    Arm(m_hintTimer, m_bench.hintTimerInterval());
}

void MainWin::showHintColors() {
    SetTextColor(m_log.hint, m_bench.logHintColor());
    SetTextColor(m_sawn.hint, m_bench.sawnHintColor());
}

// A linear search over the four views; a grid without a view gives nullptr.
GridView* MainWin::viewOf(const csb::Grid& grid) const {
    for (GridView* view : {m_log.inputGrid, m_log.logGrid, m_sawn.sawnGrid, m_report.reportGrid})
        if (&view->grid() == &grid) return view;
    return nullptr;
}

}  // namespace csb::gui
