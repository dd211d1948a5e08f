// What saving and loading do with every kind of thing a path can name: a
// regular file, a read-only one, links (dangling ones too), FIFOs, sockets,
// device nodes, folders, files far too large, files that declare far more
// than they hold. Saves refuse what is not a regular file; loads refuse it at
// once, and every load stays within a bound of time and memory.

#ifndef _WIN32

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "base/FileIo.h"
#include "logpage/LogLayout.h"
#include "logpage/LogPage.h"
#include "pagekit/ScriptedDesktop.h"
#include "pagekit/SettingsStore.h"
#include "reportpage/ReportLayout.h"
#include "reportpage/ReportPage.h"
#include "reportpage/texts.h"
#include "tables/TableFile.h"
#include "tables/TableText.h"
#include "workbench/Workbench.h"

namespace csb {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// ---- running a piece of work in a child process, with its cost measured ------

struct ChildRun {
    bool finished = false;  // false: killed at the time limit
    int status = -1;        // exit status, -1 when it did not exit
    double seconds = 0;
    long peakKiB = 0;  // the child's largest resident size
};

// Runs `work` in a child process (its result is the exit status) and kills
// it once it has run `limitSeconds`, so a hang fails the test instead of
// stopping it.
ChildRun RunInChild(const std::function<int()>& work, double limitSeconds) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    ChildRun run;
    int status = 0;
    rusage usage{};
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (;;) {
        if (::wait4(pid, &status, WNOHANG, &usage) == pid) {
            run.finished = true;
            break;
        }
        if (elapsed() > limitSeconds) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.seconds = elapsed();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// The command line itself, replacing the child process (so its memory is its
// own, not a copy of this test's): no input, no output, standard error into
// `errFile`.
int ExecCli(const std::vector<std::string>& args, const fs::path& errFile) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    std::string program = CSB_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    return 127;
}

// What this process holds in memory now, which a child starts from.
long OwnResidentKiB() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// ---- a scratch folder ------------------------------------------------------------

class FileTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "csb-targets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Others may pass through it: a check runs as another user below.
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path at(const std::string& name) const { return m_dir / name; }
    std::set<std::string> names(const fs::path& folder) const {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(folder)) n.insert(e.path().filename().string());
        return n;
    }

    fs::path m_dir;
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    ::close(fd);
}

// A node of the null device of our own (only root may make one): a save
// that went wrong would replace this one, not the system's.
bool MakeNullDevice(const fs::path& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

fs::file_type KindAt(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type();
}

// ---- save targets ---------------------------------------------------------------

TEST_F(FileTargetTest, SaveTargets) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        // Makes `target` (and what it needs) inside the folder; false skips.
        std::function<bool(const fs::path& dir, const fs::path& target)> make;
        bool saved;
        const char* reason;  // part of the refusal's reason
        // What must hold afterwards.
        std::function<void(const fs::path& dir, const fs::path& target)> check;
        bool asAnotherUser = false;
    };
    const auto holds = [](const fs::path& path, const std::string& bytes) {
        EXPECT_EQ(test::ReadWholeFile(path), bytes) << path;
    };
    const Case cases[] = {
        {"regular file",
         [](const fs::path&, const fs::path& t) {
             WriteBytes(t, "old");
             fs::permissions(t, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             return true;
         },
         true, "",
         [&](const fs::path&, const fs::path& t) {
             holds(t, "new");
             EXPECT_EQ(fs::status(t).permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }},
        {"read-only file",
         [](const fs::path&, const fs::path& t) {
             WriteBytes(t, "old");
             fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         false, "只读", [&](const fs::path&, const fs::path& t) { holds(t, "old"); }, root},
        {"link to a file",
         [](const fs::path& d, const fs::path& t) {
             WriteBytes(d / "real.Kv", "old");
             fs::create_symlink("real.Kv", t);
             return true;
         },
         true, "",
         [&](const fs::path& d, const fs::path& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             holds(d / "real.Kv", "new");
         }},
        {"link to a link to a file",
         [](const fs::path& d, const fs::path& t) {
             WriteBytes(d / "real.Kv", "old");
             fs::create_symlink(d / "real.Kv", d / "middle.Kv");
             fs::create_symlink("middle.Kv", t);
             return true;
         },
         true, "", [&](const fs::path& d, const fs::path&) { holds(d / "real.Kv", "new"); }},
        // A link names the file a save writes, whether or not it exists yet.
        {"dangling link",
         [](const fs::path&, const fs::path& t) {
             fs::create_symlink("named.Kv", t);
             return true;
         },
         true, "",
         [&](const fs::path& d, const fs::path& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             holds(d / "named.Kv", "new");
         }},
        {"dangling link into a missing folder",
         [](const fs::path&, const fs::path& t) {
             fs::create_symlink("gone/named.Kv", t);
             return true;
         },
         false, "", [](const fs::path& d, const fs::path&) { EXPECT_FALSE(fs::exists(d / "gone")); }},
        {"link loop",
         [](const fs::path& d, const fs::path& t) {
             fs::create_symlink("t.Kv", d / "other");
             fs::create_symlink("other", t);
             return true;
         },
         false, "链接的层数太多", nullptr},
        {"FIFO", [](const fs::path&, const fs::path& t) { return MakeFifo(t), true; }, false, "管道",
         [](const fs::path&, const fs::path& t) { EXPECT_EQ(KindAt(t), fs::file_type::fifo); }},
        {"link to a FIFO",
         [](const fs::path& d, const fs::path& t) {
             MakeFifo(d / "pipe");
             fs::create_symlink(d / "pipe", t);
             return true;
         },
         false, "管道",
         [](const fs::path& d, const fs::path& t) {
             EXPECT_TRUE(fs::is_symlink(t));
             EXPECT_EQ(KindAt(d / "pipe"), fs::file_type::fifo);
         }},
        {"socket", [](const fs::path&, const fs::path& t) { return MakeSocket(t), true; }, false, "套接字",
         [](const fs::path&, const fs::path& t) { EXPECT_EQ(KindAt(t), fs::file_type::socket); }},
        {"device node", [](const fs::path&, const fs::path& t) { return MakeNullDevice(t); }, false,
         "字符设备",
         [](const fs::path&, const fs::path& t) { EXPECT_EQ(KindAt(t), fs::file_type::character); }},
        {"link to a device node",
         [](const fs::path& d, const fs::path& t) {
             if (!MakeNullDevice(d / "null")) return false;
             fs::create_symlink(d / "null", t);
             return true;
         },
         false, "字符设备",
         [](const fs::path& d, const fs::path&) { EXPECT_EQ(KindAt(d / "null"), fs::file_type::character); }},
        {"folder",
         [](const fs::path&, const fs::path& t) {
             fs::create_directory(t);
             WriteBytes(t / "inside", "x");
             return true;
         },
         false, "文件夹",
         [&](const fs::path&, const fs::path& t) {
             EXPECT_TRUE(fs::is_directory(t));
             holds(t / "inside", "x");
         }},
        {"missing folder", [](const fs::path&, const fs::path&) { return true; }, false, "",
         [](const fs::path& d, const fs::path&) { EXPECT_FALSE(fs::exists(d / "missing")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = at(c.name);
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path target =
            std::string(c.name) == "missing folder" ? dir / "missing" / "t.Kv" : dir / "t.Kv";
        if (!c.make(dir, target)) {
            std::printf("[ SKIPPED  ] saving onto a %s needs root to make one\n", c.name);
            continue;
        }
        std::string reason;
        bool saved = false;
        if (c.asAnotherUser) {
            // Root may write any file; a clerk may not write a read-only one.
            const ChildRun run = RunInChild(
                [&] {
                    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 3;
                    std::string why;
                    if (WriteFileAtomically(target.string(), "new", &why)) return 0;
                    return why.find(c.reason) != std::string::npos ? 1 : 2;
                },
                10);
            ASSERT_TRUE(run.finished);
            ASSERT_NE(run.status, 3) << "cannot become another user";
            saved = run.status == 0;
            reason = run.status == 1 ? c.reason : "another reason";
        } else {
            saved = WriteFileAtomically(target.string(), "new", &reason);
        }
        EXPECT_EQ(saved, c.saved);
        if (!c.saved) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
        if (c.check) c.check(dir, target);
        for (const std::string& name : names(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// The command line says what went wrong and leaves the FIFO alone.
TEST_F(FileTargetTest, CommandLineRefusesToSaveOntoAFifo) {
    MakeFifo(at("list.Kv"));
    const auto run = test::RunCli("log -o '" + at("list.Kv").string() + "'", "4\t20\t10\t1350\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("管道"), std::string::npos) << run.err;
    EXPECT_EQ(KindAt(at("list.Kv")), fs::file_type::fifo);
}

// First-start creation of the settings file follows the same rule.
TEST_F(FileTargetTest, SettingsFileIsCreatedOnlyWhereAFileMayGo) {
    const fs::path kv = at("D") / "Documents" / "Tencent Files" / "Kv";
    fs::create_directories(kv);
    const fs::path file = kv / "ule.dll";

    MakeFifo(file);
    EXPECT_FALSE(SettingsStore(file).create());
    EXPECT_EQ(KindAt(file), fs::file_type::fifo);
    fs::remove(file);

    if (MakeNullDevice(at("null"))) {
        fs::create_symlink(at("null"), file);
        EXPECT_FALSE(SettingsStore(file).create());
        EXPECT_EQ(KindAt(at("null")), fs::file_type::character);
        fs::remove(file);
    }

    fs::create_symlink("elsewhere.dll", file);
    SettingsStore store(file);
    EXPECT_TRUE(store.create());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_regular_file(kv / "elsewhere.dll"));
}

// ---- temporary files of saves that were cut off ------------------------------

TEST_F(FileTargetTest, StaleTemporaryFilesAreRemovedAtTheNextSave) {
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    const auto stale = [&](const std::string& name) {
        WriteBytes(at(name), "half a file");
        fs::last_write_time(at(name), old);
    };
    stale("list.Kv.1a2b3c4d5e-0-0.tmp");                      // a save of this file, killed
    stale("other.Kv.ff-12-15.tmp");                           // a save of another file, killed
    WriteBytes(at("fresh.Kv.ff-13-0.tmp"), "being written");  // a save going on
    stale("held.Kv.ff-14-0.tmp");                             // an old one a save still holds
    const int held = ::open(at("held.Kv.ff-14-0.tmp").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    stale("notes.tmp");            // not a name of ours
    stale("list.Kv.xyz-0-0.tmp");  // nor this
    stale("target-of-link");
    fs::create_symlink("target-of-link", at("link.Kv.1-2-3.tmp"));  // a link: never ours
    const bool root = ::geteuid() == 0;
    if (root) {
        stale("theirs.Kv.1-2-3.tmp");  // another user's
        ASSERT_EQ(::chown(at("theirs.Kv.1-2-3.tmp").c_str(), kNobody, kNobody), 0);
    }

    ASSERT_TRUE(WriteFileAtomically(at("list.Kv").string(), "saved"));
    ::close(held);

    std::set<std::string> expected = {"list.Kv",          "fresh.Kv.ff-13-0.tmp", "held.Kv.ff-14-0.tmp",
                                      "notes.tmp",        "list.Kv.xyz-0-0.tmp",  "target-of-link",
                                      "link.Kv.1-2-3.tmp"};
    if (root) expected.insert("theirs.Kv.1-2-3.tmp");
    EXPECT_EQ(names(m_dir), expected);
}

// ---- the command line's scratch folder -----------------------------------------

TEST_F(FileTargetTest, ScratchFoldersArePrivateAndNew) {
    fs::path first, second;
    ASSERT_TRUE(MakePrivateFolder(m_dir, "scratch-", first));
    ASSERT_TRUE(MakePrivateFolder(m_dir, "scratch-", second));
    EXPECT_NE(first, second);
    EXPECT_EQ(first.filename().string().rfind("scratch-", 0), 0u);
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all, fs::perms::owner_all);
    std::string reason;
    EXPECT_FALSE(MakePrivateFolder(m_dir / "missing", "scratch-", first, &reason));
    EXPECT_FALSE(reason.empty());

    // A run leaves nothing behind in the temporary folder; without one it
    // says so and does nothing.
    const auto logWithTemporaryFolder = [&](const fs::path& tmp) {
        return RunInChild(
            [&] {
                ::setenv("TMPDIR", tmp.c_str(), 1);
                return ExecCli({"log"}, at("err"));
            },
            30);
    };
    fs::create_directory(at("tmp"));
    ChildRun run = logWithTemporaryFolder(at("tmp"));
    EXPECT_EQ(run.status, 0) << test::ReadWholeFile(at("err"));
    EXPECT_TRUE(names(at("tmp")).empty());
    run = logWithTemporaryFolder(at("no-such-folder"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(test::ReadWholeFile(at("err")).find("private scratch folder"), std::string::npos)
        << test::ReadWholeFile(at("err"));
    EXPECT_FALSE(fs::exists(at("no-such-folder")));
}

// ---- load targets ---------------------------------------------------------------

// 200,000 merged pairs of cells in a grid of 1000 rows by 400 columns: a
// 4.8 MB file.
void WriteManyMerges(const fs::path& path) {
    Grid grid(1000, 400, 1, 0);
    auto& merges = grid.mergesRef();
    merges.reserve(200000);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c + 1 < 400; c += 2) merges.push_back({r, c, r, c, r, c + 1});
    for (int r = 0; r < 1000; r += 10) grid.setText(r, 0, std::to_string(r));
    ASSERT_TRUE(TableFile::Save(grid, path.string()));
}

// Two million cells declared, none of them filled: an 11.8 KB file.
void WriteHugeDeclaredGrid(const fs::path& path) {
    ASSERT_TRUE(TableFile::Save(Grid(1414, 1414, 1, 0), path.string()));
}

// A small log list, for a folder the report lists before a file is swapped.
void WriteLogList(const fs::path& path) {
    Grid grid(2, kLogColumns, 1, 0);
    LayoutLogGrid(grid);
    for (int i = 0; i < 3; ++i) grid.appendRow();
    ASSERT_TRUE(TableFile::Save(grid, path.string()));
}

TEST_F(FileTargetTest, LoadTargetsAreRefusedOrReadWithinBounds) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool readable;
        const char* reason;  // part of the refusal's reason
        double seconds;      // time allowed for each of show, open and a report
        long extraMiB;       // memory allowed above what the process held before
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& p) { MakeFifo(p); }, false, "管道", 10, 32},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, false, "文件夹", 10, 32},
        {"5 GB sparse file",
         [](const fs::path& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             ASSERT_EQ(::ftruncate(fd, off_t{5} << 30), 0);
             ::close(fd);
         },
         false, "文件太大", 10, 32},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false,
         "字符设备", 10, 32},
        {"200,000 merges", WriteManyMerges, true, "", 30, 96},
        {"1414 x 1414 cells declared", WriteHugeDeclaredGrid, true, "", 30, 96},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = at("case" + std::to_string(++number));
        fs::create_directory(dir);
        const fs::path file = dir / "file.Kv";
        c.make(file);
        const long limitKiB = OwnResidentKiB() + c.extraMiB * 1024;
        const auto withinBounds = [&](const char* what, const ChildRun& run) {
            EXPECT_TRUE(run.finished) << what << " still ran after " << c.seconds << " s";
            EXPECT_LE(run.peakKiB, limitKiB) << what << " took " << run.peakKiB / 1024 << " MiB";
            std::printf("[ MEASURED ] %s, %s: %.2f s, %ld MiB\n", c.name, what, run.seconds,
                        run.peakKiB / 1024);
        };

        // caisuanbao-cli show
        const fs::path err = at("err");
        ChildRun run = RunInChild([&] { return ExecCli({"show", file.string()}, err); }, c.seconds);
        withinBounds("show", run);
        EXPECT_EQ(run.status, c.readable ? 0 : 1);
        if (!c.readable) {
            EXPECT_NE(test::ReadWholeFile(err).find(c.reason), std::string::npos) << test::ReadWholeFile(err);
        }

        // the log page's "打开"
        const auto inProgram = [&](const std::function<int(Workbench&, ScriptedDesktop&)>& work) {
            return [&dir, work] {
                const fs::path drive = dir / "drive";
                fs::create_directories(drive);
                SettingsStore store(drive / "ule.dll");
                ScriptedDesktop desktop;
                Workbench bench(store, desktop);
                bench.start(1);
                return work(bench, desktop);
            };
        };
        run = RunInChild(inProgram([&](Workbench& bench, ScriptedDesktop& desktop) {
                             desktop.openFileAnswers.push_back(file.string());
                             return bench.logPage().open() ? 0 : 1;
                         }),
                         c.seconds);
        withinBounds("open", run);
        EXPECT_EQ(run.status, c.readable ? 0 : 1);

        // A receipt report over a folder whose one list is swapped for this
        // just before the report reads it: after the folder is listed, when
        // the report writes its header row.
        const fs::path folder = dir / "month";
        fs::create_directory(folder);
        WriteLogList(folder / "list.Kv");
        run = RunInChild(
            inProgram([&](Workbench& bench, ScriptedDesktop& desktop) {
                bool swapped = false;
                bench.reportGrid.onChanged.connect([&] {
                    if (swapped) return;
                    swapped = true;
                    fs::remove(folder / "list.Kv");
                    c.make(folder / "list.Kv");
                });
                desktop.folderAnswers.push_back(folder.string());
                if (!bench.reportPage().receiptReport() || !swapped) return 3;
                return bench.reportGrid.text(1, reportcol::kRemark) == reporttext::kUnreadable ? 1 : 0;
            }),
            c.seconds);
        withinBounds("report", run);
        EXPECT_EQ(run.status, c.readable ? 0 : 1);
    }
}

}  // namespace
}  // namespace csb

#endif  // _WIN32
