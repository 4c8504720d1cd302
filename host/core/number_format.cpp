#include "number_format.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace host {

std::string format_number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Room for every finite double in "%.6f": up to 309 integer digits, sign, point, 6 decimals.
    char text[330];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    if (out == "-0") out = "0";
    return out;
}

std::optional<long long> parse_integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const bool negative = text[0] == '-';
    std::string digits = negative || text[0] == '+' ? text.substr(1) : text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits = digits.substr(2);
    }
    if (digits.empty() || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), &end, base);
    if (errno != 0 || *end != '\0' || magnitude > 0xFFFFFFFFull) return std::nullopt;
    return negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
}

std::optional<double> parse_number(const std::string& text, bool* beyond_range) {
    if (beyond_range != nullptr) *beyond_range = false;
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (text == "inf" || text == "+inf") return std::numeric_limits<double>::infinity();
    if (text == "-inf") return -std::numeric_limits<double>::infinity();
    if (auto integer = parse_integer(text)) return static_cast<double>(*integer);
    if (text.empty()) return std::nullopt;
    // Plain decimal notation only: no hex floats, no "infinity" spellings, no leading blanks.
    for (char c : text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || end == text.c_str()) return std::nullopt;
    // strtod reports ERANGE for subnormal and underflowing results too; those are the nearest
    // doubles and stand. Only a magnitude beyond the largest double is refused.
    if (errno == ERANGE && std::isinf(value)) {
        if (beyond_range != nullptr) *beyond_range = true;
        return std::nullopt;
    }
    return value;
}

}  // namespace host
