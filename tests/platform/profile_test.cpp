#include "runtime/kernel/profile.h"

#include <gtest/gtest.h>

#include "support/file_mode.h"
#include "support/file_size_limit.h"
#include "support/scoped_umask.h"
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace starlume {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using starlume::testing::FileSizeLimit;
using starlume::testing::ModeOf;
using starlume::testing::ScopedUmask;

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable
        // string, and `pattern` holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "starlume-profile-XXXXXX").string();
        // A fatal failure here leaves SetUp at once, and googletest then skips the test body, so
        // no test runs with the store pointed elsewhere.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = ProfileStore(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    // `path` is relative to the test's directory unless absolute.
    std::string contents(const fs::path& path) const {
        std::ifstream in(dir_ / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::set<std::string> entries(const fs::path& directory) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
        return names;
    }
    std::string get(const char* section, const char* key, const char* file = "test.ini") const {
        char buffer[256];
        store_.get_string(section, key, "<default>", buffer, sizeof buffer, file);
        return buffer;
    }

    fs::path dir_;
    ProfileStore store_{""};  // pointed at dir_ by SetUp
};

// ---- Reading ------------------------------------------------------------------------------------

TEST_F(ProfileTest, IntegerValuesReadAsWrappingDecimal) {
    struct Case {
        const char* value;
        UINT expected;
    };
    // Digits are read up to the first other character and the result wraps modulo 2^32. So
    // 4294967296 becomes 0, and -4294967297 is -(2^32 + 1), which leaves -1, or 4294967295. A sign
    // counts when a digit follows it directly: "- 5" and "+-1" give 0. An unmatched quote stays in
    // the value, so "\"12" starts with a non-digit and gives 0, while the matched pair in "' 7 '"
    // is removed and the blanks inside are skipped.
    const Case cases[] = {
        {"42", 42},
        {"-1", 4294967295u},
        {"+1", 1},
        {"4294967295", 4294967295u},
        {"4294967296", 0},
        {"99999999999", 1215752191u},  // 99999999999 mod 2^32
        {"-4294967297", 4294967295u},
        {"42A9", 42},
        {"B42", 0},
        {"0x10", 0},
        {"1 2", 1},
        {"-", 0},
        {"+-1", 0},
        {"- 5", 0},
        {"  7 ", 7},
        {"\t-3", 4294967293u},
        {"\"12\"", 12},
        {"' 7 '", 7},
        {"\"12", 0},
        {"", 99},      // empty: the default
        {"   ", 99},   // blanks only: empty after trimming
        {"\"\"", 99},  // empty after the quotes are stripped
    };
    for (const Case& c : cases) {
        // The file is rewritten for the case at hand. The default of 99 is expected by the empty
        // values alone, which keeps "no value" apart from "a value that isn't a number", which
        // reads as 0.
        put("test.ini", std::string("[n]\nv=") + c.value + "\n");
        EXPECT_EQ(store_.get_int("n", "v", 99, "test.ini"), c.expected) << "value \"" << c.value << '"';
    }
}

TEST_F(ProfileTest, IntegerDefaultWhenFileSectionOrKeyIsMissing) {
    // The default goes in as a signed number and comes out unsigned, so -1 returns as 4294967295
    // and, below, -2 as 4294967294.
    EXPECT_EQ(store_.get_int("n", "v", -1, "absent.ini"), 4294967295u);
    put("test.ini", "[n]\nv=5\n");
    EXPECT_EQ(store_.get_int("other", "v", 17, "test.ini"), 17u);
    EXPECT_EQ(store_.get_int("n", "w", -2, "test.ini"), 4294967294u);
    // A null section, key or file name yields the default as well, although the file does hold [n]
    // v=5.
    EXPECT_EQ(store_.get_int(nullptr, "v", 3, "test.ini"), 3u);
    EXPECT_EQ(store_.get_int("n", nullptr, 3, "test.ini"), 3u);
    EXPECT_EQ(store_.get_int("n", "v", 3, nullptr), 3u);
    // Shows that the file was readable all along, so the defaults above came from the names asked
    // for and not from a failed read.
    EXPECT_EQ(store_.get_int("n", "v", 3, "test.ini"), 5u);
}

TEST_F(ProfileTest, NamesAndValuesFollowCaseBlankAndQuoteRules) {
    struct Case {
        const char* what;
        std::string file;
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"section case", "[Display]\nspeed=3\n", "DISPLAY", "speed", "3"},
        {"key case", "[d]\nSpeed=3\n", "d", "sPEED", "3"},
        {"non-ASCII bytes are not case folded", "[d]\n\xC9t\xE9=1\n", "d", "\xE9t\xE9", "<default>"},
        {"blanks inside brackets", "[ \tDisplay  ]\nspeed=3\n", "display", "speed", "3"},
        {"blanks around header", "  \t[Display]  \nspeed=3\n", "display", "speed", "3"},
        {"text after the bracket", "[Display] ; main\nspeed=3\n", "display", "speed", "3"},
        {"caller's names trimmed", "[Display]\nspeed=3\n", "  Display\t", " speed ", "3"},
        {"blanks around key and value", "[d]\n \t speed \t=  fast lane\t \n", "d", "speed", "fast lane"},
        {"vertical tab and form feed are blanks too", "[\fd\v]\n\vspeed\f=\f fast\v\n", "d", "speed", "fast"},
        {"double quotes stripped", "[d]\nv=\"a b\"\n", "d", "v", "a b"},
        {"single quotes stripped", "[d]\nv='a b'\n", "d", "v", "a b"},
        {"quotes stripped after trimming", "[d]\nv=  \" a \"  \n", "d", "v", " a "},
        {"only one pair stripped", "[d]\nv=\"\"x\"\"\n", "d", "v", "\"x\""},
        {"mismatched quotes kept", "[d]\nv=\"a'\n", "d", "v", "\"a'"},
        {"lone quote kept", "[d]\nv=\"\n", "d", "v", "\""},
        {"quote at one end kept", "[d]\nv=a\"\n", "d", "v", "a\""},
        {"first '=' splits", "[d]\nv=a=b\n", "d", "v", "a=b"},
        {"empty value is not the default", "[d]\nv=\n", "d", "v", ""},
        {"first matching section wins", "[d]\nv=1\n[D]\nv=2\nw=3\n", "d", "w", "<default>"},
        {"first matching key wins", "[d]\nV=1\nv=2\n", "d", "v", "1"},
        {"key of another section", "[a]\nv=1\n[b]\nw=2\n", "b", "v", "<default>"},
        {"line without '=' is no key", "[d]\nv\n", "d", "v", "<default>"},
        {"key before any section", "v=1\n[d]\nw=2\n", "d", "v", "<default>"},
        {"header without ']' is a plain line", "[d]\n[e\nv=1\n", "d", "v", "1"},
        {"CRLF lines", "[d]\r\nv=1\r\nw=2\r\n", "d", "v", "1"},
        {"no final newline", "[d]\nv=last", "d", "v", "last"},
        {"CR before end of file", "[d]\nv=last\r", "d", "v", "last"},
        {"UTF-8 BOM before first header", "\xEF\xBB\xBF[d]\nv=1\n", "d", "v", "1"},
        {"missing section", "[d]\nv=1\n", "e", "v", "<default>"},
        {"empty file", "", "d", "v", "<default>"},
    };
    for (const Case& c : cases) {
        put("test.ini", c.file);
        EXPECT_EQ(get(c.section, c.key), c.expected) << c.what;
    }
}

TEST_F(ProfileTest, StringBufferIsCutAndTerminated) {
    put("test.ini", "[d]\nname=Starlume\n");
    char buffer[8];

    // The size counts the terminator and the result doesn't: 5 bytes hold "Star" and its NUL, and
    // the call returns 4. A size of 1 leaves room for the NUL alone.
    EXPECT_EQ(store_.get_string("d", "name", "x", buffer, 5, "test.ini"), 4u);
    EXPECT_STREQ(buffer, "Star");
    EXPECT_EQ(store_.get_string("d", "name", "x", buffer, 1, "test.ini"), 0u);
    EXPECT_STREQ(buffer, "");
    // A default is cut by the same rule as a stored value: "fallback" has 8 letters, of which 7
    // fit beside the terminator.
    EXPECT_EQ(store_.get_string("d", "missing", "fallback", buffer, sizeof buffer, "test.ini"), 7u);
    EXPECT_STREQ(buffer, "fallbac");
    EXPECT_EQ(store_.get_string("d", "missing", nullptr, buffer, sizeof buffer, "test.ini"), 0u);
    EXPECT_STREQ(buffer, "");

    // Known contents show whether a call writes at all. With size 0 there is no room even for a
    // terminator, so the buffer must stay as it was.
    std::memcpy(buffer, "KEEPME!", 8);
    EXPECT_EQ(store_.get_string("d", "name", "x", buffer, 0, "test.ini"), 0u);
    EXPECT_STREQ(buffer, "KEEPME!");

    // A null section or key gives an empty string here and not the default "x", unlike get_int,
    // which returns its default for them.
    EXPECT_EQ(store_.get_string(nullptr, "name", "x", buffer, sizeof buffer, "test.ini"), 0u);
    EXPECT_STREQ(buffer, "");
    // The buffer is already empty from the previous call, so it is filled again to prove that the
    // next one writes its own terminator.
    std::memcpy(buffer, "KEEPME!", 8);
    EXPECT_EQ(store_.get_string("d", nullptr, "x", buffer, sizeof buffer, "test.ini"), 0u);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(store_.get_string("d", "name", "default", buffer, sizeof buffer, "absent.ini"), 7u);
    EXPECT_STREQ(buffer, "default");
}

// Both versions of the file have the same length and are written moments apart, so a cache that
// trusted file size or a coarse modification time would return the old value. Once the file is
// gone, the result is the default 0.
TEST_F(ProfileTest, ReadsSeeChangesMadeBehindTheirBack) {
    put("test.ini", "[d]\nv=1\n");
    EXPECT_EQ(store_.get_int("d", "v", 0, "test.ini"), 1u);
    put("test.ini", "[d]\nv=2\n");
    EXPECT_EQ(store_.get_int("d", "v", 0, "test.ini"), 2u);
    fs::remove(dir_ / "test.ini");
    EXPECT_EQ(store_.get_int("d", "v", 0, "test.ini"), 0u);
}

TEST_F(ProfileTest, JunkIsReadAsTextAndKeptOnWrite) {
    const std::string huge(1 << 20, 'x');
    // The s suffix applies to the whole run of adjacent literals and so keeps the NUL bytes, at
    // which a conversion from const char* would stop. "a\x00" and "b" are separate literals
    // because a hex escape takes in every hex digit that follows, and b is one. `head` ends after
    // the last key of [d], exactly where the added line must go.
    const std::string head = "\x01\xFF\x00\x7F\r\r\n"  // NUL bytes; a lone CR ends a line too
                             "=\x00\n"                   // a key line outside any section
                             "[\x00]\n"s +               // a section named by a NUL
                             huge + "\n[d]\nbin=a\x00" "b\nlong="s + huge + "\n";
    const std::string tail = "[e]\nv=1\n\x00\x00\x00"s;  // junk with no final newline
    const std::string junk = head + tail;
    put("test.ini", junk);

    char buffer[8];
    // The returned count includes the embedded NUL, so 3 bytes are compared as a std::string; a C
    // string comparison would stop after the "a".
    EXPECT_EQ(store_.get_string("d", "bin", "", buffer, sizeof buffer, "test.ini"), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
    // A value of 1 MiB is cut to the 7 bytes that fit, and the section after it is still found.
    EXPECT_EQ(store_.get_string("d", "long", "", buffer, sizeof buffer, "test.ini"), 7u);
    EXPECT_EQ(store_.get_int("e", "v", 0, "test.ini"), 1u);

    ASSERT_TRUE(store_.write_string("d", "added", "yes", "test.ini"));
    // The first line ends at its lone CR, so the added line does too. Compared as a whole: a diff
    // of the huge lines would drown the report.
    const std::string expected = head + "added=yes\r" + tail;
    const std::string after = contents("test.ini");
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected);
}

// ---- Writing ------------------------------------------------------------------------------------

TEST_F(ProfileTest, ReplacingAValueKeepsEveryOtherByte) {
    // The first matching line is rebuilt whole: its indent, the blanks around '=' and the text
    // after the value go, while the key keeps the file's spelling, "Speed", though the caller
    // writes "speed". The second [ display ] section is a shadowed copy and must not change. The
    // last line has no newline before the write and gets none after it.
    const std::string before =
        "\xEF\xBB\xBF; Starlume settings\n"
        "\n"
        "[Display]\n"
        "  Speed = fast ; comment stays with the old line\n"
        "   ; indented comment\n"
        "Colour =  \"red\"  \n"
        "\n"
        "[ display ]\n"
        "Speed=shadowed\n"
        "[Sound]\n"
        "Volume=7";
    put("test.ini", before);

    ASSERT_TRUE(store_.write_string("DISPLAY", "speed", "slow", "test.ini"));
    ASSERT_TRUE(store_.write_string("sound", "VOLUME", "3", "test.ini"));

    EXPECT_EQ(contents("test.ini"),
              "\xEF\xBB\xBF; Starlume settings\n"
              "\n"
              "[Display]\n"
              "Speed=slow\n"
              "   ; indented comment\n"
              "Colour =  \"red\"  \n"
              "\n"
              "[ display ]\n"
              "Speed=shadowed\n"
              "[Sound]\n"
              "Volume=3");
    EXPECT_EQ(get("Display", "Speed"), "slow");
}

TEST_F(ProfileTest, NewKeyGoesAfterTheLastKeyOfItsSection) {
    // Three places to insert: after y=2 but above the trailing note, directly below the header of
    // a section without keys, and after a last line without a newline. In the third, z=3 must
    // first be ended, or the two would join as "z=3w=4".
    put("test.ini",
        "[a]\n"
        "x=1\n"
        "; about y\n"
        "y=2\n"
        "; trailing note\n"
        "\n"
        "\n"
        "[empty]\n"
        "\n"
        "[last]\n"
        "z=3");

    ASSERT_TRUE(store_.write_string("A", "NewKey", "n", "test.ini"));
    ASSERT_TRUE(store_.write_string("empty", "k", "v", "test.ini"));
    ASSERT_TRUE(store_.write_string("last", "w", "4", "test.ini"));

    EXPECT_EQ(contents("test.ini"),
              "[a]\n"
              "x=1\n"
              "; about y\n"
              "y=2\n"
              "NewKey=n\n"
              "; trailing note\n"
              "\n"
              "\n"
              "[empty]\n"
              "k=v\n"
              "\n"
              "[last]\n"
              "z=3\n"
              "w=4\n");
}

TEST_F(ProfileTest, NewSectionGoesAtTheEndAfterABlankLine) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    // The blank line separates the new section from earlier text, so a new file or one holding
    // just a BOM gets none, and a file that already ends in a blank line gets no second one. "x=1"
    // without a newline needs two: one to end the line and one for the blank.
    const Case cases[] = {
        {"new file", "", "[New]\nKey=v\n"},
        {"BOM only", "\xEF\xBB\xBF", "\xEF\xBB\xBF[New]\nKey=v\n"},
        {"ends with a newline", "[a]\nx=1\n", "[a]\nx=1\n\n[New]\nKey=v\n"},
        {"no final newline", "[a]\nx=1", "[a]\nx=1\n\n[New]\nKey=v\n"},
        {"already ends with a blank line", "[a]\nx=1\n\n", "[a]\nx=1\n\n[New]\nKey=v\n"},
        {"comment only", "; hi\n", "; hi\n\n[New]\nKey=v\n"},
    };
    for (const Case& c : cases) {
        // Removing the file makes the first case start with no file at all, as an empty `before`
        // isn't written out.
        fs::remove(dir_ / "test.ini");
        if (!c.before.empty()) put("test.ini", c.before);
        ASSERT_TRUE(store_.write_string("New", "Key", "v", "test.ini")) << c.what;
        EXPECT_EQ(contents("test.ini"), c.after) << c.what;
    }
}

TEST_F(ProfileTest, LineEndingStyleOfTheFileIsKept) {
    // The second line of the expected text comes from the replacement, "y=3" from the insertion
    // below it and above the note, and the blank line with [b] from the new section. All the added
    // line ends are CRLF, the separating blank line included.
    put("crlf.ini", "[a]\r\nx=1\r\n; note\r\n");
    ASSERT_TRUE(store_.write_string("a", "x", "2", "crlf.ini"));
    ASSERT_TRUE(store_.write_string("a", "y", "3", "crlf.ini"));
    ASSERT_TRUE(store_.write_string("b", "z", "4", "crlf.ini"));
    EXPECT_EQ(contents("crlf.ini"), "[a]\r\nx=2\r\ny=3\r\n; note\r\n\r\n[b]\r\nz=4\r\n");

    put("lf.ini", "[a]\nx=1\r\n");  // style follows the first line only
    ASSERT_TRUE(store_.write_string("a", "y", "3", "lf.ini"));
    EXPECT_EQ(contents("lf.ini"), "[a]\nx=1\r\ny=3\n");
}

// Reads and writes split lines by one rule (CRLF, LF or a lone CR), so a written value reads back
// whatever line ends the file has, and the rest of the file stays as it was.
TEST_F(ProfileTest, WrittenValueReadsBackWhateverTheLineEnds) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const std::string added = "[Screen saver.Fireworks]\nNumRockets=3\n";
    // The first line end found decides the style of what is added, and existing lines keep theirs.
    // In the mixed case "Foo=bar\n" stays and the blank line after it is "\r\n". In "Foo=bar\n\r"
    // the lone CR is itself an empty line, so no other blank line is put before the new header.
    const Case cases[] = {
        {"LF", "; note\n[Other]\nFoo=bar\n", "; note\n[Other]\nFoo=bar\n\n" + added},
        {"CRLF", "; note\r\n[Other]\r\nFoo=bar\r\n",
         "; note\r\n[Other]\r\nFoo=bar\r\n\r\n[Screen saver.Fireworks]\r\nNumRockets=3\r\n"},
        {"CR only", "; note\r[Other]\rFoo=bar\r",
         "; note\r[Other]\rFoo=bar\r\r[Screen saver.Fireworks]\rNumRockets=3\r"},
        {"mixed, first line CRLF", "; note\r\n[Other]\rFoo=bar\n",
         "; note\r\n[Other]\rFoo=bar\n\r\n[Screen saver.Fireworks]\r\nNumRockets=3\r\n"},
        {"lone CR as the last byte", "[Other]\nFoo=bar\n\r", "[Other]\nFoo=bar\n\r" + added},
        {"no final line end", "; note\n[Other]\nFoo=bar", "; note\n[Other]\nFoo=bar\n\n" + added},
        {"CR only, no final line end", "; note\r[Other]\rFoo=bar",
         "; note\r[Other]\rFoo=bar\r\r[Screen saver.Fireworks]\rNumRockets=3\r"},
        {"BOM, CRLF", "\xEF\xBB\xBF; note\r\n[Other]\r\nFoo=bar\r\n",
         "\xEF\xBB\xBF; note\r\n[Other]\r\nFoo=bar\r\n\r\n[Screen saver.Fireworks]\r\nNumRockets=3\r\n"},
        {"BOM, CR only", "\xEF\xBB\xBF[Other]\rFoo=bar\r",
         "\xEF\xBB\xBF[Other]\rFoo=bar\r\r[Screen saver.Fireworks]\rNumRockets=3\r"},
        {"value replaced, CR only", "[Screen saver.Fireworks]\rNumRockets=1\r; note\r[Other]\rFoo=bar\r",
         "[Screen saver.Fireworks]\rNumRockets=3\r; note\r[Other]\rFoo=bar\r"},
        {"key added, CR only", "[Screen saver.Fireworks]\rSound=1\r; note\r[Other]\rFoo=bar\r",
         "[Screen saver.Fireworks]\rSound=1\rNumRockets=3\r; note\r[Other]\rFoo=bar\r"},
    };
    for (const Case& c : cases) {
        put("test.ini", c.before);
        ASSERT_TRUE(store_.write_string("Screen saver.Fireworks", "NumRockets", "3", "test.ini")) << c.what;
        EXPECT_EQ(contents("test.ini"), c.after) << c.what;
        // The default of 2 differs from the stored 3, so a value that was written but can't be
        // found again fails here. The check after it makes sure that the neighbouring section can
        // still be read too.
        EXPECT_EQ(store_.get_int("Screen saver.Fireworks", "NumRockets", 2, "test.ini"), 3u) << c.what;
        EXPECT_EQ(get("Other", "Foo"), "bar") << c.what;
    }
}

TEST_F(ProfileTest, DeletingKeysAndSections) {
    const std::string before =
        "[a]\n"
        "x=1\n"
        "y=2\n"
        "\n"
        "[B]\n"
        "; b's comment\n"
        "z=3\n"
        "\n"
        "[c]\n"
        "w=4\n";
    put("test.ini", before);

    // Deleting something that isn't there counts as success and leaves the bytes alone.
    ASSERT_TRUE(store_.write_string("a", "missing", nullptr, "test.ini"));
    ASSERT_TRUE(store_.write_string("missing", nullptr, nullptr, "test.ini"));
    EXPECT_EQ(contents("test.ini"), before);

    ASSERT_TRUE(store_.write_string("A", "X", nullptr, "test.ini"));
    // A null key removes the whole section, and the value passed with it has no effect. The
    // removal runs from the header up to the next one, taking the section's comment and its
    // trailing blank line along.
    ASSERT_TRUE(store_.write_string("b", nullptr, "ignored", "test.ini"));
    EXPECT_EQ(contents("test.ini"),
              "[a]\n"
              "y=2\n"
              "\n"
              "[c]\n"
              "w=4\n");
    EXPECT_EQ(get("a", "x"), "<default>");
    EXPECT_EQ(get("b", "z"), "<default>");

    // A deletion has nothing to do in a missing file, so it succeeds without creating one.
    ASSERT_TRUE(store_.write_string("a", "gone", nullptr, "absent.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "absent.ini"));
}

// Reads see the first copy of a section or key; a deletion removes every copy that would show
// through once the first is gone.
TEST_F(ProfileTest, DeletionsRemoveEveryCopyReadsWouldSee) {
    // Both x lines in the first [a] go, since removing x=1 alone would bring "X = 2" into view.
    // The x in the later [A] stays, because the first [a] still hides it. For b both sections go,
    // as the second would become the first.
    put("test.ini", "[a]\nx=1\nX = 2\ny=3\n[b]\nz=1\n[A]\nx=4\n[ b ]\nz=2\n");
    ASSERT_TRUE(store_.write_string("a", "x", nullptr, "test.ini"));
    EXPECT_EQ(get("a", "x"), "<default>");
    ASSERT_TRUE(store_.write_string("B", nullptr, nullptr, "test.ini"));
    EXPECT_EQ(get("b", "z"), "<default>");
    EXPECT_EQ(contents("test.ini"), "[a]\ny=3\n[A]\nx=4\n");
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
    ASSERT_TRUE(store_.write_string("Fireworks", "Rockets", "12", "new.ini"));
    ASSERT_TRUE(store_.write_string("fireworks", "TRAIL", "\"  long  \"", "new.ini"));
    ASSERT_TRUE(store_.write_string(" Fireworks ", " Empty ", "", "new.ini"));
    EXPECT_EQ(store_.get_int("FIREWORKS", "rockets", 0, "new.ini"), 12u);
    EXPECT_EQ(get("fireworks", "trail", "new.ini"), "\"  long  \"");
    EXPECT_EQ(get("fireworks", "empty", "new.ini"), "");
    EXPECT_EQ(contents("new.ini"), "[Fireworks]\nRockets=12\nTRAIL=\"\"  long  \"\"\nEmpty=\n");
}

// A value that reads would change (blanks or a pair of matching quotes at its ends) is stored
// inside one more pair of double quotes, which reads strip; any other is stored as it is. Each is
// written over an existing key, as a new key and into a new file.
TEST_F(ProfileTest, EveryValueReadsBackExactlyWhateverItsEnds) {
    struct Case {
        std::string value;
        std::string stored;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"a b", "a b"},
        {"", ""},
        {"\"q\"", "\"\"q\"\""},
        {"'q'", "\"'q'\""},
        {"\"\"", "\"\"\"\""},
        {"''", "\"''\""},
        {"\" x \"", "\"\" x \"\""},
        {" lead", "\" lead\""},
        {"trail\t", "\"trail\t\""},
        {"\fform feed\v", "\"\fform feed\v\""},
        {"\"", "\""},        // a lone quote reads as itself
        {"\"a'", "\"a'"},    // quotes that do not match are kept
        {"\"a", "\"a"},
        {"a\"", "a\""},
        {"'\\\xCF'", "\"'\\\xCF'\""},  // a stored password of three characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        put("test.ini", "[d]\nv=old\n");
        ASSERT_TRUE(store_.write_string("d", "v", c.value.c_str(), "test.ini"));
        ASSERT_TRUE(store_.write_string("d", "w", c.value.c_str(), "test.ini"));
        EXPECT_EQ(contents("test.ini"), "[d]\nv=" + c.stored + "\nw=" + c.stored + "\n");
        EXPECT_EQ(get("d", "v"), c.value);
        EXPECT_EQ(get("d", "w"), c.value);
        fs::remove(dir_ / "new.ini");
        ASSERT_TRUE(store_.write_string("d", "v", c.value.c_str(), "new.ini"));
        EXPECT_EQ(get("d", "v", "new.ini"), c.value);
    }
}

TEST_F(ProfileTest, UnstorableInputIsRefusedAndChangesNothing) {
    const std::string before = "[a]\nx=1\n";
    put("test.ini", before);
    EXPECT_FALSE(store_.write_string(nullptr, "x", "2", "test.ini"));
    EXPECT_FALSE(store_.write_string("a", "x", "2", nullptr));
    // Each refused text would read back as something else. A line break in a value starts a new
    // line, here a header "[evil]", and a lone CR ends a line as well. "[a]b]" would read as
    // section "a", and "x=y=2" as key "x" with the value "y=2". Key "[x" with value "]" would make
    // "[x=]", which is a header.
    EXPECT_FALSE(store_.write_string("a", "x", "2\n[evil]", "test.ini"));
    EXPECT_FALSE(store_.write_string("a", "x", "2\r", "test.ini"));
    EXPECT_FALSE(store_.write_string("a\nb", "x", "2", "test.ini"));
    EXPECT_FALSE(store_.write_string("a]b", "x", "2", "test.ini"));
    EXPECT_FALSE(store_.write_string("a", "x=y", "2", "test.ini"));
    EXPECT_FALSE(store_.write_string("a", "[x", "]", "test.ini"));
    EXPECT_EQ(contents("test.ini"), before);
    EXPECT_EQ(entries(dir_), std::set<std::string>{"test.ini"});
}

// ---- Sizes ---------------------------------------------------------------------------------------

// The bytes of `count` line breaks followed by a section that sets x to 5.
std::string LineBreaksThenAValue(size_t count) { return std::string(count, '\n') + "[a]\nx=5\n"; }

// Runs `check` in a child process whose address space may grow by `headroom` bytes at most: how
// it ended ("passed", "failed", "threw" or killed by a signal).
std::string RunWithAddressSpaceLimit(size_t headroom, const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::malloc_trim(0);  // what earlier tests freed goes back, so that the headroom is all there is
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlimit limit{pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) + headroom, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        try {
            ::_exit(check() ? 0 : 1);
        } catch (...) {
            ::_exit(2);  // not to the test's runner, which would go on with the next test in the child
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    const char* const endings[] = {"passed", "failed", "threw", "could not limit its address space"};
    return endings[std::min(WEXITSTATUS(status), 3)];
}

// Address sanitizer's allocator reserves its own address space and halts where an allocation fails.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif

// A file above the bound reads as the defaults without being read, and a write to it is refused
// and leaves it, however few or many its lines.
TEST_F(ProfileTest, FileAboveTheBoundReadsAsDefaultsAndIsNotWritten) {
    const std::string cases[] = {
        LineBreaksThenAValue(20 * 1000 * 1000),
        "[a]\nx=5\n" + std::string(kMostProfileBytes, 'x') + "\n",
    };
    for (const std::string& bytes : cases) {
        put("test.ini", bytes);
        EXPECT_EQ(profile_file_state(dir_ / "test.ini"), ProfileFileState::TooLarge) << bytes.size();
        EXPECT_EQ(store_.get_int("a", "x", 7, "test.ini"), 7u) << bytes.size();
        EXPECT_EQ(get("a", "x"), "<default>") << bytes.size();
        EXPECT_FALSE(store_.write_string("a", "x", "6", "test.ini")) << bytes.size();
        EXPECT_FALSE(store_.write_string("a", nullptr, nullptr, "test.ini")) << bytes.size();
        EXPECT_TRUE(contents("test.ini") == bytes) << bytes.size();
    }
    // Nor may a write take a file past the bound.
    const std::string nearly = "[a]\nx=" + std::string(kMostProfileBytes - 10, 'x') + "\n";
    put("test.ini", nearly);
    EXPECT_FALSE(store_.write_string("a", "y", "more than ten bytes", "test.ini"));
    EXPECT_TRUE(contents("test.ini") == nearly);
}

// A read or a write takes memory as the file's bytes do, not as its lines: a file of line breaks
// just within the bound is read and written in a few times its size, and one above it is not read.
TEST_F(ProfileTest, ManyLinesTakeNoMoreMemoryThanTheirBytes) {
    if (kAddressSanitized) GTEST_SKIP() << "the address sanitizer's allocator halts on a failed allocation";
    const size_t headroom = 64 << 20;
    put("huge.ini", LineBreaksThenAValue(20 * 1000 * 1000));
    const std::string within = LineBreaksThenAValue(kMostProfileBytes - 64);
    put("within.ini", within);
    EXPECT_EQ(RunWithAddressSpaceLimit(headroom, [&] { return store_.get_int("a", "x", 7, "huge.ini") == 7; }), "passed");
    EXPECT_EQ(RunWithAddressSpaceLimit(headroom, [&] {
                  return store_.get_int("a", "x", 7, "within.ini") == 5 && get("a", "x", "within.ini") == "5" &&
                         store_.write_string("a", "x", "6", "within.ini") && store_.get_int("a", "x", 7, "within.ini") == 6;
              }),
              "passed");
    EXPECT_EQ(contents("within.ini").size(), within.size());
}

// Out of memory, a read gives the defaults and a write returns FALSE and leaves the file.
TEST_F(ProfileTest, RunningOutOfMemoryReadsAsDefaultsAndWritesNothing) {
    if (kAddressSanitized) GTEST_SKIP() << "the address sanitizer's allocator halts on a failed allocation";
    const std::string bytes = "[a]\nx=5\n" + std::string(3 << 20, 'x') + "\n";
    put("test.ini", bytes);
    EXPECT_EQ(RunWithAddressSpaceLimit(1 << 20, [&] {
                  return store_.get_int("a", "x", 7, "test.ini") == 7 && get("a", "x") == "<default>" &&
                         !store_.write_string("a", "x", "6", "test.ini");
              }),
              "passed");
    EXPECT_TRUE(contents("test.ini") == bytes);
}

// ---- Files, directories and atomic replacement -------------------------------------------------

// A new profile file is made as any file the user makes (0666 less the umask); control.ini, which
// holds the stored password, only for its owner. New folders are the owner's alone.
TEST_F(ProfileTest, NewFilesFollowTheUmaskButControlIniIsTheOwners) {
    struct Case {
        mode_t umask;
        std::string file;
        mode_t expected;
    };
    const Case cases[] = {
        {022, "STLM-SCR.INI", 0644},
        {077, "STLM-SCR.INI", 0600},
        {002, "STLM-SCR.INI", 0664},
        {0, "STLM-SCR.INI", 0666},
        {0, "control.ini", 0600},
        {022, "CONTROL.INI", 0600},
        {0, (dir_ / "elsewhere" / "Control.Ini").string(), 0600},
        {0, "control.ini.old", 0666},
    };
    for (const Case& c : cases) {
        ProfileStore store(dir_ / "home" / "config");
        const ScopedUmask umask(c.umask);
        ASSERT_TRUE(store.write_string("a", "x", "1", c.file.c_str())) << c.file;
        const fs::path written = store.resolve(c.file.c_str());
        EXPECT_EQ(ModeOf(written), c.expected) << std::oct << c.file << " with umask " << c.umask;
        EXPECT_EQ(contents(written), "[a]\nx=1\n") << c.file;
        fs::remove(written);
    }
    EXPECT_EQ(ModeOf(dir_ / "home"), 0700u);
    EXPECT_EQ(ModeOf(dir_ / "home" / "config"), 0700u);
    EXPECT_EQ(ModeOf(dir_ / "elsewhere"), 0700u);
}

// control.ini holds the stored password: after any write only its owner may read it, whatever its
// mode was and whatever the umask. Through a link, the file linked to is the one replaced.
TEST_F(ProfileTest, ControlIniIsTheOwnersAfterEveryWrite) {
    struct Case {
        const char* what;
        mode_t umask;
        std::function<void()> prepare;
        fs::path written;  // the file that holds the contents
    };
    const Case cases[] = {
        {"an existing file of mode 0644", 022,
         [&] {
             put("control.ini", "[ScreenSaver]\nPassword=old\n");
             fs::permissions(dir_ / "control.ini", fs::perms(0644));
         },
         dir_ / "control.ini"},
        {"a link to a file of mode 0666", 022,
         [&] {
             put("shared.ini", "[ScreenSaver]\nPassword=old\n");
             fs::permissions(dir_ / "shared.ini", fs::perms(0666));
             fs::create_symlink("shared.ini", dir_ / "control.ini");
         },
         dir_ / "shared.ini"},
        {"a new file under umask 000", 0, [] {}, dir_ / "control.ini"},
        {"a new file under umask 0277", 0277, [] {}, dir_ / "control.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        c.prepare();
        {
            const ScopedUmask umask(c.umask);
            ASSERT_TRUE(store_.write_string("ScreenSaver", "Password", "new", "control.ini"));
        }
        EXPECT_EQ(ModeOf(c.written), 0600u);
        EXPECT_EQ(get("ScreenSaver", "Password", "control.ini"), "new");
        ASSERT_TRUE(store_.write_string("ScreenSaver", "Password", "newer", "control.ini"));
        EXPECT_EQ(ModeOf(c.written), 0600u);
        EXPECT_EQ(get("ScreenSaver", "Password", "control.ini"), "newer");
    }
}

TEST_F(ProfileTest, ExistingPermissionsAreKeptAndNoTemporaryFileRemains) {
    put("shared.ini", "[a]\nx=1\n");
    fs::permissions(dir_ / "shared.ini", fs::perms(0640));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store_.write_string("a", "x", std::to_string(i).c_str(), "shared.ini"));
    }
    ASSERT_TRUE(store_.write_string("b", "y", "new", "other.ini"));
    EXPECT_EQ(ModeOf(dir_ / "shared.ini"), 0640u);
    EXPECT_EQ(contents("shared.ini"), "[a]\nx=4\n");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"shared.ini", "other.ini"}));
}

TEST_F(ProfileTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    // The file is 107 bytes long, and so is its replacement, well over the limit of 64 set below.
    // The new text therefore can't be written in full, and the old file must survive that.
    const std::string before = "[a]\nx=" + std::string(100, 'o') + "\n";
    put("test.ini", before);
    BOOL written = TRUE;
    {
        // The limit has a scope of its own so that it covers the write and not the checks, which
        // may produce output themselves. `written` starts as TRUE, so the check for FALSE can't
        // pass by its initial value.
        FileSizeLimit limit(64);
        written = store_.write_string("a", "x", std::string(100, 'n').c_str(), "test.ini");
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(contents("test.ini"), before);
    EXPECT_EQ(entries(dir_), std::set<std::string>{"test.ini"});
}

TEST_F(ProfileTest, UnwritableLocationsFailWithoutHarm) {
    put("blocker", "not a directory\n");
    // A regular file stands where a folder is needed. This path also asks for a new folder beneath
    // it, while the next one has the file as its direct parent.
    const std::string blockedPath = (dir_ / "blocker" / "sub" / "test.ini").string();
    EXPECT_FALSE(store_.write_string("a", "x", "1", blockedPath.c_str()));
    const std::string underFile = (dir_ / "blocker" / "test.ini").string();
    EXPECT_FALSE(store_.write_string("a", "x", "1", underFile.c_str()));
    EXPECT_EQ(contents("blocker"), "not a directory\n");

    // A folder that bears the profile's name must be neither replaced nor emptied, and the file
    // inside shows that it wasn't.
    fs::create_directory(dir_ / "folder.ini");
    put("folder.ini/inside", "kept");
    EXPECT_FALSE(store_.write_string("a", "x", "1", "folder.ini"));
    EXPECT_EQ(contents("folder.ini/inside"), "kept");
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"blocker", "folder.ini"}));
    EXPECT_EQ(get("a", "x", "folder.ini"), "<default>");
}

// A read that blocks ends the test with SIGALRM instead of hanging it.
class Watchdog {
public:
    // A process has a single alarm, so a second Watchdog replaces the first one's time and the
    // first to end cancels it for both. Use one at a time.
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    // Cancels the pending alarm; otherwise it would go off in a later test and end the whole run.
    ~Watchdog() { ::alarm(0); }
};

// A FIFO, a folder or a link to one is never opened: reads give the defaults, writes return
// FALSE and leave it as it was.
TEST_F(ProfileTest, NonRegularFilesReadAsDefaultsAndAreLeftAlone) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // The watchdog below is set before the first access for that reason.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);
    fs::create_symlink("fifo.ini", dir_ / "link-to-fifo.ini");
    fs::create_directory(dir_ / "folder.ini");
    const Watchdog watchdog(30);
    for (const char* file : {"fifo.ini", "link-to-fifo.ini", "folder.ini"}) {
        EXPECT_EQ(get("a", "x", file), "<default>") << file;
        EXPECT_EQ(store_.get_int("a", "x", 7, file), 7u) << file;
        EXPECT_FALSE(store_.write_string("a", "x", "1", file)) << file;
        // Deleting a key that isn't there succeeds on a missing or regular file, so FALSE here
        // comes from the kind of file and not from the absent key.
        EXPECT_FALSE(store_.write_string("a", "x", nullptr, file)) << file;
    }
    // symlink_status looks at the entry itself, so a write that replaced the FIFO or the link with
    // a regular file would be noticed.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir_ / "fifo.ini")));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link-to-fifo.ini"));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.ini"));
    EXPECT_EQ(entries(dir_), (std::set<std::string>{"fifo.ini", "link-to-fifo.ini", "folder.ini"}));
}

TEST_F(ProfileTest, FileStatesTellWhatReadsAndWritesWillDo) {
    put("plain.ini", "[a]\n");
    put("blocker", "");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder.ini");
    fs::create_symlink("plain.ini", dir_ / "link.ini");
    fs::create_symlink("fifo.ini", dir_ / "link-to-fifo.ini");
    fs::create_symlink("nowhere.ini", dir_ / "dangling.ini");
    // Two links that name each other can't be followed to an end. That counts as Unreadable, apart
    // from a dangling link, whose target simply doesn't exist and which counts as Missing.
    fs::create_symlink("loop-b.ini", dir_ / "loop-a.ini");
    fs::create_symlink("loop-a.ini", dir_ / "loop-b.ini");
    const struct {
        const char* file;
        ProfileFileState expected;
    } cases[] = {
        {"plain.ini", ProfileFileState::Regular},         {"link.ini", ProfileFileState::Regular},
        {"absent.ini", ProfileFileState::Missing},        {"dangling.ini", ProfileFileState::Missing},
        {"blocker/x.ini", ProfileFileState::Missing},     {"fifo.ini", ProfileFileState::NotRegular},
        {"link-to-fifo.ini", ProfileFileState::NotRegular}, {"folder.ini", ProfileFileState::NotRegular},
        {"loop-a.ini", ProfileFileState::Unreadable},
    };
    const Watchdog watchdog(30);
    for (const auto& c : cases) EXPECT_EQ(profile_file_state(dir_ / c.file), c.expected) << c.file;
    // An unreadable file refuses writes, where a missing one would be created. Replacing the link
    // with a new file would lose what the user had set up.
    EXPECT_FALSE(store_.write_string("a", "x", "1", "loop-a.ini"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a.ini"));
}

// A linked settings file is written through its link; the link stays.
TEST_F(ProfileTest, LinkedFileIsWrittenThroughItsLink) {
    fs::create_directory(dir_ / "shared");
    put("shared/real.ini", "; shared\n[a]\nx=1\n");
    // A relative link target is looked up from the link's own folder, so this leads to
    // shared/real.ini under the test's directory. The listing at the end covers that folder, where
    // a temporary made beside the real file would be left.
    fs::create_symlink("shared/real.ini", dir_ / "STLM-SCR.INI");
    ASSERT_TRUE(store_.write_string("a", "x", "2", "STLM-SCR.INI"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "STLM-SCR.INI"));
    EXPECT_EQ(contents("shared/real.ini"), "; shared\n[a]\nx=2\n");
    EXPECT_EQ(store_.get_int("a", "x", 0, "STLM-SCR.INI"), 2u);
    EXPECT_EQ(entries(dir_ / "shared"), std::set<std::string>{"real.ini"});
}

// A file the user may not write (no write bits, as Windows' read-only attribute) is not replaced,
// for root too; a write that would change nothing still succeeds, as the value reads back.
TEST_F(ProfileTest, ReadOnlyFileIsNotReplaced) {
    const std::string before = "[a]\nx=1\n";
    put("test.ini", before);
    fs::permissions(dir_ / "test.ini", fs::perms(0444));
    EXPECT_FALSE(store_.write_string("a", "x", "2", "test.ini"));
    EXPECT_FALSE(store_.write_string("a", "x", nullptr, "test.ini"));
    EXPECT_TRUE(store_.write_string("a", "x", "1", "test.ini"));
    EXPECT_EQ(contents("test.ini"), before);
    EXPECT_EQ(ModeOf(dir_ / "test.ini"), 0444u);
    EXPECT_EQ(get("a", "x"), "1");
    EXPECT_EQ(entries(dir_), std::set<std::string>{"test.ini"});
}

// Writers killed at every point of a write: the file is always the old or the new one whole, and
// the temporaries they leave are swept by the next writer, so none remain after a normal write.
TEST_F(ProfileTest, KilledWritersLeaveTheFileWholeAndNoStrays) {
    // Small, as settings are: most of a write's time is then between making its temporary and
    // renaming it, where a kill leaves a stray.
    const std::string head = "; Starlume\n[Screen saver.Fireworks]\nRockets=1\nNumSparks=250\n[a]\nx=";
    put("test.ini", head + "start\n");
    // Accepts the planted value or a counter in digits, followed by the newline. A file cut inside
    // the head, in the value before its newline, or right after "x=" fails. `head` ends in '=', so
    // a text that passes the first test and ends in a newline is longer than the head, and the
    // length minus 1 can't go below zero.
    const auto whole = [&](const std::string& bytes) {
        if (!bytes.starts_with(head) || !bytes.ends_with('\n')) return false;
        const std::string value = bytes.substr(head.size(), bytes.size() - head.size() - 1);
        return value == "start" || (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos);
    };
    // The delay before the kill is round * 97 mod 3000 microseconds: 0, 97, 194 and so on up to
    // 2910, then 7, 104. The steps spread the kills over different moments of a write. The file
    // isn't reset between rounds, so strays and values carry over to the next writer.
    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child loops until it is killed, so it never returns into googletest or runs
            // TearDown, which would delete the directory under the parent.
            for (unsigned i = 0;; ++i) {
                store_.write_string("a", "x", std::to_string(i).c_str(), "test.ini");
                // One byte after the first write tells the parent that writing has begun, so the
                // kill can't come before the child has done anything.
                if (i == 0) (void)!::write(ready[1], "w", 1);
            }
        }
        ::close(ready[1]);
        char written = 0;
        // The parent has closed its own write end by now. If the child dies early, the pipe has no
        // writer left and read returns 0 instead of waiting forever.
        const bool started = ::read(ready[0], &written, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(round * 97 % 3000));  // kills land at different points
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);  // reaped: its process id is gone, its temporaries strays
        // Checked after the child has been killed and reaped, because a failed ASSERT leaves the
        // test at once and would otherwise leave the endless writer running.
        ASSERT_TRUE(started) << "round " << round;
        ASSERT_TRUE(whole(contents("test.ini"))) << "round " << round;
    }
    ASSERT_TRUE(store_.write_string("a", "x", "final", "test.ini"));
    EXPECT_TRUE(contents("test.ini") == head + "final\n");
    EXPECT_EQ(entries(dir_), std::set<std::string>{"test.ini"});
}

TEST_F(ProfileTest, FileNamesResolve) {
    // The mapping is found whatever the case of the name asked for, and it takes precedence over
    // the store's directory.
    store_.map_file("Starlume.INI", dir_ / "mapped" / "real.ini");
    EXPECT_EQ(store_.resolve("starlume.ini"), dir_ / "mapped" / "real.ini");
    EXPECT_EQ(store_.resolve("plain.ini"), dir_ / "plain.ini");
    EXPECT_EQ(store_.resolve("/etc/x.ini"), fs::path("/etc/x.ini"));
    // A name that contains a folder is returned unchanged and isn't placed under the store's
    // directory, so it depends on the working directory. The Windows-style path below is passed
    // through in the same way.
    EXPECT_EQ(store_.resolve("sub/x.ini"), fs::path("sub/x.ini"));
    EXPECT_EQ(store_.resolve("C:\\x.ini"), fs::path("C:\\x.ini"));

    // The folder "mapped" doesn't exist yet, so the write must create it. Reading goes through the
    // same mapping, and the last check shows that no second file was made under the name the
    // caller used.
    ASSERT_TRUE(store_.write_string("a", "x", "9", "STARLUME.ini"));
    EXPECT_EQ(contents(dir_ / "mapped" / "real.ini"), "[a]\nx=9\n");
    EXPECT_EQ(store_.get_int("a", "x", 0, "Starlume.ini"), 9u);
    EXPECT_FALSE(fs::exists(dir_ / "STARLUME.ini"));
}

}  // namespace
}  // namespace starlume
