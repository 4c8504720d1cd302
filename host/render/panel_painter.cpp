#include "panel_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

struct PanelPainter::State {
    const host::Panel& panel;
    Options options;
    Image frame;
    bool painted = false;
};

PanelPainter::PanelPainter(const host::Panel& panel, const Options& options)
    : state_(std::make_unique<State>(State{panel, options, {}, false})) {}

PanelPainter::~PanelPainter() = default;

const Image& PanelPainter::frame() const { return state_->frame; }

void PanelPainter::invalidate_all() { state_->painted = false; }

std::vector<PixelBox> PanelPainter::paint() {
    State& s = *state_;
    Image next = render_panel(s.panel, s.options);
    std::vector<PixelBox> changed;
    if (!s.painted || next.width() != s.frame.width() || next.height() != s.frame.height()) {
        s.frame = std::move(next);
        s.painted = true;
        if (!s.frame.empty()) changed.push_back({0, 0, s.frame.width(), s.frame.height()});
        return changed;
    }
    const double k = s.options.scale > 0 ? s.options.scale : 1;
    double top = 0;
    for (const host::PanelWindow& window : s.panel.windows) {
        if (!window.visible) continue;
        for (const host::PlacedGauge& g : window.gauges) {
            const int x0 = std::max(0, int(std::floor(g.x * k)) - 1);
            const int y0 = std::max(0, int(std::floor(top + g.y * k)) - 1);
            const int x1 = std::min(next.width(), int(std::ceil((g.x + g.width) * k)) + 1);
            const int y1 = std::min(next.height(), int(std::ceil(top + (g.y + g.height) * k)) + 1);
            if (x1 <= x0 || y1 <= y0) continue;
            bool differs = false;
            for (int y = y0; y < y1 && !differs; ++y)
                differs = std::memcmp(&next.at(x0, y), &s.frame.at(x0, y), std::size_t(x1 - x0) * 4) != 0;
            if (differs) changed.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        top += std::lround(window.height * k);
    }
    s.frame = std::move(next);
    return changed;
}

}  // namespace render
