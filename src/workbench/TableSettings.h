#pragma once

// The table settings dialog without pixels: a font name, a font size and a
// row height box for each of the three lists, whose every change is stored
// and applied to its list at once, and the buttons that bring the defaults
// back. There is no OK or Cancel: closing the dialog leaves everything as the
// boxes made it. The Qt dialog draws the boxes and forwards the clicks; tests
// drive this directly.

#include <array>

#include "pagekit/EditBox.h"

namespace csb {

class Grid;
struct PageServices;

class TableSettings {
public:
    // One list's row of boxes. The face box starts with "黑体", the others
    // empty.
    struct ListBoxes {
        ListBoxes();
        EditBox face;
        EditBox size;
        EditBox rowHeight;
    };

    // Opening the dialog: attaches the handlers, then sets every stored
    // non-empty text into its box, which stores it again and applies it to
    // its list. A key with an empty text leaves its box as it is.
    explicit TableSettings(PageServices& services);
    TableSettings(const TableSettings&) = delete;
    TableSettings& operator=(const TableSettings&) = delete;

    ListBoxes log;
    ListBoxes sawn;
    ListBoxes report;

    // "默认字体": the three face boxes get "黑体", then the three size boxes 14.
    void defaultFonts();
    // "默认行高": the three row height boxes get 30.
    void defaultRowHeights();
    // "默认列宽": every list back to its design widths (hidden columns at 0),
    // then all the widths the lists remember are stored.
    void defaultWidths();
    // "全部默认": fonts, row heights, widths, in that order.
    void allDefaults();
    // "说明": how the boxes are meant to be used.
    void explain();

private:
    // A list's boxes, the list itself and the keys of its boxes.
    struct List {
        ListBoxes& boxes;
        Grid& grid;
        struct {
            const char* face;
            const char* size;
            const char* rowHeight;
        } keys;
    };
    // Log, sawn, report: the order the boxes fill in.
    std::array<List, 3> lists();
    void attach(const List& list);
    void fill();

    PageServices& m_services;
};

}  // namespace csb
