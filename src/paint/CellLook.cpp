/*
 * Converts the grid's own types (UTF-8 strings, Color, LogFont, format bits) into Qt's. PaintCell
 * combines them to draw one cell: it picks the background, fits the text through FitCellText and
 * draws the grid lines that gridLineMode asks for. The screen and the printed pages differ only in
 * the CellStyle they pass.
 */
#include "paint/CellLook.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "paint/CellText.h"

namespace csb::paint {

namespace {
// Header cells without a background of their own.
const QColor kHeaderBackground(230, 230, 230);
}  // namespace

void InstallFontSubstitutions() {
    // A function-local static runs its initialiser once per process, so later calls do nothing.
    static const bool installed = [] {
        // The faces the pages and old table files name are Windows fonts; draw
        // them with the CJK font this system has.
        const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
        for (const char* face : {"黑体", "宋体", "新宋体", "微软雅黑"})
            QFont::insertSubstitution(QString::fromUtf8(face), cjk);
        return true;
    }();
    (void)installed;
}

QString ToQString(const std::string& utf8) {
    // The size is passed explicitly, so the whole byte range is converted without a length scan.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToStdString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QFont ToQFont(const LogFont& f, double scale) {
    QFont font(ToQString(f.faceName));
    // Rounded and kept at least 1: a 14 px font at scale 4.2 gives 59 device pixels, and a tiny
    // scale never gives 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale))));
    font.setBold(f.bold());
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    return font;
}

Qt::Alignment HorizontalAlignment(std::uint32_t format) {
    // Any horizontal value other than Center or Right, unknown ones included, is drawn
    // left-aligned.
    switch (format & fmt::HorizontalMask) {
    case fmt::Center: return Qt::AlignHCenter;
    case fmt::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

Qt::Alignment CellAlignment(std::uint32_t format) {
    // VCenter is tested before Bottom, so a format carrying both is centred; with neither, the
    // text sits at the top.
    Qt::Alignment vertical = Qt::AlignTop;
    if (format & fmt::VCenter)
        vertical = Qt::AlignVCenter;
    else if (format & fmt::Bottom)
        vertical = Qt::AlignBottom;
    return HorizontalAlignment(format) | vertical;
}

FittedText FitCellText(const Cell& cell, const QRect& rect, const CellStyle& style) {
    QString text = ToQString(cell.text);
    QFont font = ToQFont(*cell.font, style.fontScale);
    // Without fitting, the text and font come back unchanged and marked whole; PaintCell's clip
    // then cuts any overflow.
    if (!style.fitText) return {std::move(font), std::move(text), true};
    // The room excludes the padding on both sides, the same rectangle PaintCell draws into.
    const int width = rect.width() - 2 * style.padding;
    // The floor scales with the font: 9 px at fontScale 2 becomes 18 device pixels.
    const int smallest = std::max(1, static_cast<int>(std::lround(kSmallestCellTextPixels * style.fontScale)));
    return FitText(text, font, width, smallest);
}

void PaintCell(QPainter& painter, const Grid& grid, int row, int column, const QRect& rect,
               const CellStyle& style) {
    const Cell& cell = grid.cell(row, column);
    const GridSettings& settings = grid.settings();
    const bool fixed = row < grid.fixedRows() || column < grid.fixedColumns();

    // Precedence, lowest first: the header grey or the grid default, then the cell's own colour,
    // then the style's override.
    QColor background = fixed ? kHeaderBackground : ToQColor(settings.defaultBackground);
    if (cell.background != kDefaultColor) background = ToQColor(cell.background);
    if (style.background.isValid()) background = style.background;
    painter.fillRect(rect, background);

    if (!cell.text.empty()) {
        painter.setPen(
            ToQColor(cell.textColor != kDefaultColor ? cell.textColor : settings.defaultTextColor));
        int flags = static_cast<int>(CellAlignment(cell.format));
        if (cell.format & fmt::SingleLine) flags |= Qt::TextSingleLine;
        const FittedText fitted = FitCellText(cell, rect, style);
        painter.setFont(fitted.font);
        // The clip is saved and restored, so it confines only this text and is gone before the
        // grid lines and the next cell are drawn.
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawText(rect.adjusted(style.padding, 0, -style.padding, 0), flags, fitted.text);
        painter.restore();
    }

    // Each cell owns the line on its right and bottom edge.
    const int mode = settings.gridLineMode;
    painter.setPen(QPen(ToQColor(settings.gridLineColor), style.lineWidth));
    // Mode 1 draws bottom lines, 2 right lines and 3 both; any other value draws none.
    if (mode == 1 || mode == 3) painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    if (mode == 2 || mode == 3) painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
}

}  // namespace csb::paint
