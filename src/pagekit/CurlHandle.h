#pragma once

// One libcurl easy handle with what every exchange of the update check
// shares: no signals (it runs off the user-interface thread), a time-out for
// the connection and for each transfer, and a way to give up early when the
// program no longer wants the answer.

#include <curl/curl.h>

#include <atomic>
#include <string>

namespace csb {

class CurlHandle {
public:
    // `cancel`, when given, must outlive the handle; once it is true the
    // running transfer stops at libcurl's next progress call.
    CurlHandle(int timeoutMs, const std::atomic<bool>* cancel);
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    CURL* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Ends the session now (for POP3 this sends QUIT on a live connection).
    void reset();

    // Runs the transfer set up on the handle.
    CURLcode perform();
    // What went wrong with the last transfer, for diagnostics.
    std::string describe(CURLcode code) const;

private:
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* m_handle = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
};

}  // namespace csb
