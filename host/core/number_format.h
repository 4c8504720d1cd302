#pragma once

#include <optional>
#include <string>

namespace host {

// Up to six decimals, trailing zeros and a trailing point dropped; "nan", "inf", "-inf".
std::string format_number(double value);

// Decimal or 0x-hex integers, and decimal doubles including "nan", "inf", "-inf" and
// subnormals. A decimal beyond a double's range is refused with `*beyond_range` set.
std::optional<double> parse_number(const std::string& text, bool* beyond_range = nullptr);
std::optional<long long> parse_integer(const std::string& text);

}  // namespace host
