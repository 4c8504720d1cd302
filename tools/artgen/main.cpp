// artgen: paints a module's resources as its resource list names them.
//
//   artgen --module NAME --list FILE [--out DIR] [--preview DIR [--preview-scale N]]
//   artgen --modules
//
// --out writes each resource (<id>.bmp, <name>.bmp, <name>.wav), resources.bin (the native
// resource directory) and resources.rc (for windres, run in DIR or with DIR as include dir).
// --preview writes <id>.png for each bitmap, pure black left transparent.
#include <cairo.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "tools/artgen/bitmap.h"
#include "tools/artgen/resources.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    std::string module, list;
    std::optional<fs::path> out, preview;
    int preview_scale = 1;
    bool list_modules = false;
};

int usage() {
    std::cerr << "usage: artgen --module NAME --list FILE [--out DIR] [--preview DIR [--preview-scale N]]\n"
                 "       artgen --modules\n";
    return 2;
}

void write_file(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), std::streamsize(size));
    if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

int run(const Options& options) {
    const RegisteredModule* module = find_module(options.module);
    if (!module) {
        std::string known;
        for (const RegisteredModule& m : registered_modules()) known += (known.empty() ? "" : ", ") + m.name;
        throw std::runtime_error("no painters for module " + options.module + " (artgen has: " + known + ")");
    }
    std::ifstream list_file(options.list, std::ios::binary);
    if (!list_file) throw std::runtime_error("cannot read " + options.list);
    std::stringstream list_text;
    list_text << list_file.rdbuf();
    const std::vector<ListedResource> listed = parse_resource_list(list_text.str(), options.list);

    std::vector<const Painter*> painters;
    for (const ListedResource& r : listed) {
        const std::string where = options.list + ":" + std::to_string(r.line) + ": ";
        const Painter* found = nullptr;
        for (const Painter& p : module->painters)
            if (p.kind == r.kind && p.key == r.key) found = &p;
        if (!found) throw ListError(where + "module " + module->name + " has no painter for " + describe(r.kind, r.key));
        if (r.kind == ResourceKind::bitmap &&
            (found->width != r.width || found->height != r.height || found->bits != r.bits)) {
            throw ListError(where + describe(r.kind, r.key) + " is listed " + std::to_string(r.width) + "x" +
                            std::to_string(r.height) + " at " + std::to_string(r.bits) + " bits, its painter makes " +
                            std::to_string(found->width) + "x" + std::to_string(found->height) + " at " +
                            std::to_string(found->bits) + " bits");
        }
        painters.push_back(found);
    }
    for (const Painter& p : module->painters) {
        bool named = false;
        for (const ListedResource& r : listed) named = named || (p.kind == r.kind && p.key == r.key);
        if (!named)
            throw ListError(options.list + ": module " + module->name + " paints " + describe(p.kind, p.key) +
                            ", which the list does not name");
    }

    if (options.out) fs::create_directories(*options.out);
    if (options.preview) fs::create_directories(*options.preview);
    std::vector<PackedResource> packed;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const ListedResource& r = listed[i];
        const Painter& p = *painters[i];
        std::vector<std::uint8_t> file;
        try {
            if (r.kind == ResourceKind::bitmap) {
                Canvas canvas(r.width, r.height);
                p.paint_bitmap(canvas);
                if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS)
                    throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(cairo_status(canvas.cr())));
                const IndexedImage image = quantise(canvas, r.bits);
                file = encode_bmp(image);
                if (options.preview)
                    write_png(image, (*options.preview / (r.key.text() + ".png")).c_str(), options.preview_scale);
                packed.push_back({r.kind, r.key, {file.begin() + bmp_file_header_size, file.end()}});
            } else {
                Wave wave;
                p.paint_wave(wave);
                file = encode_wave(wave);
                packed.push_back({r.kind, r.key, file});
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(options.list + ":" + std::to_string(r.line) + ": painting " +
                                     describe(r.kind, r.key) + ": " + e.what());
        }
        if (options.out) write_file(*options.out / file_name(r.kind, r.key), file.data(), file.size());
    }
    if (options.out) {
        const std::vector<std::uint8_t> directory = pack_directory(packed);
        write_file(*options.out / "resources.bin", directory.data(), directory.size());
        const std::string script = resource_script(packed);
        write_file(*options.out / "resources.rc", script.data(), script.size());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--modules") options.list_modules = true;
        else if (arg == "--module" && has_value) options.module = argv[++i];
        else if (arg == "--list" && has_value) options.list = argv[++i];
        else if (arg == "--out" && has_value) options.out = argv[++i];
        else if (arg == "--preview" && has_value) options.preview = argv[++i];
        else if (arg == "--preview-scale" && has_value) options.preview_scale = std::atoi(argv[++i]);
        else return usage();
    }
    if (options.list_modules) {
        for (const RegisteredModule& m : registered_modules()) std::cout << m.name << "\n";
        return 0;
    }
    if (options.module.empty() || options.list.empty() || (!options.out && !options.preview) ||
        options.preview_scale < 1)
        return usage();
    try {
        return run(options);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
}
