#pragma once

// Whole-file reads and writes for the documents the program saves. A write
// goes to a temporary file beside the target, is flushed to the disk and then
// renamed over the target, so an existing file is either replaced whole or
// left exactly as it was; a failure comes back as a short reason.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace csb {

// A UTF-8 path as the file system wants it (on Windows the UTF-8 bytes must
// not be taken for the ANSI code page).
std::filesystem::path PathFromUtf8(const std::string& path);
// The other way: a path as UTF-8 text.
std::string Utf8FromPath(const std::filesystem::path& path);

// Reads a whole file into `bytes`. Fails (false, `reason` set when given) when
// the file cannot be opened or read, or is larger than maxBytes.
bool ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes,
                   std::string* reason = nullptr);

// Replaces `path` with `bytes` through a temporary file in the same folder.
// On false nothing is left behind and an existing file at `path` is untouched.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* reason = nullptr);

}  // namespace csb
