// The live panel's messages from browsers: any bytes, a line a message, from two browsers at
// once, with passes between them, on the default panel playing its demo flight. Besides the
// sanitizers: every text the panel sends is a JSON object with a type, and every frame piece
// lies within the frame at a scale it paints.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "host/web/live_panel.h"

namespace {

class CheckingOutbox final : public web::ClientOutbox {
public:
    void send_text(std::string text) override {
        const auto message = nlohmann::json::parse(text, nullptr, false);
        if (message.is_discarded() || !message.is_object() || !message.contains("type")) std::abort();
    }
    void send_binary(std::shared_ptr<const std::string> bytes) override {
        if (bytes->size() < 28) std::abort();
        std::uint32_t header[5] = {};
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b) header[i] |= std::uint32_t(std::uint8_t((*bytes)[i * 4 + b])) << (8 * b);
        const std::uint32_t scale = header[0];
        if (scale < 1 || scale > 3 || header[3] == 0 || header[4] == 0) std::abort();
        if (header[1] + header[3] > width * scale || header[2] + header[4] > height * scale) std::abort();
        ++pieces;
    }
    std::size_t queued_bytes() const override { return 0; }
    std::uint32_t width = 0, height = 0;
    std::size_t pieces = 0;
};

web::LivePanel* panel = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::keep_modules_loaded();
    panel = new web::LivePanel;   // one panel for the whole run: opening it takes long
    std::string error;
    if (!panel->open({FUZZ_DEFAULT_PANEL_DIR, {FUZZ_GAUGE_DIR}, FUZZ_DEMO_FLIGHT}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingOutbox browsers[2];
    std::uint32_t width = 0, height = 0;
    for (const host::PanelWindow& window : panel->layout().windows) {
        width = std::max<std::uint32_t>(width, window.width);
        height += window.height;
    }
    web::LivePanel::ClientId ids[2];
    for (int i = 0; i < 2; ++i) {
        browsers[i].width = width, browsers[i].height = height;
        ids[i] = panel->connect(browsers[i]);
    }
    // Lines are messages; a line starting with a byte below 0x08 is passes instead, and its
    // first bit says which browser the next message comes from.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int from = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty() && std::uint8_t(line[0]) < 0x08) {
            from = line[0] & 1;
            for (int pass = 0; pass < (line[0] >> 1); ++pass) panel->tick();
        } else {
            panel->receive(ids[from], line);
        }
        start = end + 1;
    }
    panel->tick();
    for (web::LivePanel::ClientId id : ids) panel->disconnect(id);
    return 0;
}
