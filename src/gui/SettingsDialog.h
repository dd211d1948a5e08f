#pragma once

// The table settings window ("设置表格"): draws a TableSettings at the places
// the program has always had and forwards typing and clicks to it. It has no
// owner and no OK or Cancel; only its close box closes it, and closing changes
// nothing, since every change was stored and applied as it was made. Every
// control has an objectName (logGroup, logFaceLabel, logFaceBox, sawnSizeBox,
// reportRowHeightBox, ..., defaultFontsButton, defaultRowHeightsButton, defaultWidthsButton,
// allDefaultsButton, explainButton).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace csb {
class TableSettings;
}

namespace csb::gui {

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `settings` must outlive the dialog.
    explicit SettingsDialog(csb::TableSettings& settings);

protected:
    // Escape does not close it: the close box does.
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace csb::gui
