/*
 * Reads, replaces and deletes whole files, reporting failures through return values. A write goes
 * to a uniquely named temporary beside the target, is flushed, and is then renamed over it, so
 * readers find either the old content or the new. A run killed before the rename leaves its
 * temporary behind, and RemoveStaleTemporaries recognises it by the process id in its name. That
 * ties its parsing to the name format built in TemporaryBeside.
 */
#include "platform/services/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace mm {
namespace {

namespace fs = std::filesystem;

// Shared by all threads; when off, both the file flush and the folder flush are skipped.
std::atomic<bool> durableWrites{true};

constexpr std::string_view kTemporaryMark = ".tmp-";

// The temporary's name must be unique across processes (pid) and across threads and calls (counter),
// so two writers never share one temporary.
fs::path TemporaryBeside(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    std::string name = target.filename().string();
    // For save.json in process 4242 the first name is save.json.tmp-4242-1. RemoveStaleTemporaries
    // parses this form, so change both together.
    name +=
        std::string(kTemporaryMark) + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++counter);
    return target.parent_path() / name;
}

// Always returns false, so a caller can report and return in one statement.
bool Fail(std::string* error, std::string_view what, const fs::path& path, int err) {
    if (error) {
        *error = std::string(what) + " " + path.string() + ": " + std::strerror(err);
    }
    return false;
}

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data; the loop continues from the first byte not yet
        // written.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Done after the new file is in place, so a failure here cannot be
// undone and is not reported: the content is already readable at the path.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code ec;
    // Keeps out directories, which an ifstream may open on Linux without an error.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets the fail bit on `out`, not on `in`, so it yields an empty string rather
    // than nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error) {
    if (path.empty() || !path.has_filename()) {
        return Fail(error, "cannot write to", path, EISDIR);
    }
    // A bare name gets "./" in front, so the folder to create, and later to flush, is never an
    // empty path.
    fs::path target = path.has_parent_path() ? path : fs::path(".") / path;
    const fs::path folder = target.parent_path();

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create folder " + folder.string() + ": " + ec.message();
        return false;
    }

    const fs::path temp = TemporaryBeside(target);
    // O_EXCL refuses a name that already exists instead of overwriting it. The temporary shares
    // the target's folder because rename cannot cross file systems.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(error, "cannot create temporary file", temp, errno);

    auto abandon = [&](std::string_view what, int err) {
        ::unlink(temp.c_str());
        return Fail(error, what, path, err);
    };
    if (!WriteAll(fd, content)) {
        // Saved first, since close may overwrite errno.
        int err = errno;
        ::close(fd);
        return abandon("cannot write", err);
    }
    // The flush must precede the rename; otherwise a power cut could leave the new name pointing
    // at incomplete content.
    if (durableWrites && ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return abandon("cannot flush", err);
    }
    if (::close(fd) != 0) return abandon("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("cannot replace", errno);
    if (durableWrites) SyncFolder(folder);
    return true;
}

void SetDurableWrites(bool on) {
    durableWrites = on;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // NAME.tmp-PID-N: the writer's process id sits between the mark and the last dash.
        const size_t mark = name.rfind(kTemporaryMark);
        if (mark == std::string::npos || mark == 0) continue;
        const std::string rest = name.substr(mark + kTemporaryMark.size());
        const size_t dash = rest.find('-');
        // For "4242-1" the dash is at 4, giving pid "4242" and count "1"; a missing part on either
        // side means the name is not ours.
        if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) continue;
        const std::string pid = rest.substr(0, dash), count = rest.substr(dash + 1);
        auto digits = [](const std::string& s) {
            // Eighteen digits always fit a long long, so stoll below cannot throw.
            return s.size() <= 18 && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!digits(pid) || !digits(count)) continue;
        const long long id = std::stoll(pid);
        // A process that still runs (or that we may not signal) may be writing it right now.
        if (id <= 0 || id > 0x7fffffff) continue;
        // Signal 0 only tests whether the process exists. Our own id counts as stale, since an
        // earlier run may have had it, so call this before this process starts writing in the
        // folder.
        if (id != ::getpid() && (::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH)) continue;
        std::error_code rm;
        if (it->is_regular_file(rm) && fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

bool DeleteFile(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, not its target: a dangling link is still removed, and a link to a
    // folder counts as a file.
    fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) return false;
    fs::remove(path, ec);
    // Judged by absence, so a file that someone else removed meanwhile still counts as deleted.
    return !fs::exists(fs::symlink_status(path, ec));
}

std::string PathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    // An absolute `b` replaces `a` entirely: "/x" joined with "/y" gives "/y".
    return (fs::path(a) / fs::path(b)).string();
}

}  // namespace mm
