// .gau modules: the system loader, and the bitmaps as the module's own Windows resources.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "module_library.h"

namespace host {
namespace {

// Must be called straight after the failing call, since another system call may replace the error
// code.
std::string last_error_text() {
    const DWORD code = GetLastError();
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : std::string();
    // The system allocated the text; freeing null after a failed lookup does nothing.
    LocalFree(text);
    // System messages end in a line break, which would split the message before its closing
    // bracket.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    // Without a system text the result is just the number, as in "the loader refused it (error
    // 193)".
    return "the loader refused it (error " + std::to_string(code) + (message.empty() ? "" : ": ") +
           message + ")";
}

// Owns one reference to the loaded DLL. Symbols and resource bytes got through the handle are
// valid only until FreeLibrary.
class WindowsModule final : public ModuleLibrary {
public:
    explicit WindowsModule(HMODULE handle) : handle_(handle) {}
    ~WindowsModule() override { FreeLibrary(handle_); }
    void* symbol(const char* name) const override {
        return reinterpret_cast<void*>(GetProcAddress(handle_, name));
    }
    // An HMODULE is the address at which the image is mapped, so the section table can be read
    // from its headers in memory. A symbol at offset 0x3100, in a section starting at 0x3000 with
    // size 0x800, gives 0x700.
    std::size_t symbol_bytes(const char* name) const override {
        const auto* base = reinterpret_cast<const unsigned char*>(handle_);
        const auto* address = reinterpret_cast<const unsigned char*>(symbol(name));
        if (address == nullptr) return 0;
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
        const std::size_t rva = static_cast<std::size_t>(address - base);
        for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
            const std::size_t start = section->VirtualAddress, size = section->Misc.VirtualSize;
            if (rva >= start && rva < start + size) return start + size - rva;
        }
        return 0;
    }
    // The module handle is what the simulator gives install: its resources are found through it.
    gauge::ResourceHandle resource_handle() const override { return handle_; }

private:
    HMODULE handle_;
};

}  // namespace

const char* module_file_suffix() { return ".gau"; }

std::string executable_dir() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A length equal to the buffer's size means the path was cut short, so it is treated like a
    // failure.
    if (length == 0 || length == MAX_PATH) return ".";
    std::string full(path, length);
    const auto separator = full.find_last_of("\\/");
    return separator == std::string::npos ? "." : full.substr(0, separator);
}

std::unique_ptr<ModuleLibrary> open_module_library(const std::string& path, std::string& error) {
    // The loader wants backslashes; the host joins folders and names with '/'.
    std::string native = path;
    for (char& c : native)
        if (c == '/') c = '\\';
    // No message boxes for a file that is not a valid DLL: the error goes to the trace.
    const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // With this flag the DLLs that the module itself needs are searched for in the module's folder
    // first, instead of the host's.
    HMODULE handle = LoadLibraryExA(native.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // The message is made before the error mode is put back, so that no other call comes between
    // the failure and GetLastError.
    if (handle == nullptr) error = last_error_text();
    SetErrorMode(previous_mode);
    if (handle == nullptr) return nullptr;
    return std::make_unique<WindowsModule>(handle);
}

// The span points into the mapped module, without a copy, and must not be used once the module is
// unloaded.
std::optional<std::span<const std::uint8_t>> find_bitmap_resource(gauge::ResourceHandle handle,
                                                                   std::uint32_t id) {
    // Resource ids are 16-bit; a larger one would alias a smaller one.
    if (handle == nullptr || id > 0xFFFF) return std::nullopt;
    auto module = static_cast<HMODULE>(handle);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (found == nullptr) return std::nullopt;
    // LoadResource only gives access to data already mapped with the module, so there is nothing
    // to unlock or free afterwards.
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr || size == 0) return std::nullopt;
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), size);
}

std::optional<double> find_smallest_lettering_px(gauge::ResourceHandle, std::uint32_t) { return std::nullopt; }

// The bytes belong to the module's mapping, which no shared pointer here keeps alive.
std::shared_ptr<const void> resource_bytes_owner(gauge::ResourceHandle) { return nullptr; }

}  // namespace host
