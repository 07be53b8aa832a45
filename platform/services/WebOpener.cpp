/*
 * Checks a web address and hands it to a program launcher. OpenURL validates first, then calls the
 * replacement launcher if one is set and LaunchDetached otherwise. The default launcher starts the
 * program in a grandchild process and learns over a pipe whether it could be executed.
 */
#include "platform/services/WebOpener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace mm {
namespace {

ProgramLauncher& Launcher() {
    static ProgramLauncher launcher;
    return launcher;
}

// Only text is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// True for empty text, which is what admits "host:" with no port number.
bool AllDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// host[:port], host may be a bracketed IPv6 literal; the port may be empty ("http://host:/").
bool ValidHostPort(std::string_view hostPort) {
    if (hostPort.empty()) return false;
    std::string_view rest;
    // For "[::1]:80" the bracket closes at index 4, leaving ":80" as rest; "[]" is refused because
    // it holds no host.
    if (hostPort.front() == '[') {
        size_t close = hostPort.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        rest = hostPort.substr(close + 1);
    } else {
        // Splitting at the first colon refuses an unbracketed IPv6 address: "fe80::1" leaves
        // "::1", whose tail is not all digits.
        size_t colon = hostPort.find(':');
        if (colon == 0) return false;
        rest = colon == std::string_view::npos ? std::string_view{} : hostPort.substr(colon);
    }
    if (rest.empty()) return true;
    return rest.front() == ':' && AllDigits(rest.substr(1));
}

// Child side of LaunchDetached: only async-signal-safe calls between fork and exec.
[[noreturn]] void ExecDetached(char* const* argv, int reportFd) {
    ::setsid();
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // If the standard streams were closed at the start, open may itself return 0, 1 or 2;
        // closing that would undo the redirection.
        if (null > STDERR_FILENO) ::close(null);
    }
    ::execvp(argv[0], argv);
    // Reached only when exec failed. errno goes to the parent as a raw int, and _exit avoids
    // running exit handlers and flushing buffers copied from the parent.
    int err = errno;
    ssize_t ignored = ::write(reportFd, &err, sizeof err);
    (void)ignored;
    ::_exit(127);
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    // With a signed char, bytes from 0x80 up would be negative and refused as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    std::string_view authority = url.substr(schemeLength);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    return ValidHostPort(authority);
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogWarning("Refusing to open \"" + std::string(url) + "\": only http:// and https:// addresses are opened");
        return false;
    }
    LogInfo("Opening URL: " + std::string(url));
    // The address is one element of the list, so no shell splits or interprets it.
    std::vector<std::string> argv{"xdg-open", std::string(url)};
    const ProgramLauncher& launcher = Launcher();
    return launcher ? launcher(argv) : LaunchDetached(argv);
}

void SetUrlLauncher(ProgramLauncher launcher) {
    Launcher() = std::move(launcher);
}

// Forks twice so the opener is adopted by init and never becomes our zombie; the middle child exits at
// once. A close-on-exec pipe tells whether exec succeeded: it closes empty on success, carries errno on
// failure.
bool LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Built before the fork, since allocating memory in the child is not async-signal-safe. The
    // pointers refer to argv's strings, and exec needs the null at the end.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        LogWarning("Cannot start " + argv[0] + ": " + std::strerror(errno));
        return false;
    }
    pid_t middle = ::fork();
    if (middle < 0) {
        // Saved at once because the close calls may overwrite errno.
        int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        LogWarning("Cannot start " + argv[0] + ": " + std::strerror(err));
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        pid_t opener = ::fork();
        if (opener == 0) ExecDetached(args.data(), report[1]);
        // No opener exists to report this failure, so the middle child sends it through the same
        // pipe.
        if (opener < 0) {
            int err = errno;
            ssize_t ignored = ::write(report[1], &err, sizeof err);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    // The middle child exits at once, so this wait is short; it reaps that child and resumes if a
    // signal interrupts it.
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    // Blocks until the opener executes or fails. It can see end of file only because the parent
    // closed its own write end above. A missing program sends ENOENT, so got is positive; a
    // successful exec gives 0.
    do {
        got = ::read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        LogWarning("Cannot start " + argv[0] + ": " + std::strerror(childError));
        return false;
    }
    return true;
}

}  // namespace mm
