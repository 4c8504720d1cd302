// What the fuzzers share.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> module_names() {
    std::vector<std::string> names;
    std::istringstream in(FUZZ_MODULES);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

// The modules are built with coverage counters that libFuzzer reads all along, so none may be
// unmapped when a host unloads it: each is opened once more here, never to be closed.
inline void keep_modules_loaded() {
    for (const std::string& name : module_names()) {
        const std::string path = std::string(FUZZ_GAUGE_DIR) + "/" + name + ".so";
        if (dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) {
            std::fprintf(stderr, "cannot open %s: %s\n", path.c_str(), dlerror());
            std::abort();
        }
    }
}

}  // namespace fuzz
