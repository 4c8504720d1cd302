// Files read and written by the host and its tools, safely: an input is opened only when it is a
// regular file (a FIFO named like a panel.cfg would block the open for ever), and an output is
// written whole or not at all (a full disk must not cost the picture that was there before).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace host {

// `path` opened for reading ("rb") when it is a regular file; otherwise null with `error` saying
// why, naming the file: missing, a folder, a device or FIFO, a symlink loop, or the system's
// reason. Never blocks on a FIFO.
std::FILE* open_regular_file(const std::string& path, std::string& error);

// The whole of the regular file `path` into `text`; false with `error` as open_regular_file's,
// or when it holds more than `max_bytes` (a text input of this host is a few kilobytes).
bool read_text_file(const std::string& path, std::string& text, std::string& error,
                    std::size_t max_bytes = std::size_t(16) << 20);

// Whether `path` can be written as an output: its folder exists and is writable, and the path is
// a regular file or nothing yet (a symlink is followed to what it names). A folder, a device,
// a FIFO or a symlink to one of them is refused. Run it before long work, so that a mistyped
// output is told at once.
bool check_output_path(const std::string& path, std::string& error);

// An output file written to a temporary file beside its target and renamed over the target only
// by `commit`, after its bytes reached the disk. Dropped without a commit (an error, an
// exception), the temporary file is removed and the target is as it was. Errors name the target
// and give the system's reason.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks `path` as check_output_path does and creates the temporary file.
    bool open(const std::string& path, std::string& error);
    bool write(const void* bytes, std::size_t size, std::string& error);
    bool write(std::string_view bytes, std::string& error) { return write(bytes.data(), bytes.size(), error); }
    // For a library that writes through a descriptor itself; `commit` still finishes the file.
    int descriptor() const { return descriptor_; }
    // Flushes to the disk, closes and renames over the target.
    bool commit(std::string& error);
    // Removes the temporary file; the target stays as it was.
    void discard();

    const std::string& target() const { return target_; }

private:
    std::string path_;        // as given: what messages name
    std::string target_;      // the file that `commit` replaces (a symlink's target)
    std::string temporary_;
    int descriptor_ = -1;
    bool fail(const char* what, int error_number, std::string& error);
};

// `bytes` as the whole of `path`, through an OutputFile.
bool write_file_atomically(const std::string& path, std::string_view bytes, std::string& error);

// `text` fit to echo in a message: control bytes (NUL too) written as \xNN, and cut after
// `max_bytes` with "..." after it, so that a name that looks right is right.
std::string printable(std::string_view text, std::size_t max_bytes = 80);

// What input the program is working through ("FILE:LINE"), for the message when memory runs
// out there: set for as long as the object lives. An exception leaving its scope leaves it set,
// so that the handler that catches it can still name the place.
class WorkingOn {
public:
    explicit WorkingOn(std::string where);
    ~WorkingOn();
    WorkingOn(const WorkingOn&) = delete;
    WorkingOn& operator=(const WorkingOn&) = delete;
    // Empty when nothing is.
    static const std::string& now();

private:
    std::string previous_;
    int exceptions_;
};

}  // namespace host
