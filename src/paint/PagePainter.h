#pragma once

// Draws laid-out pages of a grid onto any Qt paint device: the preview on
// screen, a printer, a PDF file. Everything about where things go comes
// from the paper layout; this only draws.

#include <string>

#include "tables/PageLayout.h"

class QPageSize;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace csb::paint {

// The area a device paints on and its resolution.
PaperSpec PaperOf(const QPaintDevice& device);

// One page: the title in the header band, the table's rows, the page
// number and the date in the footer band.
void PaintPage(QPainter& painter, const Grid& grid, const PrintLayout& layout, int page,
               const PrintOptions& options, const CalendarDate& date);

// Every page of the grid, laid out for the device, one after another; the
// painter must be active on the device. False when the device refuses a
// new page (the pages before it were drawn).
bool PaintAllPages(QPainter& painter, QPagedPaintDevice& device, const Grid& grid,
                   const PrintOptions& options, const CalendarDate& date);

// Writes every page to a PDF file of the given paper. The file is replaced
// whole or not at all; false with a reason when it could not be written.
bool WritePdf(const Grid& grid, const PrintOptions& options, const QPageSize& paper, bool landscape,
              const std::string& documentName, const std::string& path, std::string* reason = nullptr);

}  // namespace csb::paint
