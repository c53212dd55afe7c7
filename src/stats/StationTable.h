// The bottleneck view of the running level as a table of text: one row per room with its queue now, its
// mean queue, each bought slot's busy share and the children it serves a minute, the same figures as the
// economy report's room table. The window's station overlay draws it.
#pragma once

#include <string>
#include <vector>

namespace Stats {

class PlayStatistics;

// A room's name as the table shows it: "DINING_ROOM" reads "dining room".
std::string RoomLabel(std::string roomType);

// The header row first, then the rooms of the level now running in their level order; only the header
// between levels.
std::vector<std::vector<std::string>> StationTable(const PlayStatistics& stats);

}  // namespace Stats
