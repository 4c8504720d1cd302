/*
 * Adds each new line at the back and drops old ones from the front until both limits hold again.
 */
#include "log_backlog.h"

#include <algorithm>

namespace web {

void LogBacklog::add_pass(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (std::find(previous_pass_.begin(), previous_pass_.end(), line) == previous_pass_.end()) keep(line);
    // The skipped lines are stored too, so one logged by three passes running enters once.
    previous_pass_ = lines;
}

void LogBacklog::add(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) keep(line);
}

void LogBacklog::keep(const std::string& line) {
    lines_.push_back(line);
    bytes_ += line.size();
    while (!lines_.empty() && (lines_.size() > max_lines || bytes_ > max_bytes)) {
        bytes_ -= lines_.front().size();
        lines_.pop_front();
    }
}

}  // namespace web
