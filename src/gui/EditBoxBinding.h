#pragma once

// Joins a QLineEdit to an EditBox: what the user types goes to the box (once
// per change, so its handler stores every keystroke), and what the program
// assigns to the box shows in the line edit without coming back as typing.

class QLineEdit;

namespace csb {
class EditBox;
}

namespace csb::gui {

void BindLineEdit(QLineEdit& edit, csb::EditBox& box);

}  // namespace csb::gui
