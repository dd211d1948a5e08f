#pragma once

// What a list held when it was last saved, opened, made or cleared: its
// cell texts. A page compares its grid with them to tell whether the clerk
// would lose anything by closing. Only texts count: a font or a row height
// changed in the settings loses nothing.

#include <string>
#include <vector>

namespace csb {

class Grid;

class SavedTexts {
public:
    // The grid's texts as they are now are the ones that are safe.
    void mark(const Grid& grid);
    // True when a text differs from the marked ones (or rows or columns came
    // or went).
    bool differs(const Grid& grid) const;

private:
    struct Text {
        int row = 0;
        int column = 0;
        std::string text;
    };
    int m_rows = 0;
    int m_columns = 0;
    // The texts that are not empty, row-major: what a list holds, not how
    // many cells its grid has.
    std::vector<Text> m_texts;
};

}  // namespace csb
