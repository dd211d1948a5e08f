#pragma once

// What may be handed to the web browser. The address comes from a mail, so
// only a plain web address passes: never a file, a program or a script.

#include <string>

namespace csb {

// Whether `text` is one http:// or https:// address and nothing else (no
// file, no program, no white space).
bool IsWebAddress(const std::string& text);

}  // namespace csb
