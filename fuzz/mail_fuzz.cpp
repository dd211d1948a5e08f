// Any bytes at all as a fetched mail: decoding must not crash, must not read
// past the mail limit, and must give valid UTF-8 with no zero bytes and no
// carriage returns.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/TextCodec.h"
#include "pagekit/MailText.h"
#include "pagekit/UpdateScan.h"
#include "pagekit/WebAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const csb::MailText mail = csb::DecodeMail(raw);
    for (const std::string_view text : {std::string_view(mail.subject), std::string_view(mail.body)}) {
        if (!csb::IsValidUtf8(text)) std::abort();
        if (text.find('\0') != std::string_view::npos) std::abort();
    }
    if (mail.body.find('\r') != std::string::npos) std::abort();
    const std::string lines = csb::FirstLines(mail.body, csb::kNoticeBodyLines);
    if (lines.size() > mail.body.size()) std::abort();
    csb::IsWebAddress(mail.body);
    return 0;
}
