#include "pagekit/ConnectivityProbe.h"

#include "pagekit/CurlHandle.h"

namespace csb {

namespace {

enum class FirstByte { None, Zero, Text };

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* state) {
    auto& first = *static_cast<FirstByte*>(state);
    const std::size_t bytes = size * count;
    if (bytes == 0) return 0;
    // The first byte decides: text up to the first zero byte is empty exactly
    // when the body starts with one. Nothing more needs reading.
    first = data[0] == '\0' ? FirstByte::Zero : FirstByte::Text;
    return 0;
}

}  // namespace

bool ProbeOnline(const std::string& address, int timeoutMs, const std::atomic<bool>* cancel) {
    CurlHandle curl(timeoutMs, cancel);
    if (!curl) return false;
    FirstByte first = FirstByte::None;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &first);
    // Stopping the transfer after the first byte reports a write error; the
    // answer is in hand by then.
    curl.perform();
    return first == FirstByte::Text;
}

}  // namespace csb
