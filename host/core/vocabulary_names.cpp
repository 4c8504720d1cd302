/*
 * Looks words up in the tables included from vocabulary_names.inc and, for a word that is not
 * there, ranks the entries closest to it. Callers pass one of the three table views to either
 * lookup, so both work the same on each table. The exact lookup respects case while the ranking
 * folds it, so a word in the wrong case is not found but can still be suggested.
 */
#include "vocabulary_names.h"

#include <algorithm>
#include <cctype>

#include "framework/vocabulary.h"

namespace host {
namespace {

#include "vocabulary_names.inc"

// std::tolower is undefined for a negative char, hence the unsigned step.
char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits that turn one word into the other, an exchange of neighbours counting as one.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b; row and
    // column 0 stand for an empty prefix.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Looks two letters back, so both indexes must exceed 1. `ptiot` is 1 from `pitot`
            // this way, not 2.
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::span<const VocabularyName> host_variable_names() { return host_variable_table; }
std::span<const VocabularyName> failure_key_names() { return failure_key_table; }
std::span<const VocabularyName> service_code_names() { return service_code_table; }

std::optional<std::uint32_t> find_vocabulary_name(std::span<const VocabularyName> names, std::string_view word) {
    for (const VocabularyName& entry : names)
        if (entry.name == word) return entry.value;
    return std::nullopt;
}

std::vector<std::string_view> nearest_vocabulary_names(std::span<const VocabularyName> names,
                                                       std::string_view word, std::size_t count) {
    // Names holding the whole word come first (a unit left off: `altitude` finds `altitude_m`,
    // `heading` every heading), then the rest by their distance.
    std::string lowered;
    for (char c : word) lowered += folded(c);
    std::vector<std::pair<std::size_t, std::string_view>> ranked;
    for (const VocabularyName& entry : names) {
        // An empty word would be found in every name, so short words go by distance alone.
        const bool holds_word = lowered.size() >= 3 && entry.name.find(lowered) != std::string_view::npos;
        // The added 1 keeps rank 0 for names holding the word.
        ranked.emplace_back(holds_word ? 0 : 1 + edit_distance(word, entry.name), entry.name);
    }
    // Stable, so equal ranks stay in table order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string_view> nearest;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(ranked[i].second);
    return nearest;
}

}  // namespace host
