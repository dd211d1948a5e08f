/*
 * Runs the print command: the preview first, then, only if it asked to print, an optional printer
 * dialog, the print job and an error box on failure. PrintGrid maps each failing step to a
 * PrintOutcome, which PrintOutcomeMessage turns into the text shown.
 */
#include "gui/Printing.h"

#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "gui/PrintPreview.h"
#include "gui/texts.h"
#include "paint/PagePainter.h"

namespace csb::gui {

PrintOutcome PrintGrid(QPrinter& printer, const Grid& grid, const PrintOptions& options,
                       const QString& documentName) {
    printer.setDocName(documentName);
    if (!printer.isValid()) return PrintOutcome::PrinterNotReady;
    QPainter painter;
    // A valid printer that still cannot be opened counts as not ready, since nothing has been sent
    // to it.
    if (!painter.begin(&printer)) return PrintOutcome::PrinterNotReady;
    if (!paint::PaintAllPages(painter, printer, grid, options, Today())) {
        // A failed page aborts the whole job before the painter is ended, so no partial job is
        // left to finish.
        printer.abort();
        painter.end();
        return PrintOutcome::PageFailed;
    }
    // Even with every page painted, a failing end or an error state afterwards counts as a failed
    // job.
    if (!painter.end() || printer.printerState() == QPrinter::Error) return PrintOutcome::PageFailed;
    return PrintOutcome::Printed;
}

QString PrintOutcomeMessage(PrintOutcome outcome) {
    switch (outcome) {
    case PrintOutcome::PrinterNotReady: return QString::fromUtf8(guitext::kPrinterNotReady);
    case PrintOutcome::PageFailed: return QString::fromUtf8(guitext::kPrintFailed);
    case PrintOutcome::Printed: break;
    }
    return {};
}

void LimitPrintDialog(QPrintDialog& dialog) {
    // setOptions replaces every option, so only the page size and collated copies stay enabled.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
}

void RunPrintPreview(Grid& grid, const PrintOptions& options, QPrinter& printer, QWidget* parent,
                     const QString& documentName) {
    {
        PrintPreview preview(grid, options, printer, parent);
        preview.exec();
        // The inner block destroys the preview before any print dialog opens, and the function
        // leaves here when the preview was closed without printing.
        if (!preview.printRequested()) return;
    }
    if (options.askForPrinter) {
        QPrintDialog dialog(&printer, parent);
        LimitPrintDialog(dialog);
        if (dialog.exec() != QDialog::Accepted) return;
    }
    const PrintOutcome outcome = PrintGrid(printer, grid, options, documentName);
    if (outcome == PrintOutcome::Printed) return;
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(guitext::kErrorCaption),
                    PrintOutcomeMessage(outcome), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace csb::gui
