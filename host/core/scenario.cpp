/*
 * Turns scenario text into checked commands and runs them against the panel host. Parsing splits
 * each line into words and holds them to the row of their verb in one command table: word count
 * first, then the words themselves. The run functions lean on that check and unwrap numbers and
 * names without testing them again, so a command must pass it before it runs. Gauge instances,
 * element numbers and field names depend on earlier commands and are looked up during the run. The
 * runner plays a whole list at once, making the update passes itself; the player hands passes to
 * its caller one by one and shares the table's run functions except for update and ramp.
 */
#include "scenario.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <tuple>

#include "bitmap.h"
#include "files.h"
#include "number_format.h"
#include "vocabulary_names.h"

namespace host {
namespace {

// A quote or backslash gets a backslash before it and a control byte becomes its hex code, so a
// line feed shows as \x0A and a shown text stays on one line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass for a control byte
        // below 0x20; as unsigned it goes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // An escape takes four characters and the terminating NUL, five of the eight bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The views must outlive the call. The separator is chosen while `out` is still as the previous
// word left it, so the first word gets none.
std::string joined(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::string_view word : words) (out += out.empty() ? "" : ", ") += word;
    return out;
}

// ---------------------------------------------------------------------------------------------
// The words of a command. Each check returns what is wrong with word i, or nothing.

using Problem = std::optional<std::string>;

// A word of a message: control bytes shown, a long one cut.
std::string shown(const std::string& word) { return printable(word); }

// A whole number from `low` to `high`; beyond them is refused with the range and why.
Problem integer_word(const ScenarioCommand& command, std::size_t i, const char* what, long long low,
                     long long high, const char* why = nullptr) {
    // Word i must exist; check_syntax settles the word count before any row's check gets here.
    const auto value = parse_integer(command.words[i]);
    // A count or code below 0 is no number for it at all.
    if (!value || (low == 0 && *value < 0)) return "bad number '" + shown(command.words[i]) + "' for " + what;
    // Both ends belong to the range.
    if (*value >= low && *value <= high) return std::nullopt;
    return std::string(what) + " '" + shown(command.words[i]) + "' is out of range: from " + std::to_string(low) +
           " to " + std::to_string(high) + (why != nullptr ? std::string(" (") + why + ")" : std::string());
}
// Signed and 64 bits wide like the parsed values, so that 4294967296 compares as too large instead
// of wrapping to 0.
constexpr long long max_u32 = 0xFFFFFFFFll;

// The flag separates a well-formed number that a double cannot hold from a word that is no number,
// since parse_number returns nothing for either.
Problem number_word(const ScenarioCommand& command, std::size_t i, const char* what) {
    bool beyond_range = false;
    if (parse_number(command.words[i], &beyond_range)) return std::nullopt;
    if (beyond_range)
        return "'" + shown(command.words[i]) + "' for " + what +
               " is beyond the range of a double (a magnitude above 1.8e308)";
    return "bad number '" + shown(command.words[i]) + "' for " + what;
}

// A number word given as a number or as one of the framework's names.
struct NamedWord {
    // A function called at each lookup, which lets the three kinds below be constants without
    // holding the list themselves.
    std::span<const VocabularyName> (*names)();
    const char* what;      // "VAR", as the usage line says
    const char* called;    // "host variable", in the message for a misspelt name
};
constexpr NamedWord host_variable_word{host_variable_names, "VAR", "host variable"};
constexpr NamedWord failure_key_word{failure_key_names, "KEY", "failure key"};
constexpr NamedWord service_code_word{service_code_names, "CODE", "service code"};

// The first character alone decides, so a word like 12abc is reported as a bad number and not as a
// misspelt name. It also means that a name starting with a digit, a sign or a point could not be
// looked up.
bool reads_as_number(const std::string& word) {
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                             word[0] == '+' || word[0] == '.');
}

// Nothing comes back both for a bad number and for an unknown name; named_word tells the two apart
// for the message.
std::optional<std::uint32_t> named_value(const NamedWord& kind, const std::string& word) {
    if (reads_as_number(word)) {
        const auto value = parse_integer(word);
        // Refusing values outside 0 to 4294967295 here is what keeps the cast below from changing
        // the number.
        if (!value || *value < 0 || *value > max_u32) return std::nullopt;
        return static_cast<std::uint32_t>(*value);
    }
    return find_vocabulary_name(kind.names(), word);
}

// Checks a word given as number or name, and for an unknown name offers up to three near ones.
Problem named_word(const ScenarioCommand& command, std::size_t i, const NamedWord& kind) {
    const std::string& word = command.words[i];
    if (named_value(kind, word)) return std::nullopt;
    // integer_word is called for its message. Its bounds must stay those of named_value: were they
    // wider, a word refused there could pass here, and Step::named would later unwrap an empty
    // value.
    if (reads_as_number(word)) return integer_word(command, i, kind.what, 0, max_u32);
    return std::string("no ") + kind.called + " called '" + shown(word) + "' (nearest: " +
           joined(nearest_vocabulary_names(kind.names(), word, 3)) + ")";
}

// ---------------------------------------------------------------------------------------------
// The commands. A command is one row: its words, their check before anything runs, and what it
// does once every file has passed the checks.

// One command being run.
struct Step {
    // Holds references only, so a Step must not outlive its runner or its command; it is made
    // afresh for each command run.
    ScenarioRunner& runner;
    const ScenarioCommand& command;
    // Word 0 is the verb and the arguments start at 1. Members are initialised in the order they
    // are declared, so this one has to stand after `command`.
    const std::vector<std::string>& w = command.words;

    // An error that stops the run.
    ScenarioStatus fail(const std::string& what) const {
        // Flushed first so that the trace of what led to the error comes out before the message
        // when both streams end in the same place.
        runner.trace.flush();
        runner.errors << command.where() << ": " << what << '\n';
        return scenario_bad_input;
    }
    // The instance named by word i; null after reporting the names there are.
    // A panel's instances answer to their gauge's name too, where one instance has it.
    GaugeInstance* instance(std::size_t i) const {
        // An instance's own name wins; gauge names are tried only when no instance is called that.
        GaugeInstance* found = runner.host.find_instance(w[i]);
        if (found == nullptr) {
            for (const auto& instance : runner.host.instances()) {
                // A record may have no name, and comparing a string with a null pointer is
                // undefined.
                if (instance->record->name == nullptr || w[i] != instance->record->name) continue;
                // A second instance of the same gauge makes the name ambiguous, which is an error
                // rather than a pick of the first.
                if (found != nullptr) {
                    fail("more than one gauge instance is a " + shown(w[i]) + "; name the instance");
                    return nullptr;
                }
                found = instance.get();
            }
        }
        if (found == nullptr) {
            std::vector<std::string_view> names;
            for (const auto& instance : runner.host.instances()) names.push_back(instance->name);
            fail("no gauge instance called " + shown(w[i]) +
                 (names.empty() ? " (none created)" : " (instances: " + joined(names) + ")"));
        }
        return found;
    }
    // Unwraps without a test, so it is only for words that the row's check passed through
    // named_word with the same kind.
    std::uint32_t named(std::size_t i, const NamedWord& kind) const { return *named_value(kind, w[i]); }
};

ScenarioStatus run_expect(const Step& step);

// A ramp's value on its pass k of `passes`: a straight line that ends exactly on `to`.
double ramp_value(double from, double to, long long k, long long passes) {
    // From 0 to 10 in 4 passes gives 2.5, 5, 7.5 and 10. k counts from 1, so the start value
    // itself is not repeated. The last pass returns `to` directly because the rounded sum could
    // miss it by a last digit.
    return k == passes ? to : from + (to - from) * double(k) / double(passes);
}

struct CommandRow {
    const char* verb;
    // The verb is not counted.
    std::size_t min_args, max_args;
    const char* usage;
    // Null where the count is all that can be checked beforehand. It is called only after the
    // count fits, so it may index the first min_args words freely; later ones need a size test.
    Problem (*check)(const ScenarioCommand&);   // the words beyond their count
    ScenarioStatus (*run)(const Step&);         // scenario_bad_input stops the run
};

// These texts end up in the parentheses of a range message and have to match the limits they are
// passed with. A day at 18 passes a second is 86400 * 18 = 1555200 passes.
constexpr const char* passes_reason = "a day of flight at 18 passes a second";
constexpr const char* repeats_reason = "a press held over 18 minutes";

// The order here is the order of the verbs in the message for an unknown command. A new verb needs
// only a row, unless it makes update passes: ScenarioPlayer::next_pass counts those of update and
// ramp in branches of its own.
const CommandRow command_rows[] = {
    {"gauge", 2, 2, "gauge NAME MODULE!GAUGE",
     [](const ScenarioCommand& c) -> Problem {
         // The first `!` splits the word, and both sides must be non-empty: `!Gauge` and `Module!`
         // are refused, while M!A!B means gauge A!B of module M.
         const std::string& target = c.words[2];
         const auto bang = target.find('!');
         if (bang == std::string::npos || bang == 0 || bang + 1 == target.size())
             return "'" + shown(target) + "' must be MODULE!GAUGE";
         return std::nullopt;
     },
     [](const Step& s) {
         const auto bang = s.w[2].find('!');
         std::string error;
         if (!s.runner.host.create_instance(s.w[1], s.w[2].substr(0, bang), s.w[2].substr(bang + 1), error))
             return s.fail(error);
         return scenario_ok;
     }},
    {"kill", 1, 1, "kill NAME", nullptr,
     [](const Step& s) {
         // Whether the instance exists is known only now, as earlier commands create and kill
         // instances; Step::instance has already reported a miss.
         GaugeInstance* instance = s.instance(1);
         if (instance == nullptr) return scenario_bad_input;
         s.runner.host.kill_instance(*instance);
         return scenario_ok;
     }},
    {"set", 2, 2, "set VAR VALUE",
     [](const ScenarioCommand& c) {
         if (auto problem = named_word(c, 1, host_variable_word)) return problem;
         return number_word(c, 2, "VALUE");
     },
     [](const Step& s) {
         s.runner.host.set_variable(s.named(1, host_variable_word), *parse_number(s.w[2]));
         return scenario_ok;
     }},
    {"update", 0, 1, "update [N]",
     [](const ScenarioCommand& c) {
         return c.words.size() > 1 ? integer_word(c, 1, "N", 0, max_passes_per_command, passes_reason) : std::nullopt;
     },
     [](const Step& s) {
         // Without N one pass is made; `update 0` makes none.
         const long long passes = s.w.size() > 1 ? *parse_integer(s.w[1]) : 1;
         for (long long i = 0; i < passes; ++i) s.runner.host.update_pass();
         return scenario_ok;
     }},
    {"click", 3, 4, "click NAME X Y [REPEATS]",
     [](const ScenarioCommand& c) {
         // Negative coordinates are allowed, so a scenario can also press beside the background.
         for (std::size_t i : {2, 3})
             if (auto problem = integer_word(c, i, i == 2 ? "X" : "Y", -max_bitmap_side_px, max_bitmap_side_px,
                                             "a pixel of a gauge's background, or beside it"))
                 return problem;
         return c.words.size() > 4 ? integer_word(c, 4, "REPEATS", 0, max_click_repeats, repeats_reason) : std::nullopt;
     },
     [](const Step& s) {
         GaugeInstance* instance = s.instance(1);
         if (instance == nullptr) return scenario_bad_input;
         const long long repeats = s.w.size() > 4 ? *parse_integer(s.w[4]) : 0;
         // The result is not looked at: a click that no area takes leaves the scenario running.
         s.runner.host.click(*instance, static_cast<std::int32_t>(*parse_integer(s.w[2])),
                             static_cast<std::int32_t>(*parse_integer(s.w[3])), static_cast<std::uint32_t>(repeats));
         return scenario_ok;
     }},
    {"service", 2, 2, "service NAME CODE",
     [](const ScenarioCommand& c) { return named_word(c, 2, service_code_word); },
     [](const Step& s) {
         GaugeInstance* instance = s.instance(1);
         if (instance == nullptr) return scenario_bad_input;
         s.runner.host.call_service(*instance, s.named(2, service_code_word));
         return scenario_ok;
     }},
    {"fail", 2, 2, "fail KEY on|off",
     [](const ScenarioCommand& c) -> Problem {
         if (auto problem = named_word(c, 1, failure_key_word)) return problem;
         if (c.words[2] != "on" && c.words[2] != "off") return "fail takes on or off, not '" + shown(c.words[2]) + "'";
         return std::nullopt;
     },
     [](const Step& s) {
         s.runner.host.set_failure(s.named(1, failure_key_word), s.w[2] == "on");
         return scenario_ok;
     }},
    {"show", 1, 1, "show NAME", nullptr,
     [](const Step& s) {
         GaugeInstance* instance = s.instance(1);
         if (instance == nullptr) return scenario_bad_input;
         // One trace line for each element, in the instance's drawing order.
         for (const ElementState& state : instance->elements) s.runner.trace << show_line(*instance, state) << '\n';
         return scenario_ok;
     }},
    {"expect", 4, 5, "expect NAME #K FIELD VALUE [TOLERANCE]",
     [](const ScenarioCommand& c) -> Problem {
         // The size test keeps a lone `#` from reaching parse_integer. Only K's lower end can be
         // checked here; its upper end and the field name depend on the instance and are left to
         // run_expect. VALUE is not checked because it may be any text.
         const std::string& number = c.words[2];
         const auto k = number.size() >= 2 && number[0] == '#' ? parse_integer(number.substr(1)) : std::nullopt;
         if (!k || *k < 1) return "'" + shown(number) + "' must be #K with K counting from 1";
         return c.words.size() > 5 ? number_word(c, 5, "TOLERANCE") : std::nullopt;
     },
     run_expect},
    {"ramp", 3, 99, "ramp N VAR VALUE [VAR VALUE]...",
     [](const ScenarioCommand& c) -> Problem {
         if (auto problem = integer_word(c, 1, "N", 0, max_passes_per_command, passes_reason)) return problem;
         // The verb and N are two words and each pair adds two, so a complete command has an even
         // count: `ramp 10 VAR 1` has four. This also guarantees that word i + 1 exists in the
         // loop below.
         if (c.words.size() % 2 != 0) return std::string("ramp takes N, then pairs of VAR and VALUE");
         for (std::size_t i = 2; i < c.words.size(); i += 2) {
             if (auto problem = named_word(c, i, host_variable_word)) return problem;
             if (auto problem = number_word(c, i + 1, "VALUE")) return problem;
         }
         return std::nullopt;
     },
     [](const Step& s) {
         // Each variable moves in a straight line from where it stands and reaches its value
         // on the last pass; every pass sees the values of its own step.
         const long long passes = *parse_integer(s.w[1]);
         // Variable, start and end. The starts are all read before the first pass moves anything.
         // If a variable is named twice, both moves start from the same value and the later pair
         // is the one each pass sees.
         std::vector<std::tuple<std::uint32_t, double, double>> moves;
         for (std::size_t i = 2; i < s.w.size(); i += 2) {
             const std::uint32_t variable = s.named(i, host_variable_word);
             moves.emplace_back(variable, s.runner.host.variable(variable), *parse_number(s.w[i + 1]));
         }
         // With N 0 no pass is made and the variables stay where they are.
         for (long long k = 1; k <= passes; ++k) {
             for (const auto& [variable, from, to] : moves)
                 s.runner.host.set_variable(variable, ramp_value(from, to, k, passes));
             s.runner.host.update_pass();
         }
         return scenario_ok;
     }},
    {"sim", 1, 5, "sim on|off, or sim station NAME FREQUENCY_KHZ EAST_M NORTH_M",
     [](const ScenarioCommand& c) -> Problem {
         const std::string& what = c.words[1];
         // The row's count of 1 to 5 has to cover both forms, so each form's exact count is tested
         // here: two words for on and off, six for a station.
         if ((what == "on" || what == "off") && c.words.size() == 2) return std::nullopt;
         if (what != "station" || c.words.size() != 6)
             return std::string("sim takes: sim on|off, or sim station NAME FREQUENCY_KHZ EAST_M NORTH_M");
         if (auto problem = integer_word(c, 3, "FREQUENCY_KHZ", 0, max_u32)) return problem;
         if (auto problem = number_word(c, 4, "EAST_M")) return problem;
         return number_word(c, 5, "NORTH_M");
     },
     [](const Step& s) {
         if (s.runner.simulator == nullptr) return s.fail("sim: this host runs no simulation");
         // Stations go to the runner's simulator even while it is switched off. `off` only
         // detaches it from the host, and `on` attaches the same object again with the stations it
         // was given.
         if (s.w[1] == "station")
             s.runner.simulator->add_station(s.w[2], static_cast<std::uint32_t>(*parse_integer(s.w[3])),
                                             *parse_number(s.w[4]), *parse_number(s.w[5]));
         else
             s.runner.host.simulator = s.w[1] == "on" ? s.runner.simulator : nullptr;
         return scenario_ok;
     }},
    {"render", 2, 2, "render NAME|panel FILE.png", nullptr,
     [](const Step& s) {
         if (!s.runner.render) return s.fail("render: this build of panelview draws no pictures");
         // `panel` skips the lookup, so that word reaches the renderer even when no instance has
         // the name. For other names the lookup serves only to report a missing instance; the
         // renderer is given the word as typed.
         if (s.w[1] != "panel" && s.instance(1) == nullptr) return scenario_bad_input;
         std::string error;
         if (!s.runner.render(s.runner.host, s.w[1], s.w[2], error)) return s.fail(error);
         return scenario_ok;
     }},
};

// Null for an unknown verb. Callers that run commands skip the null test because check_syntax has
// already refused such verbs.
const CommandRow* command_row(const std::string& verb) {
    for (const CommandRow& row : command_rows)
        if (verb == row.verb) return &row;
    return nullptr;
}

// Needs at least one word, which parse_scenario_text ensures by skipping empty lines. The error
// carries the file and line through where().
bool check_syntax(const ScenarioCommand& command, std::string& error) {
    const std::string& verb = command.words[0];
    const CommandRow* row = command_row(verb);
    if (row == nullptr) {
        std::vector<std::string_view> verbs;
        for (const CommandRow& known : command_rows) verbs.push_back(known.verb);
        error = command.where() + ": unknown command '" + shown(verb) + "' (commands: " + joined(verbs) + ")";
        return false;
    }
    // The count is settled before the row's check runs, since the checks index words without
    // testing that they are there.
    const std::size_t args = command.words.size() - 1;
    if (args < row->min_args || args > row->max_args) {
        error = command.where() + ": " + shown(verb) + " takes: " + row->usage;
        return false;
    }
    if (row->check != nullptr) {
        if (const Problem problem = row->check(command)) {
            error = command.where() + ": " + *problem;
            return false;
        }
    }
    return true;
}

// Starts at 1 because the first entry holds the element's kind, such as needle, and is not a field
// to expect.
std::vector<std::string> field_names(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < fields.size(); ++i) names.push_back(fields[i].first);
    return names;
}

ScenarioStatus run_expect(const Step& step) {
    const auto& w = step.w;
    GaugeInstance* instance = step.instance(1);
    if (instance == nullptr) return scenario_bad_input;
    // The row's check has made sure that this is a whole number of at least 1.
    const long long number = *parse_integer(w[2].substr(1));
    if (number > static_cast<long long>(instance->elements.size()))
        return step.fail(w[1] + " has no element " + w[2] + "; it has " + std::to_string(instance->elements.size()));
    const ElementState& state = instance->elements[number - 1];
    const auto fields = element_fields(*instance, state);
    std::optional<std::string> actual;
    // A default that the loop below replaces if the element reports the field itself, so `expect
    // NAME #K failed 0` also holds for an element that does not list it.
    if (w[3] == "failed") actual = "0";
    for (const auto& [name, value] : fields)
        if (name == w[3]) actual = value;
    if (!actual) {
        std::string names;
        for (const auto& name : field_names(fields)) names += (names.empty() ? "" : ", ") + name;
        return step.fail(std::string(fields[0].second) + " " + w[2] + " of " + w[1] + " has no field '" + w[3] +
                         "' (fields: " + names + ", failed)");
    }
    // A negative tolerance counts as its magnitude; without one only the small slack below
    // applies.
    const double tolerance = w.size() > 5 ? std::fabs(*parse_number(w[5])) : 0.0;
    // Empty when VALUE is a word rather than a number, which leads to the comparison as text.
    const auto want = parse_number(w[4]);
    const auto got = parse_number(*actual);
    bool match;
    // The text field is compared as text even when both sides look like numbers, so 010 does not
    // match 10.
    if (want && got && w[3] != "text") {
        double difference = std::fabs(*want - *got);
        // A needle's angle is compared the short way round for values less than a turn apart:
        // 359.5 against 0.5 differs by 359, and 360 - 359 = 1 is taken.
        if (w[3] == "angle" && fields[0].second == "needle")
            difference = std::fmin(difference, 360.0 - std::fmod(difference, 360.0));
        // NaN equals nothing, so two of them are matched explicitly. The equality test covers
        // equal infinities, whose difference would be NaN. The slack lets 0.333333 match
        // 0.3333333, about 3.3e-7 apart, with no tolerance given.
        match = (std::isnan(*want) && std::isnan(*got)) || *want == *got || difference <= tolerance + 5e-7;
    } else {
        match = *actual == w[4];
    }
    if (match) return scenario_ok;
    step.runner.trace.flush();
    step.runner.errors << step.command.where() << ": expected " << w[1] << ' ' << w[2] << ' ' << w[3] << '='
                       << w[4] << (w.size() > 5 ? " (within " + w[5] + ")" : "") << " got " << w[3] << '='
                       << *actual << '\n';
    // Unlike a bad input this does not stop the run: later commands still execute and the final
    // status remembers the failure.
    return scenario_expect_failed;
}

}  // namespace

// Appends to `commands`, so several texts can build one list. It stops at the first faulty line,
// and commands of the lines before it stay in the list.
bool parse_scenario_text(const std::string& file_label, const std::string& text,
                         std::vector<ScenarioCommand>& commands, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Empty lines and comments count too, so messages give the line number an editor shows.
        ++number;
        // Text with CRLF line ends would otherwise leave a carriage return in the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScenarioCommand command{file_label, number, {}};
        std::size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#' && !(command.words.size() >= 2 && command.words[0] == "expect" &&
                                     command.words.size() == 2)) {
                // `#` opens a comment, except where expect wants its #K.
                break;
            } else if (c == '"') {
                // A quoted word may hold spaces, tabs and `#`, and may be empty. Quotes open only
                // at the start of a word: in ab"c the quote is an ordinary character.
                std::string word;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    // A backslash makes the next character literal, which is how a quote or a
                    // backslash gets into the word. As the last character of a line it has nothing
                    // to act on and is kept, leaving the quote unclosed.
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        word += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        word += line[i++];
                    }
                }
                // A quoted word cannot go on to the next line.
                if (!closed) {
                    error = file_label + ":" + std::to_string(number) + ": unclosed quote";
                    return false;
                }
                command.words.push_back(word);
            } else {
                std::size_t end = i;
                // A `#` ends the word and starts a comment, so `5#note` gives 5. The test against
                // i lets through a `#` in first place, which gets this far only as the #K of
                // expect; without it that word would be empty and i would not advance.
                while (end < line.size() && line[end] != ' ' && line[end] != '\t' &&
                       !(line[end] == '#' && end > i))
                    ++end;
                command.words.push_back(line.substr(i, end - i));
                i = end;
            }
        }
        if (command.words.empty()) continue;
        if (!check_syntax(command, error)) return false;
        commands.push_back(std::move(command));
    }
    return true;
}

bool parse_scenario(const std::string& path, std::vector<ScenarioCommand>& commands, std::string& error) {
    std::string text, reason;
    if (!read_text_file(path, text, reason)) {
        error = "cannot read the scenario " + reason;
        return false;
    }
    return parse_scenario_text(path, text, commands, error);
}

// The instance plays no part: the fields come from the element's state alone.
std::vector<std::pair<std::string, std::string>> element_fields(const GaugeInstance&,
                                                                const ElementState& state) {
    return element_fields(state);
}

// Gives lines such as `NAME #3 needle angle=90`. Only the text field is quoted, since it may hold
// spaces or control bytes.
std::string show_line(const GaugeInstance& instance, const ElementState& state) {
    const auto fields = element_fields(instance, state);
    std::string line = instance.name + " #" + std::to_string(state.number) + " " + fields[0].second;
    for (std::size_t i = 1; i < fields.size(); ++i)
        line += " " + fields[i].first + "=" + (fields[i].first == "text" ? quoted(fields[i].second)
                                                                          : fields[i].second);
    return line;
}

// Every file is parsed before the first command runs, so a mistake in the last one stops the run
// before anything has changed. The files form one list, and a later one can use instances made by
// an earlier one.
ScenarioStatus ScenarioRunner::run_files(const std::vector<std::string>& paths) {
    std::vector<ScenarioCommand> commands;
    for (const std::string& path : paths) {
        std::string error;
        if (!parse_scenario(path, commands, error)) {
            errors << error << '\n';
            return scenario_bad_input;
        }
    }
    return run(commands);
}

ScenarioStatus ScenarioRunner::run(const std::vector<ScenarioCommand>& commands) {
    ScenarioStatus status = scenario_ok;
    // The host keeps this pointer after the run returns, so the stream must outlive further use of
    // the host or be replaced there.
    host.trace = &trace;
    for (const ScenarioCommand& command : commands) {
        const WorkingOn working(command.where());
        // The row is used without a null test, so the commands must come from the parser or have
        // passed the same check.
        const ScenarioStatus outcome = command_row(command.words[0])->run(Step{*this, command});
        if (outcome == scenario_bad_input) return outcome;
        // A failed expectation is kept while later commands go on; a success after it does not
        // clear it.
        if (outcome != scenario_ok) status = outcome;
    }
    trace.flush();
    return status;
}

// True means that one pass is due and its variables are set: the caller then makes the update
// pass. False means that none is due from this call, because the commands are finished, one has
// failed, or this call's share of work is used up; in the last case a further call goes on.
bool ScenarioPlayer::next_pass() {
    runner_.host.trace = &runner_.trace;
    // The commands between two passes run over several calls when they are much work (the
    // host's own passes go on meanwhile), so that the caller's loop keeps its pace.
    long long work_left = max_work_per_call;
    while (!failed_) {
        if (passes_due_ > 0) {
            ++pass_count_;
            --passes_due_;
            // Made plus due stays constant during a command, so this is its full count: in a ramp
            // of 4 the first pass gives 1 + 3 and the second 2 + 2.
            const long long passes = pass_count_ + passes_due_;
            for (const RampMove& move : ramp_)
                runner_.host.set_variable(move.variable, ramp_value(move.from, move.to, pass_count_, passes));
            return true;
        }
        if (next_command_ >= commands_.size()) return false;
        const ScenarioCommand& command = commands_[next_command_];
        const WorkingOn working(command.where());
        // A click is charged for the press and each repeat, so 500 repeats cost 501; other
        // commands cost 1.
        const long long work = command.words[0] == "click" && command.words.size() > 4 ? 1 + *parse_integer(command.words[4]) : 1;
        // A command dearer than a whole call's share still runs when it is the first of a call;
        // without the second condition it would be put off forever.
        if (work > work_left && work_left < max_work_per_call) return false;   // the next call takes it
        work_left -= work;
        // Moved on before the command runs, so each command is taken once.
        ++next_command_;
        const std::vector<std::string>& w = command.words;
        // Cleared for every command: after a ramp, the passes of a following update would
        // otherwise keep setting the ramp's variables.
        ramp_.clear();
        pass_count_ = 0;
        if (w[0] == "update") {
            passes_due_ = w.size() > 1 ? *parse_integer(w[1]) : 1;
        } else if (w[0] == "ramp") {
            passes_due_ = *parse_integer(w[1]);
            for (std::size_t i = 2; i < w.size(); i += 2) {
                // The start value is read when the ramp is reached, after all earlier commands and
                // passes have had their effect.
                const std::uint32_t variable = *named_value(host_variable_word, w[i]);
                ramp_.push_back({variable, runner_.host.variable(variable), *parse_number(w[i + 1])});
            }
        } else if (command_row(w[0])->run(Step{runner_, command}) == scenario_bad_input) {
            // Ends the play until restart(). A failed expectation has been reported by run_expect
            // and does not come here, so the play goes on.
            failed_ = true;
        }
    }
    return false;
}

// Rewinds the player only. The host's instances, variables and failures stay as the last play left
// them, and the commands run again on top of that.
void ScenarioPlayer::restart() {
    next_command_ = 0;
    passes_due_ = pass_count_ = 0;
    ramp_.clear();
    failed_ = false;
}

}  // namespace host
