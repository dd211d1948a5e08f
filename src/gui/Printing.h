#pragma once

// Printing a grid on the program's printer, and the whole preview command
// around it: the preview, the system print dialog, the print job and its
// two error messages.

#include <QString>

#include "tables/PageLayout.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace csb::gui {

enum class PrintOutcome {
    Printed,
    PrinterNotReady,  // no printer could be opened: nothing printed
    PageFailed,       // the printer refused a page or the job failed: abandoned
};

// Lays out and sends every page of the grid to the printer as one job
// named `documentName`.
PrintOutcome PrintGrid(QPrinter& printer, const Grid& grid, const PrintOptions& options,
                       const QString& documentName);

// What the clerk is told after a failed job ("错误", with the error icon);
// empty for a printed one.
QString PrintOutcomeMessage(PrintOutcome outcome);

// The system print dialog as the preview shows it: printer, paper and
// copies; no page range, no selection, no printing to a file.
void LimitPrintDialog(QPrintDialog& dialog);

// The preview over `parent`, modal; when the clerk presses "打印" it closes,
// the print dialog comes first when the options ask for a printer (cancel
// prints nothing), and the job runs on `printer`, which stays the one
// confirmed. A failure is told in a message box.
void RunPrintPreview(Grid& grid, const PrintOptions& options, QPrinter& printer, QWidget* parent,
                     const QString& documentName);

}  // namespace csb::gui
