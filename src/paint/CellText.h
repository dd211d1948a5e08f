#pragma once

// How a cell's text is fitted into its cell: a text wider than the cell is
// drawn smaller, down to a size that can still be read (and there without
// bold), and only then cut at its end with an ellipsis, so that "=153.3180立方" never loses its first
// characters to the cell's edges, on screen or on paper. The view shows the
// whole text as the cell's tooltip whenever it had to shrink or cut it.

#include <QFont>
#include <QString>

namespace csb::paint {

// The smallest pixel size a cell's text is shrunk to on screen (on paper,
// the same size in the paper's units).
inline constexpr int kSmallestCellTextPixels = 9;

struct FittedText {
    QFont font;         // the cell's font, or a smaller (or plain) one
    QString text;       // the text, or its start and an ellipsis
    bool whole = true;  // drawn at its own size and uncut
};

// Fits a one-line text into `width` pixels. A text with line breaks, or one
// that fits, comes back as it is.
FittedText FitText(const QString& text, const QFont& font, int width,
                   int smallestPixels = kSmallestCellTextPixels);

}  // namespace csb::paint
