/*
 * Feeds pairs of short traces to trace_compare::differences: a table checks only whether the
 * result is empty, and a second test checks the message text and the limit.
 */
#include <gtest/gtest.h>

#include "trace_compare.h"

namespace {

struct Case {
    const char* what;
    const char* expected;
    const char* actual;
    bool match;
};

TEST(TraceCompare, NumbersWithinOneMillionthWordsExactly) {
    // The rounding case differs by exactly the tolerance and passes through the slack in
    // lines_match. A minus belongs to its number, so "-0.000001" and "0" are 1e-6 apart, while
    // "-1" and "1" are 2 apart. "nan" has no digits, so it is compared character by character.
    const Case cases[] = {
        {"same text", "ra #3 needle input=199.973285 angle=58.266953\n",
         "ra #3 needle input=199.973285 angle=58.266953\n", true},
        {"Windows line ends", "a 1\nb 2\n", "a 1\r\nb 2\r\n", true},
        {"last decimal rounded the other way", "angle=58.266953", "angle=58.266954", true},
        {"trailing zeros dropped on one side", "input=12.5", "input=12.500001", true},
        {"across zero", "x=-0.000001", "x=0", true},
        {"two millionths apart", "angle=58.266953", "angle=58.266955", false},
        {"resource ids are numbers too", "res=4096", "res=4097", false},
        {"digit run inside a word", "size=150x150", "size=150x151", false},
        {"sign", "event 65892 -1", "event 65892 1", false},
        {"different word", "ra #3 needle", "ra #3 icon", false},
        {"one line more", "a\nb\n", "a\nb\nc\n", false},
        {"one line less", "a\nb\nc\n", "a\nb\n", false},
        {"text after the number", "input=1 x", "input=1", false},
        {"nan is a word", "input=nan", "input=0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trace_compare::differences(c.expected, c.actual).empty(), c.match) << c.what;
}

TEST(TraceCompare, ReportsEveryDifferingLineUpToTheLimit) {
    const auto found = trace_compare::differences("a 1\nb 2\nc 3\nd 4\n", "a 1\nb 9\nc 3\nd 8\n", 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "line 2: expected \"b 2\", got \"b 9\"");
    EXPECT_EQ(trace_compare::differences("a 1\nb 2\nc 3\nd 4\n", "a 1\nb 9\nc 3\nd 8\n").size(), 2u);
}

}  // namespace
