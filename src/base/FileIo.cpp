#include "base/FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace csb {

namespace fs = std::filesystem;

namespace {

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::string ErrnoText(int error) { return std::strerror(error); }

std::FILE* OpenFile(const fs::path& path, bool write) {
#ifdef _WIN32
    // "x": fail if the temporary name is taken rather than share a file.
    return _wfopen(path.c_str(), write ? L"wbx" : L"rb");
#else
    return std::fopen(path.c_str(), write ? "wbx" : "rb");
#endif
}

bool IsWritable(const fs::path& path) {
#ifdef _WIN32
    return _waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

bool SyncFile(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

// After a rename the new directory entry is durable only once the folder
// itself is synced (POSIX); failure here loses nothing already renamed.
void SyncFolder(const fs::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}

// A name no other save is using at this moment: the target's name with a
// suffix from the clock and a process-wide counter.
fs::path TemporaryName(const fs::path& target, int attempt) {
    static std::atomic<unsigned> counter{0};
    const auto ticks =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%llx-%x-%d.tmp", ticks & 0xFFFFFFFFFFull, counter.fetch_add(1),
                  attempt);
    fs::path name = target.filename();
    name += suffix;
    return target.parent_path() / name;
}

}  // namespace

fs::path PathFromUtf8(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* reason) {
    std::FILE* file = OpenFile(PathFromUtf8(path), false);
    if (!file) {
        SetReason(reason, "cannot open: " + ErrnoText(errno));
        return false;
    }
    std::string data;
    std::error_code ec;
    const auto expected = fs::file_size(PathFromUtf8(path), ec);
    if (!ec) data.reserve(std::min<std::uintmax_t>(expected, maxBytes));
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (data.size() + got > maxBytes) {
            SetReason(reason, "file is larger than " + std::to_string(maxBytes) + " bytes");
            ok = false;
            break;
        }
        data.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file)) {
                SetReason(reason, "read error: " + ErrnoText(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (ok) bytes = std::move(data);
    return ok;
}

FileReplacement::FileReplacement(const std::string& path) : m_target(PathFromUtf8(path)) {
    if (m_target.filename().empty()) {
        m_failure = "no file name in path";
        return;
    }
    std::error_code linkError;
    // A link is followed: the file it names is the one replaced, the link stays.
    if (fs::is_symlink(fs::symlink_status(m_target, linkError))) {
        const fs::path resolved = fs::weakly_canonical(m_target, linkError);
        if (!linkError) m_target = resolved;
    }
    // Renaming over a file ignores the file's own write protection; a file
    // the user may not write must stay as it is, as an in-place write would.
    if (fs::exists(m_target, linkError) && !IsWritable(m_target)) {
        m_failure = "the file is read-only";
        return;
    }
    for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
        m_temporary = TemporaryName(m_target, attempt);
        m_file = OpenFile(m_temporary, true);
        if (!m_file && errno != EEXIST) break;
    }
    if (!m_file) {
        m_failure = "cannot create file: " + ErrnoText(errno);
        m_temporary.clear();
    }
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    std::error_code ec;
    if (!m_temporary.empty()) fs::remove(m_temporary, ec);
    m_temporary.clear();
}

bool FileReplacement::commit(std::string* reason) {
    if (!m_file) {
        SetReason(reason, m_failure.empty() ? "the file was already replaced" : m_failure);
        return false;
    }
    std::string failure;
    if (std::fflush(m_file) != 0) failure = "write error: " + ErrnoText(errno);
    if (failure.empty() && !SyncFile(m_file)) failure = "cannot flush to disk: " + ErrnoText(errno);
    if (std::fclose(m_file) != 0 && failure.empty()) failure = "write error: " + ErrnoText(errno);
    m_file = nullptr;

    std::error_code ec;
    if (failure.empty()) {
        // A replaced file keeps the permissions it had.
        const fs::file_status old = fs::status(m_target, ec);
        if (!ec && fs::is_regular_file(old)) fs::permissions(m_temporary, old.permissions(), ec);
        fs::rename(m_temporary, m_target, ec);
        if (ec) failure = "cannot replace the file: " + ec.message();
    }
    if (!failure.empty()) {
        discard();
        SetReason(reason, std::move(failure));
        return false;
    }
    m_temporary.clear();
    SyncFolder(m_target.parent_path());
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason) {
    FileReplacement replacement(path);
    if (!replacement.ok()) {
        SetReason(reason, replacement.failure());
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), replacement.file()) != bytes.size()) {
        SetReason(reason, "write error: " + ErrnoText(errno));
        return false;
    }
    return replacement.commit(reason);
}

}  // namespace csb
