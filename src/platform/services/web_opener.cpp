/*
 * Checks a web address and passes it to whichever opener is installed. openWebPage runs the check
 * first, so only an address that passes reaches launch, which either starts a program in a
 * detached process or records the address. The launch methods do not check anything themselves, so
 * game code should come through openWebPage. Failures come back as a Status that carries the
 * reason.
 */
#include "platform/services/web_opener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"
#include "platform/services/services.h"

namespace tarvex::services {

Status checkWebAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() > 2048) return Status::failure("the address is too long");
    // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and fail
    // the <= 0x20 test.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return Status::failure("the address holds a space or a control character");
    }
    if (url.size() < scheme.size() || url.substr(0, scheme.size()) != scheme)
        return Status::failure("only https addresses are opened");
    std::string_view rest = url.substr(scheme.size());
    // Ends at the first /, ? or #, so host:8080/x gives host:8080; with none of them find_first_of
    // returns npos and the whole rest is taken.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // user information is not accepted: it hides the real host from the reader
    if (authority.find('@') != std::string_view::npos) return Status::failure("the address names a user");
    std::string_view host = authority;
    // An IPv6 host holds colons of its own, so it is cut out by its brackets first: in [::1] the
    // closing bracket is at 4 and the host becomes ::1.
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos || close == 1) return Status::failure("the address has no host");
        std::string_view port = host.substr(close + 1);
        if (!port.empty() && port.front() != ':') return Status::failure("the address has a bad port");
        host = host.substr(1, close - 1);
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            std::string_view port = host.substr(colon + 1);
            if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
                return Status::failure("the address has a bad port");
            host = host.substr(0, colon);
        }
    }
    if (host.empty()) return Status::failure("the address has no host");
    // A colon can only still be here in a bracketed host, as the other branch cut at the first
    // one. Bytes from 0x80 up let names in other scripts through.
    for (unsigned char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':' || c >= 0x80;
        if (!ok) return Status::failure("the address has a bad host");
    }
    return Status::success();
}

Status DesktopWebOpener::launch(const std::string& url) {
    // everything the children need is made before the fork: after it only exec and _exit run
    std::string program = program_, address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    const pid_t child = ::fork();
    if (child < 0) return Status::failure(std::string("cannot start the browser: ") + std::strerror(errno));
    if (child == 0) {
        // Both children leave through exec or _exit, because a plain exit would run the game's
        // exit handlers and flush its copied stdio buffers a second time.
        const pid_t opener = ::fork();
        if (opener == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is retried; it is short, since the first child exits
    // right after its fork.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The exit code tells only whether the second fork worked; a program that cannot be executed
    // ends the grandchild with 127, which is not seen here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Status::failure("cannot start the browser");
    return Status::success();
}

Status RecordingWebOpener::launch(const std::string& url) {
    opened.push_back(url);
    Log::info("web page not opened (no browser in this run): " + url);
    return Status::success();
}

Status openWebPage(std::string_view url) {
    Status s = checkWebAddress(url);
    if (!s) {
        Log::warn("web page not opened: " + s.error());
        return s;
    }
    s = webOpener().launch(std::string(url));
    if (!s) Log::warn("web page not opened: " + s.error());
    return s;
}

}  // namespace tarvex::services
