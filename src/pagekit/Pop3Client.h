#pragma once

// A POP3 session with the update mailbox on libcurl: log in, ask how many
// mails there are, fetch the head of mail n, log out. One object is one
// session; it blocks, so it runs off the user-interface thread. Every step
// answers success or failure; a failure keeps its reason for diagnostics.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pagekit/CurlHandle.h"
#include "pagekit/MailboxAccess.h"

namespace csb {

// A fetched mail longer than this is cut here: the rest is read and dropped.
inline constexpr std::size_t kMaxMailBytes = std::size_t{1} << 20;

class Pop3Client {
public:
    // `cancel`, when given, must outlive the client; see CurlHandle.
    explicit Pop3Client(const MailboxAccess& access, const std::atomic<bool>* cancel = nullptr);
    ~Pop3Client();
    Pop3Client(const Pop3Client&) = delete;
    Pop3Client& operator=(const Pop3Client&) = delete;

    // Connects and logs in.
    bool login();
    // The number of mails the mailbox reports (STAT).
    std::optional<std::uint64_t> messageCount();
    // Mail n (from 1): its header and the first `bodyLines` lines of its body
    // (TOP), as the server sent them (CRLF line ends, dot-stuffing undone),
    // cut at kMaxMailBytes.
    std::optional<std::string> top(std::uint64_t n, int bodyLines);
    // Ends the session (QUIT when the connection is still up). The
    // destructor does it too.
    void logout();

    const std::string& error() const { return m_error; }

private:
    bool run(const std::string& command, bool withBody);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

    CurlHandle m_curl;
    std::string m_url;
    std::string m_lastLine;  // the last status line the server sent
    std::string m_body;
    std::string m_tail;  // the last two bytes the server sent of the mail
    std::string m_error;
};

// "pop3://host:port/any/path" -> "pop3://host:port/": the commands name the
// mail themselves, so nothing may follow the server in the address.
std::string MailboxServerUrl(const std::string& address);

}  // namespace csb
