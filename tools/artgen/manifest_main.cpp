// artgen_manifest: what the build derives from a module's resources.manifest before anything
// of the module is compiled.
//
//   artgen_manifest --module NAME --manifest FILE --header OUT.h --registry OUT.cpp
//
// The header holds the module's resource ids for its code; the registry builds the module's
// artgen and the painter side of its tests. FILE is named in both as given.
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/artgen/manifest.h"

namespace {

void write_text(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string module, manifest_file, header, registry;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--module") module = argv[i + 1];
        else if (arg == "--manifest") manifest_file = argv[i + 1];
        else if (arg == "--header") header = argv[i + 1];
        else if (arg == "--registry") registry = argv[i + 1];
        else manifest_file.clear(), i = argc;
    }
    if (argc % 2 == 0 || module.empty() || manifest_file.empty() || header.empty() || registry.empty()) {
        std::cerr << "usage: artgen_manifest --module NAME --manifest FILE --header OUT.h --registry OUT.cpp\n";
        return 2;
    }
    try {
        std::ifstream file(manifest_file, std::ios::binary);
        if (!file) throw std::runtime_error("cannot read " + manifest_file);
        std::stringstream text;
        text << file.rdbuf();
        const artgen::Manifest manifest = artgen::parse_manifest(text.str(), manifest_file);
        write_text(header, artgen::generated_header(manifest, module));
        write_text(registry, artgen::generated_registry(manifest, text.str(), module));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "artgen_manifest: " << e.what() << "\n";
        return 1;
    }
}
