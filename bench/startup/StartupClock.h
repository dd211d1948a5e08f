#pragma once

// What both start-up programs measure: the milliseconds from the start of the
// process to the moment its main window has been painted for the first time.
// The launcher may pass its own clock reading at launch in CSB_LAUNCH_NS
// (CLOCK_REALTIME, nanoseconds, as `date +%s%N` prints it), which also covers
// the exec and the loading of the libraries; without it the kernel's start
// time of the process is used (10 ms steps).

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace csb::bench {

inline double NowNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

inline double MillisSinceProcessStart() {
    if (const char* launch = std::getenv("CSB_LAUNCH_NS"); launch != nullptr && *launch != '\0')
        return (NowNs(CLOCK_REALTIME) - std::strtod(launch, nullptr)) / 1e6;
    // Field 22 of /proc/self/stat: start time in clock ticks since boot. The
    // command name (field 2) may hold spaces, so count from its closing ')'.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    const double startNs =
        std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK)) * 1e9;
    return (NowNs(CLOCK_BOOTTIME) - startNs) / 1e6;
}

// Watches a window for its first paint; once the paint has been delivered
// and the event loop is back, prints the elapsed milliseconds and quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                std::printf("%.3f\n", MillisSinceProcessStart());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

}  // namespace csb::bench
