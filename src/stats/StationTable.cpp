/*
 * Turns the running level's sampled room figures into rows of display text; RoomStats does the
 * arithmetic and this code only formats it.
 */
#include "stats/StationTable.h"

#include <fmt/format.h>

#include <cctype>

#include "stats/PlayStatistics.h"

namespace Stats {

std::string RoomLabel(std::string name) {
    // std::tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::vector<std::string>> StationTable(const PlayStatistics& stats) {
    std::vector<std::vector<std::string>> rows{{"room", "queue", "mean", "slots busy", "served/min"}};
    for (const RoomStats* r : stats.CurrentRooms()) {
        // Slots never bought have no share to show.
        std::string busy;
        // Shares of 0.5 and 0.25 give "50% 25%"; a skipped slot leaves no gap.
        for (size_t i = 0; i < r->slotWork.size(); ++i)
            if (r->slotWork[i] > 0.0)
                busy += fmt::format("{}{:.0f}%", busy.empty() ? "" : " ", 100.0 * r->BusyShare(i));
        rows.push_back({RoomLabel(r->room), std::to_string(r->queueNow),
                        fmt::format("{:.2f}", r->MeanQueue()), busy.empty() ? "-" : busy,
                        fmt::format("{:.2f}", r->ServedPerMinute())});
    }
    return rows;
}

}  // namespace Stats
