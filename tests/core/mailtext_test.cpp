// Fetched mails into text: header encodings, transfer encodings and charsets
// as Chinese mail programs write them, mails cut short by TOP, and bytes that
// are no mail at all.

#include <gtest/gtest.h>

#include <string>

#include "base/TextCodec.h"
#include "pagekit/MailText.h"
#include "pagekit/Pop3Client.h"

namespace csb {
namespace {

// Adds a From header and the empty line that ends the header block, so every header passed in must
// end with CRLF.
std::string Mail(const std::string& headers, const std::string& body) {
    return "From: maker@caisuanbao.test\r\n" + headers + "\r\n" + body;
}

struct DecodeCase {
    const char* name;
    std::string raw;
    std::string subject;
    std::string body;
};

TEST(MailText, SubjectsAndBodiesDecodeToTheSameText) {
    // The subject's GBK bytes are put into the header raw, with no encoded-word around them.
    const std::string gbkNotice = ToGbk("公告内容");
    // Across these cases CRLF and a lone CR become a line feed and zero bytes are removed. A
    // character cut off at the end is dropped, and bytes that form no character become U+FFFD. A
    // plain part is preferred over its HTML twin, and an attached mail is not read.
    const DecodeCase cases[] = {
        {"plain UTF-8", Mail("Subject: 公告内容\r\n", "第一行\r\n第二行\r\n"), "公告内容",
         "第一行\n第二行\n"},
        {"raw GBK header and body",
         Mail("Subject: " + gbkNotice + "\r\nContent-Type: text/plain; charset=gbk\r\n", ToGbk("杉木\r\n")),
         "公告内容", "杉木\n"},
        {"RFC 2047 base64 in GBK", Mail("Subject: =?GBK?B?uau45sTayN0=?=\r\n", "x\r\n"), "公告内容", "x\n"},
        {"RFC 2047 in UTF-8, folded over two lines",
         Mail("Subject: =?UTF-8?B?5YWs5ZGK?=\r\n =?utf-8?q?=E5=86=85=E5=AE=B9?=\r\n", ""), "公告内容", ""},
        {"gb2312 label with a character only GBK has",
         Mail("Subject: =?gb2312?B?"
              "tWA="
              "?=\r\n",
              ""),
         FromGbk("\xB5\x60"), ""},
        {"quoted-printable UTF-8 body",
         Mail("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n"
              "Subject: a\r\n",
              "https://caisuanbao.test/=E4=B8=8B=E8=BD=BD\r\n"),
         "a", "https://caisuanbao.test/下载\n"},
        {"base64 GB18030 body with a four-byte character",
         Mail("Subject: a\r\nContent-Type: text/plain; charset=GB18030\r\nContent-Transfer-Encoding: "
              "base64\r\n",
              "uau45qO6ybzEvpUygja1vbv1Cg==\r\n"),
         "a", "公告：杉木𠀀到货\n"},
        {"body labelled UTF-8 that is GBK",
         Mail("Subject: a\r\nContent-Type: text/plain; charset=utf-8\r\n", ToGbk("松木到货\r\n")), "a",
         "松木到货\n"},
        {"UTF-8 body cut inside its last character",
         Mail(
             "Subject: a\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
             "5p2J5pyo5Yiw6LSn5p0=\r\n"),  // "杉木到货杉" less its last byte
         "a", "杉木到货"},
        {"GBK body cut inside its last character",
         Mail("Subject: a\r\nContent-Type: text/plain; charset=gbk\r\n", ToGbk("杉木") + "\xC9"), "a",
         "杉木"},
        {"plain part after an HTML twin",
         Mail("Subject: a\r\nContent-Type: multipart/alternative; boundary=XX\r\n",
              "--XX\r\nContent-Type: text/html\r\n\r\n<p>html</p>\r\n"
              "--XX\r\nContent-Type: text/plain\r\n\r\nplain\r\n--XX--\r\n"),
         "a", "plain"},
        {"HTML when there is no plain part",
         Mail("Subject: a\r\nContent-Type: multipart/mixed; boundary=XX\r\n",
              "--XX\r\nContent-Type: text/html\r\n\r\n<p>html</p>\r\n"
              "--XX\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: "
              "base64\r\n\r\niVBORw0K\r\n--XX--\r\n"),
         "a", "<p>html</p>"},
        {"a mail attached to the mail is not read",
         Mail("Subject: a\r\nContent-Type: message/rfc822\r\n", "Subject: inner\r\n\r\ninner body\r\n"), "a",
         ""},
        {"other charsets go through the converter",
         Mail("Subject: =?ISO-8859-1?Q?caf=E9?=\r\nContent-Type: text/plain; charset=iso-8859-1\r\n",
              "caf\xE9\r\n"),
         "café", "café\n"},
        {"an unknown charset with bytes that are no character",
         Mail("Subject: a\r\nContent-Type: text/plain; charset=UTF-4\r\n",
              "\xF5\xBC\x90\x94x\xED\xA0\x80y\r\n"),
         "a", "\uFFFDx\uFFFDy\n"},
        {"line ends and zero bytes", Mail("Subject: a\r\n", std::string("one\rtwo\r\nthree\0four\n", 20)),
         "a", "one\ntwo\nthreefour\n"},
        {"a carriage return and a zero byte written overlong",
         Mail("Subject: a\r\nContent-Type: text/plain; charset=UTF-4\r\n",
              "one\xC0\x8Dtwo\xE0\x80\x80\xFF\r\n"),
         "a", "one\uFFFDtwo\uFFFD\uFFFD\n"},
        {"no header block", "\r\nonly a body\r\n", "", "only a body\n"},
        {"no mail at all", "nothing like a mail", "", ""},
        {"nothing", "", "", ""},
    };
    // Whatever the input bytes, both decoded fields must be valid UTF-8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MailText mail = DecodeMail(c.raw);
        EXPECT_EQ(mail.subject, c.subject);
        EXPECT_EQ(mail.body, c.body);
        EXPECT_TRUE(IsValidUtf8(mail.subject) && IsValidUtf8(mail.body));
    }
}

// Spaces right after the colon are dropped, while spaces inside or at the end and the letter case
// are kept. An empty Subject header and a missing one both give an empty subject.
TEST(MailText, SubjectsKeepTheirSpacesAndCase) {
    const struct {
        std::string header;
        std::string subject;
    } cases[] = {
        {"Subject: 公告内容 \r\n", "公告内容 "},
        {"Subject: =?UTF-8?B?5YWs5ZGK5YaF5a65IA==?=\r\n", "公告内容 "},  // "公告内容 " encoded
        {"Subject:    公告内容\r\n", "公告内容"},  // the spaces after the colon are no part of it
        {"Subject: 公告 内容\r\n", "公告 内容"},
        {"Subject: Version 3.9\r\n", "Version 3.9"},
        {"Subject: VERSION 3.9\r\n", "VERSION 3.9"},
        {"Subject:\r\n", ""},
        {"X-Other: 1\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Each header gets a one-line body, so only the subject varies between cases.
        EXPECT_EQ(DecodeMail(Mail(c.header, "x\r\n")).subject, c.subject);
    }
}

TEST(MailText, AMailPastTheLimitIsReadOnlyUpToIt) {
    // The body is three times the limit; the decoded body ends within 100 bytes below the limit,
    // and the subject is still read.
    const std::string raw = Mail("Subject: a\r\n", std::string(3 * kMaxMailBytes, 'b'));
    const MailText mail = DecodeMail(raw);
    EXPECT_EQ(mail.subject, "a");
    EXPECT_LT(mail.body.size(), kMaxMailBytes);
    EXPECT_GT(mail.body.size(), kMaxMailBytes - 100);
}

TEST(MailText, FirstLinesCountsLineBreaks) {
    // Counts line breaks and keeps each one: two breaks keep "a\nb\n". A text with fewer lines is
    // returned whole, and a count of 0 gives an empty text.
    EXPECT_EQ(FirstLines("a\nb\nc\n", 2), "a\nb\n");
    EXPECT_EQ(FirstLines("a\nb\nc", 3), "a\nb\nc");
    EXPECT_EQ(FirstLines("a\nb", 5), "a\nb");
    EXPECT_EQ(FirstLines("a\nb", 0), "");
}

}  // namespace
}  // namespace csb
