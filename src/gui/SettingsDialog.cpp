#include "gui/SettingsDialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/EditBoxBinding.h"
#include "workbench/TableSettings.h"
#include "workbench/texts.h"

namespace csb::gui {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// One list's group box with its three labelled boxes; `top` is where the
// boxes sit, in the window's coordinates like everything here.
void AddListGroup(QDialog* dialog, const char* name, const char* title, QRect place, int top,
                  TableSettings::ListBoxes& boxes) {
    auto* group = new QGroupBox(Q(title), dialog);
    group->setObjectName(QString::fromLatin1(name) + QLatin1String("Group"));
    group->setGeometry(place);

    struct Field {
        const char* label;
        int labelX;
        int boxX;
        const char* part;  // of the objectNames: logFaceLabel, logFaceBox
        EditBox& box;
    };
    const Field fields[] = {
        {text::kFaceLabel, 28, 61, "Face", boxes.face},
        {text::kFontSizeLabel, 103, 159, "Size", boxes.size},
        {text::kRowHeightLabel, 203, 236, "RowHeight", boxes.rowHeight},
    };
    // Created after the group box, so they are drawn over its frame.
    for (const Field& field : fields) {
        auto* label = new QLabel(Q(field.label), dialog);
        const QString prefix = QString::fromLatin1(name) + QLatin1String(field.part);
        label->setObjectName(prefix + QLatin1String("Label"));
        label->setGeometry(field.labelX, top, field.boxX - field.labelX, 20);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* edit = new QLineEdit(dialog);
        edit->setObjectName(prefix + QLatin1String("Box"));
        edit->setGeometry(field.boxX, top, 39, 20);
        BindLineEdit(*edit, field.box);
    }
}

QPushButton* AddButton(QDialog* dialog, const char* name, const char* caption, QPoint place) {
    auto* button = new QPushButton(Q(caption), dialog);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(place, QSize(64, 24)));
    // Enter in a box must not press a button that resets what was typed.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

SettingsDialog::SettingsDialog(csb::TableSettings& settings) : QDialog(nullptr) {
    setObjectName("settingsDialog");
    setWindowTitle(Q(text::kTableSettingsTitle));
    // A title and a close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The places were drawn for 12-pixel captions, as in the main window.
    QFont captions = font();
    captions.setPixelSize(12);
    setFont(captions);
    setFixedSize(320, 235);
    move(50, 50);

    AddListGroup(this, "log", text::kLogListGroup, {20, 22, 264, 50}, 41, settings.log);
    AddListGroup(this, "sawn", text::kSawnListGroup, {20, 74, 264, 48}, 93, settings.sawn);
    AddListGroup(this, "report", text::kReportListGroup, {20, 124, 264, 48}, 143, settings.report);

    connect(AddButton(this, "defaultFontsButton", text::kDefaultFontsButton, {6, 180}), &QPushButton::clicked,
            this, [&settings] { settings.defaultFonts(); });
    connect(AddButton(this, "defaultRowHeightsButton", text::kDefaultRowHeightsButton, {84, 180}),
            &QPushButton::clicked, this, [&settings] { settings.defaultRowHeights(); });
    connect(AddButton(this, "defaultWidthsButton", text::kDefaultWidthsButton, {162, 180}),
            &QPushButton::clicked, this, [&settings] { settings.defaultWidths(); });
    connect(AddButton(this, "allDefaultsButton", text::kAllDefaultsButton, {242, 180}), &QPushButton::clicked,
            this, [&settings] { settings.allDefaults(); });
    connect(AddButton(this, "explainButton", text::kExplainButton, {242, 1}), &QPushButton::clicked, this,
            [&settings] { settings.explain(); });
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace csb::gui
