// The update checks in the real window, offscreen: the mailbox work runs off
// the window's thread, so the window answers keys while a server stalls; the
// notice window opens at the lower right with the announcement and blinks;
// a newer version closes the window only when nothing would be lost.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "../MailServers.h"
#include "../TestDrive.h"
#include "gui/GridView.h"
#include "gui/MainWin.h"
#include "gui/NoticeWindow.h"
#include "gui/QtDesktop.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/BackgroundWork.h"
#include "pagekit/SettingsStore.h"
#include "workbench/NoticeBoard.h"
#include "workbench/Workbench.h"

using csb::gui::MainWin;
using csb::gui::NoticeWindow;
using csb::test::HostileServer;
using csb::test::MailFixture;

namespace {

// The real desktop (posting, closing), except that messages and the browser
// are recorded instead of shown.
class RecordingDesktop : public csb::gui::QtDesktop {
public:
    // Joins the caption and text with '|' so that one string comparison checks both.
    void message(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + "|" + text);
    }
    // Records the address instead of opening a browser, so a test can check which address was
    // asked for.
    void openWithDesktop(const std::string& address) override { opened.push_back(address); }

    std::vector<std::string> messages;
    std::vector<std::string> opened;
};

}  // namespace

// Each test sets the mailbox environment before startWindow, because starting the window arms the
// notice and update timers whose checks read that environment.
class UpdateWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theNoticeWindowOpensAtTheLowerRightAndBlinks();
    void keysAreHandledWhileACheckWaitsForAStalledServer();
    void aNewerVersionClosesTheWindowOnlyWithNothingUnsaved();
    void theTimersCheckFindsTheVersionAndStops();

private:
    // Kept out of init so each test can pick its mail fixture first. The recording desktop is
    // passed in so that the window's messages and browser openings go to it.
    void startWindow() {
        m_window = std::make_unique<MainWin>(*m_bench, m_desktop.get());
        m_window->show();
        m_window->start(42);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    std::unique_ptr<csb::test::TestDrive> m_drive;
    // Holds the mailbox settings in force for one test; resetting it puts back what was there
    // before.
    std::unique_ptr<csb::test::UpdateEnvironment> m_env;
    std::unique_ptr<csb::SettingsStore> m_settings;
    std::unique_ptr<RecordingDesktop> m_desktop;
    std::unique_ptr<csb::Workbench> m_bench;
    std::unique_ptr<MainWin> m_window;
};

void UpdateWindowTest::init() {
    // Stops at once when the loopback servers are missing, since every test here needs them.
    QVERIFY2(MailFixture::get().ready(), "the loopback mail servers did not start");
    m_drive = std::make_unique<csb::test::TestDrive>();
    m_env = std::make_unique<csb::test::UpdateEnvironment>();
    m_settings = std::make_unique<csb::SettingsStore>(csb::SettingsStore::DefaultPath());
    m_desktop = std::make_unique<RecordingDesktop>();
    m_bench = std::make_unique<csb::Workbench>(*m_settings, *m_desktop);
}

// The window and workbench go first so that no new check can start. Waiting up to five seconds for
// background work lets a left-behind check finish before the environment it read is reset.
void UpdateWindowTest::cleanup() {
    m_window.reset();
    m_bench.reset();
    // A check left behind stops soon; it ends before the environment it was
    // started under is put back.
    csb::BackgroundWork::waitForAll(std::chrono::seconds(5));
    m_desktop.reset();
    m_settings.reset();
    m_env.reset();
    m_drive.reset();
}

void UpdateWindowTest::theNoticeWindowOpensAtTheLowerRightAndBlinks() {
    m_env->set(MailFixture::get().access("notice"));
    startWindow();
    QVERIFY(m_window->noticeTimer()->isActive());
    // The first notice check is scheduled somewhere between 10 and 18 seconds after start.
    QVERIFY(m_window->noticeTimer()->interval() >= 10000 && m_window->noticeTimer()->interval() <= 18000);
    // Let the notice timer fire now instead of in 10 to 18 seconds.
    m_window->noticeTimer()->start(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->noticeWindow() != nullptr, 20000);
    NoticeWindow* notice = m_window->noticeWindow();
    // The notice timer is a one-shot here: once the window is open it stays stopped.
    QVERIFY(!m_window->noticeTimer()->isActive());

    QCOMPARE(notice->windowTitle(), QString("公告："));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->size(), QSize(288, 180));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // availableGeometry's right() and bottom() are inclusive, hence the +1. For example, an
    // 1920×1040 area at the origin gives (1920 − 288, 1040 − 180 − 40) = (1632, 820), 40 px above
    // the bottom edge.
    QCOMPARE(notice->pos(), QPoint(screen.right() + 1 - 288, screen.bottom() + 1 - 180 - 40));
    QCOMPARE(notice->label()->geometry(), QRect(0, 0, 280, 156));
    QCOMPARE(notice->blinkTimer()->interval(), 2000);
    QVERIFY(notice->blinkTimer()->isActive());

    // The label starts empty and fills in once the mailbox work delivers the announcement, which
    // is checked as exactly 100 lines.
    QTRY_VERIFY_WITH_TIMEOUT(!notice->label()->text().isEmpty(), 20000);
    const QStringList lines = notice->label()->text().split('\n');
    QCOMPARE(lines.size(), 100);
    QCOMPARE(lines.front(), QString("第1行：今日起收购价格上调"));
    QCOMPARE(lines.back(), QString("第100行：今日起收购价格上调"));

    // A blink turns the text red or blue.
    notice->blinkTimer()->start(1);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    QTRY_VERIFY(notice->label()->palette().color(QPalette::WindowText) == red ||
                notice->label()->palette().color(QPalette::WindowText) == blue);
    QTRY_COMPARE(notice->blinkTimer()->interval(), 2000);

    notice->close();
    // Closing the notice window clears the window's pointer to it and marks the workbench's notice
    // as closed.
    QTRY_VERIFY(m_window->noticeWindow() == nullptr);
    QVERIFY(!m_bench->notice().isOpen());
}

void UpdateWindowTest::keysAreHandledWhileACheckWaitsForAStalledServer() {
    // The server stops answering at STAT. A 120-second timeout keeps the check from giving up
    // while the test runs.
    HostileServer server("pop3", "stall-stat");
    csb::MailboxAccess access = MailFixture::get().access("unused");
    access.pop3Address = server.address();
    access.timeoutMs = 120000;
    m_env->set(access);
    startWindow();

    QTest::mouseClick(m_window->updateButton(), Qt::LeftButton);
    // Waiting until STAT arrives makes sure the check is blocked in the stalled exchange before
    // the keys are sent.
    QVERIFY(server.waitFor("command STAT"));

    // The check waits for the server; the window does not.
    csb::gui::GridView* input = m_window->logPage().inputGrid;
    QTest::mouseClick(input->viewport(), Qt::LeftButton, {},
                      input->cellRect(csb::kInputRow, csb::inputcol::kLength).center());
    QTest::keyClick(QApplication::focusWidget(), '5');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The typed 5 reaches the input row while the check still waits. No connection is closed and
    // background work is still running, so the check is still blocked on the server.
    QCOMPARE(m_bench->inputGrid.text(csb::kInputRow, csb::inputcol::kLength), std::string("5"));
    QCOMPARE(server.count("closed"), 0);
    QVERIFY(csb::BackgroundWork::running() >= 1);
    QVERIFY(m_desktop->messages.empty());

    // Closing goes at once, leaving the check to give up on its own.
    m_window->close();
    m_window.reset();
    m_bench.reset();
    // Destroying the window and workbench does not wait for the check; the server connection is
    // still open afterwards.
    QCOMPARE(server.count("closed"), 0);
}

void UpdateWindowTest::aNewerVersionClosesTheWindowOnlyWithNothingUnsaved() {
    m_env->set(MailFixture::get().access("no-version"));
    startWindow();
    // A length, a diameter and an added line leave the log list with unsaved content.
    m_bench->inputGrid.setText(csb::kInputRow, csb::inputcol::kLength, "4");
    m_bench->inputGrid.setText(csb::kInputRow, csb::inputcol::kDiameter, "20");
    m_bench->logPage().addLine();

    QTest::mouseClick(m_window->updateButton(), Qt::LeftButton);
    // The message announces the newer version and the browser is sent to its address. Then the
    // update timer stops, but the window stays open because the list holds data.
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop->messages.size(), size_t{1}, 20000);
    QCOMPARE(QString::fromStdString(m_desktop->messages[0]),
             QString("新版本更新：|有新版本，请到官网地址：https://caisuanbao.test/new下载新版本更新使用！"));
    QCOMPARE(m_desktop->opened, std::vector<std::string>{"https://caisuanbao.test/new"});
    QVERIFY(!m_window->updateTimer()->isActive());
    QVERIFY(m_window->isVisible());

    // With the list cleared nothing would be lost, so the same check now closes the window after
    // posting a second message.
    m_bench->logPage().clearList();
    QTest::mouseClick(m_window->updateButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 20000);
    QCOMPARE(m_desktop->messages.size(), size_t{2});
}

void UpdateWindowTest::theTimersCheckFindsTheVersionAndStops() {
    m_env->set(MailFixture::get().access("address-then-version"));
    startWindow();
    QVERIFY(m_window->updateTimer()->isActive());
    // Forces the update timer's check at once, instead of waiting for its scheduled interval.
    m_window->updateTimer()->start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->updateTimer()->isActive(), 20000);
    // When the check is over, the timer is stopped and the workbench's interval is 0. No message
    // is posted, no address is opened, and the window stays.
    QCOMPARE(m_bench->updateTimerInterval(), 0);
    QVERIFY(m_desktop->messages.empty());
    QVERIFY(m_desktop->opened.empty());
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(UpdateWindowTest)
#include "updatewindow_test.moc"
