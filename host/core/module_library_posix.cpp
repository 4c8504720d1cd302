// Native modules: dlopen, with the resource directory read from the file's ELF section.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "elf_image.h"
#include "module_library.h"
#include "resource_directory.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// is nested because a preprocessor without __has_feature could not parse it on the same line.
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

// An index by id over one resource directory. The spans in bitmaps_ point into the bytes that
// owner_ holds, so they are valid only as long as some copy of owner_ lives.
class ResourceTable {
public:
    // Checks the head, then each entry before a span to its data is kept. After a false return the
    // table may hold the entries read so far, so callers drop it.
    bool load(std::vector<std::uint8_t> directory, std::string& error) {
        namespace res = resources;
        // The bytes go to their final place on the heap before any span is taken. Moving the table
        // into a NativeModule later moves only the pointer, and the spans stay valid.
        owner_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(directory));
        const std::vector<std::uint8_t>& bytes_ = *owner_;
        // The head is the magic followed by two 32-bit numbers, the version at byte 8 and the
        // count at byte 12. Its size is tested before any of them is read.
        const std::size_t head = sizeof(res::directory_magic) + 8;
        if (bytes_.size() < head || std::memcmp(bytes_.data(), res::directory_magic, 8) != 0) {
            error = "its resource directory is not valid";
            return false;
        }
        std::uint32_t version, count;
        std::memcpy(&version, bytes_.data() + 8, 4);
        std::memcpy(&count, bytes_.data() + 12, 4);
        // Dividing the room left gives the number of whole entries that fit: with room for 3, a
        // count of 4 is refused, while spare bytes after the entries do no harm.
        if (version != res::directory_format_version ||
            (bytes_.size() - head) / sizeof(res::DirectoryEntry) < count) {
            error = "its resource directory has an unknown version or is truncated";
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            res::DirectoryEntry entry;
            // Copied out rather than read in place, since nothing guarantees the alignment of an
            // entry within the bytes.
            std::memcpy(&entry, bytes_.data() + head + i * sizeof entry, sizeof entry);
            // The offset is tested first so that the subtraction cannot wrap. In a directory of
            // 1000 bytes, offset 990 with size 10 passes and with size 11 fails.
            if (entry.data_offset > bytes_.size() || entry.data_size > bytes_.size() - entry.data_offset) {
                error = "its resource directory points outside itself";
                return false;
            }
            // Entries with a name offset are passed over, since lookups go by id alone. When an id
            // occurs twice, the later entry replaces the earlier.
            if (entry.type == res::type_bitmap && entry.name_offset == 0)
                bitmaps_[entry.id] = {bytes_.data() + entry.data_offset, entry.data_size};
            if (entry.type == res::type_lettering && entry.name_offset == 0 && entry.data_size == 4) {
                std::uint32_t hundredths;
                std::memcpy(&hundredths, bytes_.data() + entry.data_offset, 4);
                // Stored in hundredths of a pixel: 1250 becomes 12.5.
                lettering_px_[entry.id] = hundredths / 100.0;
            }
        }
        return true;
    }

    std::optional<std::span<const std::uint8_t>> bitmap(std::uint32_t id) const {
        auto found = bitmaps_.find(id);
        if (found == bitmaps_.end()) return std::nullopt;
        return found->second;
    }

    std::optional<double> lettering_px(std::uint32_t id) const {
        auto found = lettering_px_.find(id);
        if (found == lettering_px_.end()) return std::nullopt;
        return found->second;
    }

    const std::shared_ptr<const std::vector<std::uint8_t>>& owner() const { return owner_; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> owner_;
    std::map<std::uint32_t, std::span<const std::uint8_t>> bitmaps_;
    std::map<std::uint32_t, double> lettering_px_;
};

// Whether [offset, offset + size) lies within `total` bytes; header fields may hold anything.
bool within(std::uint64_t offset, std::uint64_t size, std::size_t total) {
    // Written as a subtraction because offset + size could wrap round to a small number and pass.
    // A size of 0 at the very end counts as within.
    return offset <= total && size <= total - offset;
}

// Reads `size` bytes at `offset` of a file or image into `dest`; false if they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t size, void* dest)>;

// Where the named section lies in an ELF file of `total` bytes read through `read`: size 0 when
// there is none. False, with the reason, when the file is no such ELF file or is damaged.
bool locate_elf_section(const ReadAt& read, std::uint64_t total, const char* section_name,
                        std::uint64_t& offset, std::uint64_t& size, std::string& error) {
    // Cleared first, so that a file without the section returns true with size 0, which callers
    // tell apart from a damaged file.
    offset = size = 0;
    Elf64_Ehdr header;
    if (total < sizeof header || !read(0, sizeof header, &header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB) {
        error = "it is not a 64-bit little-endian ELF file";
        return false;
    }
    // e_shnum is a 16-bit field, so this allocation stays small even before the table's place in
    // the file has been checked.
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    // The entry size must match because the table is read straight into an array of Elf64_Shdr.
    // Requiring e_shstrndx below e_shnum also refuses a file with no sections at all.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
        !within(header.e_shoff, std::uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), total) ||
        !read(header.e_shoff, sections.size() * sizeof(Elf64_Shdr), sections.data())) {
        error = "its ELF section table is damaged";
        return false;
    }
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (!within(names.sh_offset, names.sh_size, total)) {
        error = "its ELF section names lie outside the file";
        return false;
    }
    // The check above bounds this allocation by the size of the file.
    std::vector<char> all_names(names.sh_size);
    if (!read(names.sh_offset, all_names.size(), all_names.data())) {
        error = "its ELF section names lie outside the file";
        return false;
    }
    // Comparing the NUL too makes the match exact: looking for ".abc" does not stop at ".abcd".
    const std::size_t name_bytes = std::strlen(section_name) + 1;   // with its NUL
    for (const Elf64_Shdr& s : sections) {
        // A NOBITS section takes up no bytes in the file, so its offset and size describe nothing
        // that could be read. The range test keeps the comparison inside the name table.
        if (s.sh_type == SHT_NOBITS || !within(s.sh_name, name_bytes, names.sh_size) ||
            std::memcmp(all_names.data() + s.sh_name, section_name, name_bytes) != 0)
            continue;
        // Only the section asked for is held to the file's bounds; the first match decides.
        if (!within(s.sh_offset, s.sh_size, total)) {
            error = std::string("its section ") + section_name + " lies outside the file";
            return false;
        }
        offset = s.sh_offset;
        size = s.sh_size;
        return true;
    }
    return true;
}

}  // namespace

// The same search over bytes already in memory. The result is a view into `image`, which must
// outlive it, and is empty when the section is absent or the search fails.
bool find_elf_section(std::span<const std::uint8_t> image, const char* section_name,
                      std::span<const std::uint8_t>& section, std::string& error) {
    section = {};
    auto read = [image](std::uint64_t offset, std::size_t size, void* dest) {
        if (!within(offset, size, image.size())) return false;
        // An empty destination may have a null pointer, which memcpy does not accept even for 0
        // bytes.
        if (size != 0) std::memcpy(dest, image.data() + offset, size);
        return true;
    };
    std::uint64_t offset = 0, size = 0;
    if (!locate_elf_section(read, image.size(), section_name, offset, size, error)) return false;
    section = image.subspan(offset, size);
    return true;
}

// Runs the very load that open_module_library uses, on a copy, so both accept and refuse the same
// directories. The table itself is thrown away.
bool check_resource_directory(std::span<const std::uint8_t> directory, std::string& error) {
    ResourceTable table;
    return table.load(std::vector<std::uint8_t>(directory.begin(), directory.end()), error);
}

namespace {

// Owns the dlopen handle. Addresses from symbol() must not be used after the destructor has closed
// it.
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
        // dladdr1 finds the ELF symbol that covers the address, and its st_size is the object's
        // size. Any failure on the way gives 0, for unknown.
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
    // The handle is the address of this object's table, so it dies with the module. The lookup
    // functions below cast it back and only read through it.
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
    // readlink writes no terminating NUL, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string full(path, static_cast<std::size_t>(length));
    const auto slash = full.rfind('/');
    // For a program at /opt/host/bin/run this gives "/opt/host/bin".
    return slash == std::string::npos ? "." : full.substr(0, slash);
}

std::unique_ptr<ModuleLibrary> open_module_library(const std::string& path, std::string& error) {
    // Only the ELF headers and the resource directory are read: the rest is the system
    // loader's, which maps it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    // fstat works on the opened descriptor, so the type and size are those of the file that is
    // then read. Folders and devices are refused.
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) close(fd);
        error = "it cannot be read as a file";
        return nullptr;
    }
    auto read = [fd](std::uint64_t offset, std::size_t size, void* dest) {
        // pread may give fewer bytes than asked or be interrupted by a signal, so it is repeated
        // until all are there. Reaching the end of the file early is a failure.
        for (std::size_t done = 0; done < size;) {
            const ssize_t got = pread(fd, static_cast<char*>(dest) + done, size - done,
                                      static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    };
    std::uint64_t offset = 0, size = 0;
    std::vector<std::uint8_t> directory;
    bool ok = locate_elf_section(read, static_cast<std::uint64_t>(status.st_size), resources::directory_section,
                                 offset, size, error);
    // A module without a resource directory still opens; its lookups then find nothing.
    if (ok && size != 0) {
        directory.resize(size);
        ok = read(offset, size, directory.data());
        if (!ok) error = "it cannot be read as a file";
    }
    // Closed before the result is looked at, so success and failure both release it.
    close(fd);
    if (!ok) return nullptr;
    ResourceTable table;
    // Comes before dlopen, which runs the module's initializers: a module with a damaged directory
    // is refused before any of its code runs.
    if (!directory.empty() && !table.load(std::move(directory), error)) return nullptr;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. RTLD_LOCAL
    // keeps each module's symbols out of the others' lookups, so modules may export the same
    // names.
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

std::optional<double> find_smallest_lettering_px(gauge::ResourceHandle handle, std::uint32_t id) {
    if (handle == nullptr) return std::nullopt;
    return static_cast<const ResourceTable*>(handle)->lettering_px(id);
}

// A holder of this pointer keeps the bytes, and so the spans into them, but not the table.
std::shared_ptr<const void> resource_bytes_owner(gauge::ResourceHandle handle) {
    if (handle == nullptr) return nullptr;
    return static_cast<const ResourceTable*>(handle)->owner();
}

}  // namespace host
