#include "gui/EditBoxBinding.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "pagekit/EditBox.h"

namespace csb::gui {

void BindLineEdit(QLineEdit& edit, csb::EditBox& box) {
    edit.setText(QString::fromStdString(box.text()));
    // textEdited comes from the user only (keys, paste, input methods), never
    // from setText, so a program assignment cannot echo back into the box.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit,
                     [&box](const QString& text) { box.setText(text.toStdString()); });
    Connection refresh = box.onChanged.connect([&edit, &box] {
        const QString text = QString::fromStdString(box.text());
        if (edit.text() == text) return;  // typed here: leave the cursor alone
        const QSignalBlocker quiet(&edit);
        edit.setText(text);
    });
    // The box outlives the edit; the refresh goes with the edit.
    QObject::connect(&edit, &QObject::destroyed, [refresh]() mutable { refresh.disconnect(); });
}

}  // namespace csb::gui
