// panelview: the command-line front end of the panel host.
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/core/files.h"
#include "host/core/module_library.h"
#include "host/core/panel_check.h"
#include "host/core/panel_config.h"
#include "host/core/scenario.h"

#include "run.h"
#include "usage.h"

#ifdef PANELVIEW_HAS_RENDERER
#include <dlfcn.h>
#include <unistd.h>

#include "draw_library.h"
#endif

namespace {

int usage(int status) {
    (status == 0 ? std::cout : std::cerr) << panelview_usage_text;
    return status;
}

#ifdef PANELVIEW_HAS_RENDERER
// panelview-draw.so from panelview's own folder, loaded on first use; null with what is wrong
// in `error`.
const PanelviewDrawLibrary* draw_library(std::string& error) {
    static const PanelviewDrawLibrary* loaded = nullptr;
    if (loaded != nullptr) return loaded;
    const std::string path = host::executable_dir() + "/" + panelview_draw_library_file;
    if (access(path.c_str(), R_OK) != 0) {
        error = "the drawing library " + path + " is missing (the build puts it next to panelview)";
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = "cannot load the drawing library " + path + ": " + (reason != nullptr ? reason : "unknown error");
        return nullptr;
    }
    const auto* library = static_cast<const PanelviewDrawLibrary*>(dlsym(handle, panelview_draw_library_symbol));
    if (library == nullptr || library->version != panelview_draw_library_version) {
        error = path + " is not the drawing library of this panelview (rebuild both)";
        dlclose(handle);
        return nullptr;
    }
    return loaded = library;
}

// A command of the drawing library; nullopt when it has no such command.
std::optional<int> draw_command(const std::string& command, int argc, char** argv) {
    std::string error;
    const PanelviewDrawLibrary* library = draw_library(error);
    if (library == nullptr) {
        std::cerr << "panelview " << command << ": " << error << '\n';
        return 2;
    }
    for (const PanelviewDrawCommand* row = library->commands; row->name != nullptr; ++row)
        if (command == row->name) return row->run(argc, argv, (host::executable_dir() + "/gauges").c_str());
    return std::nullopt;
}
#endif

int run(int argc, char** argv) {
    host::RenderHook render;
#ifdef PANELVIEW_HAS_RENDERER
    // A scenario that draws runs wholly in the drawing library, on its own host: no host, and
    // nothing the two libraries allocate, crosses between them. Without the library it runs
    // here, and fails at its first render line saying why.
    if (run_draws(argc, argv)) {
        std::string error;
        if (draw_library(error) != nullptr) {
            if (const std::optional<int> status = draw_command("run", argc, argv)) return *status;
        } else {
            render = [error](host::PanelHostCore&, const std::string&, const std::string&, std::string& reason) {
                reason = error;
                return false;
            };
        }
    }
#endif
    return run_command(argc, argv, host::executable_dir() + "/gauges", render);
}

int check_command(int argc, char** argv) {
    std::vector<std::string> gauge_dirs;
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gauges" && i + 1 < argc) {
            gauge_dirs.push_back(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "panelview check: unknown option " << arg << '\n';
            return usage(2);
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.size() != 1) {
        std::cerr << "panelview check: give one panel folder\n";
        return usage(2);
    }
    gauge_dirs.push_back(host::executable_dir() + "/gauges");
    const host::WorkingOn working(inputs.front());
    host::PanelConfig config;
    std::string error;
    if (!host::read_panel_config(inputs.front(), config, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    std::vector<std::string> module_files;
    const std::vector<std::string> findings = host::check_panel(config, gauge_dirs, &module_files);
    // Loading a module runs its code: say whose.
    for (const std::string& file : module_files) std::cout << "loaded " << host::printable(file, 1024) << '\n';
    for (const std::string& finding : findings) std::cout << finding << '\n';
    if (findings.empty()) std::cout << config.path << ": no findings\n";
    return findings.empty() ? 0 : 1;
}

int dispatch(int argc, char** argv) {
    if (argc < 2) return usage(2);
    const std::string command = argv[1];
    if (command == "run") return run(argc, argv);
    if (command == "check") return check_command(argc, argv);
    if (command == "--help" || command == "-h" || command == "help") return usage(0);
#ifdef PANELVIEW_HAS_RENDERER
    if (const std::optional<int> status = draw_command(command, argc, argv)) return *status;
#endif
    std::cerr << "panelview: unknown command " << host::printable(command) << '\n';
    return usage(2);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return dispatch(argc, argv);
    } catch (const std::bad_alloc&) {
        // Said plainly, with the input that asked for it, rather than an abort.
        const std::string& where = host::WorkingOn::now();
        std::cerr << (where.empty() ? std::string("panelview") : where) << ": out of memory\n";
        return 2;
    }
}
