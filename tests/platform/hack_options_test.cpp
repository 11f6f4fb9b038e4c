// starlume-hack's command line, the window it chooses, and the settings it reads.
#include "platform/xscreensaver/hack_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/kernel/profile.h"
#include "settings/settings.h"

namespace starlume {
namespace {

namespace fs = std::filesystem;
using Overrides = std::map<std::string, WORD>;

// Takes the arguments by value, so putting the program's name in front leaves the caller's list
// alone. {"-root"} becomes an argc of 2 with "-root" at index 1. No null pointer closes the array,
// so the count is its only bound.
HackOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "starlume-hack");
    return ParseHackOptions(static_cast<int>(args.size()), args.data());
}

// One accepted command line and all that must come of it. windowId is 0 in the rows whose target
// is not WindowId, and overrides is the whole map, so a key too many fails as surely as one
// missing.
struct GoodLine {
    std::vector<const char*> args;
    HackTarget target;
    unsigned long windowId;
    Overrides overrides;
};

TEST(HackOptions, CommandLinesTheModuleRuns) {
    // The rows pin how options combine. Sound is 0 unless -sound asks for it, so each row names
    // it. Of an option and its "-no-" form the later one wins, but -window-id beats -root in
    // either order. An option's name need not be its key: -fountains sets Candles, and -grey-smoke
    // sets two keys at once.
    const GoodLine lines[] = {
        {{}, HackTarget::OwnWindow, 0, {{"Sound", 0}}},
        {{"-root"}, HackTarget::Root, 0, {{"Sound", 0}}},
        {{"--root"}, HackTarget::Root, 0, {{"Sound", 0}}},
        {{"-window-id", "0x1a"}, HackTarget::WindowId, 26, {{"Sound", 0}}},
        {{"-window-id", "4194311"}, HackTarget::WindowId, 4194311, {{"Sound", 0}}},
        {{"-window-id", "42", "-root"}, HackTarget::WindowId, 42, {{"Sound", 0}}},
        {{"-root", "-window-id", "0X2A"}, HackTarget::WindowId, 42, {{"Sound", 0}}},
        {{"-no-rockets"}, HackTarget::OwnWindow, 0, {{"Rockets", 0}, {"Sound", 0}}},
        {{"-no-rockets", "-rockets"}, HackTarget::OwnWindow, 0, {{"Rockets", 1}, {"Sound", 0}}},
        {{"-fountains", "-no-fountains"}, HackTarget::OwnWindow, 0, {{"Candles", 0}, {"Sound", 0}}},
        {{"-no-sparkles", "--sparkles"}, HackTarget::OwnWindow, 0, {{"Sparkles", 1}, {"Sound", 0}}},
        {{"-grey-smoke"}, HackTarget::OwnWindow, 0, {{"SmokeGrey", 1}, {"SmokeNone", 0}, {"Sound", 0}}},
        {{"-sparks", "50", "-fireworks", "3"}, HackTarget::OwnWindow, 0,
         {{"NumSparks", 50}, {"NumRockets", 3}, {"Sound", 0}}},
        {{"-sparks", "500", "-fireworks", "1", "-root"}, HackTarget::Root, 0,
         {{"NumSparks", 500}, {"NumRockets", 1}, {"Sound", 0}}},
        {{"-sound"}, HackTarget::OwnWindow, 0, {{"Sound", 1}}},
        {{"-sound", "-no-sound"}, HackTarget::OwnWindow, 0, {{"Sound", 0}}},
        {{"--sound", "-root"}, HackTarget::Root, 0, {{"Sound", 1}}},
    };
    for (const GoodLine& line : lines) {
        // The joined arguments label a failure with its row; the first row has none, so its label
        // is empty.
        std::string text;
        for (const char* arg : line.args) text += std::string(arg) + " ";
        SCOPED_TRACE(text);
        const HackOptions options = Parse(line.args);
        EXPECT_EQ(options.target, line.target);
        EXPECT_EQ(options.windowId, line.windowId);
        EXPECT_EQ(options.overrides, line.overrides);
        EXPECT_FALSE(options.help);
    }
    EXPECT_TRUE(Parse({"-help"}).help);
    EXPECT_TRUE(Parse({"--help"}).help);
    EXPECT_TRUE(Parse({"-root", "-h"}).help);
}

TEST(HackOptions, BadCommandLinesSayWhyOnOneLine) {
    // Each reason is looked for as a part of the message, so the short rows pin only the quoted
    // value. 65636 is there because it is 65536 + 100: cut down to 16 bits it would be 100 and
    // pass as in range. The last row puts the bad value between two good options.
    const std::pair<std::vector<const char*>, const char*> lines[] = {
        {{"-bogus"}, "unknown option \"-bogus\""},
        {{"root"}, "unknown option \"root\""},
        {{"-"}, "unknown option \"-\""},
        {{"--"}, "unknown option \"--\""},
        {{"---root"}, "unknown option \"---root\""},
        {{"-Root"}, "unknown option \"-Root\""},
        {{"-sparks"}, "-sparks needs a whole number from 50 to 500"},
        {{"-sparks", "49"}, "-sparks takes a whole number from 50 to 500, not \"49\""},
        {{"-sparks", "501"}, "-sparks takes a whole number from 50 to 500, not \"501\""},
        {{"-sparks", ""}, "-sparks takes a whole number from 50 to 500, not \"\""},
        {{"-sparks", "+100"}, "not \"+100\""},
        {{"-sparks", "100 "}, "not \"100 \""},
        {{"-sparks", "65636"}, "not \"65636\""},
        {{"-sparks", "99999999999999999999"}, "not \"99999999999999999999\""},
        {{"-fireworks", "0"}, "-fireworks takes a whole number from 1 to 3, not \"0\""},
        {{"-fireworks", "4"}, "not \"4\""},
        {{"-fireworks", "-1"}, "not \"-1\""},
        {{"-fireworks", "2x"}, "not \"2x\""},
        {{"-window-id"}, "-window-id needs an X window id"},
        {{"-window-id", "0"}, "-window-id takes an X window id, not \"0\""},
        {{"-window-id", "0x"}, "not \"0x\""},
        {{"-window-id", "0xZZ"}, "not \"0xZZ\""},
        {{"-window-id", "-5"}, "not \"-5\""},
        {{"-root", "-sparks", "10", "-root"}, "not \"10\""},
    };
    for (const auto& [args, reason] : lines) {
        SCOPED_TRACE(args.empty() ? "" : args[0]);
        try {
            Parse(args);
            // Without this a line that parses would pass unnoticed, as the checks on the message
            // run only in the handler. An exception of another type is not caught here and fails
            // the test through the framework.
            ADD_FAILURE() << "accepted";
        } catch (const HackUsageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST(HackOptions, WindowIdsAsTheHostWritesThem) {
    // Both bases name the same window: 0x200001 is 2097153. A leading zero alone does not mean
    // octal, so "010" is 10 and not 8. Zero is no window in either base, and a space, a sign,
    // trailing letters or a number too large refuse the whole text.
    const std::pair<const char*, std::optional<unsigned long>> ids[] = {
        {"0x200001", 0x200001}, {"0XABCDEF", 0xABCDEF}, {"2097153", 2097153}, {"0x0", std::nullopt},
        {"0", std::nullopt},    {"", std::nullopt},      {"0x", std::nullopt},  {"12ab", std::nullopt},
        {"0x1g", std::nullopt}, {" 12", std::nullopt},   {"-12", std::nullopt}, {"010", 10},
        {"0x-1", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, id] : ids) EXPECT_EQ(ParseWindowId(text), id) << '"' << text << '"';
}

TEST(HackOptions, TheHostsWindowIsTheOneRootMeans) {
    // The second argument is the host's window id as text, or null when the host gave none. It
    // counts only when -root was asked for; an explicit -window-id goes before it.
    EXPECT_EQ(ChosenWindow(Parse({"-root"}), "0x200001"), 0x200001ul);
    EXPECT_EQ(ChosenWindow(Parse({"-root"}), nullptr), std::nullopt) << "the root window itself";
    EXPECT_EQ(ChosenWindow(Parse({}), "0x200001"), std::nullopt) << "without -root, a window of its own";
    EXPECT_EQ(ChosenWindow(Parse({"-window-id", "7", "-root"}), "0x200001"), 7ul);
    // A host's id that cannot be read is an error and does not fall back to the root window. Empty
    // text counts as such an id, unlike null.
    EXPECT_THROW(ChosenWindow(Parse({"-root"}), "junk"), std::runtime_error);
    EXPECT_THROW(ChosenWindow(Parse({"-root"}), ""), std::runtime_error);
}

// The overlay's folders go to a private XDG_RUNTIME_DIR, where the test sees what is left.
class SettingsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so it needs a buffer it may change.
        std::string pattern = (fs::temp_directory_path() / "starlume-overlay-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directory(dir_ / "runtime");
        // Copied into a string at once, because the setenv that follows may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
    }
    void TearDown() override {
        // A variable that was unset is unset again, which is not the same as setting it to empty
        // text.
        if (oldRuntime_)
            ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(dir_);
    }
    // Binary mode keeps the line ends as given. The stream is a temporary, closed at the end of
    // its statement, so the bytes are in the file before the path is returned. A second call in
    // the same test replaces the file.
    fs::path user(const std::string& bytes) const {
        std::ofstream(dir_ / "user.ini", std::ios::binary) << bytes;
        return dir_ / "user.ini";
    }
    // A file that cannot be opened reads as an empty string.
    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Asks a new store, opened on the overlay's own folder, so the answer comes from what the
    // overlay left there. A result of -1 means the key is missing.
    static int value(const SettingsOverlay& overlay, const char* key) {
        ProfileStore store(overlay.file().parent_path());
        return static_cast<int>(store.get_int(SETTINGS_SECTION, key, -1, SETTINGS_FILE));
    }
    bool runtime_folder_empty() const { return fs::is_empty(dir_ / "runtime"); }

    fs::path dir_;
    std::optional<std::string> oldRuntime_;
};

TEST_F(SettingsOverlayTest, TheCommandLineOverridesTheUsersFileAndLeavesItAsItWas) {
    // Rockets stands in two sections, so an override that went by the key alone would show up as a
    // changed 7 under [Other].
    const std::string original =
        "; mine\r\n[Other]\r\nRockets=7\r\n[Screen saver.Fireworks]\r\nRockets=0\r\nNumSparks=123\r\nSound=1\r\n";
    const fs::path file = user(original);
    {
        // The overlay lives only in this block: the check for an empty runtime folder below needs
        // its destructor to have run.
        const SettingsOverlay overlay(file, {{"Rockets", 1}, {"NumRockets", 3}, {"Sound", 0}});
        EXPECT_EQ(overlay.file().filename(), SETTINGS_FILE);
        EXPECT_EQ(overlay.file().parent_path().parent_path(), dir_ / "runtime");
        EXPECT_EQ(value(overlay, "Rockets"), 1);
        EXPECT_EQ(value(overlay, "NumRockets"), 3);
        EXPECT_EQ(value(overlay, "Sound"), 0);
        EXPECT_EQ(value(overlay, "NumSparks"), 123) << "what the command line leaves is the user's";
        EXPECT_EQ(value(overlay, "Candles"), -1) << "and what neither says stays unsaid";
        const std::string copy = contents(overlay.file());
        // The comment, the other section and the CRLF line ends must come through byte for byte.
        EXPECT_NE(copy.find("; mine\r\n[Other]\r\nRockets=7\r\n"), std::string::npos) << copy;
        EXPECT_EQ(contents(file), original);
    }
    EXPECT_TRUE(runtime_folder_empty()) << "the overlay's folder goes with it";
}

// A relative XDG_RUNTIME_DIR is ignored, even where the current folder holds one of that name:
// the overlay goes to the folder for temporary files.
TEST_F(SettingsOverlayTest, ARelativeRuntimeFolderIsIgnored) {
    fs::create_directory(dir_ / "tmp");
    std::optional<std::string> oldTmp;
    if (const char* tmp = std::getenv("TMPDIR")) oldTmp = tmp;
    const fs::path oldCurrent = fs::current_path();
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", "runtime", 1);
    // From here the relative name "runtime" leads to a folder that exists. Without this step the
    // overlay could pass merely because it found no such folder.
    fs::current_path(dir_);
    fs::path overlayFolder;
    {
        const SettingsOverlay overlay(user(""), {{"Sound", 0}});
        // Kept as a copy, because the overlay is gone by the time its place is checked.
        overlayFolder = overlay.file().parent_path();
    }
    // The folder and TMPDIR are put back before the checks, and before TearDown deletes the folder
    // the process would be standing in.
    fs::current_path(oldCurrent);
    oldTmp ? ::setenv("TMPDIR", oldTmp->c_str(), 1) : ::unsetenv("TMPDIR");
    EXPECT_EQ(overlayFolder.parent_path(), dir_ / "tmp");
    EXPECT_TRUE(runtime_folder_empty());
}

TEST_F(SettingsOverlayTest, AUsersFileThatCannotBeReadGivesTheDefaults) {
    const fs::path missing = dir_ / "missing.ini";
    const fs::path folder = dir_ / "folder.ini";
    fs::create_directory(folder);
    const fs::path fifo = dir_ / "fifo.ini";
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
    // an overlay that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path dangling = dir_ / "dangling.ini";
    fs::create_symlink(dir_ / "nowhere.ini", dangling);
    for (const fs::path& file : {missing, folder, fifo, dangling}) {
        SCOPED_TRACE(file.filename().string());
        const SettingsOverlay overlay(file, {{"Sound", 0}, {"NumSparks", 60}});
        // The overrides must hold even with nothing to lay them over, while a key they do not name
        // stays missing.
        EXPECT_EQ(value(overlay, "NumSparks"), 60);
        EXPECT_EQ(value(overlay, "Rockets"), -1);
    }
    // The odd files must also still be what they were, neither replaced nor removed.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(fs::exists(missing)) << "nothing is made where the user's file would be";
    EXPECT_TRUE(runtime_folder_empty());
}

TEST_F(SettingsOverlayTest, AReadOnlyOrLinkedUsersFileIsReadThrough) {
    const fs::path file = user("[Screen saver.Fireworks]\nNumSparks=77\nRockets=0\n");
    fs::create_symlink(file, dir_ / "link.ini");
    // Read-only for its owner too, so an overlay that carried this mode over to its copy could not
    // then write Rockets=1 into it as an ordinary user.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    for (const fs::path& path : {file, dir_ / "link.ini"}) {
        SCOPED_TRACE(path.filename().string());
        const SettingsOverlay overlay(path, {{"Rockets", 1}, {"Sound", 0}});
        EXPECT_EQ(value(overlay, "NumSparks"), 77);
        EXPECT_EQ(value(overlay, "Rockets"), 1);
    }
    // The second pass went through the link, so this also shows that nothing was written through
    // it to the file behind.
    EXPECT_EQ(contents(file), "[Screen saver.Fireworks]\nNumSparks=77\nRockets=0\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
}

}  // namespace
}  // namespace starlume
