// Native modules: dlopen, with the resource directory read from the file's ELF section.
#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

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

// Reads the named section of a 64-bit little-endian ELF file; empty when it has none.
bool read_elf_section(const std::string& path, const char* section_name,
                      std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> image(file ? static_cast<std::size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file) image.clear();
    Elf64_Ehdr header;
    if (image.size() < sizeof header || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0 ||
        image[EI_CLASS] != ELFCLASS64) {
        error = "it is not a 64-bit ELF file";
        return false;
    }
    std::memcpy(&header, image.data(), sizeof header);
    auto section = [&](std::size_t index, Elf64_Shdr& s) {
        const std::size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
        if (at + sizeof s > image.size()) return false;
        std::memcpy(&s, image.data() + at, sizeof s);
        return s.sh_type == SHT_NOBITS || s.sh_offset + s.sh_size <= image.size();
    };
    Elf64_Shdr names;
    if (header.e_shstrndx >= header.e_shnum || !section(header.e_shstrndx, names)) {
        error = "its ELF section table is damaged";
        return false;
    }
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr s;
        if (!section(i, s) || s.sh_name >= names.sh_size) continue;
        const char* name = reinterpret_cast<const char*>(image.data() + names.sh_offset + s.sh_name);
        if (std::strncmp(name, section_name, names.sh_size - s.sh_name) == 0 &&
            s.sh_type != SHT_NOBITS) {
            out.assign(image.begin() + s.sh_offset, image.begin() + s.sh_offset + s.sh_size);
            return true;
        }
    }
    out.clear();
    return true;
}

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
    std::vector<std::uint8_t> directory;
    if (!read_elf_section(path, resources::directory_section, directory, error)) return nullptr;
    ResourceTable table;
    if (!directory.empty() && !table.load(std::move(directory), error)) return nullptr;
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
