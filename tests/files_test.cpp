// Files the host reads and writes: inputs that are not regular files are refused without
// blocking, and an output replaces its target only once whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/core/files.h"

namespace fs = std::filesystem;

namespace {

// The process id keeps test programs running at the same time apart, and each test passes a name
// of its own. Removing first clears what an earlier process with the same id may have left; a
// folder that does not exist is no error there.
fs::path fresh_dir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("files_test_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, so compare with text that is not empty.
std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file on
// return.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Writes past `limit_bytes` of any file fail with EFBIG, as on a full disk, until the guard ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit_bytes) {
        // Ignored before the limit is lowered: the default action of SIGXFSZ ends the process, and
        // only with the signal ignored does the write return EFBIG.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Just the soft limit goes down. An unprivileged process could not raise the hard one
        // again, and the destructor has to.
        limited.rlim_cur = limit_bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse, so the signal is still ignored while the limit holds. The limit covers
    // the whole process, so keep the guard's scope short.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int);
};

// False for an empty folder as well: the file must be there and be alone.
bool only_file_in(const fs::path& dir, const std::string& name) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++count;
        if (entry.path().filename() != name) return false;
    }
    return count == 1;
}

}  // namespace

TEST(OutputFile, ReplacesTheTargetOnlyWhenWhole) {
    const fs::path dir = fresh_dir("whole");
    const fs::path target = dir / "picture.png";
    put(target, "the old picture");
    // Neither 0644, usual for a new file, nor 0600, usual for a temporary one, so the check below
    // shows that the mode was carried over.
    chmod(target.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(host::write_file_atomically(target, std::string(10000, 'n'), error)) << error;
    EXPECT_EQ(contents(target), std::string(10000, 'n'));
    struct stat status{};
    stat(target.c_str(), &status);
    // The mask drops the file type, which st_mode holds beside the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    // The disk fills halfway through the next picture: the one there stays, whole, alone.
    {
        // 4096 of the 10000 bytes fit, so the write fails after it has begun, not at the opening.
        FileSizeLimit full(4096);
        EXPECT_FALSE(host::write_file_atomically(target, std::string(10000, 'x'), error));
    }
    EXPECT_EQ(contents(target), std::string(10000, 'n'));
    EXPECT_TRUE(only_file_in(dir, "picture.png")) << "the temporary file is removed";
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << "the system's reason: " << error;
}

TEST(OutputFile, DroppedWithoutCommitLeavesNothing) {
    const fs::path dir = fresh_dir("dropped");
    const fs::path target = dir / "flight.gif";
    std::string error;
    {
        host::OutputFile file;
        ASSERT_TRUE(file.open(target, error)) << error;
        ASSERT_TRUE(file.write("GIF89a", error)) << error;
    }
    // Empty means neither the target nor a temporary file under another name.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(OutputFile, SymlinkToAFileStaysALink) {
    const fs::path dir = fresh_dir("link");
    put(dir / "real.png", "old");
    // A relative link is resolved from its own folder, not from the working directory. Renaming a
    // new file onto the link would replace the link and leave real.png old.
    fs::create_symlink("real.png", dir / "link.png");
    std::string error;
    ASSERT_TRUE(host::write_file_atomically(dir / "link.png", "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(contents(dir / "real.png"), "new");
}

TEST(OutputFile, RefusesWhatIsNoFileToReplace) {
    const fs::path dir = fresh_dir("refused");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "folder", dir / "link_to_folder");
    fs::create_symlink("/dev/null", dir / "link_to_device");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    // A link to itself: following it fails with ELOOP.
    fs::create_symlink(dir / "loop", dir / "loop");
    // Opening a FIFO for writing blocks until a reader comes, so it has to be recognised before it
    // is opened; otherwise the test hangs.
    mkfifo((dir / "fifo").c_str(), 0600);
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "folder", "a folder"},
        {dir / "link_to_folder", "a folder"},
        {"/dev/full", "a device"},
        {dir / "link_to_device", "a device"},
        {dir / "fifo", "a FIFO"},
        {dir / "dangling", "does not exist"},
        {dir / "loop", "symlink loop"},
        {dir / "no_folder" / "out.png", "no such file or folder"},
        {dir / "folder" / "" , "a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(host::check_output_path(c.path, error)) << c.path;
        // The message names the path as the caller gave it, not what a link leads to.
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // open must refuse by itself, for a caller that has not run the check first.
        host::OutputFile file;
        EXPECT_FALSE(file.open(c.path, error)) << c.path;
    }
    // Refusing the device must not have removed it or put a file in its place.
    EXPECT_TRUE(fs::exists("/dev/full"));
    // Root passes permission checks whatever the mode, so the case would fail there.
    if (geteuid() != 0) {
        fs::create_directory(dir / "locked");
        // Read and enter but not write: no file can be created inside.
        chmod((dir / "locked").c_str(), 0500);
        std::string error;
        EXPECT_FALSE(host::check_output_path(dir / "locked" / "out.png", error));
        // Leaves out the first letter to match either case.
        EXPECT_NE(error.find("ermission denied"), std::string::npos) << error;
    }
}

TEST(InputFile, OnlyARegularFileIsOpened) {
    const fs::path dir = fresh_dir("input");
    put(dir / "panel.cfg", "[Window00]\n");
    mkfifo((dir / "fifo.cfg").c_str(), 0600);   // opened, it would block for ever
    fs::create_symlink(dir / "loop.cfg", dir / "loop.cfg");
    std::string text, error;
    EXPECT_TRUE(host::read_text_file(dir / "panel.cfg", text, error)) << error;
    EXPECT_EQ(text, "[Window00]\n");
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "fifo.cfg", "a FIFO"},
        {dir, "a folder"},
        {dir / "loop.cfg", "symlink loop"},
        {dir / "missing.cfg", "no such file"},
        {"/dev/zero", "a device"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(host::read_text_file(c.path, text, error)) << c.path;
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Printable, ControlBytesShownAndLongWordsCut) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL and what follows it; a plain literal would end at "air".
    EXPECT_EQ(host::printable("air\0speed_kt"s), "air\\x00speed_kt");
    EXPECT_EQ(host::printable("a\x1b[2Jb\x7f"), "a\\x1b[2Jb\\x7f");
    // The bytes of a UTF-8 letter lie above the control range and pass unchanged.
    EXPECT_EQ(host::printable("высота"), "высота");
    // The dots come on top of the limit: 80 bytes kept, 83 in all.
    EXPECT_EQ(host::printable(std::string(10'000'000, 'w'), 80), std::string(80, 'w') + "...");
    // Never inside a character: "ы" is two bytes.
    EXPECT_EQ(host::printable("вы", 3), "в...");
}
