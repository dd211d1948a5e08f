/*
 * Draws a grid's laid-out pages onto Qt devices. PaintAllPages lays the grid out once for the
 * device's paper and calls PaintPage for each page, asking for a new page between them. PaintPage
 * draws the page's cells, the table's outer left and top lines, the title and the footer. WritePdf
 * renders every page into an in-memory PDF and hands the bytes to WriteFileAtomically only when
 * drawing succeeded.
 */
#include "paint/PagePainter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "base/FileIo.h"
#include "paint/CellLook.h"

namespace csb::paint {

namespace {

QRect ToQRect(const DeviceRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// Position 1 is left and 3 is right; everything else centres. Shown limits drawing to 1..3, so 0
// hides the item.
Qt::Alignment BandAlignment(int position) {
    switch (position) {
    case 1: return Qt::AlignLeft;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignHCenter;
    }
}

bool Shown(int position) { return position >= 1 && position <= 3; }

}  // namespace

PaperSpec PaperOf(const QPaintDevice& device) {
    return {device.width(), device.height(), device.logicalDpiX(), device.logicalDpiY()};
}

void PaintPage(QPainter& painter, const Grid& grid, const PrintLayout& layout, int page,
               const PrintOptions& options, const CalendarDate& date) {
    painter.save();
    // The line width follows the horizontal scale but is at least one unit: scaleX 0.4 gives 1,
    // and 4.2 gives 4.
    const int line = std::max(1, static_cast<int>(std::lround(layout.scaleX)));
    CellStyle style;
    style.fontScale = layout.scaleY;
    // The screen padding of 3 pixels is scaled like the lines: scaleX 4 gives 12 device units.
    style.padding = static_cast<int>(std::lround(CellStyle{}.padding * layout.scaleX));
    style.lineWidth = line;
    bool anyCell = false;
    // The top stays at the table band's y. The bottom grows to the lowest cell drawn on this page,
    // so a short last page gets a short left line.
    int tableTop = layout.table.y, tableBottom = layout.table.y;
    for (const PlacedCell& cell : CellsOnPage(grid, layout, page)) {
        PaintCell(painter, grid, cell.row, cell.column, ToQRect(cell.rect), style);
        tableBottom = std::max(tableBottom, cell.rect.bottom());
        anyCell = true;
    }
    // On paper the table needs its own left and top border: each cell draws
    // only its right and bottom lines.
    const int mode = grid.settings().gridLineMode;
    // Skipped on a page without cells or when grid lines are off, so an empty page gets no stray
    // border.
    if (anyCell && mode != 0) {
        painter.setPen(QPen(ToQColor(grid.settings().gridLineColor), line));
        const int left = layout.columnLeft.front();
        // The last column boundary minus one is the table's right-most pixel.
        const int right = layout.columnLeft.back() - 1;
        if (mode == 1 || mode == 3) painter.drawLine(left, tableTop, right, tableTop);
        if (mode == 2 || mode == 3) painter.drawLine(left, tableTop, left, tableBottom - 1);
    }

    painter.setPen(Qt::black);
    const PrintSettings& print = grid.printSettings();
    if (!print.title.empty()) {
        QFont font(ToQString(TitleFace(print)));
        font.setPixelSize(std::max(1, layout.titlePixels));
        font.setBold(print.titleBold != 0);
        painter.setFont(font);
        painter.drawText(ToQRect(layout.header),
                         BandAlignment(TitleAlignment(print)) | Qt::AlignVCenter | Qt::TextSingleLine,
                         ToQString(print.title));
    }

    LogFont footerFont = options.footerFont;
    // The footer is always bold, whatever weight the options' font carries.
    footerFont.weight = 700;
    painter.setFont(ToQFont(footerFont, layout.bandScale));
    const QRect footer = ToQRect(layout.footer);
    // The page number and the date are each aligned by their own position within the same footer
    // rectangle.
    if (Shown(options.pageNumberPosition))
        painter.drawText(footer,
                         BandAlignment(options.pageNumberPosition) | Qt::AlignVCenter | Qt::TextSingleLine,
                         ToQString(PageNumberText(page + 1, layout.pageCount())));
    if (Shown(options.datePosition))
        painter.drawText(footer, BandAlignment(options.datePosition) | Qt::AlignVCenter | Qt::TextSingleLine,
                         ToQString(DateText(date)));
    painter.restore();
}

bool PaintAllPages(QPainter& painter, QPagedPaintDevice& device, const Grid& grid,
                   const PrintOptions& options, const CalendarDate& date) {
    const PrintLayout layout = LayOutPages(grid, PaperOf(device));
    for (int page = 0; page < layout.pageCount(); ++page) {
        // The device starts on the first page, so a new page is requested only before the second
        // and later ones. A refusal stops the loop with the earlier pages already drawn.
        if (page > 0 && !device.newPage()) return false;
        PaintPage(painter, grid, layout, page, options, date);
    }
    return true;
}

bool WritePdf(const Grid& grid, const PrintOptions& options, const QPageSize& paper, bool landscape,
              const std::string& documentName, const std::string& path, std::string* reason) {
    InstallFontSubstitutions();
    // The PDF is built in memory, so a failed drawing never reaches the target file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(ToQString(documentName));
        writer.setCreator(QStringLiteral("caisuanbao"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (reason) *reason = "the PDF writer did not start";
            return false;
        }
        const bool drawn = PaintAllPages(painter, writer, grid, options, Today());
        // end() runs even when drawing failed, so the painter is always closed before returning.
        if (!painter.end() || !drawn) {
            if (reason) *reason = "the pages could not be drawn";
            return false;
        }
    }
    const QByteArray& bytes = buffer.data();
    return WriteFileAtomically(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason);
}

}  // namespace csb::paint
