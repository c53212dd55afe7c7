// The kinds of room, which are also the kinds of child task. Stored as one byte in saved room records.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace LevelEnvironment::Room {

enum class VisitRoomType : std::uint8_t {
    BATHROOM = 0,
    PLAYGROUND = 1,
    DINING_ROOM = 2,
    BEDROOM = 3,
    EXIT = 4,
};

inline constexpr std::string_view ToString(VisitRoomType t) {
    switch (t) {
        case VisitRoomType::BATHROOM:
            return "BATHROOM";
        case VisitRoomType::PLAYGROUND:
            return "PLAYGROUND";
        case VisitRoomType::DINING_ROOM:
            return "DINING_ROOM";
        case VisitRoomType::BEDROOM:
            return "BEDROOM";
        case VisitRoomType::EXIT:
            return "EXIT";
    }
    return "?";
}

inline constexpr std::optional<VisitRoomType> VisitRoomTypeFromString(std::string_view s) {
    for (int i = 0; i <= 4; ++i) {
        auto t = static_cast<VisitRoomType>(i);
        if (ToString(t) == s) return t;
    }
    return std::nullopt;
}

}  // namespace LevelEnvironment::Room
