// Replacing a file whole or not at all. The new contents go to a temporary file beside the target
// and are renamed over it on commit(), so a reader (or a crash) only ever sees the old file or the
// complete new one. A symbolic link is written through: its final target is replaced and the link
// stays. A target that is not a regular file, that is read-only, or that cannot be examined (a
// loop of links) is refused and left as it is. Temporaries are named ".NAME.PID.N.tmp" after the
// writer's process id; each new one first removes those of writers that have gone, so killed
// writes leave no strays piling up.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace starlume {

// How the mode given to a replacement is taken. KeepExisting: it is the mode of a target that does
// not exist yet, less the umask; an existing target keeps its own. Exact: the target has that mode
// after every replacement, whatever it had before and whatever the umask.
enum class FileModeRule { KeepExisting, Exact };

class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target, mode_t mode = 0666,
                             FileModeRule rule = FileModeRule::KeepExisting);
    ~ReplacementFile();  // abandons the temporary unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False when the temporary could not be made or a write failed; error() says why.
    bool ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& error() const { return error_; }
    int fd() const { return fd_; }
    // The file that commit() replaces: the target with its links followed.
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
                         FileModeRule rule = FileModeRule::KeepExisting, std::string* error = nullptr);

}  // namespace starlume
