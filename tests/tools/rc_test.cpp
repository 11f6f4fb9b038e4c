// starlume-rc: scripts compiled into string and binary tables, blocks skipped, faults reported
// at their line, and the C++ it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rc_lexer.h"
#include "rc_output.h"
#include "rc_parser.h"
#include "rc_source.h"

namespace starlume::rc {
namespace {

namespace fs = std::filesystem;

using StringRow = std::pair<unsigned, std::string>;
using BinaryRow = std::tuple<std::string, std::string, unsigned, std::string>;  // type, name, id, data

// Turns the entries into pairs that EXPECT_EQ can compare and print. The order is kept, so the
// tests check the order of the table as well as its contents.
std::vector<StringRow> Strings(const CompiledScript& script) {
    std::vector<StringRow> rows;
    for (const StringEntry& entry : script.strings) rows.emplace_back(entry.id, entry.text);
    return rows;
}

// Does the same for binary entries, as tuples of type, name, id and data, again in the order of
// the table.
std::vector<BinaryRow> Binaries(const CompiledScript& script) {
    std::vector<BinaryRow> rows;
    for (const BinaryEntry& entry : script.binaries) rows.emplace_back(entry.type, entry.name, entry.id, entry.data);
    return rows;
}

// Compiles scripts from real files, because includes and resource files are looked up on disk.
// Helpers put the files into a folder that belongs to the test.
class RcScriptTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // The suite, test and process id in the name keep tests that run at the same time out of
        // each other's files. The same name can still come back in a later run, so anything left
        // there is removed first.
        dir_ = fs::temp_directory_path() / (std::string(test->test_suite_name()) + "_" + test->name() + "_" +
                                            std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& content) {
        const fs::path path = dir_ / name;
        // Creates missing folders on the way, so a test can write "sub/ids.h" without further
        // steps.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Each call overwrites test.rc, so a test can compile many scripts in turn, and faults in the
    // script itself are expected under that file name.
    CompiledScript compile(const std::string& script) { return CompileScript(write("test.rc", script)); }

    fs::path dir_;
};

TEST_F(RcScriptTest, ResolvesDefinesFromIncludedHeadersAndTheScript) {
    write("sub/ids.h",
          "#pragma once\n"
          "#ifndef IDS_H\n"
          "#define IDS_H\n"
          "// a line comment\n"
          "/* a block comment\n"
          "#define IDS_HIDDEN 7 */\n"
          "#define IDS_DECIMAL 1000\n"
          "#define IDS_HEX 0x3E9  // 1001\n"
          "#define IDS_PAREN (1002)\n"
          "#define IDS_HEX_PAREN ( 0x3eb )\n"
          "#include \"more.h\"\n"  // beside ids.h, not beside the script
          "#endif\n");
    write("sub/more.h", "#define IDS_NESTED 1004\n");
    const CompiledScript script = compile(
        "#include \"sub/ids.h\"\n"
        "#define IDS_LOCAL 1005\n"
        "STRINGTABLE\n"
        "BEGIN\n"
        "    IDS_LOCAL \"local\"\n"
        "    IDS_HEX_PAREN \"hex paren\"\n"
        "    IDS_DECIMAL \"decimal\"\n"
        "    IDS_HEX \"hex\"\n"
        "    IDS_PAREN \"paren\"\n"
        "    IDS_NESTED \"nested\"\n"
        "    7 \"seven\"\n"
        "END\n");
    // The ids come out in ascending order although the script lists 1005 first and 7 last. The two
    // hexadecimal defines are 0x3E9 = 1001 and 0x3eb = 1003, one bare and one in parentheses with
    // spaces.
    const std::vector<StringRow> expected = {{7, "seven"},       {1000, "decimal"}, {1001, "hex"}, {1002, "paren"},
                                             {1003, "hex paren"}, {1004, "nested"}, {1005, "local"}};
    EXPECT_EQ(Strings(script), expected);

    // The define inside the block comment does not exist.
    EXPECT_THROW(compile("#include \"sub/ids.h\"\nSTRINGTABLE { IDS_HIDDEN \"x\" }\n"), ScriptError);
}

TEST_F(RcScriptTest, AcceptsEveryStringTableForm) {
    const CompiledScript script = compile(
        "STRINGTABLE DISCARDABLE\n"
        "BEGIN\n"
        "    20 \"no comma\"\n"
        "    10, \"comma\"\n"
        "END\n"
        "stringtable moveable pure\n"
        "LANGUAGE 9, 1\n"
        "{\n"
        "    15, \"braces, lower-case keywords\"\n"
        "}\n");
    // Both tables end up in one list ordered by id: 20 and 10 from the first and 15 from the
    // second give 10, 15, 20.
    const std::vector<StringRow> expected = {{10, "comma"}, {15, "braces, lower-case keywords"}, {20, "no comma"}};
    EXPECT_EQ(Strings(script), expected);
}

TEST_F(RcScriptTest, DecodesStringEscapesAndDoubledQuotes) {
    // The left side is a raw string with the spelling in the script, the right side the bytes it
    // must become. In \x41\x62c the c is a hexadecimal digit too, but it stays a letter, so a
    // hexadecimal escape ends after two digits. The case with a NUL inside gives its length of 7,
    // as the text would otherwise end at the NUL. Bytes of UTF-8 pass through unchanged, escaped
    // or not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("line\nfeed")", "line\nfeed"},
        {R"("tab\there\r")", "tab\there\r"},
        {R"("back\\slash")", "back\\slash"},
        {R"("say \"hi\"")", "say \"hi\""},
        {R"("say ""hi""")", "say \"hi\""},
        {R"("""")", "\""},
        {R"("")", ""},
        {R"("nul\0end")", std::string("nul\0end", 7)},
        {R"("\x41\x62c")", "Abc"},
        {R"("\101\60\0012")", "A0\001" "2"},  // an octal escape takes at most three digits
        {R"("caf\303\251 café")", "caf\xC3\xA9 caf\xC3\xA9"},
    };
    std::string script = "STRINGTABLE\nBEGIN\n";
    // The position of a case serves as its string id, and the table is ordered by id, so
    // compiled.strings[i] belongs to cases[i].
    for (size_t i = 0; i < cases.size(); ++i) script += std::to_string(i) + " " + cases[i].first + "\n";
    script += "END\n";

    const CompiledScript compiled = compile(script);
    // Stops the test if a string is missing, since the loop below would read past the end.
    ASSERT_EQ(compiled.strings.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(compiled.strings[i].text, cases[i].second);
    }
}

TEST_F(RcScriptTest, BinaryResourcesTakeFileBytesUnderNamesOrIds) {
    // The explicit length of 11 keeps the NUL after RIFF and what follows it. NUL and 0xFF in the
    // data would expose code that treats a resource as text.
    const std::string bang("RIFF\0\x01\xFFWAVE", 11);
    write("res/sounds/bang.wav", bang);
    write("res/sounds/empty.bin", "");
    // The script sits in a subfolder: its file names are relative to it, not to the current folder.
    const fs::path rc = write("res/app.rc",
                              "#define IDI_APP 100\n"
                              "#define MY_TYPE 300\n"
                              "IDI_APP ICON \"sounds/bang.wav\"\n"
                              "bang WAVE DISCARDABLE \"sounds/bang.wav\"\n"
                              "ID_Pop wave PRELOAD MOVEABLE \"sounds/empty.bin\"\n"
                              "7 \"MyData\" \"sounds/bang.wav\"\n"
                              "Sound MY_TYPE \"sounds/bang.wav\"\n"
                              "Sound 5 \"sounds/empty.bin\"\n");
    // Binary resources stay in the order of the script, unlike strings. Names and types come out
    // in upper case, and a resource with a name has the id 0, while one with a number has an empty
    // name. A numeric type is spelled with a #, whether written as 5 or through a define such as
    // MY_TYPE, which gives #300. Load options such as DISCARDABLE leave no trace.
    const std::vector<BinaryRow> expected = {
        {"ICON", "", 100, bang},      {"WAVE", "BANG", 0, bang},   {"WAVE", "ID_POP", 0, ""},
        {"MYDATA", "", 7, bang},      {"#300", "SOUND", 0, bang},  {"#5", "SOUND", 0, ""},
    };
    EXPECT_EQ(Binaries(CompileScript(rc)), expected);
}

// The skipped blocks hold things that could upset the counting of BEGIN and END: a BEGIN in a
// comment, a brace and an END inside quoted text, and blocks within blocks. One dialog uses braces
// instead of the words. The two statements at the end are compiled only if skipping stopped at the
// right place, neither too early nor too late.
TEST_F(RcScriptTest, SkipsBlocksNotCompiledYet) {
    write("a.bin", "data");
    const CompiledScript script = compile(
        "LANGUAGE 9, 1\n"
        "/* BEGIN in a comment */\n"
        "1 VERSIONINFO\n"
        " FILEVERSION 1,0,0,1\n"
        " FILEFLAGSMASK 0x3fL\n"
        "BEGIN\n"
        "    BLOCK \"StringFileInfo\"\n"
        "    BEGIN\n"
        "        BLOCK \"040904b0\"\n"
        "        BEGIN\n"
        "            VALUE \"FileDescription\", \"Fireworks { END\"\n"
        "        END\n"
        "    END\n"
        "    BLOCK \"VarFileInfo\"\n"
        "    BEGIN\n"
        "        VALUE \"Translation\", 0x409, 1200\n"
        "    END\n"
        "END\n"
        "IDD_SETUP DIALOG DISCARDABLE 0, 0, 200, 100\n"
        "STYLE DS_MODALFRAME | WS_POPUP\n"
        "CAPTION \"Begin here\"\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "BEGIN\n"
        "    DEFPUSHBUTTON \"OK\", IDOK, 10, 10, 50, 14\n"
        "    CONTROL \"\", 101, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 80, 10\n"
        "END\n"
        "IDD_ABOUT DIALOGEX 0, 0, 100, 50\n"
        "{\n"
        "    LTEXT \"x\", -1, 1, 1, 10, 10\n"
        "}\n"
        "STRINGTABLE BEGIN 1 \"after the blocks\" END\n"
        "after WAVE \"a.bin\"\n");
    EXPECT_EQ(Strings(script), (std::vector<StringRow>{{1, "after the blocks"}}));
    EXPECT_EQ(Binaries(script), (std::vector<BinaryRow>{{"WAVE", "AFTER", 0, "data"}}));
}

TEST_F(RcScriptTest, ReportsFaultsAtTheirFileAndLine) {
    write("ids.h", "#define IDS_ONE 1\n#define NOT_A_NUMBER \"text\"\n");
    // Includes itself, so the fault is expected in the header at the line of its #include, not in
    // test.rc.
    write("self.h", "#include \"self.h\"\n");
    write("bad.h", "#define GOOD 1\n#define BAD \"open\n");
    write("a.bin", "data");
    // One script with the place and the beginning of the message it must give. Lines count from 1.
    struct Case {
        std::string script;
        std::string file;
        int line;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"STRINGTABLE\nBEGIN\n  IDS_MISSING \"x\"\nEND\n", "test.rc", 3, "unknown symbol 'IDS_MISSING'"},
        {"STRINGTABLE\nBEGIN\n  1 \"open\nEND\n", "test.rc", 3, "unterminated string: missing closing quote"},
        {"\nSTRINGTABLE\nBEGIN\n  1 \"a\"\n", "test.rc", 2, "unterminated STRINGTABLE block: missing END"},
        {"\n\nIDD_X DIALOG 0, 0, 10, 10\nBEGIN\n BEGIN\nEND\n", "test.rc", 3, "unterminated DIALOG block: missing END"},
        {"1 VERSIONINFO\n FILEVERSION 1,0,0,1\n", "test.rc", 1, "unterminated VERSIONINFO block: missing BEGIN"},
        {"a WAVE \"a.bin\"\n/* open\n", "test.rc", 2, "unterminated comment: missing */"},
        {"\nsnd WAVE \"nope.wav\"\n", "test.rc", 2, "cannot open '"},
        {"\n#include \"nope.h\"\n", "test.rc", 2, "cannot open '"},
        {"#include <windows.h>\n", "test.rc", 1, "only #include \"file\" is supported, not #include <file>"},
        {"#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n  1 \"a\"\n  IDS_ONE \"b\"\nEND\n", "test.rc", 5,
         "duplicate string id 1 (first defined at "},
        {"a WAVE \"a.bin\"\nA WAVE \"a.bin\"\n", "test.rc", 2, "duplicate resource WAVE A (first defined at "},
        {"#include \"ids.h\"\nSTRINGTABLE { NOT_A_NUMBER \"x\" }\n", "test.rc", 2,
         "'NOT_A_NUMBER' is not defined as a number"},
        {"STRINGTABLE { 65536 \"x\" }\n", "test.rc", 1, "id 65536 is out of range (0 to 65535)"},
        {"STRINGTABLE {\n 1 \"\\q\" }\n", "test.rc", 2, "unknown escape \\q"},
        {"STRINGTABLE { 12ab \"x\" }\n", "test.rc", 1, "bad number '12ab'"},
        {"STRINGTABLE\nFOO\n", "test.rc", 2, "expected BEGIN after STRINGTABLE, found 'FOO'"},
        {"STRINGTABLE { 1 2 }\n", "test.rc", 1, "expected a quoted string after string id 1, found number 2"},
        {"\"stray\"\n", "test.rc", 1, "expected a resource statement, found a string"},
        {"#define A 1\n#define A 2\n", "test.rc", 2, "'A' is already defined differently at "},
        {"#include \"self.h\"\n", "self.h", 1, "recursive #include of '"},
        {"#include \"bad.h\"\n", "bad.h", 2, "unterminated string: missing closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // An exception of another type is not caught here; GoogleTest then fails the test and the
        // remaining cases do not run.
        try {
            compile(c.script);
            ADD_FAILURE() << "compiled without an error";
        } catch (const ScriptError& error) {
            // The folder differs from run to run, so just the last part of the path is compared.
            EXPECT_EQ(fs::path(error.where().file).filename(), c.file);
            EXPECT_EQ(error.where().line, c.line);
            // Compares as much of the message as the case gives. Some messages go on with a path
            // in the temporary folder, so those cases stop before it.
            EXPECT_EQ(error.reason().substr(0, c.reason.size()), c.reason);
            // The full text has the form file:line: reason, so the first case ends in test.rc:3:
            // unknown symbol 'IDS_MISSING'.
            EXPECT_EQ(std::string(error.what()),
                      error.where().file + ":" + std::to_string(c.line) + ": " + error.reason());
        }
    }
}

// Compiles the script that STARLUME_SCRNCORE_RC points to, not one written by the test. A string
// or sound added, removed or renamed there has to be changed in the lists below as well.
TEST(RcProgramScript, CompilesTheProgramsStringsIconAndSounds) {
    const fs::path rc = STARLUME_SCRNCORE_RC;
    const CompiledScript script = CompileScript(rc);

    const std::vector<StringRow> expected_strings = {
        {1, "Starlume: Fireworks"},  // the name the Windows display settings show
        {1000, "PWProtected"},
        {1001, "control.ini"},
        {1002, "ScreenSaver"},
        {1003, "Password"},
        {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
        {1005, "Change Password"},
        {1006, "The value for Old Password is not correct.\n\nCheck your screen-saver password, and then try again."},
        {1007, "ScreenSaver.------"},
        {1008,
         "Not enough memory to start Help.\n\nQuit one or more applications to increase available memory, and then "
         "try again."},
        {1009, "control.hlp"},
    };
    EXPECT_EQ(Strings(script), expected_strings);

    const std::vector<std::pair<std::string, std::string>> sounds = {
        {"ID_BANG1", "bang1.wav"}, {"ID_BANG2", "bang2.wav"},     {"ID_POP", "pop.wav"},
        {"ID_SPARKLE", "sparkle.wav"}, {"ID_FOUNTAIN", "fountain.wav"}};
    // The icon is checked by type and id alone; its bytes are not compared.
    auto isIcon = [](const BinaryEntry& e) { return e.type == "ICON" && e.id == 100; };
    EXPECT_EQ(std::count_if(script.binaries.begin(), script.binaries.end(), isIcon), 1);
    std::vector<BinaryEntry> waves;
    // Copying keeps the order of the script, and the loop below pairs sounds by position. Moving a
    // WAVE statement in the script therefore needs the same move in `sounds`.
    std::copy_if(script.binaries.begin(), script.binaries.end(), std::back_inserter(waves),
                 [](const BinaryEntry& e) { return e.type == "WAVE"; });
    ASSERT_EQ(waves.size(), sounds.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        const BinaryEntry& entry = waves[i];
        EXPECT_EQ(entry.type, "WAVE");
        EXPECT_EQ(entry.name, sounds[i].first);
        // ReadWholeFile returns an optional. If the sound file cannot be read it is empty and
        // equals no data, so the comparison fails instead of passing on two empty values.
        EXPECT_EQ(entry.data, ReadWholeFile(rc.parent_path() / "sounds" / sounds[i].second));
    }
}

TEST(RcOutput, SpellsBytesAsSafeStringLiterals) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", R"("plain text")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\001" "2", R"("\0012")"},  // three digits, so the following '2' stays a character
        {std::string("\0" "7", 2), R"("\0007")"},
        {"line\n", R"("line\012")"},
        {"\xC3\xA9\x7F", R"("\303\251\177")"},
        {"?\?=", R"("\077\077=")"},
    };
    for (const auto& [bytes, literal] : cases) EXPECT_EQ(CppStringLiteral(bytes), literal);
}

TEST(RcOutput, LiteralsReadBackToTheSameBytes) {
    // Builds 512 bytes: each value from 0 to 255 with a decimal digit after it. An escape shorter
    // than three digits could swallow that digit; byte 1, for instance, is followed by '1' and
    // must be written \0011.
    std::string every_byte;
    for (int byte = 0; byte < 256; ++byte) {
        every_byte += static_cast<char>(byte);
        every_byte += static_cast<char>('0' + byte % 10);  // a digit after each escape
    }
    // Reads the literal with the script lexer, so the escapes that CppStringLiteral writes must be
    // ones the lexer understands in the same way. A change to either side shows up here.
    Lexer lexer("literal", CppStringLiteral(every_byte));
    const Token token = lexer.next();
    ASSERT_EQ(token.kind, TokenKind::String);
    EXPECT_EQ(token.text, every_byte);
}

TEST_F(RcScriptTest, WritesTheOutputOnlyWhenItChanges) {
    // The folder "gen" does not exist yet, so the first write has to create it.
    const fs::path output = dir_ / "gen" / "resources.cpp";
    // Gives a missing file a text of its own, so that it cannot be mistaken for an empty one.
    const auto read = [&] { return ReadWholeFile(output).value_or("<missing>"); };

    EXPECT_TRUE(WriteIfChanged(output, "first"));
    EXPECT_EQ(read(), "first");

    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Moves the file's time back by a day. A second write straight after the first could carry the
    // same time on a coarse clock and go unnoticed; against a day-old time it cannot.
    fs::last_write_time(output, long_ago);
    EXPECT_FALSE(WriteIfChanged(output, "first"));
    EXPECT_EQ(fs::last_write_time(output), long_ago);

    EXPECT_TRUE(WriteIfChanged(output, "second"));
    EXPECT_EQ(read(), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "gen"), fs::directory_iterator{}), 1)
        << "no temporary is left beside the output";
}

TEST_F(RcScriptTest, ReportsAnOutputThatCannotBeWritten) {
    // A regular file stands where the folder should be. This fails for any user, whereas a folder
    // without write permission would not stop a test run as root.
    const fs::path blocker = write("blocker", "a file where a folder should be");
    EXPECT_THROW(WriteIfChanged(blocker / "resources.cpp", "content"), ScriptError);
}

}  // namespace
}  // namespace starlume::rc
