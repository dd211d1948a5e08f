/*
 * Builds the print preview's page-jump and margins dialogs on a spin box whose validator rewrites
 * out-of-range input while it is typed. Both dialogs get the same OK and Cancel buttons from the
 * helpers below, with OK as the only default for Enter. The margins dialog keeps one field per
 * margin in the grid's index order, so its Margins array is filled and read back by index alone.
 */
#include "gui/PrintDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/texts.h"
#include "tables/PageLayout.h"

namespace csb::gui {

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

QPushButton* DialogButton(const char* caption, const char* name, QDialog* dialog) {
    auto* button = new QPushButton(Q(caption), dialog);
    button->setObjectName(QString::fromLatin1(name));
    // No button becomes the default just by taking focus, so Enter stays with OK.
    button->setAutoDefault(false);
    return button;
}

// "确定(&O)", the default button, accepts; "取消(&C)" rejects, as Esc does.
void AddOkAndCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
    ok = DialogButton(guitext::kOk, "okButton", dialog);
    ok->setDefault(true);
    cancel = DialogButton(guitext::kCancel, "cancelButton", dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

ClampingSpinBox::ClampingSpinBox(int minimum, int maximum, int refuseAbove, QWidget* parent)
    : QSpinBox(parent), m_refuseAbove(refuseAbove) {
    setRange(minimum, maximum);
}

QValidator::State ClampingSpinBox::validate(QString& text, int& pos) const {
    const QString typed = text.trimmed();
    // An empty field or a lone minus sign may still become a number, so it is left as typed.
    if (typed.isEmpty() || typed == QLatin1String("-")) return QValidator::Intermediate;
    const bool negative = typed.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(typed).mid(negative ? 1 : 0);
    for (QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return QValidator::Invalid;
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok);
    // More digits than a number holds is simply a very large number.
    const bool huge = !ok;
    int value = 0;
    // Each case below rejects the text or replaces it with a bound; with range 1 to 12 and
    // refuseAbove 9999, typing 50 shows 12, 0 shows 1, -3 shows 1, 10000 is refused and 7 is kept
    // as typed.
    if (negative) {
        value = minimum();
    } else if (huge || number > m_refuseAbove) {
        return QValidator::Invalid;
    } else if (number > maximum()) {
        value = maximum();
    } else if (number < minimum()) {
        value = minimum();
    } else {
        return QValidator::Acceptable;
    }
    text = QString::number(value);
    // The cursor goes to the end of the replaced text so typing continues after it.
    pos = static_cast<int>(text.size());
    return QValidator::Acceptable;
}

PageJumpDialog::PageJumpDialog(int currentPage, int pageCount, QWidget* parent) : QDialog(parent) {
    setObjectName("pageJumpDialog");
    setWindowTitle(Q(guitext::kJumpTitle));
    constexpr int kLargestPageNumber = 9999;
    // std::max keeps the range valid when there are no pages; a current page outside 1 to
    // pageCount is pulled into the range by setValue.
    m_field = new ClampingSpinBox(1, std::max(1, pageCount), kLargestPageNumber, this);
    m_field->setObjectName("pageField");
    m_field->setValue(currentPage);
    // With the old number selected, the first key typed replaces it.
    m_field->selectAll();
    AddOkAndCancel(this, m_ok, m_cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q(guitext::kJumpPrompt), this));
    layout->addWidget(m_field);
    layout->addLayout(buttons);
}

int PageJumpDialog::page() const { return m_field->value(); }

MarginsDialog::MarginsDialog(const Margins& margins, QWidget* parent) : QDialog(parent) {
    setObjectName("marginsDialog");
    setWindowTitle(Q(guitext::kMarginsTitle));
    struct Field {
        int index;
        const char* label;
        const char* name;
    };
    // Rows appear in this order while each field is stored at its margin's index, so the form's
    // order and the array's order may differ.
    static constexpr Field kFields[] = {
        {margin::Top, guitext::kMarginTop, "topField"},
        {margin::Bottom, guitext::kMarginBottom, "bottomField"},
        {margin::Left, guitext::kMarginLeft, "leftField"},
        {margin::Right, guitext::kMarginRight, "rightField"},
        {margin::HeaderBand, guitext::kMarginHeader, "headerField"},
        {margin::FooterBand, guitext::kMarginFooter, "footerField"},
        {margin::Gap, guitext::kMarginGap, "gapField"},
    };
    auto* form = new QFormLayout;
    for (const Field& f : kFields) {
        // With refuseAbove at INT_MAX, any number up to INT_MAX is taken and brought down to
        // margin::Largest; only larger numbers or digit strings too long to convert are refused.
        auto* box = new ClampingSpinBox(0, margin::Largest, INT_MAX, this);
        box->setObjectName(QString::fromLatin1(f.name));
        m_fields[static_cast<std::size_t>(f.index)] = box;
        form->addRow(Q(f.label), box);
    }
    m_defaults = DialogButton(guitext::kDefaults, "defaultsButton", this);
    AddOkAndCancel(this, m_ok, m_cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_defaults);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    showMargins(margins);
    // The defaults button only refills the fields; nothing is returned until OK is pressed and
    // margins() is read.
    connect(m_defaults, &QPushButton::clicked, this, [this] { showMargins(kDefaultMargins); });
}

void MarginsDialog::showMargins(const Margins& margins) {
    // Field i shows margin i; setValue pulls a stored value outside 0 to margin::Largest into that
    // range.
    for (std::size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->setValue(margins[i]);
}

MarginsDialog::Margins MarginsDialog::margins() const {
    Margins result{};
    for (std::size_t i = 0; i < m_fields.size(); ++i) result[i] = m_fields[i]->value();
    return result;
}

}  // namespace csb::gui
