#include "scenario.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "number_format.h"

namespace host {
namespace {

struct CommandShape {
    std::size_t min_args, max_args;
    const char* usage;
};

const std::map<std::string, CommandShape> command_shapes = {
    {"gauge", {2, 2, "gauge NAME MODULE!GAUGE"}},
    {"kill", {1, 1, "kill NAME"}},
    {"set", {2, 2, "set VAR VALUE"}},
    {"update", {0, 1, "update [N]"}},
    {"click", {3, 4, "click NAME X Y [REPEATS]"}},
    {"service", {2, 2, "service NAME CODE"}},
    {"fail", {2, 2, "fail KEY on|off"}},
    {"show", {1, 1, "show NAME"}},
    {"expect", {4, 5, "expect NAME #K FIELD VALUE [TOLERANCE]"}},
    {"render", {2, 2, "render NAME|panel FILE.png"}},
};

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool check_syntax(const ScenarioCommand& command, std::string& error) {
    const std::string& verb = command.words[0];
    auto shape = command_shapes.find(verb);
    if (shape == command_shapes.end()) {
        std::string known;
        for (const auto& [name, _] : command_shapes) known += (known.empty() ? "" : ", ") + name;
        error = command.where() + ": unknown command '" + verb + "' (commands: " + known + ")";
        return false;
    }
    const std::size_t args = command.words.size() - 1;
    if (args < shape->second.min_args || args > shape->second.max_args) {
        error = command.where() + ": " + verb + " takes: " + shape->second.usage;
        return false;
    }
    auto bad = [&](const std::string& what) {
        error = command.where() + ": " + what;
        return false;
    };
    auto integer_at = [&](std::size_t i, const char* what, bool non_negative) {
        auto value = parse_integer(command.words[i]);
        if (!value || (non_negative && *value < 0)) {
            error = command.where() + ": bad number '" + command.words[i] + "' for " + what;
            return false;
        }
        return true;
    };
    if (verb == "gauge") {
        const std::string& target = command.words[2];
        const auto bang = target.find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == target.size())
            return bad("'" + target + "' must be MODULE!GAUGE");
    } else if (verb == "set") {
        if (!integer_at(1, "VAR", true)) return false;
        if (!parse_number(command.words[2]))
            return bad("bad number '" + command.words[2] + "' for VALUE");
    } else if (verb == "update") {
        if (args == 1 && !integer_at(1, "N", true)) return false;
    } else if (verb == "click") {
        if (!integer_at(2, "X", false) || !integer_at(3, "Y", false)) return false;
        if (args == 4 && !integer_at(4, "REPEATS", true)) return false;
    } else if (verb == "service") {
        if (!integer_at(2, "CODE", true)) return false;
    } else if (verb == "fail") {
        if (!integer_at(1, "KEY", true)) return false;
        if (command.words[2] != "on" && command.words[2] != "off")
            return bad("fail takes on or off, not '" + command.words[2] + "'");
    } else if (verb == "expect") {
        const std::string& number = command.words[2];
        if (number.size() < 2 || number[0] != '#' || !parse_integer(number.substr(1)) ||
            *parse_integer(number.substr(1)) < 1)
            return bad("'" + number + "' must be #K with K counting from 1");
        if (args == 5 && !parse_number(command.words[5]))
            return bad("bad number '" + command.words[5] + "' for TOLERANCE");
    }
    return true;
}

std::vector<std::string> field_names(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < fields.size(); ++i) names.push_back(fields[i].first);
    return names;
}

}  // namespace

bool parse_scenario_text(const std::string& file_label, const std::string& text,
                         std::vector<ScenarioCommand>& commands, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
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
                std::string word;
                ++i;
                bool closed = false;
                while (i < line.size()) {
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
                if (!closed) {
                    error = file_label + ":" + std::to_string(number) + ": unclosed quote";
                    return false;
                }
                command.words.push_back(word);
            } else {
                std::size_t end = i;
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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the scenario file";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse_scenario_text(path, text.str(), commands, error);
}

std::vector<std::pair<std::string, std::string>> element_fields(const GaugeInstance&,
                                                                const ElementState& state) {
    return element_fields(state);
}

std::string show_line(const GaugeInstance& instance, const ElementState& state) {
    const auto fields = element_fields(instance, state);
    std::string line = instance.name + " #" + std::to_string(state.number) + " " + fields[0].second;
    for (std::size_t i = 1; i < fields.size(); ++i)
        line += " " + fields[i].first + "=" + (fields[i].first == "text" ? quoted(fields[i].second)
                                                                          : fields[i].second);
    return line;
}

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
    host.trace = &trace;
    for (const ScenarioCommand& command : commands) {
        const auto& w = command.words;
        const std::string& verb = w[0];
        auto fail = [&](const std::string& what) {
            trace.flush();
            errors << command.where() << ": " << what << '\n';
            return scenario_bad_input;
        };
        auto instance_named = [&](const std::string& name) -> GaugeInstance* {
            return host.find_instance(name);
        };
        auto no_instance = [&](const std::string& name) {
            std::string names;
            for (const auto& instance : host.instances()) names += (names.empty() ? "" : ", ") + instance->name;
            return fail("no gauge instance called " + name + (names.empty() ? " (none created)" : " (instances: " + names + ")"));
        };

        if (verb == "gauge") {
            const auto bang = w[2].find('!');
            std::string error;
            if (!host.create_instance(w[1], w[2].substr(0, bang), w[2].substr(bang + 1), error))
                return fail(error);
        } else if (verb == "kill") {
            GaugeInstance* instance = instance_named(w[1]);
            if (instance == nullptr) return no_instance(w[1]);
            host.kill_instance(*instance);
        } else if (verb == "set") {
            host.set_variable(static_cast<std::uint32_t>(*parse_integer(w[1])), *parse_number(w[2]));
        } else if (verb == "update") {
            const long long passes = w.size() > 1 ? *parse_integer(w[1]) : 1;
            for (long long i = 0; i < passes; ++i) host.update_pass();
        } else if (verb == "click") {
            GaugeInstance* instance = instance_named(w[1]);
            if (instance == nullptr) return no_instance(w[1]);
            const long long repeats = w.size() > 4 ? *parse_integer(w[4]) : 0;
            host.click(*instance, static_cast<std::int32_t>(*parse_integer(w[2])),
                       static_cast<std::int32_t>(*parse_integer(w[3])), static_cast<std::uint32_t>(repeats));
        } else if (verb == "service") {
            GaugeInstance* instance = instance_named(w[1]);
            if (instance == nullptr) return no_instance(w[1]);
            host.call_service(*instance, static_cast<std::uint32_t>(*parse_integer(w[2])));
        } else if (verb == "fail") {
            host.set_failure(static_cast<std::uint32_t>(*parse_integer(w[1])), w[2] == "on");
        } else if (verb == "show") {
            GaugeInstance* instance = instance_named(w[1]);
            if (instance == nullptr) return no_instance(w[1]);
            for (const ElementState& state : instance->elements) trace << show_line(*instance, state) << '\n';
        } else if (verb == "expect") {
            GaugeInstance* instance = instance_named(w[1]);
            if (instance == nullptr) return no_instance(w[1]);
            const long long number = *parse_integer(w[2].substr(1));
            if (number > static_cast<long long>(instance->elements.size()))
                return fail(w[1] + " has no element " + w[2] + "; it has " +
                            std::to_string(instance->elements.size()));
            const ElementState& state = instance->elements[number - 1];
            const auto fields = element_fields(*instance, state);
            std::optional<std::string> actual;
            if (w[3] == "failed") actual = "0";
            for (const auto& [name, value] : fields)
                if (name == w[3]) actual = value;
            if (!actual) {
                std::string names;
                for (const auto& name : field_names(fields)) names += (names.empty() ? "" : ", ") + name;
                return fail(std::string(fields[0].second) + " " + w[2] + " of " + w[1] + " has no field '" +
                            w[3] + "' (fields: " + names + ", failed)");
            }
            const double tolerance = w.size() > 5 ? std::fabs(*parse_number(w[5])) : 0.0;
            const auto want = parse_number(w[4]);
            const auto got = parse_number(*actual);
            bool match;
            if (want && got && w[3] != "text") {
                double difference = std::fabs(*want - *got);
                if (w[3] == "angle" && fields[0].second == "needle")
                    difference = std::fmin(difference, 360.0 - std::fmod(difference, 360.0));
                match = (std::isnan(*want) && std::isnan(*got)) || *want == *got ||
                        difference <= tolerance + 5e-7;
            } else {
                match = *actual == w[4];
            }
            if (!match) {
                trace.flush();
                errors << command.where() << ": expected " << w[1] << ' ' << w[2] << ' ' << w[3] << '='
                       << w[4] << (w.size() > 5 ? " (within " + w[5] + ")" : "") << " got " << w[3]
                       << '=' << *actual << '\n';
                status = scenario_expect_failed;
            }
        } else if (verb == "render") {
            if (!render) return fail("render: this build of panelview draws no pictures");
            if (w[1] != "panel" && instance_named(w[1]) == nullptr) return no_instance(w[1]);
            std::string error;
            if (!render(host, w[1], w[2], error)) return fail(error);
        }
    }
    trace.flush();
    return status;
}

}  // namespace host
