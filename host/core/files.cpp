/*
 * Checks paths before it opens them, reads whole files under a size cap, and replaces output files
 * by way of a temporary neighbour. An output goes through open, write and commit in that order; a
 * failed system call on the way runs fail, which drops the temporary, so a later write or commit
 * reports that the file is not open. check_output_path and OutputFile::open share output_target,
 * so both refuse the same paths with the same words. The code also keeps a per-thread note of the
 * input being worked on, and makes text printable for the error messages built here.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <unistd.h>
#endif

namespace host {
namespace {

// A path in a message: long ones are real, so it is cut later than a word.
std::string shown(const std::string& path) { return printable(path, 1024); }

std::string reason_of(int error_number) {
    switch (error_number) {
    case ENOENT: return "no such file or folder";
#ifdef ELOOP
    case ELOOP: return "a symlink loop (a link that leads back to itself)";
#endif
    default: return std::strerror(error_number);
    }
}

// What a file that is not a regular one is, for the message that refuses it.
const char* kind_of(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
#ifndef _WIN32
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
#endif
    return "not a regular file";
}

// The part before the last separator: "a.cfg" gives ".", "/a.cfg" gives "/", and "/x/a.cfg" gives
// "/x".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

#ifdef _WIN32
int flush_to_disk(int descriptor) { return _commit(descriptor); }
bool replace_file(const std::string& from, const std::string& to) {
    // Without the replace flag the move fails when the target exists. Write-through makes the call
    // wait until the move is on disk, which commit gets elsewhere by syncing the folder.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
int current_process() { return _getpid(); }
// O_EXCL makes the open fail with EEXIST when the name is taken, which the retry loop in
// OutputFile::open relies on. O_BINARY keeps newline bytes from being translated.
constexpr int open_flags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY;
#else
int flush_to_disk(int descriptor) { return fsync(descriptor); }
bool replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
int current_process() { return getpid(); }
constexpr int open_flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
#endif

// Where an output's bytes go: the path itself, or what a symlink there leads to (so that the
// link stays a link); empty with `error` when it cannot be an output.
std::string output_target(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "an empty output path";
        return {};
    }
    std::string target = path;
    struct stat status{};
    // stat follows symlinks, so the checks in this branch judge the file at the end of the chain.
    // The lstat further down looks at the link itself.
    if (stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) {
            error = "cannot write " + shown(path) + ": it is " + kind_of(status.st_mode);
            return {};
        }
#ifndef _WIN32
        // A symlink to a regular file: the file it names is replaced, beside itself.
        struct stat link_status{};
        if (lstat(path.c_str(), &link_status) == 0 && S_ISLNK(link_status.st_mode)) {
            char resolved[PATH_MAX];
            if (realpath(path.c_str(), resolved) == nullptr) {
                error = "cannot write " + shown(path) + ": " + reason_of(errno);
                return {};
            }
            // From here on the resolved file's folder counts, not the link's: the temporary is
            // created there, and the rename stays within one folder.
            target = resolved;
        }
#endif
        // A rename needs write permission on the folder only, so without this check a read-only
        // file would be replaced all the same.
        if (access(target.c_str(), W_OK) != 0) {
            error = "cannot write " + shown(path) + ": " + reason_of(errno);
            return {};
        }
    } else if (errno != ENOENT) {
        error = "cannot write " + shown(path) + ": " + reason_of(errno);
        return {};
    } else {
#ifndef _WIN32
        // stat has just said that nothing is there; if lstat still finds an entry, it is a link
        // whose target is missing.
        struct stat link_status{};
        if (lstat(path.c_str(), &link_status) == 0) {   // a symlink to nothing
            error = "cannot write " + shown(path) + ": it is a symlink to a file that does not exist";
            return {};
        }
#endif
    }
    const std::string folder = folder_of(target);
    if (stat(folder.c_str(), &status) != 0) {
        error = "cannot write " + shown(path) + ": its folder " + shown(folder) + ": " + reason_of(errno);
        return {};
    }
    if (!S_ISDIR(status.st_mode)) {
        error = "cannot write " + shown(path) + ": " + shown(folder) + " is not a folder";
        return {};
    }
    if (access(folder.c_str(), W_OK) != 0) {
        error = "cannot write " + shown(path) + ": its folder " + shown(folder) + ": " + reason_of(errno);
        return {};
    }
    return target;
}

}  // namespace

// The caller owns the returned stream and closes it. The type is checked before the open, so a
// path already known to be a FIFO or device is never opened.
std::FILE* open_regular_file(const std::string& path, std::string& error) {
    struct stat status{};
    if (stat(path.c_str(), &status) != 0) {
        error = shown(path) + ": " + reason_of(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        error = shown(path) + ": it is " + kind_of(status.st_mode) + ", not a file to read";
        return nullptr;
    }
#ifdef _WIN32
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) error = shown(path) + ": " + reason_of(errno);
    return file;
#else
    // Swapped for a FIFO since the stat, the open must still not block: non-blocking, and
    // judged again by what was opened.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        error = shown(path) + ": " + reason_of(errno);
        return nullptr;
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = shown(path) + ": it is " + kind_of(status.st_mode) + ", not a file to read";
        close(descriptor);
        return nullptr;
    }
    // Non-blocking mode was wanted for the open alone; the other status flags are read back and
    // kept.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(descriptor, "rb");
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    if (file == nullptr) {
        error = shown(path) + ": " + reason_of(errno);
        close(descriptor);
    }
    return file;
#endif
}

// `text` is left alone when the file cannot be opened. After a read error or an oversized file it
// holds what was read up to then, so use it only when the result is true.
bool read_text_file(const std::string& path, std::string& text, std::string& error, std::size_t max_bytes) {
    std::FILE* file = open_regular_file(path, error);
    if (file == nullptr) return false;
    text.clear();
    char buffer[1 << 14];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Tested before the append, so `text` never grows past the limit; a file of exactly
        // max_bytes is accepted.
        if (text.size() + got > max_bytes) {
            error = shown(path) + " is over " + std::to_string(max_bytes >> 20) + " MiB, more than this file ever holds";
            std::fclose(file);
            return false;
        }
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int error_number = errno;
    std::fclose(file);
    if (failed) {
        error = shown(path) + ": " + reason_of(error_number);
        return false;
    }
    return true;
}

bool check_output_path(const std::string& path, std::string& error) {
    return !output_target(path, error).empty();
}

OutputFile::~OutputFile() { discard(); }

// `what` is either empty or a phrase ending in ": ", put in front of the system's reason. The
// error number comes by value, so the calls in discard cannot change it. The result is false in
// every case, so callers can return it directly.
bool OutputFile::fail(const char* what, int error_number, std::string& error) {
    error = "cannot write " + shown(path_) + ": " + what + reason_of(error_number);
    discard();
    return false;
}

bool OutputFile::open(const std::string& path, std::string& error) {
    // An output still unfinished from an earlier open is dropped first, so one object can serve
    // several files in turn.
    discard();
    path_ = path;
    target_ = output_target(path, error);
    if (target_.empty()) return false;
    struct stat existing{};
    const bool replacing = stat(target_.c_str(), &existing) == 0;
    // The process id keeps names of concurrent processes apart, and the atomic counter those of
    // threads within one. For target "/p/a.bmp", process 41 and counter 0 the name is
    // "/p/.a.bmp.41.0.tmp".
    static std::atomic<unsigned> serial{0};
    const std::string folder = folder_of(target_);
    const std::size_t slash = target_.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder + "/." + name + "." + std::to_string(current_process()) + "." +
                     std::to_string(serial++) + ".tmp";
        // 0666 less the umask, as a file the program created itself would have.
        descriptor_ = ::open(temporary_.c_str(), open_flags, 0666);
        // Only a name already taken is worth another try with the next serial; any other error
        // would just repeat.
        if (descriptor_ >= 0 || errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        const int error_number = errno;
        // No file was created under this name, and after EEXIST it belongs to someone else.
        // Clearing it first keeps the discard inside fail from removing that file.
        temporary_.clear();
        return fail("cannot create a temporary file beside it: ", error_number, error);
    }
#ifndef _WIN32
    // A replaced file keeps its permissions.
    if (replacing) fchmod(descriptor_, existing.st_mode & 07777);
#else
    (void)replacing;
#endif
    return true;
}

bool OutputFile::write(const void* bytes, std::size_t size, std::string& error) {
    if (descriptor_ < 0) {
        error = "cannot write " + shown(path_) + ": the file is not open";
        return false;
    }
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        // At most 1 GiB a call, which fits the unsigned count and signed result of _write: 2.5 GiB
        // goes out as 1, 1 and 0.5. A call may also write less than asked, so the loop advances by
        // what was really written.
        const std::size_t chunk = size < (std::size_t(1) << 30) ? size : (std::size_t(1) << 30);
#ifdef _WIN32
        const long written = ::_write(descriptor_, at, static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(descriptor_, at, chunk);
#endif
        if (written < 0) {
            // Interrupted by a signal before anything was written: the same chunk is tried again.
            if (errno == EINTR) continue;
            return fail("", errno, error);
        }
        // No progress and no error would loop for ever, so it is reported as an I/O error.
        if (written == 0) return fail("", EIO, error);
        at += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (descriptor_ < 0) {
        error = "cannot write " + shown(path_) + ": the file is not open";
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the target's name
    // on a file with missing contents.
    if (flush_to_disk(descriptor_) != 0) return fail("", errno, error);
    const int descriptor = descriptor_;
    // Forgotten before the close, so that a failing close does not lead discard to close the same
    // number again, which another thread may have been given by then.
    descriptor_ = -1;
    if (::close(descriptor) != 0) return fail("", errno, error);
    if (!replace_file(temporary_, target_)) return fail("cannot rename the finished file over it: ", errno, error);
    // The temporary name is gone after the rename; clearing it leaves the destructor nothing to
    // remove.
    temporary_.clear();
#ifndef _WIN32
    // The rename itself reaches the disk with its folder.
    const int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a folder that cannot be opened or synced does not turn
    // the commit into a failure.
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
#endif
    return true;
}

// May be called repeatedly, and does nothing after a successful commit. It closes before removing,
// since Windows does not normally delete a file that is open.
void OutputFile::discard() {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
}

bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile file;
    // The first step that fails stops the chain with its own error, and the destructor then cleans
    // up.
    return file.open(path, error) && file.write(bytes, error) && file.commit(error);
}

namespace {
thread_local std::string working_on;
}

// Takes over the thread's current text, to be put back at scope end, and notes how many exceptions
// are in flight at this moment.
WorkingOn::WorkingOn(std::string where) : previous_(std::move(working_on)), exceptions_(std::uncaught_exceptions()) {
    working_on = std::move(where);
}

WorkingOn::~WorkingOn() {
    // An equal count means the scope ended normally. A higher one means an exception is unwinding
    // it, so the innermost text stays for the handler. Comparing with the starting count, not with
    // zero, keeps this right for an object created during another unwinding.
    if (std::uncaught_exceptions() == exceptions_) working_on = std::move(previous_);
}

const std::string& WorkingOn::now() { return working_on; }

std::string printable(std::string_view text, std::size_t max_bytes) {
    std::string out;
    std::size_t kept = text.size() > max_bytes ? max_bytes : text.size();
    // Not within a UTF-8 character.
    while (kept < text.size() && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
    out.reserve(kept + 8);
    static const char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < kept; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A newline becomes the four characters \x0a. Bytes from 0x80 up pass unchanged, so UTF-8
        // stays readable. The limit counts input bytes, so the result can be longer than
        // max_bytes.
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (kept < text.size()) out += "...";
    return out;
}

}  // namespace host
