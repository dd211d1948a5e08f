#pragma once

// The two small dialogs of the print preview: the page jump ("页面跳转") and
// the margins ("页边距设置(单位: 0.1毫米)"), and the spin box both use, which
// pulls a typed number into its range while the clerk types.

#include <QDialog>
#include <QSpinBox>
#include <array>
#include <climits>
#include <cstdint>

class QPushButton;

namespace csb::gui {

// A number above the maximum becomes the maximum as it is typed, one below
// the minimum the minimum; numbers above `refuseAbove` are not taken at all.
class ClampingSpinBox : public QSpinBox {
    Q_OBJECT
public:
    ClampingSpinBox(int minimum, int maximum, int refuseAbove = INT_MAX, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& text, int& pos) const override;

private:
    int m_refuseAbove;
};

class PageJumpDialog : public QDialog {
    Q_OBJECT
public:
    PageJumpDialog(int currentPage, int pageCount, QWidget* parent = nullptr);

    int page() const;
    QSpinBox* field() const { return m_field; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QSpinBox* m_field;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

class MarginsDialog : public QDialog {
    Q_OBJECT
public:
    using Margins = std::array<std::int32_t, 7>;  // in the grid's order (see tables/PageLayout.h)

    explicit MarginsDialog(const Margins& margins, QWidget* parent = nullptr);

    Margins margins() const;
    // The field of one margin, by its index in the grid's order.
    QSpinBox* field(int marginIndex) const { return m_fields[static_cast<std::size_t>(marginIndex)]; }
    QPushButton* defaultsButton() const { return m_defaults; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void showMargins(const Margins& margins);

    std::array<QSpinBox*, 7> m_fields{};
    QPushButton* m_defaults;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace csb::gui
