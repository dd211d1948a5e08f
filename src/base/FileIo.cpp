#include "base/FileIo.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "base/texts.h"

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <random>
#else
#include <sys/file.h>
#include <sys/stat.h>
#endif

namespace csb {

namespace fs = std::filesystem;

namespace {

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

// The system's reason in Chinese: its own texts follow the system's
// language, which is rarely the clerk's.
std::string ErrnoText(int error) {
    using namespace basetext;
    switch (error) {
    case ENOENT: return kNoSuchFile;
    case EACCES:
    case EPERM: return kNoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return kDiskFull;
    case EFBIG: return kFileTooBig;
    case EROFS: return kReadOnlyDisk;
    case EISDIR: return kIsFolder;
    case ENOTDIR: return kNotFolder;
    case ENAMETOOLONG: return kNameTooLong;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EIO: return kDiskError;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return kBusy;
    case EINVAL:
    case EILSEQ: return kBadName;
    default: return kSystemError + std::to_string(error);
    }
}

#ifdef _WIN32
// The same reasons for what Windows calls (GetLastError) rather than errno.
std::string WindowsErrorText(DWORD error) {
    using namespace basetext;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return kNoSuchFile;
    case ERROR_ACCESS_DENIED: return kNoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kDiskFull;
    case ERROR_WRITE_PROTECT: return kReadOnlyDisk;
    case ERROR_FILENAME_EXCED_RANGE: return kNameTooLong;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kBusy;
    case ERROR_INVALID_NAME: return kBadName;
    default: return kSystemError + std::to_string(error);
    }
}
#endif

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

// Puts the finished temporary file in the target's place in one step.
bool MoveOver(const fs::path& from, const fs::path& to, std::string& failure) {
#ifdef _WIN32
    // Written through: the move is on the disk when the call returns.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    failure = basetext::kCannotReplace + WindowsErrorText(::GetLastError());
    return false;
#else
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) failure = basetext::kCannotReplace + ErrnoText(ec.value());
    return !ec;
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

// Whether a file name is one TemporaryName makes: NAME.<hex>-<hex>-<digits>.tmp.
bool IsTemporaryName(std::string_view name) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return false;
    name.remove_suffix(kEnd.size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view suffix = name.substr(dot + 1);
    auto part = [&suffix](std::size_t maxLength, bool hex) {
        std::size_t n = 0;
        while (n < suffix.size() && n < maxLength &&
               ((suffix[n] >= '0' && suffix[n] <= '9') || (hex && suffix[n] >= 'a' && suffix[n] <= 'f')))
            ++n;
        const bool ok = n > 0;
        suffix.remove_prefix(n);
        return ok;
    };
    auto dash = [&suffix] {
        if (suffix.empty() || suffix.front() != '-') return false;
        suffix.remove_prefix(1);
        return true;
    };
    return part(10, true) && dash() && part(8, true) && dash() && part(2, false) && suffix.empty();
}

// A save in progress holds a lock on its temporary file, so that another
// program's save into the same folder never takes it for a stale one.
void MarkInUse(std::FILE* file) {
#ifndef _WIN32
    ::flock(::fileno(file), LOCK_EX | LOCK_NB);
#else
    (void)file;
#endif
}

// Temporary files of saves that were cut off (the program killed, the power
// gone) stay beside their targets. One of ours is removed when nobody holds
// it and it has not been written to for a while; links, other names and
// other users' files are left alone.
void RemoveStaleTemporaries(const fs::path& folder) {
    constexpr auto kQuiet = std::chrono::minutes(1);
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder,
                              fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (!IsTemporaryName(Utf8FromPath(path.filename()))) continue;
        std::error_code fileError;
        if (!fs::is_regular_file(fs::symlink_status(path, fileError))) continue;
        const auto written = fs::last_write_time(path, fileError);
        if (fileError || fs::file_time_type::clock::now() - written < kQuiet) continue;
#ifndef _WIN32
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
        if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
        ::close(fd);
#else
        fs::remove(path, fileError);
#endif
    }
}

// The file a save writes: a link is followed to the file it names, however
// many links deep, also when that file does not exist yet.
bool FollowLinks(fs::path& target, std::string* reason) {
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            SetReason(reason, basetext::kCannotReadLink + ErrnoText(ec.value()));
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    SetReason(reason, basetext::kTooManyLinks);
    return false;
}

// What a path is, for a refusal: only regular files are read or replaced.
std::string KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return basetext::kKindFolder;
    case fs::file_type::fifo: return basetext::kKindFifo;
    case fs::file_type::socket: return basetext::kKindSocket;
    case fs::file_type::block: return basetext::kKindBlockDevice;
    case fs::file_type::character: return basetext::kKindCharacterDevice;
    default: return basetext::kKindOther;
    }
}

std::string NotAFile(fs::file_type type) {
    return basetext::kNotRegularFile + KindOf(type) + basetext::kNotRegularFileEnd;
}

#ifndef _WIN32
// Opened without blocking (a FIFO would otherwise wait for a writer for
// ever), checked to be a regular file of at most maxBytes before a byte is
// read or a buffer allocated.
template <typename Bytes>
bool ReadRegularFile(const char* path, std::size_t maxBytes, Bytes& bytes, std::string* reason) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SetReason(reason, basetext::kCannotOpen + ErrnoText(errno));
        return false;
    }
    struct stat info {};
    std::string failure;
    if (::fstat(fd, &info) != 0)
        failure = basetext::kCannotOpen + ErrnoText(errno);
    else if (!S_ISREG(info.st_mode))
        failure = NotAFile(S_ISDIR(info.st_mode)    ? fs::file_type::directory
                           : S_ISFIFO(info.st_mode) ? fs::file_type::fifo
                           : S_ISSOCK(info.st_mode) ? fs::file_type::socket
                           : S_ISBLK(info.st_mode)  ? fs::file_type::block
                           : S_ISCHR(info.st_mode)  ? fs::file_type::character
                                                    : fs::file_type::unknown);
    else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        failure = basetext::kTooLarge + std::to_string(maxBytes) + basetext::kBytes;

    if (failure.empty()) {
        // The size the file has now is read straight into the caller's
        // room (kept from an earlier read where it was big enough); more than
        // that only if the file grows while it is read.
        bytes.clear();
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        char buffer[1 << 12];
        for (;;) {
            const bool inRoom = filled < bytes.size();
            char* target = inRoom ? bytes.data() + filled : buffer;
            const std::size_t room = inRoom ? bytes.size() - filled : sizeof buffer;
            const ssize_t got = ::read(fd, target, room);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failure = basetext::kReadError + ErrnoText(errno);
                break;
            }
            if (got == 0) break;
            const auto count = static_cast<std::size_t>(got);
            if (inRoom) {
                filled += count;
                continue;
            }
            if (bytes.size() + count > maxBytes) {
                failure = basetext::kTooLarge + std::to_string(maxBytes) + basetext::kBytes;
                break;
            }
            bytes.append(buffer, count);
            filled = bytes.size();
        }
        // Or shrinks.
        bytes.resize(filled);
    }
    ::close(fd);
    if (!failure.empty()) {
        bytes.clear();
        SetReason(reason, std::move(failure));
        return false;
    }
    return true;
}
#else
// Only a regular file of at most maxBytes is opened at all.
bool IsReadableKind(const fs::path& path, std::size_t maxBytes, std::string* reason) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() != fs::file_type::regular && status.type() != fs::file_type::not_found &&
        status.type() != fs::file_type::none) {
        SetReason(reason, NotAFile(status.type()));
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) {
        SetReason(reason, basetext::kTooLarge + std::to_string(maxBytes) + basetext::kBytes);
        return false;
    }
    return true;
}
#endif

}  // namespace

std::string SystemErrorText(int error) { return ErrnoText(error); }

fs::path PathFromUtf8(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

std::string Utf8FromPath(const fs::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::string JoinUtf8Path(const std::string& folder, const std::string& name) {
#ifndef _WIN32
    // What the path's operator/ does with a plain name, without taking both
    // apart into their components (a report joins a thousand).
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
#else
    // Drive letters and both separators: the path's own rules.
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name));
#endif
}

bool ListFolderFiles(const std::string& folder, const std::function<bool(std::string_view name)>& wanted,
                     std::vector<std::string>& names, std::string& reason) {
#ifndef _WIN32
    // The entries as the system gives them, with their kind: a report lists
    // a month's thousand files, and a path object made for each cost more
    // than the listing itself.
    DIR* const dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        reason = SystemErrorText(errno);
        return false;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;  // 0 at the end of the folder
            break;
        }
        const std::string_view name = entry->d_name;
        if (!wanted(name)) continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link counts as what it names; some file systems give no kind.
            struct stat info {};
            regular = ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) names.emplace_back(name);
    }
    ::closedir(dir);
    if (error != 0) {
        reason = SystemErrorText(error);
        return false;
    }
    return true;
#else
    std::error_code ec;
    fs::directory_iterator it(PathFromUtf8(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = Utf8FromPath(it->path().filename());
        if (wanted(name)) names.push_back(std::move(name));
    }
    if (ec) {
        reason = SystemErrorText(ec.value());
        return false;
    }
    return true;
#endif
}

void FileBytes::resize(std::size_t size) {
    if (size > m_capacity) {
        // Doubling, for a file that grows while it is read.
        const std::size_t capacity = std::max(size, m_size + m_size / 2);
        auto room = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0) std::memcpy(room.get(), m_room.get(), m_size);
        m_room = std::move(room);
        m_capacity = capacity;
    }
    m_size = size;
}

void FileBytes::append(const char* bytes, std::size_t count) {
    const std::size_t at = m_size;
    resize(m_size + count);
    if (count > 0) std::memcpy(m_room.get() + at, bytes, count);
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, FileBytes& bytes, std::string* reason) {
#ifndef _WIN32
    return ReadRegularFile(path.c_str(), maxBytes, bytes, reason);
#else
    std::string read;
    const bool ok = ReadFileBytes(path, maxBytes, read, reason);
    bytes.clear();
    bytes.append(read.data(), read.size());
    return ok;
#endif
}

bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string* reason) {
#ifndef _WIN32
    // The system takes the UTF-8 path as it is.
    return ReadRegularFile(path.c_str(), maxBytes, bytes, reason);
#else
    bytes.clear();
    if (!IsReadableKind(PathFromUtf8(path), maxBytes, reason)) return false;
    std::FILE* file = OpenFile(PathFromUtf8(path), false);
    if (!file) {
        SetReason(reason, basetext::kCannotOpen + ErrnoText(errno));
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
            SetReason(reason, basetext::kTooLarge + std::to_string(maxBytes) + basetext::kBytes);
            ok = false;
            break;
        }
        data.append(buffer, got);
        if (got < sizeof buffer) {
            if (std::ferror(file)) {
                SetReason(reason, basetext::kReadError + ErrnoText(errno));
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (ok)
        bytes = std::move(data);
    else
        bytes.clear();
    return ok;
#endif
}

FileReplacement::FileReplacement(const std::string& path) : m_target(PathFromUtf8(path)) {
    if (m_target.filename().empty()) {
        m_failure = basetext::kNoFileName;
        return;
    }
    std::error_code linkError;
    // A link is followed: the file it names is the one replaced (or, for a
    // link that names no file yet, created), and the link stays a link.
    if (!FollowLinks(m_target, &m_failure)) return;
    // Only a regular file is replaced: renaming over a folder, a FIFO, a
    // socket or a device node would put a file where something else was.
    const fs::file_type existing = fs::status(m_target, linkError).type();
    if (existing == fs::file_type::none) {
        m_failure = basetext::kCannotExamine + ErrnoText(linkError.value());
        return;
    }
    if (existing != fs::file_type::not_found && existing != fs::file_type::regular) {
        m_failure = NotAFile(existing);
        return;
    }
    // Renaming over a file ignores the file's own write protection; a file
    // the user may not write must stay as it is, as an in-place write would.
    if (fs::exists(m_target, linkError) && !IsWritable(m_target)) {
        m_failure = basetext::kReadOnly;
        return;
    }
    RemoveStaleTemporaries(m_target.parent_path());
    for (int attempt = 0; attempt < 16 && !m_file; ++attempt) {
        m_temporary = TemporaryName(m_target, attempt);
        m_file = OpenFile(m_temporary, true);
        if (!m_file && errno != EEXIST) break;
    }
    if (!m_file) {
        m_failure = basetext::kCannotCreate + ErrnoText(errno);
        m_temporary.clear();
        return;
    }
    MarkInUse(m_file);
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
        SetReason(reason, m_failure.empty() ? basetext::kAlreadyReplaced : m_failure);
        return false;
    }
    std::string failure;
    if (std::fflush(m_file) != 0) failure = basetext::kWriteError + ErrnoText(errno);
    if (failure.empty() && !SyncFile(m_file)) failure = basetext::kCannotFlush + ErrnoText(errno);
    if (std::fclose(m_file) != 0 && failure.empty()) failure = basetext::kWriteError + ErrnoText(errno);
    m_file = nullptr;

    std::error_code ec;
    if (failure.empty()) {
        // A replaced file keeps the permissions it had.
        const fs::file_status old = fs::status(m_target, ec);
        if (!ec && fs::is_regular_file(old)) fs::permissions(m_temporary, old.permissions(), ec);
        MoveOver(m_temporary, m_target, failure);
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
    return WriteFileAtomically(path, std::initializer_list<std::string_view>{bytes}, reason);
}

bool WriteFileAtomically(const std::string& path, std::initializer_list<std::string_view> pieces,
                         std::string* reason) {
    FileReplacement replacement(path);
    if (!replacement.ok()) {
        SetReason(reason, replacement.failure());
        return false;
    }
    for (std::string_view bytes : pieces) {
        if (!bytes.empty() &&
            std::fwrite(bytes.data(), 1, bytes.size(), replacement.file()) != bytes.size()) {
            SetReason(reason, basetext::kWriteError + ErrnoText(errno));
            return false;
        }
    }
    return replacement.commit(reason);
}

bool MakePrivateFolder(const fs::path& parent, std::string_view prefix, fs::path& made, std::string* reason) {
    if (parent.empty()) {
        SetReason(reason, basetext::kNoParentFolder);
        return false;
    }
#ifndef _WIN32
    std::string pattern = (parent / std::string(prefix)).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        SetReason(reason, basetext::kCannotMakeFolder + Utf8FromPath(parent) + "：" + ErrnoText(errno));
        return false;
    }
    made = pattern;
    return true;
#else
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%08x%08x", random(), random());
        const fs::path candidate = parent / (std::string(prefix) + name);
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            made = candidate;
            return true;
        }
        if (ec && ec != std::errc::file_exists) {
            SetReason(reason,
                      basetext::kCannotMakeFolder + Utf8FromPath(parent) + "：" + ErrnoText(ec.value()));
            return false;
        }
    }
    SetReason(reason, basetext::kCannotMakeFolder + Utf8FromPath(parent));
    return false;
#endif
}

}  // namespace csb
