/*
 * Finds the per-user folders, checks file names, and replaces, appends to, reads and sets aside
 * files so that a crash does not leave a half-written target. An atomic write goes to a locked
 * temporary file beside the target, is synced, and is then renamed over it. The lock is what ties
 * writers and cleaners together: a cleaner removes a temporary file after taking its lock, which
 * fails while a writer lives. Writing and appending share one write loop, so the failure hook's
 * two globals act on both.
 */
#include "platform/files/files.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::files {
namespace {

// Negative means off; 0 makes the first non-empty write fail before a byte is written.
long long g_failAfterBytes = -1;  // test hooks only
bool g_exitAtFailure = false;

// A temporary file is "." NAME ".tmp" and mkstemp's six characters.
constexpr std::string_view kTemporaryMark = ".tmp";
// mkstemp replaces the six X's of its template with letters and digits, which isTemporaryNameOf
// relies on.
constexpr std::size_t kTemporaryRandom = 6;

// The first variable that is set and not empty wins. The program's own variable is used as it
// stands, with no subfolder added, while the other choices get "tarvex-range" appended. A relative
// XDG path is passed over, as the XDG convention asks.
std::filesystem::path userDir(const char* ownVar, const char* xdgVar, const char* fallback) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* own = std::getenv(ownVar); own && *own) {
        dir = own;
    } else if (const char* xdg = std::getenv(xdgVar); xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "tarvex-range";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / fallback / "tarvex-range";
    } else {
        dir = fs::temp_directory_path() / "tarvex-range";
    }
    // A failure to create the folder is not reported here; the path is returned all the same, and
    // the caller meets the error when it opens a file there.
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

// Loops because write may accept fewer bytes than it was given. On failure errno tells why, and
// the bytes written so far stay in the file.
bool writeFully(int fd, const std::uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        if (g_failAfterBytes >= 0) {
            // With a limit of 10 and 25 bytes to write, the first chunk is cut to 10 and the next
            // round fails here. Data of 10 bytes or fewer ends the loop first and succeeds.
            if (static_cast<long long>(done) >= g_failAfterBytes) {
                // _exit runs no destructors or exit handlers, so the temporary file stays behind,
                // as it would after a crash.
                if (g_exitAtFailure) ::_exit(86);
                errno = EIO;
                return false;
            }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(g_failAfterBytes) - done);
        }
        ssize_t n = ::write(fd, data + done, chunk);
        if (n < 0) {
            // A signal arrived before anything was written; the same chunk is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// An inode number is unique only within its device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A writer holds an exclusive lock on its temporary file from creation to rename; the lock goes with
// the process, so a temporary file that can be locked is one whose writer is gone.
bool removeIfStale(const std::filesystem::path& tmp) {
    // O_NOFOLLOW refuses a symbolic link under a temporary name, and O_NONBLOCK keeps the open
    // from hanging on a FIFO.
    int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened{}, named{};
    // LOCK_NB makes a live writer's file fail at once instead of waiting for it. After the lock is
    // won, the name is looked up again, because it may by now belong to another file than the one
    // opened.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::lstat(tmp.c_str(), &named) == 0 && sameFile(opened, named))
        removed = ::unlink(tmp.c_str()) == 0;
    ::close(fd);
    return removed;
}

// A bare name such as "a.txt" has no parent path; "." keeps its temporary file in the current
// folder.
std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Creates and locks the temporary file of `path`. A cleaner may lock the new file before its writer
// does and remove it; the writer then sees its name gone and makes another.
int createTemporary(const std::filesystem::path& path, std::string& name) {
    // Each round that loses its file to a cleaner starts again with a fresh name; after eight the
    // caller gets EAGAIN. On success the caller owns the descriptor, and the lock lasts until it
    // is closed.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The temporary file must be in the target's own folder, since rename cannot cross file
        // systems.
        name = (folderOf(path) / ("." + path.filename().string() + std::string(kTemporaryMark) + "XXXXXX")).string();
        int fd = ::mkstemp(name.data());
        if (fd < 0) return -1;
        struct stat opened{}, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            sameFile(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// A rename lives in the folder's data, so the folder needs its own fsync for the new name to
// survive a power cut. Errors are ignored, as the target has already been replaced by then.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::filesystem::path dataDir() { return userDir("TARVEX_DATA_HOME", "XDG_DATA_HOME", ".local/share"); }
std::filesystem::path configDir() { return userDir("TARVEX_CONFIG_HOME", "XDG_CONFIG_HOME", ".config"); }

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 names, pass; as negative chars they
    // would fall below 0x20 and be refused.
    for (unsigned char ch : name) {
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

bool isAtomicFileName(std::string_view name) { return isPlainFileName(name) && name.size() <= kMaxAtomicFileName; }

// For target "a.txt" the name must be 1 + 5 + 4 + 6 = 16 bytes long, like ".a.txt.tmpAb12Cd".
bool isTemporaryNameOf(std::string_view fileName, std::string_view targetName) {
    // the length fixes where the target's name ends, so no other target's temporary file matches
    if (targetName.empty() || fileName.size() != 1 + targetName.size() + kTemporaryMark.size() + kTemporaryRandom)
        return false;
    if (fileName[0] != '.' || fileName.substr(1, targetName.size()) != targetName ||
        fileName.substr(1 + targetName.size(), kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : fileName.substr(fileName.size() - kTemporaryRandom))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// An unreadable folder or an error midway ends the scan quietly, and the count covers what was
// removed until then.
int removeStaleTemporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string name = target.filename().string();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryNameOf(it->path().filename().string(), name) && removeIfStale(it->path())) ++removed;
    return removed;
}

int removeStaleTemporariesIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "." TARGET ".tmp" XXXXXX: the target's name is what lies between
        std::size_t extra = 1 + kTemporaryMark.size() + kTemporaryRandom;
        // At most 11 bytes would leave an empty target name.
        if (name.size() <= extra || name[0] != '.') continue;
        // ".a.txt.tmpAb12Cd" has 16 bytes, so 16 - 11 = 5 bytes from position 1 give "a.txt";
        // isTemporaryNameOf then checks the mark and the ending.
        std::string target = name.substr(1, name.size() - extra);
        if (isTemporaryNameOf(name, target) && removeIfStale(it->path())) ++removed;
    }
    return removed;
}

Status writeAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path folder = folderOf(path);
    // Checked before anything is touched. A path ending in a slash has an empty file name and is
    // refused here too.
    if (!isAtomicFileName(path.filename().string()))
        return Status::failure("cannot write " + path.string() + ": the name is not a plain file name of at most " +
                           std::to_string(kMaxAtomicFileName) + " bytes");
    removeStaleTemporaries(path);
    std::string tmpName;
    int fd = createTemporary(path, tmpName);
    if (fd < 0) return Status::failure("cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno));
    const fs::path tmp = tmpName;
    auto fail = [&](const std::string& what) {
        // The message is built first, because the clean-up below may change errno. The file is
        // removed before the descriptor closes, so it is still locked when its name goes.
        Status r = Status::failure(what + ": " + std::strerror(errno));
        std::error_code ec;
        fs::remove(tmp, ec);
        ::close(fd);
        return r;
    };
    if (!writeFully(fd, bytes.data(), bytes.size())) return fail("cannot write " + tmp.string());
    // The data must be on disk before the rename, or a crash could leave the new name on an empty
    // or partial file.
    if (::fsync(fd) != 0) return fail("cannot sync " + tmp.string());
    ::fchmod(fd, 0644);
    // renamed while still locked, so no cleaner takes it for a dead writer's file
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace " + path.string());
    ::close(fd);  // the data is synced: a late close error has nothing left to lose
    syncFolder(folder);
    return Status::success();
}

Status writeAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Status appendLine(const std::filesystem::path& path, std::string_view line) {
    if (line.find('\n') != std::string_view::npos) return Status::failure("a line to append must not contain a line break");
    // Opened for reading as well, since the last byte is looked at before appending.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Status::failure("cannot open " + path.string() + ": " + std::strerror(errno));
    std::string out;
    out.reserve(line.size() + 2);
    struct stat st {};
    // An empty or new file has no last byte and needs no extra line break.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') out += '\n';
    }
    out.append(line);
    out += '\n';
    Status r;
    if (!writeFully(fd, reinterpret_cast<const std::uint8_t*>(out.data()), out.size()))
        r = Status::failure("cannot write " + path.string() + ": " + std::strerror(errno));
    else if (::fsync(fd) != 0) r = Status::failure("cannot sync " + path.string() + ": " + std::strerror(errno));
    ::close(fd);
    return r;
}

// Reads until end of file instead of trusting a size asked for beforehand, so a file that grows
// meanwhile is still held to the limit.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Tested before the block is added: exactly maxBytes is accepted, one byte more gives
        // nothing instead of a shortened result.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> readText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    auto bytes = readAll(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string_view tag) {
    for (int n = 1; n <= 999; ++n) {
        std::filesystem::path aside = path.string() + "." + std::string(tag) + std::to_string(n);
        // RENAME_NOREPLACE makes the check for a free name and the move one step. With tag "bad",
        // "a.log" becomes "a.log.bad1", or "a.log.bad2" if the first is taken.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // a file system without renameat2: a hard link is refused just as surely when the name is taken
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // For a moment the file has both names; dropping the old one completes the move. If
            // that fails, the new name is taken back and errno restored to the first error.
            if (::unlink(path.c_str()) == 0) return aside;
            int err = errno;
            ::unlink(aside.c_str());
            errno = err;
            return std::nullopt;
        }
        if (errno != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

void setWriteFailureAfterBytesForTesting(long long bytes, bool exitProcess) {
    g_failAfterBytes = bytes;
    g_exitAtFailure = exitProcess;
}

}  // namespace tarvex::files
