// The runtime's clipboard: Windows-1252 text over the backend's UTF-8 one.
#include <gtest/gtest.h>

#include <string>

#include "runtime/kernel/secure_text.h"
#include "runtime/user/clipboard.h"
#include "support/saver_fixture.h"

namespace starlume {
namespace {

using ClipboardTest = testing::HeadlessTest<64, 48>;

// Each Windows-1252 byte becomes its Unicode character in UTF-8: \x80 is the euro sign, U+20AC,
// three bytes long.
TEST_F(ClipboardTest, TextGoesOnAsUtf8) {
    struct Case {
        const char* name;
        std::string text;
        const char* utf8;
    };
    const Case cases[] = {
        {"ASCII is itself", "abc", "abc"},
        {"the code page's letters and signs", "caf\xE9 \x80\x92", "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x99"},
        {"an undefined byte as its C1 control", "\x81", "\xC2\x81"},
        {"line breaks stay", "a\r\nb", "a\r\nb"},
        {"nothing empties it", "", ""},
    };
    for (const Case& c : cases) {
        // Puts something there first, so the empty case proves the text was cleared and not merely
        // left unset.
        backend.set_clipboard_text("before");
        SetClipboardText(c.text);
        EXPECT_EQ(backend.clipboard_text(), c.utf8) << c.name;
    }
}

// The way back loses what Windows-1252 cannot hold: such characters and broken sequences vanish
// without a substitute, and the text around them closes up.
TEST_F(ClipboardTest, TextComesInTheCodePageLeavingOutWhatItHasNot) {
    struct Case {
        const char* name;
        const char* utf8;
        std::string text;
    };
    // Some literals are split because a hex escape would otherwise swallow a following letter such
    // as b.
    const Case cases[] = {
        {"ASCII is itself", "abc", "abc"},
        {"the code page's letters and signs", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
        {"a C1 control the code page leaves undefined", "\xC2\x8D", "\x8D"},
        {"characters outside it are left out", "a\xE2\x86\x92" "b\xF0\x9F\x8E\x86" "c", "abc"},
        {"so are malformed bytes", "a\xFF" "b\xC3", "ab"},
        {"line breaks stay", "a\r\nb", "a\r\nb"},
        {"an empty clipboard gives nothing", "", ""},
    };
    for (const Case& c : cases) {
        backend.set_clipboard_text(c.utf8);
        SecureText read;
        // Old content must be replaced, not added to, even when the clipboard is empty.
        read.assign("left over");
        ReadClipboardText(read);
        EXPECT_EQ(read.view(), c.text) << c.name;
    }
}

}  // namespace
}  // namespace starlume
