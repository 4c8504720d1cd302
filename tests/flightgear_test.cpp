// FlightGear's flight in and the knobs back out, without FlightGear: its datagrams read whole or
// refused, the feed turning them into host variables (silence, restarts, marker blinking), key
// events written back and held until echoed, and the shipped protocol file agreeing with the
// table. tests/flightgear/ replays a real FlightGear's stream and flies a real one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "framework/vocabulary.h"
#include "host/sim/flightgear.h"
#include "host_fixture.h"

namespace {

using namespace gauge;
using namespace sim::flightgear;
using ::testing::HasSubstr;

// A datagram as FlightGear sends it: every field, the given values replacing the defaults.
std::string datagram(std::map<std::string, std::string> values = {}, const std::string& header = "panelview/1") {
    // The loop runs over the table, so a name in `values` that the table does not have is silently
    // left out. A test that needs an unknown field has to add it with with_extra().
    std::string line = header;
    for (const Field& field : datagram_fields()) {
        // Numbers start at 1 and not at 0, so a field that a test does not give still carries a
        // value. Tests lean on this: bus_volts is 1 unless given.
        std::string value = field.type == FieldType::word ? "" : field.type == FieldType::flag ? "0" : "1.000000";
        if (field.name == "aircraft") value = "c172p";
        if (field.name == "pressure_setting") value = "29.920000";
        if (field.name == "time") value = "100.000000";
        // The given values are looked up last and so win over the special defaults above. An empty
        // string counts as given, which is how the "empty number" case gets its bare "mach=".
        if (const auto given = values.find(std::string(field.name)); given != values.end()) value = given->second;
        line += "\t" + std::string(field.name) + "=" + value;
    }
    return line + "\n";
}

// Each field reordered: the datagram's fields in reverse order.
std::string reversed(const std::string& line) {
    std::vector<std::string> tokens;
    // The line end is cut off first, otherwise it would stick to the last field and land in the
    // middle of the result.
    std::istringstream in(line.substr(0, line.size() - 1));
    for (std::string token; std::getline(in, token, '\t');) tokens.push_back(token);
    std::string out = tokens[0];
    // The last step of the reverse walk would be tokens[0], the header, so the loop stops one
    // short of it: header, a, b, c becomes header, c, b, a.
    for (auto it = tokens.rbegin(); it != tokens.rend() - 1; ++it) out += "\t" + *it;
    return out + "\n";
}

struct DatagramCase {
    const char* what;
    std::string bytes;
    std::string error;   // empty: taken
};

// GoogleTest finds this by argument lookup and prints the case's short name when a test fails, in
// place of the raw contents of the struct.
void PrintTo(const DatagramCase& c, std::ostream* out) { *out << c.what; }

class DatagramTest : public ::testing::TestWithParam<DatagramCase> {};

TEST_P(DatagramTest, IsTakenWholeOrRefusedWithItsReason) {
    const ParsedDatagram parsed = parse_datagram(GetParam().bytes);
    if (GetParam().error.empty()) {
        // This has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(parsed.datagram.has_value()) << parsed.error;
        // Every case expected to be taken must therefore keep the default aircraft.
        EXPECT_EQ(parsed.datagram->aircraft, "c172p");
    } else {
        EXPECT_FALSE(parsed.datagram.has_value());
        // The expected text is only a part of the message, so a case may name just the piece that
        // tells its reason from the others.
        EXPECT_THAT(parsed.error, HasSubstr(GetParam().error));
    }
}

std::string with_extra(const std::string& line, const std::string& token) {
    // The token goes in before the line end and becomes the last field. With an empty token the
    // line ends in a tab that has nothing after it.
    return line.substr(0, line.size() - 1) + "\t" + token + "\n";
}

// Some cases depend on exact lengths. Cutting 12 characters removes "panelview/1" and its tab, so
// that line begins with the first field's name. The 2048 spaces pass the limit by themselves,
// however short the table is, and the length must be the reason reported although the padding is
// malformed too. "1e999" is written like a number but overflows a double, so it is refused as not
// finite.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, DatagramTest,
    ::testing::Values(
        DatagramCase{"good", datagram(), ""},
        DatagramCase{"good without its line end", datagram().substr(0, datagram().size() - 1), ""},
        DatagramCase{"reordered", reversed(datagram()), ""},
        DatagramCase{"negative and exponent numbers", datagram({{"vertical_speed", "-1.5e1"}, {"bank", "-12.5"}}), ""},
        DatagramCase{"wrong header", datagram({}, "panelview/2"), "not a panelview datagram"},
        DatagramCase{"no header at all", datagram().substr(12), "not a panelview datagram"},
        DatagramCase{"empty", "", "not a panelview datagram"},
        DatagramCase{"not a number", datagram({{"airspeed", "12kt"}}), "airspeed: \"12kt\" is not a finite number"},
        DatagramCase{"nan", datagram({{"airspeed", "nan"}}), "is not a finite number"},
        DatagramCase{"beyond a double", datagram({{"airspeed", "1e999"}}), "is not a finite number"},
        DatagramCase{"empty number", datagram({{"mach", ""}}), "mach: \"\" is not a finite number"},
        DatagramCase{"out of range", datagram({{"airspeed", "5000"}}), "airspeed: 5000 is outside -100 to 2000"},
        DatagramCase{"flag not 0 or 1", datagram({{"outer_marker", "2"}}), "is not 0 or 1"},
        DatagramCase{"field twice", with_extra(datagram(), "mach=0.2"), "field \"mach\" given twice"},
        DatagramCase{"unknown field", with_extra(datagram(), "fuel=3"), "unknown field \"fuel\""},
        DatagramCase{"no name=value", with_extra(datagram(), "mach"), "is no name=value"},
        DatagramCase{"two tabs in a row", with_extra(datagram(), ""), "an empty field"},
        DatagramCase{"missing field", "panelview/1\ttime=1\taircraft=c172p\n", "missing"},
        DatagramCase{"too long", datagram({{"aircraft", std::string(100, 'x')}}) + std::string(2048, ' '),
                     "bytes: at most 2048"},
        DatagramCase{"word with a space", datagram({{"aircraft", "c172p x"}}), "not a word"}));

// The shipped protocol file is what FlightGear reads: it must send exactly the table's fields,
// each from its property, as name=value, after the header.
TEST(FlightGearProtocolTest, TheShippedFileAndTheTableAgree) {
    std::ifstream file(FLIGHTGEAR_PROTOCOL_FILE);
    ASSERT_TRUE(file) << FLIGHTGEAR_PROTOCOL_FILE;
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    // These separators must match the form parse_datagram takes: tabs between fields and a newline
    // at the end, as datagram() builds it.
    EXPECT_THAT(xml, HasSubstr("<var_separator>tab</var_separator>"));
    EXPECT_THAT(xml, HasSubstr("<line_separator>newline</line_separator>"));
    EXPECT_THAT(xml, HasSubstr("<binary_mode>false</binary_mode>"));

    struct Chunk {
        std::string name, node, type, format;
    };
    std::vector<Chunk> chunks;
    // `[\s\S]` is used because a dot does not match line breaks in this regex grammar. The lazy
    // `*?` ends each match at the nearest closing tag; a greedy one would take everything from the
    // first chunk to the last as one.
    const std::regex chunk_pattern("<chunk>([\\s\\S]*?)</chunk>");
    // A missing tag and an empty one both give "", so the checks below cannot tell them apart.
    auto tag = [](const std::string& body, const std::string& name) {
        std::smatch match;
        return std::regex_search(body, match, std::regex("<" + name + ">([^<]*)</" + name + ">")) ? match[1].str() : "";
    };
    // The iterator keeps pointing into `xml`, which must stay alive and unchanged during the loop.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), chunk_pattern); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1].str();
        chunks.push_back({tag(body, "name"), tag(body, "node"), tag(body, "type"), tag(body, "format")});
    }
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks[0].format, datagram_header) << "the header comes first, a constant chunk";
    // With no node there is no property to read, so the chunk's format is sent as it stands.
    EXPECT_EQ(chunks[0].node, "");
    const auto fields = datagram_fields();
    // The loop below reads chunks[i + 1], so a wrong count has to end the test here. The extra one
    // is the header's chunk.
    ASSERT_EQ(chunks.size(), fields.size() + 1) << "one chunk for each field";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Chunk& chunk = chunks[i + 1];
        const Field& field = fields[i];
        // The order is checked as well: chunk i + 1 must belong to field i, although the parser
        // itself takes fields in any order.
        EXPECT_EQ(chunk.name, field.name);
        EXPECT_EQ(chunk.node, field.property) << field.name;
        const char* type = field.type == FieldType::number ? "float" : field.type == FieldType::flag ? "bool" : "string";
        EXPECT_EQ(chunk.type, type) << field.name;
        // A number field named altitude, for example, needs the format "altitude=%.6f". The six
        // decimals are also the precision with which a written value comes back, which the echo
        // check in KnobsAreWrittenBackAndKeptUntilEchoed allows for.
        const char* conversion = field.type == FieldType::number ? "%.6f" : field.type == FieldType::flag ? "%d" : "%s";
        EXPECT_EQ(chunk.format, std::string(field.name) + "=" + conversion) << field.name;
    }
}

// The README prints the table as it is.
TEST(FlightGearProtocolTest, TheReadmeShowsTheTable) {
    std::ifstream file(README_FILE);
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- FlightGear table", end = "<!-- end of FlightGear table -->";
    // The table starts on the line after the opening marker. If that marker is missing, both
    // searches give npos and adding 1 wraps `from` to 0, so nothing is cut out before the ASSERT
    // below stops the test.
    const std::size_t from = readme.find('\n', readme.find(begin)) + 1, to = readme.find(end);
    ASSERT_TRUE(readme.find(begin) != std::string::npos && to != std::string::npos) << "the README's FlightGear table";
    // The comparison is exact, white space and the last line break included, so any change to the
    // table needs the README's copy replaced too.
    EXPECT_EQ(readme.substr(from, to - from), mappings_markdown());
}

// Fixture that joins a panel, its simulation and the feed, with the clock, the write channel and
// the problem reports replaced by members. Tests move time by changing now_s_, so none of them has
// to sleep.
class FeedTest : public HostTest {
protected:
    FeedTest() {
        panel_.simulator = &feed_;
        feed_.clock = [this] { return now_s_; };
        feed_.write = [this](const PropertyWrite& write) {
            // Returning false tells the feed that the write was not delivered. It happens before
            // the recording, so writes_ holds delivered commands only.
            if (!deliverable_) return false;
            writes_.push_back(write.command);
            return true;
        };
        feed_.report = [this](const std::string& problem) { reports_.push_back(problem); };
        create("vsi", "Quenrik", "Ostrelle");   // any gauge: passes need an instance to be served
    }
    // A datagram at the current time, then a pass.
    std::optional<std::string> arrive(std::map<std::string, std::string> values = {}) {
        // Each datagram carries time 100 unless told otherwise. After a later time has been sent,
        // a test must give its own, or the datagram is refused as older. The result is empty when
        // the datagram was taken, otherwise the reason.
        auto refused = feed_.receive(datagram(std::move(values)), now_s_);
        update();
        return refused;
    }
    double var(std::uint32_t id) { return panel_.variable(id); }

    sim::Simulation simulation_{panel_};
    // Built from panel_ and simulation_, so it has to stay declared after simulation_.
    Feed feed_{panel_, simulation_};
    // The host's clock, separate from the "time" field, which is FlightGear's. Silence is measured
    // on this one and the order of datagrams on the other, so tests advance each by itself.
    double now_s_ = 1000;
    bool deliverable_ = true;
    std::vector<std::string> writes_, reports_;
};

TEST_F(FeedTest, DatagramsBecomeTheTablesHostVariables) {
    EXPECT_FALSE(arrive({{"airspeed", "120.5"},
                         {"mach", "0.25"},
                         {"vertical_speed", "10"},
                         {"altitude", "1000"},
                         {"bank", "-10"},
                         {"heading", "370"},
                         {"latitude", "60"},
                         {"longitude", "10"},
                         {"adf_in_range", "1"},
                         {"ap_heading_lock", "dg-heading-hold"},
                         {"ap_altitude_lock", "vertical-speed-hold"},
                         {"left_flap", "0.5"},
                         {"bus_volts", "24.3"}}));
    EXPECT_DOUBLE_EQ(var(host_var_airspeed_kt), 120.5);
    EXPECT_DOUBLE_EQ(var(host_var_mach_x20480), 0.25 * 20480);
    EXPECT_NEAR(var(host_var_vertical_speed_mps_x256), 10 * 0.3048 * 256, 1e-9);
    EXPECT_NEAR(var(host_var_altitude_m), 304.8, 1e-9);
    EXPECT_DOUBLE_EQ(var(host_var_altitude_ft_or_m), 1000) << "feet while unit_system is 0";
    // Directions are brought into one turn: -10 becomes 350, and the heading of 370 becomes 10.
    EXPECT_DOUBLE_EQ(var(host_var_bank_deg), 350);
    EXPECT_DOUBLE_EQ(var(host_var_gyro_heading_deg), 10);
    EXPECT_NEAR(var(host_var_latitude_m), 60 * 111194.93, 1);
    // A degree of longitude shrinks with the cosine of the latitude, and cos 60° is 0.5: 10
    // degrees come to about 555 975 m.
    EXPECT_NEAR(var(host_var_east_m), 10 * 111194.93 * 0.5, 1) << "half a degree's metres at 60° north";
    EXPECT_DOUBLE_EQ(var(host_var_adf_signal_strength), 1800);
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_heading_hold), 1);
    // The altitude lock holds a word, but "vertical-speed-hold" is another mode. Only the matching
    // word may switch the altitude hold on, not any text that is not empty.
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_altitude_hold), 0);
    EXPECT_DOUBLE_EQ(var(host_var_left_flap_x16384), 8192);
    EXPECT_EQ(feed_.status(now_s_).aircraft, "c172p");

    panel_.set_variable(host_var_unit_system, 1);
    // A new datagram is needed after the unit changes, as the altitude is converted when
    // FlightGear's value is taken over. Its time is later than the first one's.
    arrive({{"altitude", "1000"}, {"time", "100.1"}});
    EXPECT_NEAR(var(host_var_altitude_ft_or_m), 304.8, 1e-9) << "metres while unit_system is 1";
}

// Only what FlightGear sent counts: a refused datagram changes nothing and is counted; an older
// one is dropped, unless FlightGear's clock went back by seconds (it started again).
TEST_F(FeedTest, RefusedOlderAndRestartedDatagrams) {
    arrive({{"airspeed", "100"}, {"time", "100"}});
    EXPECT_THAT(arrive({{"airspeed", "nan"}, {"time", "100.1"}}).value_or(""), HasSubstr("not a finite number"));
    // Half a second behind the last accepted time of 100 is too little for a restart, so this one
    // is dropped.
    EXPECT_THAT(arrive({{"airspeed", "90"}, {"time", "99.5"}}).value_or(""), HasSubstr("older"));
    EXPECT_DOUBLE_EQ(var(host_var_airspeed_kt), 100);
    EXPECT_EQ(feed_.status(now_s_).rejected, 2u);
    EXPECT_THAT(feed_.status(now_s_).last_rejection, HasSubstr("older"));

    // 97 seconds back counts as a restart. From here on, new datagrams are compared with time 3
    // and no longer with 100.
    EXPECT_FALSE(arrive({{"airspeed", "0"}, {"time", "3"}})) << "a restart";
    EXPECT_DOUBLE_EQ(var(host_var_airspeed_kt), 0);
    EXPECT_FALSE(arrive({{"airspeed", "5"}, {"time", "3"}})) << "the same time is no older";
    // Those taken are the ones with times 100, 3 and 3; the two refused are not counted here.
    EXPECT_EQ(feed_.status(now_s_).accepted, 3u);
}

// Silence: the page is told how long; after 2 s the gauges lose their supply until data returns.
TEST_F(FeedTest, SilenceCutsTheSupplyUntilDataReturns) {
    arrive({{"bus_volts", "24"}});
    EXPECT_DOUBLE_EQ(var(host_var_supply_a), 24);
    EXPECT_NE(var(host_var_supply_factor), 0);
    now_s_ += 1.9;
    // A pass without a datagram: the feed has to notice the silence by itself, from the clock.
    update();
    EXPECT_TRUE(feed_.status(now_s_).connected);
    EXPECT_NE(var(host_var_supply_factor), 0) << "still supplied at 1.9 s";
    now_s_ += 0.2;
    update();
    const FeedStatus silent = feed_.status(now_s_);
    EXPECT_FALSE(silent.connected);
    EXPECT_NEAR(silent.last_age_s, 2.1, 1e-9);
    // The gauges' supply is the sum of both voltages times the factor, so the test checks the
    // product and leaves open which part the feed sets to zero.
    EXPECT_EQ((var(host_var_supply_a) + var(host_var_supply_b)) * var(host_var_supply_factor), 0) << "no supply";
    now_s_ += 10;
    arrive({{"bus_volts", "24"}, {"time", "110"}});
    EXPECT_DOUBLE_EQ(var(host_var_supply_a) * var(host_var_supply_factor), 24);
}

// FlightGear blinks a marker's lamp with its code; the lamp stays lit across the gaps.
TEST_F(FeedTest, MarkersAreHeldAcrossTheirBlinking) {
    arrive({{"middle_marker", "1"}});
    EXPECT_DOUBLE_EQ(var(host_var_marker_beacon), 2);
    now_s_ += 0.4;
    arrive({{"middle_marker", "0"}, {"time", "100.4"}});
    EXPECT_DOUBLE_EQ(var(host_var_marker_beacon), 2) << "a gap in the code";
    // This is 1.1 s after the lamp was last lit, against 0.4 s above, so the holding time has to
    // lie between the two.
    now_s_ += 0.7;
    arrive({{"middle_marker", "0"}, {"time", "101.1"}});
    EXPECT_DOUBLE_EQ(var(host_var_marker_beacon), 0) << "passed";
    // The variable holds one number for all markers; with outer and inner lit together it must
    // read 3.
    arrive({{"outer_marker", "1"}, {"inner_marker", "1"}, {"time", "101.2"}});
    EXPECT_DOUBLE_EQ(var(host_var_marker_beacon), 3);
}

// A knob's value shows at once and goes to FlightGear; datagrams still carrying the old value
// do not take it back; once FlightGear echoes it, FlightGear's value rules again.
TEST_F(FeedTest, KnobsAreWrittenBackAndKeptUntilEchoed) {
    arrive({{"pressure_setting", "29.92"}, {"ap_altitude", "3000"}});
    panel_.key_event(key_pressure_setting_up, 0);
    panel_.key_event(key_autopilot_altitude_preselect_up, 0);
    panel_.key_event(key_autopilot_heading_hold_on, 0);
    update();
    // One step is a millimetre of mercury, 1/25.4 or about 0.03937 inches, which gives the
    // 29.95937008 expected in the command below.
    const double raised_inhg = 29.92 + 1 / 25.4;
    EXPECT_NEAR(var(host_var_pressure_setting_inhg), raised_inhg, 1e-9);
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_altitude_preselect_ft), 3100);
    ASSERT_EQ(writes_.size(), 3u);
    // The order of the three commands is left open, since they concern separate properties.
    EXPECT_THAT(writes_, ::testing::UnorderedElementsAre("setd /instrumentation/altimeter/setting-inhg 29.95937008",
                                                         "setd /autopilot/settings/target-altitude-ft 3100",
                                                         "set /autopilot/locks/heading dg-heading-hold"));
    now_s_ += 0.05;
    // No heading lock is given, so this datagram carries an empty one. The hold switched on by the
    // key must survive that too.
    arrive({{"pressure_setting", "29.92"}, {"ap_altitude", "3000"}, {"time", "100.05"}});
    EXPECT_NEAR(var(host_var_pressure_setting_inhg), raised_inhg, 1e-9) << "kept until echoed";
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_altitude_preselect_ft), 3100);
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_heading_hold), 1);
    now_s_ += 0.05;
    // The echo has six decimals, 29.959370, while 29.95937008 was written. The feed must accept it
    // as the same value despite the rounding, or it would go on holding the knob's value.
    arrive({{"pressure_setting", "29.959370"}, {"ap_altitude", "3100"}, {"ap_heading_lock", "dg-heading-hold"},
            {"time", "100.1"}});
    now_s_ += 0.05;
    // These values differ from both the knob's and the echo, so seeing them proves that the hold
    // has ended for all three.
    arrive({{"pressure_setting", "30.1"}, {"ap_altitude", "3000"}, {"time", "100.15"}});
    EXPECT_DOUBLE_EQ(var(host_var_pressure_setting_inhg), 30.1) << "echoed: FlightGear's value again";
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_altitude_preselect_ft), 3000);
    EXPECT_DOUBLE_EQ(var(host_var_autopilot_heading_hold), 0);
    EXPECT_TRUE(reports_.empty());
}

// A write that cannot be delivered is reported; without FlightGear the simulation acts alone.
TEST_F(FeedTest, UndeliveredWritesAreReportedAndWithoutFlightGearTheSimulationActs) {
    arrive();
    deliverable_ = false;
    panel_.key_event(key_autopilot_vertical_speed_up, 0);
    update();
    ASSERT_EQ(reports_.size(), 1u);
    // The 101 is the datagram's default of 1 plus one step of 100.
    EXPECT_THAT(reports_[0], HasSubstr("not delivered to FlightGear: setd /autopilot/settings/vertical-speed-fpm 101"));

    // Five seconds are past the 2 s limit, so FlightGear counts as silent from this pass on.
    now_s_ += 5;
    update();
    // Delivery works again, so an empty writes_ below means that nothing was sent, not that a
    // write was turned down.
    deliverable_ = true;
    panel_.set_variable(host_var_flaps_selected_x16384, 0);
    panel_.key_event(key_flaps_extend, 0);
    update(9);
    EXPECT_TRUE(writes_.empty()) << "nothing is written while FlightGear is silent";
    EXPECT_GT(var(host_var_left_flap_x16384), 0) << "the simulation runs the flaps";
}

}  // namespace
