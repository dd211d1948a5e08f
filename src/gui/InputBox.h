#pragma once

// The small modal dialog that asks for one line of text: a caption, a prompt
// above an edit field that starts with an initial text, and the buttons
// "确认输入(&O)" and "取消(&C)".

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace csb::gui {

class InputBox : public QDialog {
    Q_OBJECT
public:
    InputBox(const QString& caption, const QString& prompt, const QString& initialText,
             QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // Shows the box modally: the edited text, or nothing on cancel.
    static std::optional<QString> ask(QWidget* parent, const QString& caption, const QString& prompt,
                                      const QString& initialText);

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

}  // namespace csb::gui
