#include "replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace starlume {
namespace {

constexpr int kMostLinksFollowed = 40;  // as the kernel's own limit on a path's links
constexpr int kMostNamesTried = 100;    // temporary names taken by strays of this process id

// The file a write through `path` lands in: each link replaced by what it points to.
std::filesystem::path follow_links(std::filesystem::path path) {
    std::error_code error;
    for (int i = 0; i < kMostLinksFollowed && std::filesystem::is_symlink(path, error); ++i) {
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// ".NAME.PID.N.tmp": the writer's process id lets a later writer tell a stray from a live write.
std::string temporary_prefix(const std::filesystem::path& target) { return "." + target.filename().string() + "."; }

std::string temporary_name(const std::filesystem::path& target, unsigned serial) {
    return temporary_prefix(target) + std::to_string(::getpid()) + "." + std::to_string(serial) + ".tmp";
}

// The writer's process id when `name` is one of `target`'s temporaries. The whole name must fit,
// so that the temporary of a file whose name only starts alike ("NAME.5") is not taken for one.
std::optional<pid_t> temporary_writer(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const char* const end = name.data() + name.size();
    pid_t pid = 0;
    unsigned serial = 0;
    const auto [afterPid, pidParsed] = std::from_chars(name.data() + prefix.size(), end, pid);
    if (pidParsed != std::errc() || pid <= 0 || afterPid == end || *afterPid != '.') return std::nullopt;
    const auto [afterSerial, serialParsed] = std::from_chars(afterPid + 1, end, serial);
    if (serialParsed != std::errc() || std::string_view(afterSerial, end - afterSerial) != ".tmp") return std::nullopt;
    return pid;
}

// Removes the temporaries of `target` left by writers that are no longer running.
void remove_strays(const std::filesystem::path& directory, const std::filesystem::path& target) {
    const std::string prefix = temporary_prefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const auto pid = temporary_writer(it->path().filename().string(), prefix);
        if (pid && ::kill(*pid, 0) != 0 && errno == ESRCH) ::unlink(it->path().c_str());
    }
}

}  // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& target, mode_t mode, FileModeRule rule,
                                 TargetLinks links)
    : target_(links == TargetLinks::Followed ? follow_links(target) : target) {
    if (target_.empty() || !target_.has_filename()) {
        error_ = "no file named";
        return;
    }
    const std::filesystem::path directory = target_.parent_path().empty() ? "." : target_.parent_path();
    struct stat existing {};
    const bool exists = (links == TargetLinks::Followed ? ::stat(target_.c_str(), &existing)
                                                        : ::lstat(target_.c_str(), &existing)) == 0;
    if (const int statError = exists ? 0 : errno; statError != 0 && statError != ENOENT) {
        // A loop of links, a folder that may not be searched: not known to be absent, so kept.
        fail("cannot examine the file", statError);
        return;
    }
    const bool keepsMode = exists && S_ISREG(existing.st_mode);
    if (keepsMode) {
        // A file without write permission is read-only, as Windows' attribute, for root too.
        if ((existing.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0) {
            error_ = target_.string() + ": read-only";
            return;
        }
        if (rule == FileModeRule::KeepExisting) mode = existing.st_mode & 07777;
    } else if (exists && (links == TargetLinks::Followed || S_ISDIR(existing.st_mode))) {
        error_ = target_.string() + (S_ISDIR(existing.st_mode) ? ": a folder" : ": not a regular file");
        return;
    }
    remove_strays(directory, target_);
    // A name taken can be the stray of an earlier process that had this process id (common where
    // process ids restart, as in containers); it is not this writer's to remove, so take the next.
    static std::atomic<unsigned> serial{0};
    int openError = EEXIST;
    for (int attempt = 0; fd_ < 0 && openError == EEXIST && attempt < kMostNamesTried; ++attempt) {
        temporary_ = directory / temporary_name(target_, serial++);
        // The kernel applies the umask to a new file's mode; an existing target's, or an exact
        // one, is set whole below.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        openError = fd_ < 0 ? errno : 0;
    }
    if (fd_ < 0) {
        fail("cannot create a temporary file", openError);
        temporary_.clear();
        return;
    }
    if ((keepsMode || rule == FileModeRule::Exact) && ::fchmod(fd_, mode) != 0) fail("cannot set the file's mode", errno);
}

ReplacementFile::~ReplacementFile() { abandon(); }

bool ReplacementFile::fail(const char* what, int error) {
    if (error_.empty()) error_ = target_.string() + ": " + what + ": " + std::strerror(error);
    return false;
}

bool ReplacementFile::write(std::string_view bytes) {
    if (!ok()) return false;
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return fail("cannot write", put < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

bool ReplacementFile::commit() {
    if (!ok()) {
        if (error_.empty()) error_ = target_.string() + ": already committed or abandoned";
        abandon();
        return false;
    }
    if (::fsync(fd_) != 0) fail("cannot sync", errno);
    if (::close(std::exchange(fd_, -1)) != 0) fail("cannot write", errno);
    if (error_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail("cannot replace the file", errno);
    if (!error_.empty()) {
        abandon();
        return false;
    }
    temporary_.clear();
    // Make the rename itself durable; the new file is already in place if this fails.
    const std::filesystem::path directory = target_.parent_path().empty() ? "." : target_.parent_path();
    if (const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return true;
}

void ReplacementFile::abandon() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes, mode_t mode, FileModeRule rule,
                         std::string* error, TargetLinks links) {
    ReplacementFile file(target, mode, rule, links);
    const bool replaced = file.write(bytes) && file.commit();
    if (!replaced && error) *error = file.error();
    return replaced;
}

}  // namespace starlume
