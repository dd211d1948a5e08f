#include "pagekit/Pop3Client.h"

#include <charconv>
#include <string_view>

namespace csb {

namespace {
// A status line longer than this is no answer of ours; only its start matters.
constexpr std::size_t kMaxStatusLine = 1024;
}  // namespace

std::string MailboxServerUrl(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t path = address.find_first_of("/?#", hostStart);
    return address.substr(0, path) + "/";
}

Pop3Client::Pop3Client(const MailboxAccess& access, const std::atomic<bool>* cancel)
    : m_curl(access.timeoutMs, cancel), m_url(MailboxServerUrl(access.pop3Address)) {
    CURL* curl = m_curl.get();
    if (curl == nullptr) return;
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    // Only a mailbox: an address naming anything else fails instead of
    // reaching some other kind of server.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "pop3,pop3s");
    curl_easy_setopt(curl, CURLOPT_USERNAME, access.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, access.password.c_str());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Pop3Client::onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Pop3Client::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
}

Pop3Client::~Pop3Client() { logout(); }

void Pop3Client::logout() { m_curl.reset(); }

bool Pop3Client::run(const std::string& command, bool withBody) {
    m_lastLine.clear();
    m_body.clear();
    CURL* curl = m_curl.get();
    if (curl == nullptr) {
        m_error = "the session has ended";
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, withBody ? 0L : 1L);
    const CURLcode code = m_curl.perform();
    if (code != CURLE_OK) {
        m_error = command + ": " + m_curl.describe(code);
        return false;
    }
    return true;
}

bool Pop3Client::login() {
    // The first command of a session connects and logs in; NOOP asks
    // nothing else of the server.
    return run("NOOP", false);
}

std::optional<std::uint64_t> Pop3Client::messageCount() {
    if (!run("STAT", false)) return std::nullopt;
    // "+OK count size"
    std::string_view line(m_lastLine);
    if (line.substr(0, 4) != "+OK ") {
        m_error = "STAT: no count in the answer";
        return std::nullopt;
    }
    line.remove_prefix(4);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), count);
    if (end == line.data()) {
        m_error = "STAT: no count in the answer";
        return std::nullopt;
    }
    // A count past 64 bits is a lie like any other large one: the caller
    // caps what it visits.
    if (error == std::errc::result_out_of_range) count = UINT64_MAX;
    return count;
}

std::optional<std::string> Pop3Client::top(std::uint64_t n, int bodyLines) {
    m_tail.clear();
    if (!run("TOP " + std::to_string(n) + " " + std::to_string(bodyLines < 0 ? 0 : bodyLines), true))
        return std::nullopt;
    // libcurl ends a mail without complaint when the server hangs up in the
    // middle of it. It passes the line break before the final dot on only
    // once it has seen that dot, so a whole mail, and only a whole one, ends
    // with a line break.
    if (m_tail != "\r\n") {
        m_curl.reset();
        m_error = "TOP: the connection ended inside the mail";
        return std::nullopt;
    }
    return std::move(m_body);
}

std::size_t Pop3Client::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    // libcurl hands over every status line of the session here; the command's
    // own answer comes last.
    auto* client = static_cast<Pop3Client*>(self);
    const std::size_t bytes = size * count;
    client->m_lastLine.assign(data, bytes < kMaxStatusLine ? bytes : kMaxStatusLine);
    return bytes;
}

std::size_t Pop3Client::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* client = static_cast<Pop3Client*>(self);
    const std::size_t bytes = size * count;
    const std::size_t room = kMaxMailBytes - client->m_body.size();
    client->m_body.append(data, bytes < room ? bytes : room);
    client->m_tail.append(data + (bytes > 2 ? bytes - 2 : 0), bytes > 2 ? 2 : bytes);
    if (client->m_tail.size() > 2) client->m_tail.erase(0, client->m_tail.size() - 2);
    return bytes;
}

}  // namespace csb
