// How a picture is drawn: the choices every drawing step of the renderer takes.
#pragma once

namespace render {

struct Options {
    // Bilinear filtering; nearest-neighbour otherwise (whole pixels). Reductions are filtered
    // either way (draw_scaled).
    bool smooth = false;
    double scale = 1;      // panels and scaled(): output pixels per panel pixel
};

}  // namespace render
