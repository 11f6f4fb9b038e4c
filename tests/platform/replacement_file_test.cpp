/*
 * Checks that a file's contents are replaced whole or not at all, by way of a temporary written in
 * the target's own folder. The tests work in scratch folders and go through either
 * ReplaceFileContents, which does the whole job in one call, or a ReplacementFile, which is opened
 * by its constructor, then written, then committed. A ReplacementFile that goes out of scope
 * without a commit takes its temporary with it. Results are judged by contents, by modes and by
 * listing the names in the folder, so that a forgotten temporary fails a test just as wrong text
 * does.
 */
#include "runtime/kernel/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/file_mode.h"
#include "support/file_size_limit.h"
#include "support/saver_fixture.h"
#include "support/scoped_umask.h"

namespace starlume {
namespace {

namespace fs = std::filesystem;
using starlume::testing::FileSizeLimit;
using starlume::testing::ModeOf;
using starlume::testing::ScopedUmask;
using starlume::testing::TempDir;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error, so comparing with a text that is not empty also shows that the file exists.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists one level only, and names that begin with a dot are included, which is what makes leftover
// temporaries visible. The set makes comparisons independent of the order in which the system
// lists a folder.
std::set<std::string> entries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

// A process id that no process has: a child's, once it has ended and been reaped.
pid_t gone_pid() {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing output buffers copied from
    // the test process, which would otherwise print twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Without the wait the ended child would stay a zombie, and a zombie still holds its process
    // id.
    return child;
}

// For "file", process 1234 and serial 3 this gives ".file.1234.3.tmp". It must follow the naming
// of the code under test: files planted under another pattern would be ignored there, and the
// tests on strays would check nothing.
std::string temporary_of(const std::string& name, pid_t pid, unsigned serial) {
    return "." + name + "." + std::to_string(pid) + "." + std::to_string(serial) + ".tmp";
}

TEST(ReplacementFileTest, LinksAreWrittenThroughAndKept) {
    struct Case {
        const char* what;
        fs::path link;      // relative to the folder
        fs::path pointsTo;  // as stored in the link
        fs::path target;    // the file that must change, relative to the folder
        // When false, the test does not make the target first, and the write through the link has
        // to create it.
        bool targetExists;
    };
    // A stored target is relative to the folder of its link, not to the working directory:
    // "../top.ini" in sub/c.ini means top.ini in the scratch folder. The rows share that folder
    // and run in order, and the link to a link needs a.ini from the first row.
    const Case cases[] = {
        {"relative link beside its target", "a.ini", "real.ini", "real.ini", true},
        {"relative link into another folder", "b.ini", "sub/real.ini", "sub/real.ini", true},
        {"relative link climbing out of its folder", "sub/c.ini", "../top.ini", "top.ini", true},
        {"link to a link", "d.ini", "a.ini", "real.ini", true},
        {"dangling link: the target is made", "e.ini", "sub/new.ini", "sub/new.ini", false},
    };
    TempDir dir;
    fs::create_directory(dir.path() / "sub");
    for (const Case& c : cases) {
        if (c.targetExists && !fs::exists(dir.path() / c.target)) dir.write(c.target.string(), "old\n");
        fs::create_symlink(c.pointsTo, dir.path() / c.link);
        // Naming the case in the text makes each write different. When d.ini leads to real.ini
        // again, the text left there by the first row cannot pass for the new one.
        const std::string written = std::string("new through ") + c.what + "\n";

        std::string error;
        ASSERT_TRUE(ReplaceFileContents(dir.path() / c.link, written, 0644, FileModeRule::KeepExisting, &error)) << c.what << ": " << error;
        EXPECT_TRUE(fs::is_symlink(dir.path() / c.link)) << c.what;
        EXPECT_EQ(fs::read_symlink(dir.path() / c.link), c.pointsTo) << c.what;
        EXPECT_EQ(contents(dir.path() / c.target), written) << c.what;
    }
    // The exact lists show that no temporary stayed behind, neither beside the links nor beside
    // their targets in the other folder.
    EXPECT_EQ(entries(dir.path()),
              (std::set<std::string>{"a.ini", "b.ini", "d.ini", "e.ini", "real.ini", "sub", "top.ini"}));
    EXPECT_EQ(entries(dir.path() / "sub"), (std::set<std::string>{"c.ini", "new.ini", "real.ini"}));
}

// Where links are not followed, the entry at the name is replaced by a regular file and whatever
// it pointed to, or was, stays as it was; only a folder there is refused.
TEST(ReplacementFileTest, EntriesAreReplacedAndNeverFollowedWhenAsked) {
    TempDir dir;
    const fs::path folder = dir.path() / "folder";
    const fs::path elsewhere = dir.path() / "elsewhere";
    fs::create_directories(folder);
    fs::create_directories(elsewhere / "sub");
    dir.write("elsewhere/victim", "victim's\n");
    fs::create_symlink(elsewhere / "victim", folder / "link");
    fs::create_symlink("../elsewhere/victim", folder / "relative-link");
    fs::create_symlink(elsewhere / "missing", folder / "dangling-link");
    fs::create_symlink(elsewhere / "sub", folder / "link-to-folder");
    // A link to itself can never be resolved, so success here shows that the name is replaced
    // without being followed.
    fs::create_symlink("looped", folder / "looped");
    // Opening a fifo for writing waits for a reader, so code that wrote into the entry instead of
    // replacing it could hang here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    dir.write("folder/regular", "old\n");
    fs::permissions(folder / "regular", fs::perms(0640));
    // Fixes the mask so that the expected modes do not depend on the shell running the tests;
    // under 077 the new files would come out as 0600 instead of 0644.
    const ScopedUmask umask(022);

    // Only "regular" has a mode to keep, 0640. The links and the fifo give way to a file with the
    // mode asked for, and nothing is taken over from the file a link pointed to.
    const struct {
        const char* name;
        mode_t mode;  // of the file in its place
    } replaced[] = {{"link", 0644},    {"relative-link", 0644}, {"dangling-link", 0644}, {"link-to-folder", 0644},
                    {"looped", 0644},  {"fifo", 0644},          {"regular", 0640},       {"new", 0644}};
    for (const auto& entry : replaced) {
        const fs::path path = folder / entry.name;
        std::string error;
        ASSERT_TRUE(ReplaceFileContents(path, "page\n", 0644, FileModeRule::KeepExisting, &error, TargetLinks::Replaced))
            << entry.name << ": " << error;
        // symlink_status looks at the entry itself; plain status would follow a link left in place
        // and report its target as a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << entry.name;
        EXPECT_EQ(contents(path), "page\n") << entry.name;
        EXPECT_EQ(ModeOf(path), entry.mode) << entry.name;
    }
    EXPECT_EQ(contents(elsewhere / "victim"), "victim's\n");
    // "missing" is absent from the list, so the dangling link did not get its target made, and the
    // empty "sub" shows that nothing was written into the linked folder.
    EXPECT_EQ(entries(elsewhere), (std::set<std::string>{"sub", "victim"}));
    EXPECT_TRUE(fs::is_empty(elsewhere / "sub"));

    fs::create_directory(folder / "a-folder");
    dir.write("folder/a-folder/inside", "kept\n");
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(folder / "a-folder", "page\n", 0644, FileModeRule::KeepExisting, &error, TargetLinks::Replaced));
    // The message must name the path that was refused, so that a user can tell which file is
    // meant.
    EXPECT_NE(error.find("a-folder"), std::string::npos) << error;
    EXPECT_EQ(contents(folder / "a-folder" / "inside"), "kept\n");
    std::set<std::string> expected{"a-folder"};
    for (const auto& entry : replaced) expected.insert(entry.name);
    EXPECT_EQ(entries(folder), expected);  // no temporary left
}

// Three rules are covered. An existing file keeps its mode whole; a new one gets newFileMode with
// the umask's bits removed, 0666 under 022 giving 0644; Exact sets newFileMode whatever the old
// mode or the mask. In the last row a masked 0600 under 0277 would show as 0400.
TEST(ReplacementFileTest, ModeIsKeptTakenFromTheUmaskOrSetExactly) {
    struct Case {
        int existingMode;  // -1: no file yet
        mode_t umask;
        mode_t newFileMode;
        mode_t expected;
        FileModeRule rule = FileModeRule::KeepExisting;
    };
    const Case cases[] = {
        {0640, 022, 0666, 0640},
        {0666, 022, 0666, 0666},  // the same as newFileMode, but kept whole, not masked
        {0604, 077, 0600, 0604},
        {0600, 0, 0666, 0600},
        {-1, 022, 0666, 0644},
        {-1, 077, 0666, 0600},
        {-1, 0, 0666, 0666},
        {-1, 0, 0600, 0600},
        {-1, 027, 0640, 0640},
        {0644, 022, 0600, 0600, FileModeRule::Exact},
        {0666, 0, 0600, 0600, FileModeRule::Exact},
        {-1, 0277, 0600, 0600, FileModeRule::Exact},  // not masked either
    };
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path target = dir.path() / "file";
        if (c.existingMode >= 0) {
            dir.write("file", "old\n");
            // The mode is set in a step of its own because the mask applies when a file is
            // created, but not when its permissions are changed afterwards.
            fs::permissions(target, fs::perms(c.existingMode));
        }
        // The mask comes after the folder and the old file are in place: a folder made under 0277
        // would lack its owner's write permission.
        const ScopedUmask umask(c.umask);
        ASSERT_TRUE(ReplaceFileContents(target, "new\n", c.newFileMode, c.rule));
        EXPECT_EQ(ModeOf(target), c.expected) << std::oct << "existing " << c.existingMode << ", umask "
                                                   << c.umask << ", new file mode " << c.newFileMode;
        EXPECT_EQ(contents(target), "new\n");
    }
}

// What is refused stays as it was, and no temporary is left beside it.
TEST(ReplacementFileTest, ReadOnlyAndNonRegularTargetsAreRefused) {
    TempDir dir;
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    dir.write("folder/inside", "kept\n");
    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Links that end at something refused are refused too, here a fifo reached through a link and
    // a pair of links that lead to each other.
    fs::create_symlink("fifo", dir.path() / "link-to-fifo");
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    // None of these modes lets the owner write. Renaming over a file needs permission on its
    // folder and not on the file, so the refusal has to come from a look at the file's own mode.
    const struct {
        const char* name;
        mode_t mode;
    } readOnly[] = {{"0444", 0444}, {"0400", 0400}, {"0555", 0555}};
    for (const auto& file : readOnly) {
        dir.write(file.name, "old\n");
        fs::permissions(dir.path() / file.name, fs::perms(file.mode));
    }
    const std::set<std::string> before = entries(dir.path());

    for (const char* name : {"0444", "0400", "0555", "folder", "fifo", "link-to-fifo", "loop-a"}) {
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(dir.path() / name, "new\n", 0666, FileModeRule::KeepExisting, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        // The same target through the object: after a failed opening, write and commit must report
        // failure too and leave the folder as it was.
        ReplacementFile file(dir.path() / name);
        EXPECT_FALSE(file.ok()) << name;
        EXPECT_FALSE(file.write("new\n")) << name;
        EXPECT_FALSE(file.commit()) << name;
    }
    for (const auto& file : readOnly) {
        EXPECT_EQ(contents(dir.path() / file.name), "old\n") << file.name;
        EXPECT_EQ(ModeOf(dir.path() / file.name), file.mode) << file.name;
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(contents(folder / "inside"), "kept\n");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "loop-a"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "loop-b"));
    EXPECT_EQ(entries(dir.path()), before);
}

TEST(ReplacementFileTest, StraysOfGoneWritersAreRemovedAndLiveOnesKept) {
    TempDir dir;
    dir.write("file", "old\n");
    const pid_t gone = gone_pid();
    // The parent process serves as a writer that is still running and is not this process.
    const pid_t live = ::getppid();
    const std::string stray = temporary_of("file", gone, 3);
    const std::string live_writers = temporary_of("file", live, 0);
    // A file whose name starts alike: its temporary is not "file"'s, though its name reads as
    // ".file." followed by the gone process id.
    const std::string siblings = temporary_of("file." + std::to_string(gone), live, 0);
    // This name and the next carry the gone process id, but one belongs to another target and the
    // other has no serial, so neither may be taken for a stray of "file".
    const std::string other_files = temporary_of("other", gone, 0);
    const std::string not_a_temporary = ".file." + std::to_string(gone) + ".tmp";
    for (const std::string& name : {stray, live_writers, siblings, other_files, not_a_temporary}) dir.write(name, "x");

    ASSERT_TRUE(ReplaceFileContents(dir.path() / "file", "new\n", 0666));
    EXPECT_EQ(contents(dir.path() / "file"), "new\n");
    EXPECT_EQ(entries(dir.path()),
              (std::set<std::string>{"file", live_writers, siblings, other_files, not_a_temporary}));
}

// An earlier process with this process id may have left temporaries under the names this one
// would take next; they are not this writer's to remove, and the write takes other names.
TEST(ReplacementFileTest, NamesTakenByAnEarlierProcessWithThisIdAreSkipped) {
    TempDir dir;
    const fs::path target = dir.path() / "file";
    std::string ownTemporary;
    {
        // Opening is enough to create the temporary, and since the target does not exist yet, the
        // temporary is the one name in the folder. It goes when the probe leaves its scope.
        const ReplacementFile probe(target);  // shows the name this process takes now
        ASSERT_TRUE(probe.ok()) << probe.error();
        const std::set<std::string> names = entries(dir.path());
        ASSERT_EQ(names.size(), 1u);
        ownTemporary = *names.begin();
    }
    const std::string prefix = ".file." + std::to_string(::getpid()) + ".";
    ASSERT_TRUE(ownTemporary.starts_with(prefix)) << ownTemporary;
    // stoul stops at the first character that is not a digit, so "7.tmp" gives 7.
    const unsigned serial = std::stoul(ownTemporary.substr(prefix.size()));
    std::set<std::string> taken;
    for (unsigned next = serial + 1; next <= serial + 5; ++next) {
        taken.insert(temporary_of("file", ::getpid(), next));
        dir.write(*taken.rbegin(), "left by an earlier process");
    }

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, "new\n", 0666, FileModeRule::KeepExisting, &error)) << error;
    EXPECT_EQ(contents(target), "new\n");
    taken.insert("file");
    EXPECT_EQ(entries(dir.path()), taken);
}

TEST(ReplacementFileTest, FailureOrAbandonLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const fs::path target = dir.path() / "file";
    // 105 bytes, written before the size limit below is in force. A target that was cut or partly
    // overwritten would differ from it.
    const std::string before = "old " + std::string(100, 'o') + "\n";
    dir.write("file", before);

    {
        const FileSizeLimit limit(64);
        ReplacementFile file(target);
        EXPECT_TRUE(file.ok()) << file.error();
        EXPECT_FALSE(file.write(std::string(100, 'n')));
        // A commit after a failed write must fail as well; otherwise the part that did get written
        // would take the place of the old file.
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(file.error().empty());
    }
    EXPECT_EQ(contents(target), before);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"file"});

    {
        ReplacementFile file(target);
        ASSERT_TRUE(file.write("never committed\n"));
        EXPECT_EQ(entries(dir.path()).size(), 2u);  // the temporary, beside the file
    }
    EXPECT_EQ(contents(target), before);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"file"});

    // The temporary goes beside its target, so a missing folder is already a failure at opening.
    // The message has to name it, and the folder is not created.
    const fs::path inMissingFolder = dir.path() / "missing" / "file";
    std::string error;
    EXPECT_FALSE(ReplaceFileContents(inMissingFolder, "new\n", 0666, FileModeRule::KeepExisting, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"file"});

    {
        ReplacementFile file(target);
        file.abandon();
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(file.error().empty());  // a failure always says why
    }
    EXPECT_EQ(contents(target), before);
    // Neither path has a file name: the first is empty, and the second ends in a separator, which
    // leaves its last part empty.
    for (const fs::path& unnamed : {fs::path(), dir.path() / ""}) {
        ReplacementFile file(unnamed);
        EXPECT_FALSE(file.ok()) << unnamed;
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"file"});
}

}  // namespace
}  // namespace starlume
