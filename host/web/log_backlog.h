// The last part of the live page's log, kept for a browser that joins late: the lines a page
// shows by default (a line that every pass logs again shown once, where it first came), at most
// max_lines of them and max_bytes together, oldest dropped first.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace web {

class LogBacklog {
public:
    static constexpr std::size_t max_lines = 50;
    static constexpr std::size_t max_bytes = 16 * 1024;

    // The lines one pass logged: those the pass before did not log are kept.
    void add_pass(const std::vector<std::string>& lines);
    // Lines kept whole: what a press did at once, a scenario's error.
    void add(const std::vector<std::string>& lines);
    std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }

private:
    void keep(const std::string& line);

    std::deque<std::string> lines_;
    std::size_t bytes_ = 0;
    std::vector<std::string> previous_pass_;
};

}  // namespace web
