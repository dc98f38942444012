#include "platform/files/files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvex::files {
namespace {

long long g_failAfterBytes = -1;  // test hook only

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
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

bool writeFully(int fd, const std::uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        if (g_failAfterBytes >= 0) {
            if (static_cast<long long>(done) >= g_failAfterBytes) { errno = EIO; return false; }
            chunk = std::min<size_t>(chunk, static_cast<size_t>(g_failAfterBytes) - done);
        }
        ssize_t n = ::write(fd, data + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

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
    for (unsigned char ch : name) {
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f) return false;
    }
    return true;
}

WriteResult writeAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmpl = (folder / ("." + path.filename().string() + ".tmpXXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return {false, "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno)};
    const fs::path tmp = tmpl;
    auto fail = [&](const char* what) {
        WriteResult r{false, std::string(what) + " " + tmp.string() + ": " + std::strerror(errno)};
        ::close(fd);
        std::error_code ec;
        fs::remove(tmp, ec);
        return r;
    };
    if (!writeFully(fd, bytes.data(), bytes.size())) return fail("cannot write");
    if (::fsync(fd) != 0) return fail("cannot sync");
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) {
        fd = -1;
        WriteResult r{false, "cannot close " + tmp.string() + ": " + std::strerror(errno)};
        std::error_code ec;
        fs::remove(tmp, ec);
        return r;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        WriteResult r{false, "cannot replace " + path.string() + ": " + std::strerror(errno)};
        std::error_code ec;
        fs::remove(tmp, ec);
        return r;
    }
    syncFolder(folder);
    return {true, {}};
}

WriteResult writeAtomic(const std::filesystem::path& path, std::string_view text) {
    return writeAtomic(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

WriteResult appendLine(const std::filesystem::path& path, std::string_view line) {
    if (line.find('\n') != std::string_view::npos) return {false, "a line to append must not contain a line break"};
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {false, "cannot open " + path.string() + ": " + std::strerror(errno)};
    std::string out;
    out.reserve(line.size() + 2);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') out += '\n';
    }
    out.append(line);
    out += '\n';
    WriteResult r{true, {}};
    if (!writeFully(fd, reinterpret_cast<const std::uint8_t*>(out.data()), out.size()))
        r = {false, "cannot write " + path.string() + ": " + std::strerror(errno)};
    else if (::fsync(fd) != 0) r = {false, "cannot sync " + path.string() + ": " + std::strerror(errno)};
    ::close(fd);
    return r;
}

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

void setWriteFailureAfterBytesForTesting(long long bytes) { g_failAfterBytes = bytes; }

}  // namespace tarvex::files
