// WinHelp: the topic's page written to the cache folder and handed to the desktop's opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "help_page.h"
#include "resources/scrncore.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets an environment variable for the test's length.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class HelpTest : public HeadlessTest<640, 480> {
protected:
    TempDir bin, cache;
    std::filesystem::path calls = bin.path() / "calls.txt";
    ScopedEnv cacheHome{"XDG_CACHE_HOME", cache.path().string()};
    ScopedEnv path{"PATH", bin.path().string()};

    // An opener that records its arguments, one call a line.
    void install_opener() {
        const auto opener = bin.write("xdg-open", "#!/bin/sh\necho \"$@\" >> '" + calls.string() + "'\n");
        chmod(opener.c_str(), 0755);
    }
    // The opener runs on its own: wait for its line (it writes within milliseconds).
    std::string recorded_call() {
        for (int i = 0; i < 500 && ReadAll(calls).find('\n') == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadAll(calls);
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
        std::filesystem::remove(calls);
        ASSERT_NE(WinHelp(nullptr, topic.file, HELP_CONTEXT, topic.context), FALSE);
        const std::string anchor = "context-" + std::to_string(topic.context);
        EXPECT_EQ(recorded_call(), "file://" + page(topic.page).string() + "#" + anchor + "\n");
        EXPECT_NE(ReadAll(page(topic.page)).find("id=\"" + anchor + "\""), std::string::npos);
    }
}

TEST_F(HelpTest, QuitClosesNothingAndSucceeds) {
    install_opener();
    EXPECT_NE(WinHelp(nullptr, "control.hlp", HELP_QUIT, 0), FALSE);
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST_F(HelpTest, FailsWithoutAnOpenerAPageOrAPlaceToWriteIt) {
    EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);  // no opener on PATH
    install_opener();
    for (const char* file : {"missing.hlp", "../control.hlp", "/tmp/control.hlp", ".hlp", "", "a.b.hlp"})
        EXPECT_EQ(WinHelp(nullptr, file, HELP_CONTEXT, 1), FALSE) << file;
    EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_CONTEXT, 1), FALSE);
    ScopedEnv unwritable("XDG_CACHE_HOME", cache.write("not-a-folder", "a file where the folder should be").string());
    EXPECT_EQ(WinHelp(nullptr, "starlume.hlp", HELP_CONTEXT, HELP_CONTEXT_CONFIGURE), FALSE);
    EXPECT_FALSE(std::filesystem::exists(calls));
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
    answer = false;
    EXPECT_EQ(WinHelp(nullptr, "control.hlp", HELP_CONTEXT, HELP_CONTEXT_PASSWORD), FALSE);
    EXPECT_NE(WinHelp(nullptr, "control.hlp", HELP_QUIT, 0), FALSE);
    EXPECT_EQ(asked, "starlume.hlp " + std::to_string(HELP_CONTEXT_CONFIGURE) + "\ncontrol.hlp " +
                         std::to_string(HELP_CONTEXT_PASSWORD) + "\n");
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "starlume"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // an opener started would have written by now
    EXPECT_FALSE(std::filesystem::exists(calls));
}

TEST(HelpPage, UrlsEncodeEveryByteThatIsNotPlain) {
    EXPECT_EQ(help::TopicUrl("/home/a b/#x%.html", 9000), "file:///home/a%20b/%23x%25.html#context-9000");
    EXPECT_EQ(help::TopicUrl("C:\\Users\\\xE9\\c.html", 1304), "file:///C:/Users/%E9/c.html#context-1304");
}

}  // namespace
}  // namespace starlume::testing
