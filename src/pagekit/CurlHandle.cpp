#include "pagekit/CurlHandle.h"

#include <mutex>

namespace csb {

namespace {

void InitOnce() {
    // Never cleaned up: a worker may still be in a transfer when the program
    // ends, and the process ending frees it all.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHandle::CurlHandle(int timeoutMs, const std::atomic<bool>* cancel) : m_cancel(cancel) {
    InitOnce();
    m_handle = curl_easy_init();
    if (m_handle == nullptr) return;
    const long timeout = timeoutMs > 0 ? timeoutMs : 1;
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(m_handle, CURLOPT_TIMEOUT_MS, timeout);
    // Also bounds the wait for the answer to QUIT when the session ends,
    // which otherwise waits two minutes; whole seconds only.
    curl_easy_setopt(m_handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, (timeout + 999) / 1000);
    curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &CurlHandle::progress);
    curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
}

CurlHandle::~CurlHandle() { reset(); }

void CurlHandle::reset() {
    if (m_handle != nullptr) curl_easy_cleanup(m_handle);
    m_handle = nullptr;
}

CURLcode CurlHandle::perform() {
    if (m_handle == nullptr) return CURLE_FAILED_INIT;
    if (m_cancel != nullptr && m_cancel->load()) return CURLE_ABORTED_BY_CALLBACK;
    m_error[0] = '\0';
    return curl_easy_perform(m_handle);
}

std::string CurlHandle::describe(CURLcode code) const {
    std::string text = curl_easy_strerror(code);
    if (m_error[0] != '\0') text.append(": ").append(m_error);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

int CurlHandle::progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* handle = static_cast<const CurlHandle*>(self);
    return handle->m_cancel != nullptr && handle->m_cancel->load() ? 1 : 0;
}

}  // namespace csb
