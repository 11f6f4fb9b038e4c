// WinHelp: the topic's page written to the cache folder and handed to the desktop's opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "help_page.h"
#include "resources/scrncore.h"
#include "runtime/winapi.h"
#include "support/file_mode.h"
#include "support/saver_fixture.h"
#include "support/scoped_env.h"
#include "support/scoped_umask.h"

namespace starlume::testing {
namespace {

// Runs WinHelp against a private cache folder and a private PATH, then looks at the page it wrote
// and at the URL it passed on. The fixture's xdg-open is a small script that appends its arguments
// to a calls file, and that file is the tests' only view of what was opened. Since the script runs
// in its own process, tests that expect a call poll for its line, while tests of a refusal check
// that the file does not exist. Link scanning and URL building are tested directly, without the
// fixture.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Member order matters: the call file's path and both environment overrides are initialised from
// the two folders, so the folders come first. Destruction runs in reverse, so the overrides end
// before the folders they name.
class HelpTest : public HeadlessTest<640, 480> {
protected:
    TempDir bin, cache;
    std::filesystem::path calls = bin.path() / "calls.txt";
    ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.path().string()};
    // PATH holds this one folder, so no xdg-open can be found until install_opener puts one there.
    // The script needs nothing else from PATH: its shell is named by full path.
    ScopedEnv path{"PATH", bin.path().string()};

    // An opener that records its arguments, one call a line.
    void install_opener() {
        // Appending with >> keeps the lines of openers that run one after another or at once,
        // which recorded_calls counts. The single quotes keep a space in the folder's path from
        // splitting the file name.
        const auto opener = bin.write("xdg-open", "#!/bin/sh\necho \"$@\" >> '" + calls.string() + "'\n");
        // The script is started as a program by its name, so it needs the execute bits.
        chmod(opener.c_str(), 0755);
    }
    // The opener runs on its own: wait for its line (it writes within milliseconds).
    std::string recorded_call() { return recorded_calls(1); }
    // The same for `count` openers started: their lines, once all have written (or 5 s passed).
    std::string recorded_calls(size_t count) {
        std::string lines = ReadAll(calls);
        // Newlines are counted rather than text, so a line still being written is not taken as
        // done. A file that does not exist yet reads as empty and counts 0. After 500 waits of 10
        // ms the text so far is returned, and the caller's comparison fails instead of the test
        // hanging.
        for (int i = 0; i < 500 && static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')) < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = ReadAll(calls);
        }
        return lines;
    }
    std::filesystem::path page(const char* name) { return cache.path() / "starlume" / "help" / name; }
};

TEST_F(HelpTest, OpensEachHelpFileAtItsTopic) {
    install_opener();
    const struct {
        const char* file;
        ULONG_PTR context;
        const char* page;
    } topics[] = {{"starlume.hlp", HELP_CONTEXT_CONFIGURE, "starlume.html"},
                  {"control.hlp", HELP_CONTEXT_PASSWORD, "control.html"}};
    for (const auto& topic : topics) {
        SCOPED_TRACE(topic.file);
        // Without this the first topic's line would satisfy the wait at once, and the second topic
        // would be compared with the wrong URL.
        std::filesystem::remove(calls);
        ASSERT_NE(WinHelp(nullptr, topic.file, HELP_CONTEXT, topic.context), FALSE);
        const std::string anchor = "context-" + std::to_string(topic.context);
        // The whole record is compared, newline included, so an extra argument would show. The
        // expected URL is joined without encoding, which holds as long as the temporary folder's
        // path has only plain characters.
        EXPECT_EQ(recorded_call(), "file://" + page(topic.page).string() + "#" + anchor + "\n");
        // The URL's fragment works only if the page has an element with that id, so the written
        // page is searched for it.
        EXPECT_NE(ReadAll(page(topic.page)).find("id=\"" + anchor + "\""), std::string::npos);
    }
}

// The pages link to each other by plain name: opening either writes both, so each link leads to
// the other page's topic in the browser.
TEST_F(HelpTest, ThePagesATopicLinksToAreWrittenBesideIt) {
    install_opener();
    const struct {
        const char* file;
        ULONG_PTR context;
        const char* linked;
        const char* linkedAnchor;
    } topics[] = {{"starlume.hlp", HELP_CONTEXT_CONFIGURE, "control.html", "context-9000"},
                  {"control.hlp", HELP_CONTEXT_PASSWORD, "starlume.html", "context-1304"}};
    for (const auto& topic : topics) {
        SCOPED_TRACE(topic.file);
        // Both pages go before each round. Otherwise the second round could find the linked page
        // that the first one left behind.
        std::filesystem::remove_all(cache.path() / "starlume");
        ASSERT_NE(WinHelp(nullptr, topic.file, HELP_CONTEXT, topic.context), FALSE);
        // The link must carry the anchor too, as in href="control.html#context-9000". The next
        // check finds that same anchor as an id in the other page, so both ends of the link agree.
        EXPECT_NE(ReadAll(page(help::PageFileName(topic.file).c_str())).find(std::string("href=\"") + topic.linked + "#" +
                                                                              topic.linkedAnchor + "\""),
                  std::string::npos);
        EXPECT_NE(ReadAll(page(topic.linked)).find(std::string("id=\"") + topic.linkedAnchor + "\""), std::string::npos);
    }
    // Two openers were started and neither was waited for. This holds the test until both lines
    // are written, so that no script is still writing when the fixture's folders go.
    recorded_calls(std::size(topics));
}

// LinkedHelpFiles turns each name.html in an href into name.hlp, drops the fragment and keeps the
// order of first appearance: b before a stays so. A path, a full URL, an empty stem, another
// extension, an unclosed quote and a bare fragment give nothing.
TEST(HelpLinks, OnlyPlainNamesOfPagesCountEachOnce) {
    const struct {
        const char* page;
        std::vector<std::string> files;
    } cases[] = {
        {R"(<a href="control.html#context-9000">x</a> <a href="control.html">y</a>)", {"control.hlp"}},
        {R"(<a href="b.html"><a href="a.html">)", {"b.hlp", "a.hlp"}},
        {R"(<a href="../etc/x.html"> <a href="https://example.org/a.html"> <a href="sub/a.html">)", {}},
        {R"(<a href=".html"> <a href="a.htm"> <a href="a.html)", {}},
        {R"(<a href="#context-1">)", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(help::LinkedHelpFiles(c.page), c.files) << c.page;
}

TEST_F(HelpTest, QuitClosesNothingAndSucceeds) {
    // With an opener in place, a missing call file means that none was started, not that none
    // could be found.
    install_opener();
    EXPECT_NE(WinHelp(nullptr, "control.hlp", HELP_QUIT, 0), FALSE);
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST_F(HelpTest, FailsWithoutAnOpenerAPageOrAPlaceToWriteIt) {
    EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);  // no opener on PATH
    install_opener();
    // An opener is now on PATH, so these fail by their names alone: one without a page, two that
    // reach a page's name through a folder, an empty stem, an empty name and a stem with a dot in
    // it.
    for (const char* file : {"missing.hlp", "../control.hlp", "/tmp/control.hlp", ".hlp", "", "a.b.hlp"})
        EXPECT_EQ(WinHelp(nullptr, file, HELP_CONTEXT, 1), FALSE) << file;
    EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_CONTEXT, 1), FALSE);
    // This overrides the fixture's value until the test ends. A plain file stands where the cache
    // folder should be, so nothing can be created beneath it, even by root, whom permission bits
    // would not stop.
    ScopedEnv unwritable("XDG_CACHE_HOME", cache.write("not-a-folder", "a file where the folder should be").string());
    EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
    // One check covers every failed call above, since the file is never removed in between.
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST_F(HelpTest, EveryFolderMadeIsPrivateWhateverTheUmask) {
    install_opener();
    // Two levels are missing above the program's own folder, so WinHelp has to make four: new,
    // cache, starlume and help.
    const std::filesystem::path base = cache.path() / "new" / "cache";
    ScopedEnv cacheHome("XDG_CACHE_HOME", base.string());
    // A mask of 0000 leaves a folder as open as it was asked for. A mask of 0277 takes the owner's
    // write bit as well: 0700 becomes 0500, in which an ordinary user could not make the next
    // folder. The result must be 0700 under each mask.
    for (const mode_t mask : {0000, 0022, 0277}) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << mask);
        // Folders left from the round before would keep their modes and hide what this mask does.
        // The tree is removed before the mask is set.
        std::filesystem::remove_all(cache.path() / "new");
        const ScopedUmask umask(mask);
        ASSERT_NE(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
        for (const auto& folder : {cache.path() / "new", base, base / "starlume", base / "starlume" / "help"})
            EXPECT_EQ(EntryModeOf(folder), 0700u) << folder;
        EXPECT_TRUE(std::filesystem::is_regular_file(base / "starlume" / "help" / "starlume.html"));
    }
}

// Another user who could put an entry at the page's name must not get the page written through
// it: a link's target, and anything else, stays as it was.
TEST_F(HelpTest, WhatIsAtThePagesNameIsReplacedNeverFollowed) {
    install_opener();
    TempDir victim;
    const std::filesystem::path victimFile = victim.write("precious", "the victim's own\n");
    const std::filesystem::path at = page("starlume.html");
    std::filesystem::create_directories(at.parent_path());
    const struct {
        const char* what;
        // Each lambda captures nothing, so it converts to this plain function pointer. The second
        // link's target does not exist: writing through it would create "new" in the victim's
        // folder, which is checked below. Opening the FIFO for writing would wait for a reader.
        void (*plant)(const std::filesystem::path& at, const std::filesystem::path& victimFile);
    } planted[] = {
        {"a link to a file", [](const auto& at, const auto& file) { std::filesystem::create_symlink(file, at); }},
        {"a link to a missing file",
         [](const auto& at, const auto& file) { std::filesystem::create_symlink(file.parent_path() / "new", at); }},
        {"a FIFO", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }},
    };
    for (const auto& entry : planted) {
        SCOPED_TRACE(entry.what);
        // Removing a link removes the link and not its target. From the second round on, this
        // takes away the page written in the round before.
        std::filesystem::remove(at);
        entry.plant(at, victimFile);
        ASSERT_NE(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
        // symlink_status does not follow links. Plain status would accept a link to a regular
        // file, the very thing that must be gone.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(at)));
        EXPECT_NE(ReadAll(at).find("id=\"context-1304\""), std::string::npos);
        EXPECT_EQ(ReadAll(victimFile), "the victim's own\n");
        EXPECT_FALSE(std::filesystem::exists(victim.path() / "new"));
    }

    // The openers started above write their lines first, so that none lands after the removal.
    recorded_calls(std::size(planted));
    std::filesystem::remove(at);
    // A folder at the page's name is the exception to replacement: WinHelp fails, and the folder
    // stays where it is with nothing put inside.
    std::filesystem::create_directory(at);
    // The earlier rounds' lines are dropped, so the last check speaks of the failed call alone.
    std::filesystem::remove(calls);
    EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(at)));
    EXPECT_TRUE(std::filesystem::is_empty(at));
    EXPECT_FALSE(std::filesystem::exists(calls));
}

// A folder on the way to the page that someone else could change is not used, and nothing is
// written there or where it leads; the cache folder itself may be a link of the user's choosing.
TEST_F(HelpTest, FoldersThatAreNotTheUsersOwnAreNotUsed) {
    install_opener();
    TempDir elsewhere, links;
    const std::filesystem::path linkedCache = links.path() / "cache";
    std::filesystem::create_directory_symlink(cache.path(), linkedCache);
    const std::filesystem::path starlume = cache.path() / "starlume";
    const std::filesystem::path help = starlume / "help";
    const struct {
        const char* what;
        void (*prepare)(const std::filesystem::path& cache, const std::filesystem::path& elsewhere);
        // The expected outcome: true means that the page is written and opened, false that WinHelp
        // refuses and leaves no trace.
        bool used;
        bool needsChown = false;  // giving a folder away takes root
    } cases[] = {
        {"help is a link", [](const auto& cache, const auto& other) {
             std::filesystem::create_directory(cache / "starlume");
             std::filesystem::create_directory_symlink(other, cache / "starlume" / "help");
         }, false},
        {"starlume is a link", [](const auto& cache, const auto& other) {
             std::filesystem::create_directory_symlink(other, cache / "starlume");
         }, false},
        {"help is another user's", [](const auto& cache, const auto&) {
             std::filesystem::create_directories(cache / "starlume" / "help");
             // The next user id always differs from the current one, and a group of -1 leaves the
             // group as it is.
             ASSERT_EQ(::chown((cache / "starlume" / "help").c_str(), ::geteuid() + 1, -1), 0);
         }, false, true},
        {"others may write to help", [](const auto& cache, const auto&) {
             std::filesystem::create_directories(cache / "starlume" / "help");
             // The mode is set after the folder is made, because the umask would cut the bits from
             // a mode given at creation.
             std::filesystem::permissions(cache / "starlume" / "help", std::filesystem::perms(0777));
         }, false},
        {"the group may write to starlume", [](const auto& cache, const auto&) {
             std::filesystem::create_directory(cache / "starlume");
             std::filesystem::permissions(cache / "starlume", std::filesystem::perms(0770));
         }, false},
        {"others may write to the cache folder", [](const auto& cache, const auto&) {
             std::filesystem::permissions(cache, std::filesystem::perms(0777));
         }, false},
        {"the cache folder is a link to the user's own", [](const auto&, const auto&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsChown && ::geteuid() != 0) continue;
        // If a case made starlume a link, this removes the link alone and does not enter the
        // folder it leads to.
        std::filesystem::remove_all(starlume);
        // One case opens the cache folder itself to everyone. Without this reset, the cases after
        // it would be refused for that reason.
        std::filesystem::permissions(cache.path(), std::filesystem::perms(0700));
        std::filesystem::remove(calls);
        c.prepare(cache.path(), elsewhere.path());
        // The one accepted case goes through the link, the others name the real folder, so a
        // refusal cannot be blamed on the link.
        const ScopedEnv cacheHome("XDG_CACHE_HOME", (c.used ? linkedCache : cache.path()).string());

        EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE) != FALSE, c.used);
        // Both branches give a bool to compare with the expected outcome: an accepted case waits
        // for the opener's line, a refused one looks for the file.
        EXPECT_EQ(c.used ? !recorded_call().empty() : std::filesystem::exists(calls), c.used);
        EXPECT_EQ(std::filesystem::exists(help / "starlume.html"), c.used);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    }
}


// A runtime's own help shower takes every topic in place of the desktop: no page is written, no
// opener starts, and its answer is WinHelp's.
TEST_F(HelpTest, AHelpShowerTakesTheTopicsInsteadOfTheDesktop) {
    install_opener();
    std::string asked;
    bool answer = true;
    runtime.set_help_shower([&](LPCSTR file, ULONG_PTR context) {
        asked += std::string(file) + " " + std::to_string(context) + "\n";
        return answer;
    });
    EXPECT_NE(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
    // The lambda holds this variable by reference, so the next topic gets the new answer without
    // another shower being set.
    answer = false;
    EXPECT_EQ(WinHelp(nullptr, "control.hlp", HELP_CONTEXT, HELP_CONTEXT_PASSWORD), FALSE);
    // Quitting does not reach the shower: it succeeds although the answer is now false, and it
    // adds no line to the two compared next.
    EXPECT_NE(WinHelp(nullptr, "control.hlp", HELP_QUIT, 0), FALSE);
    EXPECT_EQ(asked, "starlume.hlp " + std::to_string(HELP_CONTEXT_CONFIGURE) + "\ncontrol.hlp " +
                         std::to_string(HELP_CONTEXT_PASSWORD) + "\n");
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "starlume"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // an opener started would have written by now
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST(HelpPage, UrlsEncodeEveryByteThatIsNotPlain) {
    // The space, the # and the % of the path become %20, %23 and %25, while slashes and dots stay.
    // The one bare # left is the one that starts the fragment.
    EXPECT_EQ(help::TopicUrl("/home/a b/#x%.html", 9000), "file:///home/a%20b/%23x%25.html#context-9000");
    // A drive path gets a third slash before its letter, its backslashes turn into slashes and its
    // colon stays. The byte E9 is encoded as it is, as %E9, with no conversion to UTF-8.
    EXPECT_EQ(help::TopicUrl("C:\\Users\\\xE9\\c.html", 1304), "file:///C:/Users/%E9/c.html#context-1304");
}

}  // namespace
}  // namespace starlume::testing
