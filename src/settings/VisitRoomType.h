// The kinds of room, which are also the kinds of child task. Stored as one byte in saved room records.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/EnumNames.h"

namespace LevelEnvironment::Room {

enum class VisitRoomType : std::uint8_t {
    BATHROOM = 0,
    PLAYGROUND = 1,
    DINING_ROOM = 2,
    BEDROOM = 3,
    EXIT = 4,
};

// The one table of the names: scene and template files ("_roomType": "DINING_ROOM"; only the five values
// are accepted, as names or as their numbers), the configuration's tasks, logs and reports.
inline constexpr engine::EnumName VISIT_ROOM_TYPE_NAMES[] = {
    {"BATHROOM", static_cast<long long>(VisitRoomType::BATHROOM)},
    {"PLAYGROUND", static_cast<long long>(VisitRoomType::PLAYGROUND)},
    {"DINING_ROOM", static_cast<long long>(VisitRoomType::DINING_ROOM)},
    {"BEDROOM", static_cast<long long>(VisitRoomType::BEDROOM)},
    {"EXIT", static_cast<long long>(VisitRoomType::EXIT)},
};

// The engine's reflection finds the table through this (argument-dependent lookup).
inline std::span<const engine::EnumName> EngineEnumNames(VisitRoomType) {
    return VISIT_ROOM_TYPE_NAMES;
}

inline constexpr std::string_view ToString(VisitRoomType t) {
    for (const engine::EnumName& n : VISIT_ROOM_TYPE_NAMES)
        if (n.value == static_cast<long long>(t)) return n.name;
    return "?";
}

inline constexpr std::optional<VisitRoomType> VisitRoomTypeFromString(std::string_view s) {
    for (const engine::EnumName& n : VISIT_ROOM_TYPE_NAMES)
        if (n.name == s) return static_cast<VisitRoomType>(n.value);
    return std::nullopt;
}

}  // namespace LevelEnvironment::Room
