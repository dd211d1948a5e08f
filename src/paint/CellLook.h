#pragma once

// How a grid's cells look in Qt, shared by the grid view on screen and by
// every printed page: the Windows faces the pages name mapped to the CJK
// font this system has, colours, alignment, and one cell drawn.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "grid/Grid.h"
#include "paint/CellText.h"

class QPainter;

namespace csb::paint {

// Maps the Windows Chinese faces ("黑体", "宋体", ...) that the pages and old
// table files name to the CJK font installed here. Idempotent; needs a
// QGuiApplication.
void InstallFontSubstitutions();

QString ToQString(const std::string& utf8);
std::string ToStdString(const QString& text);
QColor ToQColor(Color color);

// A cell font; `scale` turns its screen pixels into device units.
QFont ToQFont(const LogFont& font, double scale = 1);

Qt::Alignment HorizontalAlignment(std::uint32_t format);
Qt::Alignment CellAlignment(std::uint32_t format);

// What differs between drawing a cell on screen and on paper.
struct CellStyle {
    double fontScale = 1;  // device units per screen pixel of the cell's font
    int padding = 3;       // room between the cell's side and its text
    int lineWidth = 0;     // grid lines; 0 draws one device pixel
    // Drawn instead of the cell's own background when valid (a cell the view
    // marks, say).
    QColor background;
    // A text wider than its room is drawn smaller, then cut at its end
    // (FitText); without it, it is clipped at the cell's edges.
    bool fitText = true;
};

// The cell's text as PaintCell draws it in `rect`: within the padding, in
// its font at the style's scale, made smaller or cut when the style fits
// texts and it does not fit.
FittedText FitCellText(const Cell& cell, const QRect& rect, const CellStyle& style = {});

// One cell (or a merge's master over the merge's rectangle): background,
// text in its font, colour and alignment, and the grid lines it owns on its
// right and bottom edges. Cells in fixed rows or columns get the header
// background unless they have their own.
void PaintCell(QPainter& painter, const Grid& grid, int row, int column, const QRect& rect,
               const CellStyle& style = {});

}  // namespace csb::paint
