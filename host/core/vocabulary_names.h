// The framework's named numbers as scenarios write them: host variables without `host_var_`
// (`airspeed_kt`), failure keys without `failure_` (`pitot`), gauge-callback service codes
// without `service_` (`window_open`). The tables are made from framework/vocabulary.h at build
// time, so every name declared there is known here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct VocabularyName {
    std::string_view name;
    std::uint32_t value;
};

std::span<const VocabularyName> host_variable_names();
std::span<const VocabularyName> failure_key_names();
std::span<const VocabularyName> service_code_names();

std::optional<std::uint32_t> find_vocabulary_name(std::span<const VocabularyName> names, std::string_view word);

// Up to `count` names closest to a misspelt `word` (fewest letters added, dropped, changed or
// swapped, regardless of case), closest first.
std::vector<std::string_view> nearest_vocabulary_names(std::span<const VocabularyName> names,
                                                       std::string_view word, std::size_t count);

}  // namespace host
