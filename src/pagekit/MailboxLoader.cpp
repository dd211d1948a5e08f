// ScanForVersion and ScanForNotice of a build with the mailbox reader: the
// reader's module is loaded on the first call, from the folder the running
// program is in, and stays loaded. A copy whose module is missing or broken
// checks nothing and says why, as any failed check does.

#include <dlfcn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pagekit/MailboxReader.h"
#include "pagekit/texts.h"

namespace csb {

namespace {

struct LoadedReader {
    const MailboxReader* reader = nullptr;
    std::string failure;
};

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loaded once, by whichever thread checks first.
const LoadedReader& Reader() {
    static const LoadedReader loaded = [] {
        LoadedReader result;
        const std::string path = ProgramFolder() + kMailboxModuleFile;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            result.failure = std::string(mailtext::kReaderMissing) + (why ? why : path);
            return result;
        }
        using Entry = const MailboxReader* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kMailboxModuleEntry));
        result.reader = entry ? entry() : nullptr;
        if (result.reader == nullptr) result.failure = std::string(mailtext::kReaderMissing) + path;
        return result;
    }();
    return loaded;
}

}  // namespace

UpdateScanResult ScanForVersion(const MailboxAccess& access, const std::atomic<bool>* cancel) {
    // A copy without a mailbox needs no reader to say so.
    if (!access.configured()) return {MailboxOutcome::NotConfigured, {}, {}};
    const LoadedReader& loaded = Reader();
    if (loaded.reader == nullptr) return {MailboxOutcome::Failed, {}, loaded.failure};
    return loaded.reader->scanForVersion(access, cancel);
}

NoticeScanResult ScanForNotice(const MailboxAccess& access, const std::atomic<bool>* cancel) {
    if (!access.configured()) return {MailboxOutcome::NotConfigured, {}, {}};
    const LoadedReader& loaded = Reader();
    if (loaded.reader == nullptr) return {MailboxOutcome::Failed, {}, loaded.failure};
    return loaded.reader->scanForNotice(access, cancel);
}

}  // namespace csb
