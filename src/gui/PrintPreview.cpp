/*
 * Previews a grid's printed pages in a modal dialog: a row of buttons above a scroll area whose
 * canvas draws one page at the current zoom. relayout computes the page layout from the grid and
 * the printer's paper, at construction and again after the margins or printer dialog is accepted;
 * refresh then updates the page label, which buttons are enabled and the canvas size. Keys pressed
 * in the scroll area are caught by an event filter and sent through handleKey, the same path the
 * dialog's own key handler takes. The print button only sets a flag and accepts; the caller reads
 * printRequested afterwards.
 */
#include "gui/PrintPreview.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/PrintDialogs.h"
#include "gui/Printing.h"
#include "gui/texts.h"
#include "paint/PagePainter.h"

namespace csb::gui {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Grey around the white page, as wide on every side.
constexpr int kPageGap = 12;
// What the Up and Down arrows scroll.
constexpr int kLineStep = 20;
// Zoom is kept in thousandths: 1000 draws the page at its natural screen size, so zoom / 1000.0 is
// the scale factor.
constexpr int kNaturalZoom = 1000;

}  // namespace

// The widget the page is drawn on, inside the scroll area.
class PrintPreview::Canvas : public QWidget {
public:
    explicit Canvas(const PrintPreview& preview) : m_preview(preview) {
        setObjectName("previewCanvas");
        // The canvas never takes focus, so keys stay with the scroll area and its event filter.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_preview.paintCanvas(painter);
    }

private:
    // paintCanvas reads the preview's page, zoom and layout through this reference at each
    // repaint.
    const PrintPreview& m_preview;
};

PrintPreview::PrintPreview(Grid& grid, const PrintOptions& options, QPrinter& printer, QWidget* parent)
    : QDialog(parent), m_grid(grid), m_options(options), m_printer(printer), m_date(Today()) {
    setObjectName("printPreview");
    setWindowTitle(Q(guitext::kPreviewTitle));

    auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // The keys belong to the page: no button takes the focus or Enter.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    m_print = button(guitext::kPrint, "printButton");
    m_margins = button(guitext::kMargins, "marginsButton");
    m_setup = button(guitext::kPrintSetup, "setupButton");
    m_previous = button(guitext::kPreviousPage, "previousButton");
    m_next = button(guitext::kNextPage, "nextButton");
    m_jump = button(guitext::kGoToPage, "jumpButton");
    m_zoomIn = button(guitext::kZoomIn, "zoomInButton");
    m_zoomOut = button(guitext::kZoomOut, "zoomOutButton");
    m_fitWidth = button(guitext::kFitWidth, "fitWidthButton");
    m_fitHeight = button(guitext::kFitHeight, "fitHeightButton");
    m_exit = button(guitext::kExit, "exitButton");
    m_print->setToolTip(QStringLiteral("Ctrl+P"));
    m_margins->setToolTip(QStringLiteral("Ctrl+M"));
    m_setup->setToolTip(QStringLiteral("Ctrl+S"));
    m_jump->setToolTip(QStringLiteral("Ctrl+G"));
    m_exit->setToolTip(QStringLiteral("Esc"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName("pageLabel");

    auto* row = new QHBoxLayout;
    for (QPushButton* b : {m_print, m_margins, m_setup, m_previous, m_next, m_jump, m_zoomIn, m_zoomOut,
                           m_fitWidth, m_fitHeight, m_exit})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(m_pageLabel);

    m_canvas = new Canvas(*this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("previewArea");
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    // The scroll area holds the focus, so key presses reach it first; the filter hands them to
    // handleKey before QScrollArea can scroll on its own.
    m_scroll->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_scroll, 1);

    connect(m_print, &QPushButton::clicked, this, [this] {
        // The flag is set before accept so it is already true when exec returns.
        m_printRequested = true;
        accept();
    });
    connect(m_margins, &QPushButton::clicked, this, &PrintPreview::editMargins);
    connect(m_setup, &QPushButton::clicked, this, &PrintPreview::printSetup);
    connect(m_previous, &QPushButton::clicked, this, &PrintPreview::previousPage);
    connect(m_next, &QPushButton::clicked, this, &PrintPreview::nextPage);
    connect(m_jump, &QPushButton::clicked, this, &PrintPreview::jumpToPage);
    connect(m_zoomIn, &QPushButton::clicked, this, &PrintPreview::zoomIn);
    connect(m_zoomOut, &QPushButton::clicked, this, &PrintPreview::zoomOut);
    connect(m_fitWidth, &QPushButton::clicked, this, &PrintPreview::fitWidth);
    connect(m_fitHeight, &QPushButton::clicked, this, &PrintPreview::fitHeight);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    QSize size(1000, 750);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
    // relayout builds the first layout so the page count, label and button states are right before
    // the dialog is shown.
    relayout();
}

PrintPreview::~PrintPreview() = default;

void PrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // It opens on page 1 with the whole page in the window's height.
    if (!m_fitted) {
        // The fit waits for the first show because only then does the viewport have its real
        // height; m_fitted keeps later shows from undoing the clerk's zoom.
        m_fitted = true;
        fitHeight();
        m_scroll->setFocus(Qt::OtherFocusReason);
    }
}

void PrintPreview::relayout() {
    m_layout = LayOutPages(m_grid, paint::PaperOf(m_printer));
    // After a new layout the current page is pulled back inside the new page count, so page index
    // 7 becomes 4 when only five pages remain.
    m_page = std::clamp(m_page, 0, m_layout.pageCount() - 1);
    refresh();
}

void PrintPreview::refresh() {
    m_pageLabel->setText(Q(guitext::kPageOfPages).arg(currentPage()).arg(pageCount()));
    m_previous->setEnabled(currentPage() > 1);
    m_next->setEnabled(currentPage() < pageCount());
    m_zoomIn->setEnabled(m_zoom < kMaxZoom);
    m_zoomOut->setEnabled(m_zoom > kMinZoom);
    // A natural page of 800 x 1100 pixels at zoom 1500 is 1200 x 1650, and with kPageGap on each
    // side the canvas becomes 1224 x 1674.
    const QSizeF page = naturalPageSize() * (m_zoom / static_cast<double>(kNaturalZoom));
    m_canvas->resize(static_cast<int>(std::ceil(page.width())) + 2 * kPageGap,
                     static_cast<int>(std::ceil(page.height())) + 2 * kPageGap);
    m_canvas->update();
}

QSizeF PrintPreview::naturalPageSize() const {
    const PaperSpec paper = paint::PaperOf(m_printer);
    // Paper size in printer dots converted to screen pixels as width × kScreenDpi / dpiX; std::max
    // keeps a zero resolution from dividing by zero.
    return QSizeF(paper.width * static_cast<double>(kScreenDpi) / std::max(1, paper.dpiX),
                  paper.height * static_cast<double>(kScreenDpi) / std::max(1, paper.dpiY));
}

void PrintPreview::paintCanvas(QPainter& painter) const {
    const PaperSpec paper = paint::PaperOf(m_printer);
    const double zoom = m_zoom / static_cast<double>(kNaturalZoom);
    const QSizeF size = naturalPageSize() * zoom;
    const QRectF page(kPageGap, kPageGap, size.width(), size.height());
    painter.fillRect(m_canvas->rect(), palette().color(QPalette::Dark));
    // A dark grey copy 3 pixels down and right, mostly covered by the white page, draws its
    // shadow.
    painter.fillRect(page.translated(3, 3), QColor(80, 80, 80));
    painter.fillRect(page, Qt::white);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(page.topLeft());
    // After this scale one unit is one printer dot, so PaintPage draws in the same coordinates it
    // uses on the printer, and the clip keeps it to the paper.
    painter.scale(zoom * kScreenDpi / std::max(1, paper.dpiX), zoom * kScreenDpi / std::max(1, paper.dpiY));
    painter.setClipRect(QRect(0, 0, paper.width, paper.height));
    paint::PaintPage(painter, m_grid, m_layout, m_page, m_options, m_date);
    // restore drops the transform, clip and antialiasing set for the page before the painter is
    // released.
    painter.restore();
}

void PrintPreview::showPage(int page) {
    const int index = std::clamp(page, 1, pageCount()) - 1;
    // Asking for the page already shown, or for one past the first or last while on it, changes
    // nothing and keeps the scroll position.
    if (index == m_page) return;
    m_page = index;
    // A newly shown page starts at its top.
    m_scroll->verticalScrollBar()->setValue(0);
    refresh();
}

void PrintPreview::setZoom(int zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

// Moves to the next multiple of kZoomStep above the current zoom: 1000 becomes 1200, 1200 becomes
// 1500.
void PrintPreview::zoomIn() { setZoom((m_zoom / kZoomStep + 1) * kZoomStep); }

// Moves to the previous multiple strictly below: 1000 becomes 900, 900 becomes 600, and 300 gives
// 0, which setZoom raises back to kMinZoom.
void PrintPreview::zoomOut() { setZoom((m_zoom - 1) / kZoomStep * kZoomStep); }

void PrintPreview::fitWidth() {
    const double room = m_scroll->viewport()->width() - 2 * kPageGap;
    // The zoom at which the page plus both gaps just fills the viewport's width, truncated and
    // then clamped: 776 pixels of room and an 800-pixel natural width give 970.
    setZoom(static_cast<int>(room / naturalPageSize().width() * kNaturalZoom));
}

void PrintPreview::fitHeight() {
    const double room = m_scroll->viewport()->height() - 2 * kPageGap;
    setZoom(static_cast<int>(room / naturalPageSize().height() * kNaturalZoom));
}

void PrintPreview::editMargins() {
    MarginsDialog dialog(m_grid.printSettings().margins, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The accepted margins are written into the grid itself, so they remain after the preview
    // closes, and the pages are laid out again with them.
    m_grid.printSettings().margins = dialog.margins();
    relayout();
}

void PrintPreview::printSetup() {
    QPrintDialog dialog(&m_printer, this);
    LimitPrintDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    // New paper can change both the page count and the page's shape, so the layout is rebuilt and
    // the page refitted to the height.
    relayout();
    fitHeight();
}

void PrintPreview::jumpToPage() {
    PageJumpDialog dialog(currentPage(), pageCount(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    showPage(dialog.page());
}

bool PrintPreview::handleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    QScrollBar* down = m_scroll->verticalScrollBar();
    QScrollBar* across = m_scroll->horizontalScrollBar();
    if (ctrl) {
        switch (event->key()) {
        // Clicking the button runs the same handler as the mouse, which sets the print flag and
        // accepts.
        case Qt::Key_P: m_print->click(); return true;
        case Qt::Key_M: editMargins(); return true;
        case Qt::Key_S: printSetup(); return true;
        case Qt::Key_G: jumpToPage(); return true;
        case Qt::Key_Plus:
            // Only the keypad's plus and minus zoom; other Ctrl+Plus or Ctrl+Minus presses are
            // left unhandled.
            if (!(mods & Qt::KeypadModifier)) return false;
            zoomIn();
            return true;
        case Qt::Key_Minus:
            if (!(mods & Qt::KeypadModifier)) return false;
            zoomOut();
            return true;
        default: return false;
        }
    }
    // Without Ctrl the navigation keys scroll within the page rather than change pages: Up and
    // Down by kLineStep pixels, Left and Right by a whole page step.
    switch (event->key()) {
    case Qt::Key_PageUp: down->setValue(down->value() - down->pageStep()); return true;
    case Qt::Key_PageDown: down->setValue(down->value() + down->pageStep()); return true;
    case Qt::Key_Home: down->setValue(down->minimum()); return true;
    case Qt::Key_End: down->setValue(down->maximum()); return true;
    case Qt::Key_Up: down->setValue(down->value() - kLineStep); return true;
    case Qt::Key_Down: down->setValue(down->value() + kLineStep); return true;
    case Qt::Key_Left: across->setValue(across->value() - across->pageStep()); return true;
    case Qt::Key_Right: across->setValue(across->value() + across->pageStep()); return true;
    // Any other key, Esc among them, returns false so the dialog handles it.
    default: return false;
    }
}

void PrintPreview::keyPressEvent(QKeyEvent* event) {
    // Unhandled keys fall to QDialog, where Esc rejects the dialog as the exit button does.
    if (!handleKey(event)) QDialog::keyPressEvent(event);
}

bool PrintPreview::eventFilter(QObject* watched, QEvent* event) {
    // A key handled here is consumed; everything else reaches the scroll area as usual.
    if (watched == m_scroll && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

}  // namespace csb::gui
