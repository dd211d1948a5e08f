#pragma once

// Whether the computer is online: a GET of the probe page, counted as online
// when the page's body, read as text up to its first zero byte, is not empty
// (whatever the HTTP status; an error page is an answer too). Blocks up to
// the time-out, so it runs off the user-interface thread.

#include <atomic>
#include <string>

namespace csb {

// `address` is an http:// or https:// address; any other kind counts as
// offline. `cancel`, when given, must outlive the call.
bool ProbeOnline(const std::string& address, int timeoutMs, const std::atomic<bool>* cancel = nullptr);

}  // namespace csb
