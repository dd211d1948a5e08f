#pragma once

// Table files (.Kv calculation files, .Kvy report files): a whole grid saved
// byte for byte — sizes, settings, row heights, column widths, column
// editors, merges, the cells that hold something and every cell attribute
// that differs from the grid's defaults. Integers are 32-bit little-endian,
// texts GBK. Files of versions 1 to 6 are read; version 6 is written.
//
// A load either replaces the grid's whole content or leaves the grid exactly
// as it was; a save either replaces the file whole or leaves it as it was.
// Neither shows anything: the caller decides what to tell the user, from the
// short reason (in Chinese) a failure gives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileIo.h"
#include "grid/Grid.h"

namespace csb::TableFile {

inline constexpr std::int32_t kVersion = 6;
// No file shorter than this is a table file.
inline constexpr std::size_t kMinimumFileSize = 540;
// Far beyond any list this program makes (200,000 rows of ten columns; a
// busy month is a few thousand rows): a file claiming more cells is refused
// rather than allocated for, since empty cells take no bytes in the file.
inline constexpr std::int64_t kMaximumCells = 2'000'000;
// Bigger than any file kMaximumCells cells with all their attributes make.
inline constexpr std::size_t kMaximumFileSize = std::size_t{1} << 30;

// Writes the grid to `path`, replacing an existing file. No cell is stored
// as current or selected; the grid itself is left as it is.
bool Save(const Grid& grid, const std::string& path, std::string* reason = nullptr);

// Reads the file into the grid, replacing its whole content. The grid's
// default font, Enter-key behaviour and handlers stay; a file older than
// version 5 carries no print settings, so the grid keeps its own.
bool Load(Grid& grid, const std::string& path, std::string* reason = nullptr);

// The same, in memory: the bytes Save writes, and a load from bytes.
std::string Encode(const Grid& grid);
bool Decode(std::string_view bytes, Grid& grid, std::string* reason = nullptr);

// What a load takes from a file. Every load checks the whole file as it
// would for a whole load, and takes its shape, sizes, merges and settings.
struct Content {
    bool look = true;  // the cells' fonts, colours, formats and states
    // Only these rows' texts (a negative row counts from the end: -1 is the
    // last); empty for every row's.
    std::vector<int> textRows;
};

// A load for reading texts where the look does not matter: the reports read
// two rows of each of a thousand lists. Cells keep the grid's default look;
// rows not asked for are empty.
bool LoadTexts(Grid& grid, const std::string& path, std::vector<int> rows = {}, std::string* reason = nullptr);
bool Decode(std::string_view bytes, Grid& grid, const Content& content, std::string* reason = nullptr);

// LoadTexts of the same rows from many files, one after another, the files'
// bytes read into one buffer that serves them all.
class TextsReader {
public:
    explicit TextsReader(std::vector<int> rows);
    bool load(Grid& grid, const std::string& path, std::string* reason = nullptr);

private:
    Content m_content;
    FileBytes m_bytes;
};

}  // namespace csb::TableFile
