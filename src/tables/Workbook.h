#pragma once

// A spreadsheet workbook (.xlsx) written directly, for the pages' export: one
// sheet, every cell a text in the text number format, column widths set by
// the caller from what the texts need. The file goes through a temporary file
// beside the target, so a failed save leaves an existing file as it was.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace csb {

class FileReplacement;

class Workbook {
public:
    // A new workbook with its first sheet, to be saved as `path` (UTF-8).
    // A target that cannot be written to shows at the first call that fails.
    explicit Workbook(const std::string& path);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // The sheet's name of a cell, "A1" for row 0, column 0 ("AA" follows "Z").
    static std::string CellAddress(int row, int column);

    // Writes `text` (UTF-8) into a cell with the text format "@", so that
    // numbers, "0123" and "=36支" all stay the texts they are. Fails for a
    // cell outside the sheet or a text longer than a cell holds.
    bool setText(int row, int column, const std::string& text, std::string* reason = nullptr);
    // The width the column's texts written so far need (0 when none).
    double fittedWidth(int column) const;
    // Sets a column's width in the sheet's unit (the width of "0").
    bool setColumnWidth(int column, double width, std::string* reason = nullptr);

    // Writes the file and puts it in place of the target. Once only.
    bool save(std::string* reason = nullptr);

private:
    bool fail(std::string* reason, std::string text);

    std::unique_ptr<FileReplacement> m_replacement;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_textFormat = nullptr;
    std::string m_failure;
    std::vector<double> m_fitted;  // per column
};

// The width a text needs in a column, in the sheet's width unit: a fair
// estimate without font metrics, a wide East Asian character counting 2 and
// any other character 1, plus 1 for the cell's margins.
double FitWidth(std::string_view utf8);

// True for characters a terminal or a spreadsheet shows two columns wide
// (the Unicode East Asian Width classes W and F).
bool IsWideCharacter(char32_t c);

}  // namespace csb
