#pragma once

#include <optional>
#include <string>

namespace host {

// Up to six decimals, trailing zeros and a trailing point dropped; "nan", "inf", "-inf".
std::string format_number(double value);

// Decimal or 0x-hex integers, and decimal doubles including "nan", "inf" and "-inf".
std::optional<double> parse_number(const std::string& text);
std::optional<long long> parse_integer(const std::string& text);

}  // namespace host
