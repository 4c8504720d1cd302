// Checks that module tests share: needle angles compared round the dial, and a gauge's mouse
// list as plain records.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "host/core/panel_host.h"

// The difference between two directions in degrees, the short way round: 359.9 and 0.1 are
// 0.2 apart.
inline double angle_difference_deg(double a_deg, double b_deg) {
    // The remainder also takes care of angles more than a turn apart: 725 and 0 differ by 5. For
    // 359.9 and 0.1 the remainder is 359.8, and the smaller of that and 360 - 359.8 is 0.2.
    const double d = std::fmod(std::fabs(a_deg - b_deg), 360.0);
    return std::fmin(d, 360.0 - d);
}

// The parameters follow GoogleTest's predicate-formatter form: the source text of the three
// arguments, then their values. The tolerance's text is not used and has no name.
inline ::testing::AssertionResult angle_near(const char* actual_expr, const char* expected_expr,
                                             const char*, double actual_deg, double expected_deg,
                                             double tolerance_deg) {
    // An angle that is not a number makes this comparison false, so it fails the check instead of
    // passing unseen.
    if (angle_difference_deg(actual_deg, expected_deg) <= tolerance_deg)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual_expr << " is " << actual_deg << " degrees, " << expected_expr << " is "
           << expected_deg << " (within " << tolerance_deg << ")";
}

#define EXPECT_ANGLE_NEAR(actual, expected, tolerance) \
    EXPECT_PRED_FORMAT3(angle_near, actual, expected, tolerance)

// One MouseArea as a comparable value.
struct MouseRecord {
    // The handler is kept just as present or absent, so a test can write down an expected record
    // without knowing the function's address.
    std::int32_t kind;
    gauge::PixelBox box;
    std::int32_t cursor;
    std::uint32_t help_id;
    std::uint32_t flags;
    std::uint32_t event_id;
    bool has_handler;

    bool operator==(const MouseRecord& o) const {
        return kind == o.kind && box.x == o.box.x && box.y == o.box.y && box.width == o.box.width &&
               box.height == o.box.height && cursor == o.cursor && help_id == o.help_id &&
               flags == o.flags && event_id == o.event_id && has_handler == o.has_handler;
    }
};

// The help number and the flags print in hexadecimal. That setting stays on the stream, so
// std::dec has to come before the event number.
inline void PrintTo(const MouseRecord& r, std::ostream* out) {
    *out << "{kind " << r.kind << ", box " << r.box.x << "," << r.box.y << "," << r.box.width
         << "," << r.box.height << ", cursor " << r.cursor << ", help 0x" << std::hex << r.help_id
         << ", flags 0x" << r.flags << std::dec << ", event " << r.event_id
         << (r.has_handler ? ", handler" : "") << "}";
}

// The installed list up to and including its end record.
inline std::vector<MouseRecord> mouse_records(const host::GaugeInstance& instance) {
    std::vector<MouseRecord> records;
    const gauge::MouseArea* area = instance.mouse.areas;
    // A null list gives no records. The bound of 64 stops the walk over a list that has no end
    // record.
    for (int i = 0; area != nullptr && i < 64; ++i, ++area) {
        records.push_back({area->area_kind, area->box, area->cursor, area->help_id,
                           area->mouse_flags, area->event_id, area->handler != nullptr});
        if (area->area_kind == gauge::mouse_list_end) break;
    }
    return records;
}
