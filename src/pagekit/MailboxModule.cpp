// The entry of the mailbox reader module: the only symbol it exports.

#include "pagekit/MailboxReader.h"

extern "C" __attribute__((visibility("default"))) const csb::MailboxReader* csb_mailbox_reader() {
    static const csb::MailboxReader reader{&csb::ReadMailboxForVersion, &csb::ReadMailboxForNotice};
    return &reader;
}
