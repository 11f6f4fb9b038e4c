// Replacing a file whole or not at all. The new contents go to a temporary file beside the target
// and are renamed over it on commit(), so a reader (or a crash) only ever sees the old file or the
// complete new one. What becomes of a link or another entry that is not a regular file at the
// target's name is the writer's choice (TargetLinks). A regular target that is read-only, and one
// that cannot be examined (a loop of links), are refused and left as they are. Temporaries are
// named ".NAME.PID.N.tmp" after the writer's process id; each new one first removes those of
// writers that have gone, so killed writes leave no strays piling up.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace starlume {

enum class TargetLinks {
    // A symbolic link is written through: its final target is replaced and the link stays. A
    // target that is not a regular file is refused.
    Followed,
    // The entry at the target's name is what is replaced, whatever it is (a link, a FIFO, a
    // device), and is never opened; only a folder there is refused. For files in a folder of the
    // user's own that must never land anywhere else.
    Replaced,
};

// How the mode given to a replacement is taken. KeepExisting: it is the mode of a target that does
// not exist yet, or of one that replaces an entry that is not a regular file, less the umask; an
// existing regular target keeps its own. Exact: the target has that mode after every replacement,
// whatever it had before and whatever the umask.
enum class FileModeRule { KeepExisting, Exact };

class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target, mode_t mode = 0666,
                             FileModeRule rule = FileModeRule::KeepExisting, TargetLinks links = TargetLinks::Followed);
    ~ReplacementFile();  // abandons the temporary unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when the temporary could not be made or a write failed; error() says why.
    bool ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    int fd() const { return fd_; }
    // The file that commit() replaces: the target, with its links followed when they are.
    const std::filesystem::path& target() const { return target_; }

    bool write(std::string_view bytes);
    // Syncs the temporary, renames it over the target and syncs the folder. False (with the
    // target untouched and the temporary removed) on any failure, earlier ones included.
    bool commit();
    // Removes the temporary; the target stays as it was.
    void abandon();

private:
    bool fail(const char* what, int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string error_;
};

// Replaces `target` with `bytes` (see ReplacementFile); false with `error` set on failure.
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                         FileModeRule rule = FileModeRule::KeepExisting, std::string* error = nullptr,
                         TargetLinks links = TargetLinks::Followed);

}  // namespace starlume
