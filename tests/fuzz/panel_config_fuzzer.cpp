// panel.cfg: any text is read into windows and gauges or refused with FILE:LINE, and what is
// read opens a panel of the build's modules or fails with a message, without a crash. The
// panel folder holds a good background and two damaged ones.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "host/core/panel_config.h"

namespace {

std::string panel_dir;

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A .bmp file of 4 x 2 pixels, 24 bits.
std::vector<std::uint8_t> small_bmp() {
    std::vector<std::uint8_t> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                                     40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    bmp.resize(54, 0);
    for (int i = 0; i < 24; ++i) bmp.push_back(static_cast<std::uint8_t>(i * 10));
    return bmp;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::keep_modules_loaded();
    char folder[] = "/tmp/panel_config_fuzzer.XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    panel_dir = folder;
    const auto good = small_bmp();
    write_file(panel_dir + "/background.bmp", good);
    write_file(panel_dir + "/short.bmp", {good.begin(), good.begin() + 60});
    auto wide = good;
    wide[18] = 0xFF, wide[19] = 0xFF, wide[20] = 0xFF, wide[21] = 0x7F;   // width 2^31 - 1
    write_file(panel_dir + "/wide.bmp", wide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = panel_dir + "/panel.cfg";
    host::PanelConfig config;
    std::string error;
    if (!host::parse_panel_config(path, std::string(reinterpret_cast<const char*>(data), size), config, error)) {
        if (error.rfind(path + ":", 0) != 0) std::abort();   // every error names the file and line
        return 0;
    }
    host::PanelHostCore host(host::panel_module_dirs(config, {FUZZ_GAUGE_DIR}));
    host::Panel panel;
    if (host::open_panel(host, config, panel, error)) {
        for (const host::PanelWindow& window : panel.windows)
            for (const host::PlacedGauge& gauge : window.gauges)
                if (gauge.width <= 0 || gauge.height <= 0) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
