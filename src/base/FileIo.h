#pragma once

// Whole-file reads and writes for the documents the program saves. A write
// goes to a temporary file beside the target, is flushed to the disk and then
// renamed over the target, so an existing file is either replaced whole or
// left exactly as it was; a failure comes back as a short reason.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace csb {

// A UTF-8 path as the file system wants it (on Windows the UTF-8 bytes must
// not be taken for the ANSI code page).
std::filesystem::path PathFromUtf8(const std::string& path);
// The other way: a path as UTF-8 text.
std::string Utf8FromPath(const std::filesystem::path& path);
// A file's name joined to its folder's UTF-8 path, as Utf8FromPath(folder /
// name) gives it. `name` is a plain file name.
std::string JoinUtf8Path(const std::string& folder, const std::string& name);

// The names (UTF-8) of the regular files directly in a folder, a link to one
// counting as one, in the order the system lists them; only those `wanted`
// takes. False with the system's reason when the folder cannot be listed.
bool ListFolderFiles(const std::string& folder, const std::function<bool(std::string_view name)>& wanted,
                     std::vector<std::string>& names, std::string& reason);

// What a system error number (errno, or an error_code's value) means, in
// Chinese, as the clerk is told it.
std::string SystemErrorText(int error);

// Reads a whole file into `bytes`. Fails (false, `reason` set when given) when
// the file cannot be opened or read, is not a regular file (a folder, a FIFO,
// a socket or a device is refused at once, without waiting for a writer), or
// is larger than maxBytes (refused before anything is read); `bytes` is empty
// then. The string's room is used again: a caller reading many files passes
// the same one.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string* reason = nullptr);

// A file's bytes in room that is not cleared before the file is read over it
// (a string's would be, and a large table is megabytes), kept for the next
// file read into the same object.
class FileBytes {
public:
    std::string_view view() const { return {m_room.get(), m_size}; }
    std::size_t size() const { return m_size; }
    char* data() { return m_room.get(); }
    // Room for `size` bytes, those there were kept; the others are not set.
    void resize(std::size_t size);
    void append(const char* bytes, std::size_t count);
    void clear() { m_size = 0; }

private:
    std::unique_ptr<char[]> m_room;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, FileBytes& bytes,
                   std::string* reason = nullptr);

// Replaces `path` with `bytes` through a temporary file in the same folder.
// On false nothing is left behind and an existing file at `path` is untouched.
// A link is followed: the file it names is replaced, or created when the link
// names no file yet, and the link stays. What the path names must be a
// regular file or nothing: a folder, FIFO, socket or device is refused, and
// so is a file the user may not write. Temporary files that earlier saves
// into the same folder left behind when they were cut off are removed.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);
// The same with the file's bytes in pieces, written one after the other.
bool WriteFileAtomically(const std::string& path, std::initializer_list<std::string_view> pieces,
                         std::string* reason = nullptr);

// The steps of WriteFileAtomically for writers that make the file
// themselves: construction reserves a temporary file beside the target (a
// link is followed; a target that is not a regular file, or is read-only, is
// refused; stale temporary files are cleared), the writer fills it through
// file() or by its name, and commit() flushes it to the disk and renames it
// over the target. Without a successful commit the temporary file is removed
// and the target stays exactly as it was.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False when no temporary file could be made; failure() says why.
    bool ok() const { return m_file != nullptr; }
    const std::string& failure() const { return m_failure; }
    // Open for writing at its start; a writer may also open the file by name
    // (the reservation stays open only to flush the data to the disk).
    std::FILE* file() const { return m_file; }
    const std::filesystem::path& temporaryPath() const { return m_temporary; }

    // Flushes, keeps the old file's permissions and renames. Once only.
    bool commit(std::string* reason = nullptr);

private:
    void discard();

    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    std::FILE* m_file = nullptr;
    std::string m_failure;
};

// Makes a new folder inside `parent` that only this user may enter, named
// `prefix` and then random characters, and sets `made` to it.
bool MakePrivateFolder(const std::filesystem::path& parent, std::string_view prefix,
                       std::filesystem::path& made, std::string* reason = nullptr);

}  // namespace csb
