// Compares the trace of the Win32 panelview with the native one: line for line the same text,
// except that a number may differ by up to 1e-6. Traces print at most six decimals, and the two
// platforms' maths libraries may round the last one differently. Line ends are compared
// without the '\r' that Windows writes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace trace_compare {

inline constexpr double number_tolerance = 1e-6;

namespace detail {

inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number ("-12", "3.25") starting at `at`, or 0.
inline std::size_t number_length(std::string_view line, std::size_t at) {
    std::size_t i = at;
    if (i < line.size() && line[i] == '-') ++i;
    const std::size_t digits = i;
    while (i < line.size() && is_digit(line[i])) ++i;
    if (i == digits) return 0;
    if (i + 1 < line.size() && line[i] == '.' && is_digit(line[i + 1])) {
        ++i;
        while (i < line.size() && is_digit(line[i])) ++i;
    }
    return i - at;
}

inline bool lines_match(std::string_view expected, std::string_view actual) {
    std::size_t e = 0, a = 0;
    while (e < expected.size() && a < actual.size()) {
        // A number starts a token or follows a non-digit ("input=12.5", "150x150").
        const bool boundary = e == 0 || !is_digit(expected[e - 1]);
        const std::size_t ne = boundary ? number_length(expected, e) : 0;
        const std::size_t na = boundary ? number_length(actual, a) : 0;
        if (ne > 0 && na > 0) {
            const double x = std::strtod(std::string(expected.substr(e, ne)).c_str(), nullptr);
            const double y = std::strtod(std::string(actual.substr(a, na)).c_str(), nullptr);
            // The slack covers the decimal-to-binary error of the two parsed values.
            if (std::fabs(x - y) > number_tolerance * (1 + 1e-9) + 1e-15 * std::fabs(x)) return false;
            e += ne;
            a += na;
        } else {
            if (expected[e] != actual[a]) return false;
            ++e;
            ++a;
        }
    }
    return e == expected.size() && a == actual.size();
}

}  // namespace detail

// One message per differing line, at most `limit` of them; empty when the traces match.
inline std::vector<std::string> differences(std::string_view expected, std::string_view actual,
                                            std::size_t limit = 10) {
    const auto want = detail::split_lines(expected);
    const auto got = detail::split_lines(actual);
    std::vector<std::string> out;
    const std::size_t common = want.size() < got.size() ? want.size() : got.size();
    for (std::size_t i = 0; i < common && out.size() < limit; ++i)
        if (!detail::lines_match(want[i], got[i]))
            out.push_back("line " + std::to_string(i + 1) + ": expected \"" + std::string(want[i]) +
                          "\", got \"" + std::string(got[i]) + "\"");
    if (want.size() != got.size() && out.size() < limit)
        out.push_back("expected " + std::to_string(want.size()) + " lines, got " +
                      std::to_string(got.size()));
    return out;
}

}  // namespace trace_compare
