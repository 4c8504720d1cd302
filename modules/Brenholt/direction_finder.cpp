#include "direction_finder.h"

namespace brenholt {

using namespace gauge;

constinit DirectionFinderState direction_finder{
    .loop_angle = 27.0,
    .bearing_input = 0.0,
};

double GAUGE_CALL bearing_needle_cb(DrawElement* element) {
    direction_finder.bearing_input = reinterpret_cast<Needle*>(element)->source.value;
    return direction_finder.loop_angle - 90;
}

}  // namespace brenholt
