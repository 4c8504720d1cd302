// Native modules: dlopen, with the resource directory read from the file's ELF section.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "elf_image.h"
#include "module_library.h"
#include "resource_directory.h"

#if defined(__SANITIZE_ADDRESS__)
#define HOST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(HOST_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace host {
namespace {

class ResourceTable {
public:
    bool load(std::vector<std::uint8_t> directory, std::string& error) {
        namespace res = resources;
        bytes_ = std::move(directory);
        const std::size_t head = sizeof(res::directory_magic) + 8;
        if (bytes_.size() < head || std::memcmp(bytes_.data(), res::directory_magic, 8) != 0) {
            error = "its resource directory is not valid";
            return false;
        }
        std::uint32_t version, count;
        std::memcpy(&version, bytes_.data() + 8, 4);
        std::memcpy(&count, bytes_.data() + 12, 4);
        if (version != res::directory_format_version ||
            (bytes_.size() - head) / sizeof(res::DirectoryEntry) < count) {
            error = "its resource directory has an unknown version or is truncated";
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            res::DirectoryEntry entry;
            std::memcpy(&entry, bytes_.data() + head + i * sizeof entry, sizeof entry);
            if (entry.data_offset > bytes_.size() || entry.data_size > bytes_.size() - entry.data_offset) {
                error = "its resource directory points outside itself";
                return false;
            }
            if (entry.type == res::type_bitmap && entry.name_offset == 0)
                bitmaps_[entry.id] = {bytes_.data() + entry.data_offset, entry.data_size};
        }
        return true;
    }

    std::optional<std::span<const std::uint8_t>> bitmap(std::uint32_t id) const {
        auto found = bitmaps_.find(id);
        if (found == bitmaps_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::map<std::uint32_t, std::span<const std::uint8_t>> bitmaps_;
};

// Whether [offset, offset + size) lies within `total` bytes; header fields may hold anything.
bool within(std::uint64_t offset, std::uint64_t size, std::size_t total) {
    return offset <= total && size <= total - offset;
}

// Read without first zero-filling a buffer the size of the file: on start-up that fill costs
// more than the read.
bool read_whole_file(const std::string& path, std::unique_ptr<std::uint8_t[]>& bytes, std::size_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0;
    if (ok) {
        size = static_cast<std::size_t>(status.st_size);
        bytes.reset(new std::uint8_t[size == 0 ? 1 : size]);
        for (std::size_t done = 0; ok && done < size;) {
            const ssize_t got = read(fd, bytes.get() + done, size - done);
            if (got < 0 && errno == EINTR) continue;
            ok = got > 0;
            if (ok) done += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    return ok;
}

}  // namespace

bool find_elf_section(std::span<const std::uint8_t> image, const char* section_name,
                      std::span<const std::uint8_t>& section, std::string& error) {
    section = {};
    Elf64_Ehdr header;
    if (image.size() < sizeof header || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0 ||
        image[EI_CLASS] != ELFCLASS64 || image[EI_DATA] != ELFDATA2LSB) {
        error = "it is not a 64-bit little-endian ELF file";
        return false;
    }
    std::memcpy(&header, image.data(), sizeof header);
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
        !within(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), image.size())) {
        error = "its ELF section table is damaged";
        return false;
    }
    auto section_header = [&](std::size_t index) {
        Elf64_Shdr s;
        std::memcpy(&s, image.data() + header.e_shoff + index * sizeof s, sizeof s);
        return s;
    };
    const Elf64_Shdr names = section_header(header.e_shstrndx);
    if (!within(names.sh_offset, names.sh_size, image.size())) {
        error = "its ELF section names lie outside the file";
        return false;
    }
    const std::size_t name_bytes = std::strlen(section_name) + 1;   // with its NUL
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section_header(i);
        if (s.sh_type == SHT_NOBITS || !within(s.sh_name, name_bytes, names.sh_size) ||
            std::memcmp(image.data() + names.sh_offset + s.sh_name, section_name, name_bytes) != 0)
            continue;
        if (!within(s.sh_offset, s.sh_size, image.size())) {
            error = std::string("its section ") + section_name + " lies outside the file";
            return false;
        }
        section = image.subspan(s.sh_offset, s.sh_size);
        return true;
    }
    return true;
}

bool check_resource_directory(std::span<const std::uint8_t> directory, std::string& error) {
    ResourceTable table;
    return table.load(std::vector<std::uint8_t>(directory.begin(), directory.end()), error);
}

namespace {

class NativeModule final : public ModuleLibrary {
public:
    NativeModule(void* handle, ResourceTable resources)
        : handle_(handle), resources_(std::move(resources)) {}
    ~NativeModule() override { dlclose(handle_); }
    void* symbol(const char* name) const override { return dlsym(handle_, name); }
    std::size_t symbol_bytes(const char* name) const override {
        void* address = dlsym(handle_, name);
        Dl_info info;
        void* entry = nullptr;
        if (address == nullptr || dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr)
            return 0;
        std::size_t bytes = static_cast<const Elf64_Sym*>(entry)->st_size;
#if defined(HOST_ADDRESS_SANITIZER)
        // The sanitizer's symbol sizes take in the redzone after each global.
        if (void* poisoned = __asan_region_is_poisoned(address, bytes))
            bytes = static_cast<std::size_t>(static_cast<char*>(poisoned) - static_cast<char*>(address));
#endif
        return bytes;
    }
    gauge::ResourceHandle resource_handle() const override {
        return const_cast<ResourceTable*>(&resources_);
    }

private:
    void* handle_;
    ResourceTable resources_;
};

}  // namespace

const char* module_file_suffix() { return ".so"; }

std::string executable_dir() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string full(path, static_cast<std::size_t>(length));
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::unique_ptr<ModuleLibrary> open_module_library(const std::string& path, std::string& error) {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    if (!read_whole_file(path, bytes, size)) {
        error = "it cannot be read as a file";
        return nullptr;
    }
    const std::span<const std::uint8_t> image(bytes.get(), size);
    std::span<const std::uint8_t> directory;
    if (!find_elf_section(image, resources::directory_section, directory, error)) return nullptr;
    ResourceTable table;
    if (!directory.empty() &&
        !table.load(std::vector<std::uint8_t>(directory.begin(), directory.end()), error))
        return nullptr;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "the loader refused it";
        return nullptr;
    }
    return std::make_unique<NativeModule>(handle, std::move(table));
}

std::optional<std::span<const std::uint8_t>> find_bitmap_resource(gauge::ResourceHandle handle,
                                                                   std::uint32_t id) {
    if (handle == nullptr) return std::nullopt;
    return static_cast<const ResourceTable*>(handle)->bitmap(id);
}

}  // namespace host
