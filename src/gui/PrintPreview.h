#pragma once

// The print preview window ("打印预览"): the pages of a grid as they will
// come out of the program's printer, with paging, zoom, the margins dialog,
// the printer dialog and the "打印" button that ends it with a request to
// print. Printing itself happens after it closes (see gui/Printing.h).

#include <QDialog>

#include "tables/PageLayout.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace csb::gui {

class PrintPreview : public QDialog {
    Q_OBJECT
public:
    // Zoom levels: 1000 shows the paper at its real size on the screen.
    static constexpr int kMinZoom = 300;
    static constexpr int kMaxZoom = 3000;
    static constexpr int kZoomStep = 300;

    // `grid` gets the margins set in the preview; `printer` is the program's
    // printer, which "打印设置" changes. Both must outlive the preview.
    PrintPreview(Grid& grid, const PrintOptions& options, QPrinter& printer, QWidget* parent = nullptr);
    ~PrintPreview() override;

    // Whether the preview was closed by "打印".
    bool printRequested() const { return m_printRequested; }

    int currentPage() const { return m_page + 1; }
    int pageCount() const { return m_layout.pageCount(); }
    int zoom() const { return m_zoom; }
    const PrintLayout& layout() const { return m_layout; }

    // 1-based; clamped to the pages there are.
    void showPage(int page);
    void previousPage() { showPage(currentPage() - 1); }
    void nextPage() { showPage(currentPage() + 1); }
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitHeight();
    // The dialogs behind the buttons; each lays the pages out again after OK.
    void editMargins();
    void printSetup();
    void jumpToPage();

    QLabel* pageLabel() const { return m_pageLabel; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* marginsButton() const { return m_margins; }
    QPushButton* setupButton() const { return m_setup; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* jumpButton() const { return m_jump; }
    QPushButton* zoomInButton() const { return m_zoomIn; }
    QPushButton* zoomOutButton() const { return m_zoomOut; }
    QPushButton* fitWidthButton() const { return m_fitWidth; }
    QPushButton* fitHeightButton() const { return m_fitHeight; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;

    void relayout();
    void refresh();
    void setZoom(int zoom);
    bool handleKey(QKeyEvent* event);
    // The page at zoom 1000, in screen pixels.
    QSizeF naturalPageSize() const;
    void paintCanvas(QPainter& painter) const;

    Grid& m_grid;
    PrintOptions m_options;
    QPrinter& m_printer;
    CalendarDate m_date;
    PrintLayout m_layout;
    int m_page = 0;
    int m_zoom = 1000;
    bool m_printRequested = false;
    bool m_fitted = false;

    QScrollArea* m_scroll = nullptr;
    Canvas* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_margins = nullptr;
    QPushButton* m_setup = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_jump = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_fitWidth = nullptr;
    QPushButton* m_fitHeight = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace csb::gui
