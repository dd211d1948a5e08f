#pragma once

// MainWin: the program's window. It draws the Workbench: the top row (company
// box, "精确计算", "设置表格", "检查更新"), the tab control with the log, sawn
// and report pages at the places the program has always had, and the timers.
// Every control has an objectName; the page commands connect to the buttons
// through the accessors below.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace csb {
class Grid;
class Workbench;
}  // namespace csb

namespace csb::gui {

class GridView;
class NoticeWindow;
class QtDesktop;

class MainWin : public QWidget {
    Q_OBJECT
public:
    struct LogPage {
        GridView* inputGrid;
        GridView* logGrid;
        QPushButton* clearInput;
        QPushButton* clearList;
        QPushButton* open;
        QPushButton* save;
        QPushButton* print;
        QPushButton* help;
        QPushButton* exportToSheet;
        QLineEdit* customerBox;
        QLabel* hint;
    };
    struct SawnPage {
        GridView* sawnGrid;
        QPushButton* addRow;
        QPushButton* print;
        QPushButton* clearData;
        QPushButton* open;
        QPushButton* save;
        QPushButton* exportToSheet;
        QPushButton* help;
        QLineEdit* customerBox;
        QLabel* hint;
    };
    struct ReportPage {
        GridView* reportGrid;
        QPushButton* receiptReport;
        QPushButton* transferReport;
        QPushButton* print;
        QPushButton* clearData;
        QPushButton* open;
        QPushButton* save;
        QPushButton* exportToSheet;
        QPushButton* help;
    };

    // The window draws `bench`, which must outlive it. With a QtDesktop, the
    // desktop's dialogs open over this window and focus requests reach the
    // grid views.
    explicit MainWin(csb::Workbench& bench, QtDesktop* desktop = nullptr, QWidget* parent = nullptr);
    ~MainWin() override;

    // The start-up handler: the Workbench's start-up, then the timers run.
    void start(unsigned seed);

    csb::Workbench& workbench() const { return m_bench; }

    QLineEdit* companyBox() const { return m_companyBox; }
    QPushButton* preciseButton() const { return m_preciseButton; }
    QPushButton* settingsButton() const { return m_settingsButton; }
    QPushButton* updateButton() const { return m_updateButton; }
    QTabWidget* tabs() const { return m_tabs; }
    const LogPage& logPage() const { return m_log; }
    const SawnPage& sawnPage() const { return m_sawn; }
    const ReportPage& reportPage() const { return m_report; }
    // The view drawing a grid (none for the hidden WorkGrid).
    GridView* viewOf(const csb::Grid& grid) const;

    QTimer* hintTimer() const { return m_hintTimer; }
    QTimer* updateTimer() const { return m_updateTimer; }
    QTimer* noticeTimer() const { return m_noticeTimer; }
    // The announcement window, once the notice check has opened it (and
    // until it is closed).
    NoticeWindow* noticeWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Asks before a list not saved is lost (see Workbench::mayClose).
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTopRow();
    void buildLogPage(QWidget* page);
    void buildSawnPage(QWidget* page);
    void buildReportPage(QWidget* page);
    void showHintColors();
    void armMailboxTimers();
    void showNotice();

    csb::Workbench& m_bench;
    QLineEdit* m_companyBox = nullptr;
    QPushButton* m_preciseButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_updateButton = nullptr;
    QTabWidget* m_tabs = nullptr;
    LogPage m_log{};
    SawnPage m_sawn{};
    ReportPage m_report{};
    QTimer* m_hintTimer = nullptr;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_noticeTimer = nullptr;
    QPointer<NoticeWindow> m_noticeWindow;
};

}  // namespace csb::gui
