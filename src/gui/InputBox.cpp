/*
 * Builds a modal dialog asking for one line of text. The constructor creates the prompt label, the
 * edit field and the OK and Cancel buttons as children of the dialog, stacks them vertically, and
 * connects OK to accept and Cancel to reject. ask() runs such a box with exec() and hands back the
 * edited text only when the dialog was accepted.
 */
#include "gui/InputBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "workbench/texts.h"

namespace csb::gui {

InputBox::InputBox(const QString& caption, const QString& prompt, const QString& initialText, QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(prompt, this)),
      m_edit(new QLineEdit(initialText, this)),
      m_ok(new QPushButton(QString::fromUtf8(text::kInputOk), this)),
      m_cancel(new QPushButton(QString::fromUtf8(text::kInputCancel), this)) {
    setWindowTitle(caption);
    setObjectName("inputBox");
    m_prompt->setObjectName("inputBoxPrompt");
    m_prompt->setWordWrap(true);
    m_edit->setObjectName("inputBoxEdit");
    // Selecting the initial text means the first keystroke replaces it rather than adding to it.
    m_edit->selectAll();
    m_ok->setObjectName("inputBoxOk");
    // As the default button, OK is also triggered by Enter in the edit field.
    m_ok->setDefault(true);
    m_cancel->setObjectName("inputBoxCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString InputBox::text() const { return m_edit->text(); }

std::optional<QString> InputBox::ask(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& initialText) {
    // The box lives on the stack, so its text is read before ask returns and the dialog is
    // destroyed.
    InputBox box(caption, prompt, initialText, parent);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.text();
}

}  // namespace csb::gui
