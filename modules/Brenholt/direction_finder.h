// The direction finder's state that the compass gauge shows: its loop antenna drives the GMK's
// bearing needle.
#pragma once

#include "framework/module.h"

namespace brenholt {

struct DirectionFinderState {
    double loop_angle;      // degrees from the nose; the GMK needle shows it
    double bearing_input;   // host variable 39 as the needle last read it
};

extern DirectionFinderState direction_finder;

// The GMK's bearing needle, drawn pointing right: a loop angle of 0 points it up.
double GAUGE_CALL bearing_needle_cb(gauge::DrawElement* element);

}  // namespace brenholt
