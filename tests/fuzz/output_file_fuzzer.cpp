// Writing an output with the disk filling at any byte: a file is either replaced whole by the
// new bytes or left exactly as it was, and no temporary file stays behind. The input chooses
// where the disk fills, what stands at the target (nothing, a file, a symlink to one), how the
// bytes are cut into writes, and the bytes.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/core/files.h"

namespace {

namespace fs = std::filesystem;
fs::path folder;

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void limit_file_size(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/output_file_fuzzer.XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    folder = name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const rlim_t full_at = data[0] | (data[1] << 8);        // bytes the disk takes
    const int standing = data[2] % 3;                        // 0 nothing, 1 a file, 2 a symlink to one
    const std::size_t chunk = 1 + data[3] % 64;              // bytes a write
    const std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);

    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path target = folder / "out.png", real = folder / "real.png";
    const std::string old = "the old picture";
    if (standing == 1) std::ofstream(target, std::ios::binary) << old;
    if (standing == 2) {
        std::ofstream(real, std::ios::binary) << old;
        fs::create_symlink("real.png", target);
    }

    // A write past the limit fails with EFBIG instead of the signal (libFuzzer sets its own
    // handler after initialising).
    std::signal(SIGXFSZ, SIG_IGN);
    limit_file_size(full_at);
    std::string error;
    host::OutputFile file;
    bool written = file.open(target, error);
    for (std::size_t at = 0; written && at < bytes.size(); at += chunk)
        written = file.write(bytes.data() + at, std::min(chunk, bytes.size() - at), error);
    written = written && file.commit(error);
    limit_file_size(RLIM_INFINITY);

    const fs::path holder = standing == 2 ? real : target;
    if (written) {
        if (contents(holder) != bytes) std::abort();                      // replaced whole
        if (standing == 2 && !fs::is_symlink(target)) std::abort();      // the link kept
    } else {
        if (error.find(target.string()) == std::string::npos) std::abort();   // the file named
        if (standing == 0 && fs::exists(target)) std::abort();
        if (standing != 0 && contents(holder) != old) std::abort();      // left as it was
    }
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++entries;
    }
    if (entries != std::size_t(standing == 2 ? 2 : (written || standing == 1 ? 1 : 0))) std::abort();   // nothing left over
    return 0;
}
