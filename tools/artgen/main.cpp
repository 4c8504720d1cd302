// artgen: paints one module's resources as its manifest states them. Built once per module,
// with the module's painters and the registry generated from its manifest (artgen_<Module>).
//
//   artgen_<Module> [--out DIR] [--preview DIR [--preview-scale N]]
//
// --out writes each resource (<id>.bmp, <name>.bmp, <name>.wav), resources.bin (the native
// resource directory), resources.rc (for windres, run in DIR or with DIR as include dir) and
// resources.list (what the Win32 resource check looks for).
// --preview writes <id>.png for each bitmap, pure black left transparent.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "tools/artgen/manifest.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    std::optional<fs::path> out, preview;
    int preview_scale = 1;
};

int usage(const char* program) {
    std::cerr << "usage: " << program << " [--out DIR] [--preview DIR [--preview-scale N]]\n";
    return 2;
}

void write_file(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), std::streamsize(size));
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

void write_text(const fs::path& path, const std::string& text) { write_file(path, text.data(), text.size()); }

int run(const Options& options) {
    const ModuleArt& art = module_art();
    if (options.out) fs::create_directories(*options.out);
    if (options.preview) fs::create_directories(*options.preview);
    std::vector<PackedResource> packed;
    for (const ManifestEntry& r : art.manifest().entries) {
        std::vector<std::uint8_t> file;
        if (r.kind == ResourceKind::bitmap) {
            const IndexedImage image = art.paint_bitmap(r);
            file = encode_bmp(image);
            if (options.preview)
                write_png(image, (*options.preview / (r.key.text() + ".png")).c_str(), options.preview_scale);
            packed.push_back({r.kind, r.key, {file.begin() + bmp_file_header_size, file.end()},
                              image.smallest_lettering_px});
        } else {
            file = encode_wave(art.paint_sound(r));
            packed.push_back({r.kind, r.key, file});
        }
        if (options.out) write_file(*options.out / file_name(r.kind, r.key), file.data(), file.size());
    }
    if (options.out) {
        const std::vector<std::uint8_t> directory = pack_directory(packed);
        write_file(*options.out / "resources.bin", directory.data(), directory.size());
        write_text(*options.out / "resources.rc", resource_script(packed));
        write_text(*options.out / "resources.list", check_list(art.manifest()));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--out" && has_value) options.out = argv[++i];
        else if (arg == "--preview" && has_value) options.preview = argv[++i];
        else if (arg == "--preview-scale" && has_value) options.preview_scale = std::atoi(argv[++i]);
        else return usage(argv[0]);
    }
    if ((!options.out && !options.preview) || options.preview_scale < 1) return usage(argv[0]);
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
}
