#!/usr/bin/python3
"""Writes the test mailboxes: one maildir per account under OUT/mail/<account>/Maildir,
and OUT/users with every account's password ("secret").

Each account is one mailbox situation; the tests log in as the account whose
mailbox they need. Mails are listed in mailbox order."""

import base64
import os
import quopri
import sys

VERSION = "森码通版本验证邮件3.9"
ADDRESS = "更新地址"
NOTICE = "公告内容"


def b_word(text, charset):
    """An RFC 2047 encoded word in base64."""
    return "=?%s?B?%s?=" % (charset, base64.b64encode(text.encode(charset)).decode("ascii"))


def q_word(text, charset):
    """An RFC 2047 encoded word in quoted-printable."""
    raw = quopri.encodestring(text.encode(charset), header=True).decode("ascii")
    return "=?%s?Q?%s?=" % (charset, raw)


def mail(subject, body=b"", headers=()):
    """A mail as bytes. `subject` is bytes (written as it is) or a str (UTF-8);
    `body` is bytes or a str (UTF-8)."""
    if isinstance(subject, str):
        subject = subject.encode("utf-8")
    if isinstance(body, str):
        body = body.encode("utf-8")
    lines = [b"From: maker@caisuanbao.test", b"To: tester@caisuanbao.test", b"Subject: " + subject,
             b"Date: Mon, 1 Jan 2024 08:00:00 +0800", b"MIME-Version: 1.0"]
    lines += [h.encode("ascii") for h in headers]
    if not any(h.lower().startswith("content-type:") for h in headers):
        lines.append(b"Content-Type: text/plain; charset=utf-8")
    return b"\r\n".join(lines) + b"\r\n\r\n" + body.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def plain(subject, body=""):
    return mail(subject, body)


def address(url):
    return plain(ADDRESS, url + "\n")


def version():
    return plain(VERSION, "本版本为最新版本\n")


def other(n):
    return plain("本周木材行情 %d" % n, "杉木原木 1200 元/立方\n")


NOTICE_LINES = "\n".join("第%d行：今日起收购价格上调" % i for i in range(1, 151)) + "\n"

MAILBOXES = {
    # The address, then the version mail: the version is current.
    "address-then-version": [other(1), address("https://caisuanbao.test/download"), version(),
                             address("https://caisuanbao.test/after-the-version")],
    # The scan stops at the version mail before it sees an address.
    "version-first": [version(), address("https://caisuanbao.test/too-late")],
    # No version mail: a newer version, at the address.
    "no-version": [address("https://caisuanbao.test/new"), other(2)],
    # Nothing at all.
    "empty": [],
    # The later of two addresses wins.
    "two-addresses": [address("https://caisuanbao.test/first"), other(3),
                      address("https://caisuanbao.test/second"), version()],
    # An announcement of 150 lines between other mails.
    "notice": [other(4), address("https://caisuanbao.test/download"), version(), plain(NOTICE, NOTICE_LINES),
               plain(NOTICE, "第二条公告\n")],
    # Subjects that only look like ours.
    "near-misses": [
        address("https://caisuanbao.test/near"),
        plain(VERSION + " ", "a trailing space"),
        plain(" " * 0 + VERSION + "0", "one more character"),
        plain("Re: " + VERSION, "a reply"),
        plain(NOTICE + " ", "a trailing space"),
        plain(b_word(NOTICE + " ", "UTF-8"), "an encoded trailing space"),
        plain("公告", "a shorter subject"),
    ],
    # Every encoding the maker's mail program may use, all of which must match.
    "encoded-gbk": [
        mail(b_word(ADDRESS, "GBK"), "https://caisuanbao.test/下载/gbk\n".encode("gbk"),
             headers=["Content-Type: text/plain; charset=GBK"]),
        mail(NOTICE.encode("gbk"), base64.encodebytes("公告：杉木𠀀到货\n".encode("gb18030")).decode("ascii"),
             headers=["Content-Type: text/plain; charset=GB18030", "Content-Transfer-Encoding: base64"]),
        mail(q_word(VERSION, "GB2312"), "x\n"),
    ],
    "encoded-utf8": [
        mail(q_word(ADDRESS, "UTF-8"),
             quopri.encodestring("https://caisuanbao.test/下载/utf8\n".encode("utf-8")).decode("ascii"),
             headers=["Content-Type: text/plain; charset=UTF-8", "Content-Transfer-Encoding: quoted-printable"]),
        mail(b_word(NOTICE, "UTF-8"), base64.encodebytes("公告：松木到货\n".encode("utf-8")).decode("ascii"),
             headers=["Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: base64"]),
        # Raw 8-bit UTF-8 in the header, no charset named anywhere.
        mail(VERSION.encode("utf-8"), "x\n", headers=["Content-Type: text/plain"]),
    ],
    # The address as the plain part of a multipart mail, its HTML twin first.
    "multipart": [
        mail(ADDRESS,
             "--b1\n"
             "Content-Type: text/html; charset=utf-8\n\n"
             "<p>https://caisuanbao.test/html</p>\n"
             "--b1\n"
             "Content-Type: text/plain; charset=utf-8\n"
             "Content-Transfer-Encoding: base64\n\n"
             + base64.encodebytes(b"https://caisuanbao.test/multipart\n").decode("ascii") +
             "--b1--\n",
             headers=["Content-Type: multipart/alternative; boundary=b1"]),
        version(),
    ],
}


def main():
    out = sys.argv[1]
    with open(os.path.join(out, "users"), "w") as users:
        for account in MAILBOXES:
            users.write("%s:{PLAIN}secret\n" % account)
    for account, mails in MAILBOXES.items():
        box = os.path.join(out, "mail", account, "Maildir")
        for sub in ("new", "cur", "tmp"):
            os.makedirs(os.path.join(box, sub), exist_ok=True)
        # Mails are delivered in the order of their file names.
        for n, data in enumerate(mails, start=1):
            name = "%d.M%dP1.caisuanbao-test" % (1700000000 + n, n)
            with open(os.path.join(box, "new", name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
