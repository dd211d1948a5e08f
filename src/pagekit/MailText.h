#pragma once

// A fetched mail turned into text: its subject (RFC 2047 words and raw 8-bit
// headers decoded) and the text of its body (transfer encoding undone, the
// charset converted), both UTF-8. Mails come from outside: any bytes give
// some result, never a crash, and input past kMaxMailBytes is not read.

#include <string>
#include <string_view>

namespace csb {

struct MailText {
    std::string subject;  // whole, as written: inner and trailing spaces kept
    std::string body;     // the first plain-text part (else the first HTML part); lines end in '\n'
};

// Bytes that are no mail give an empty subject and body.
MailText DecodeMail(std::string_view raw);

// The first `lines` lines of a text ('\n' ends a line).
std::string FirstLines(std::string_view text, int lines);

}  // namespace csb
