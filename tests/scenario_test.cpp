// The scenario runner end to end: trace, expect and the errors of bad input.
#include "host_fixture.h"

namespace {

// Every scenario here runs against the panel_ inherited from HostTest, so gauges and failures left
// by one run are still there for the next run in the same test. The errors of all runs in a test
// gather in errors_ until that test empties it.
class ScenarioTest : public HostTest {
protected:
    host::ScenarioStatus run(const std::string& text) { return run_scenario(text, errors_); }
    std::ostringstream errors_;
};

TEST_F(ScenarioTest, ShowPrintsEveryElementInDrawingOrder) {
    // The needle's input is 199.973285, 0.003285 away from the expected 199.97 and so inside the
    // tolerance of 0.01. The four expect lines also cover fields without a tolerance.
    EXPECT_EQ(run("gauge ra Oskavel!Oskavel\nset 614 100\nset 79 60\nupdate\nshow ra\n"
                  "expect ra #3 input 199.97 0.01\nexpect ra #2 image 4352\n"
                  "expect ra #1 size 150x150\nexpect ra #3 failed 0\n"),
              host::scenario_ok)
        << errors_.str();
    const std::string trace = take_trace();
    // The comparison is cut at the first angle= field, so this test fixes the order of the
    // elements and the needle's input but not the needle's angle.
    EXPECT_EQ(trace.substr(0, trace.find("angle=")),
              "ra #1 static_image res=4096 size=150x150\n"
              "ra #2 icon res=4352 index=0 image=4352\n"
              "ra #3 needle res=4608 input=199.973285 ");
}

// A scenario in the framework's names does what the same one in numbers does, and its trace
// stays numeric: set, fail and service.
TEST_F(ScenarioTest, NamesAreTheFrameworksNumbers) {
    const std::string in_words =
        "gauge ra Oskavel!Oskavel\ngauge m Testbed!movers\n"
        "set radio_height_m 100\nset bank_deg 60\nupdate\nshow ra\n"
        "fail electrical on\nupdate\nshow ra\nservice m window_open\n";
    const std::string in_numbers =
        "gauge ra Oskavel!Oskavel\ngauge m Testbed!movers\n"
        "set 614 100\nset 79 60\nupdate\nshow ra\n"
        "fail 1 on\nupdate\nshow ra\nservice m 14\n";
    // Both texts run on the one panel_, so each round has to start from the same state; otherwise
    // the traces could differ for reasons that have nothing to do with names.
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        // Each scenario ends with failure 1 still on. Without this reset the second run would
        // print input 0 at its first show as well.
        panel_.set_failure(1, false);
        EXPECT_EQ(run(i == 0 ? in_words : in_numbers), host::scenario_ok) << errors_.str();
        traces[i] = take_trace();
        while (!panel_.instances().empty()) panel_.kill_instance(*panel_.instances().back());
        // Throws away whatever killing the gauges wrote, so that the next round's trace holds its
        // own lines alone.
        take_trace();
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0].find("ra #3 needle res=4608 input=199.973285 "), std::string::npos) << traces[0];
    // The same needle reads 199.973285 at the first show and 0 at the second, which proves that
    // the failure took effect between them. Two equal traces alone would not show that.
    EXPECT_NE(traces[0].find("ra #3 needle res=4608 input=0 "), std::string::npos) << traces[0];
    // Cutting from the last "event" to the end of the trace also checks that nothing was written
    // after the callback's event.
    EXPECT_EQ(traces[0].substr(traces[0].rfind("event")), "event 79000 14\n");   // the movers' callback
}

TEST_F(ScenarioTest, MismatchedExpectReportsAndGoesOn) {
    // 123 differs from 120 by 3, more than the allowed 1, and the image is 4352 instead of none.
    // Each mismatch adds a line to the errors, and the show on the sixth line still runs; the
    // failure comes out in the final status.
    EXPECT_EQ(run("gauge ra Oskavel!Oskavel\nset 614 123\nupdate\nexpect ra #3 input 120 1\n"
                  "expect ra #2 image none\nshow ra\n"),
              host::scenario_expect_failed);
    EXPECT_EQ(errors_.str(),
              "s.scn:4: expected ra #3 input=120 (within 1) got input=123\n"
              "s.scn:5: expected ra #2 image=none got image=4352\n");
    EXPECT_NE(take_trace().find("ra #3 needle"), std::string::npos);
}

TEST_F(ScenarioTest, RuntimeErrorsStopTheRun) {
    // Each message is compared as a prefix, because the first one continues with the searched
    // folders, which depend on the build.
    const std::pair<const char*, const char*> cases[] = {
        {"gauge a Nowhere!x\nset 1 1\n", "s.scn:1: module Nowhere.so not found; searched: "},
        {"gauge a Oskavel!Other\n", "s.scn:1: module Oskavel has no gauge Other; it has: Oskavel\n"},
        {"gauge a Testbed!broken\n",
         "s.scn:1: gauge broken of module Testbed, element #2: missing bitmap resource 999\n"},
        {"gauge a Testbed!quiet\nshow b\nshow a\n", "s.scn:2: no gauge instance called b (instances: a)\n"},
        {"gauge a Testbed!quiet\nexpect a #2 size 1x1\n", "s.scn:2: a has no element #2; it has 1\n"},
        {"gauge a Testbed!quiet\nexpect a #1 angle 1\n",
         "s.scn:2: static_image #1 of a has no field 'angle' (fields: res, size, failed)\n"},
        {"render a x.png\n", "s.scn:1: render: this build of panelview draws no pictures\n"},
    };
    for (const auto& [text, message] : cases) {
        // The stream belongs to the fixture and keeps the text of earlier cases, which would
        // otherwise stand in front of this case's message.
        errors_.str("");
        take_trace();
        EXPECT_EQ(run(text), host::scenario_bad_input) << text;
        EXPECT_EQ(errors_.str().substr(0, std::string(message).size()), message) << text;
        // An empty trace shows that the run stopped at the bad line: in the case with show b, the
        // valid show a after it prints nothing.
        EXPECT_EQ(take_trace(), "") << text;
        while (!panel_.instances().empty()) panel_.kill_instance(*panel_.instances().back());
    }
}

// Played a pass at a time by a host that runs its own passes, a scenario does what the runner
// does: the same trace and the same variables on every pass, ramps included; an error stops it.
TEST(ScenarioPlayerTest, PlaysPassByPassAsTheRunnerRuns) {
    // The ramps cover the special cases: one moves two variables at once, one has 0 passes and
    // sets 1001 to 99 at once, and the last starts from that 99. The update 0 asks for no pass at
    // all.
    const std::string text =
        "gauge c Testbed!controls\ngauge n Testbed!needles\nset 1001 10\nupdate 2\n"
        "click c 65 65 2\nramp 4 1001 50 1002 -8\nupdate\nset 1003 7\nramp 0 1001 99\nupdate 0\n"
        "ramp 2 1001 0\n";
    std::vector<host::ScenarioCommand> commands;
    std::string error;
    ASSERT_TRUE(host::parse_scenario_text("s.scn", text, commands, error)) << error;
    // The callback holds references to the host and the stream, so the stream must outlive the
    // host; the streams are declared outside the blocks that hold the hosts.
    auto record_passes = [](host::PanelHostCore& host, std::ostringstream& trace) {
        host.after_pass = [&host, &trace] {
            trace << "pass " << host.variable(1) << ' ' << host.variable(1001) << ' ' << host.variable(1002) << ' '
                  << host.variable(1003) << '\n';
        };
    };
    // One host at a time: modules serve the host made last.
    std::ostringstream run_trace, play_trace, errors;
    {
        host::PanelHostCore running({TEST_GAUGE_DIR, GAUGE_DIR});
        record_passes(running, run_trace);
        ASSERT_EQ(host::ScenarioRunner({running, run_trace, errors, {}}).run(commands), host::scenario_ok);
    }
    {
        host::PanelHostCore playing({TEST_GAUGE_DIR, GAUGE_DIR});
        record_passes(playing, play_trace);
        host::ScenarioPlayer player({playing, play_trace, errors, {}}, commands);
        int passes = 0;
        // A true result means that the commands before the next pass have been carried out and the
        // pass is due. The player does not run it; the host must do so before it asks again.
        while (player.next_pass()) {
            playing.update_pass();
            ++passes;
        }
        EXPECT_TRUE(player.finished());
        // The updates give 2 + 1 + 0 passes and the ramps 4 + 0 + 2, which makes 9.
        EXPECT_EQ(passes, 9);
    }
    EXPECT_EQ(play_trace.str(), run_trace.str());
    // Fourth pass, the second of the long ramp: 1001 has gone from 10 towards 50 by 10 a pass to
    // 30, 1002 from 0 towards -8 by 2 a pass to -4, and 1003 is still 0 because its set comes
    // later.
    EXPECT_NE(run_trace.str().find("pass 4 30 -4 0\n"), std::string::npos) << run_trace.str();
    EXPECT_EQ(errors.str(), "");

    host::PanelHostCore failing({TEST_GAUGE_DIR, GAUGE_DIR});
    std::ostringstream ignored;
    commands.clear();
    // Parsing succeeds although no gauge is called nobody: instance names are looked up when the
    // command is carried out.
    ASSERT_TRUE(host::parse_scenario_text("bad.scn", "update\nkill nobody\nupdate 5\n", commands, error));
    host::ScenarioPlayer stopping({failing, ignored, errors, {}}, commands);
    EXPECT_TRUE(stopping.next_pass());
    // The failed kill ends the scenario, so no pass is due and the update 5 after it is never
    // played.
    EXPECT_FALSE(stopping.next_pass());
    EXPECT_TRUE(stopping.finished());
    EXPECT_EQ(errors.str(), "bad.scn:2: no gauge instance called nobody (none created)\n");
}

// A live panel plays its scenario a call at a time: commands that are much work between two
// passes (held clicks of thousands of repeats) are spread over several calls, so that no call
// holds the server for long, and the trace is the one a run writes.
TEST(ScenarioPlayerTest, MuchWorkBetweenPassesIsSpreadOverCalls) {
    // Five clicks of 3000 repeats make 15000 repeats before the first pass is due.
    std::string text = "gauge ap Velmora!Velmora\n";
    for (int i = 0; i < 5; ++i) text += "click ap 145 41 3000\n";
    text += "update 2\n";
    std::vector<host::ScenarioCommand> commands;
    std::string error;
    ASSERT_TRUE(host::parse_scenario_text("held.scn", text, commands, error)) << error;
    std::ostringstream run_trace, play_trace, errors;
    {
        host::PanelHostCore running({GAUGE_DIR});
        ASSERT_EQ(host::ScenarioRunner({running, run_trace, errors, {}}).run(commands), host::scenario_ok) << errors.str();
    }
    host::PanelHostCore playing({GAUGE_DIR});
    host::ScenarioPlayer player({playing, play_trace, errors, {}}, commands);
    // Here a false result does not mean the end: it may mean that work is left for another call.
    // The loop therefore asks finished() and runs a pass just when next_pass() returns true.
    int calls_without_a_pass = 0, passes = 0;
    while (!player.finished()) {
        if (player.next_pass()) {
            playing.update_pass();
            ++passes;
        } else {
            ++calls_without_a_pass;
        }
        // Turns a player that never gets to the end into a failed test instead of an endless loop.
        ASSERT_LT(calls_without_a_pass, 100);
    }
    // At least as many calls without a pass as there are held clicks, while the number of passes
    // stays at the 2 that the scenario asks for.
    EXPECT_GE(calls_without_a_pass, 5);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(play_trace.str(), run_trace.str());
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
