// Name tables of enums: the names scene files and saved documents give an enum's values in.
#pragma once

#include <span>
#include <vector>

namespace engine {

// One entry of an enum's name table.
struct EnumName {
    const char* name;
    long long value;
};

}  // namespace engine

// Next to an enum, in the enum's namespace (found by argument-dependent lookup):
//   ENGINE_ENUM_NAMES(RoomKind, {"BATH", RoomKind::BATH}, {"SLIDE", RoomKind::SLIDE});
// Scene files may then name the values; the names are also the only integers accepted.
#define ENGINE_ENUM_NAMES(E, ...)                                                                    \
    inline std::span<const ::engine::EnumName> EngineEnumNames(E) {                                  \
        struct Entry {                                                                               \
            const char* name;                                                                        \
            E value;                                                                                 \
        };                                                                                           \
        static const Entry entries[] = {__VA_ARGS__};                                                \
        static const auto names = [] {                                                               \
            std::vector<::engine::EnumName> out;                                                     \
            for (const Entry& e : entries) out.push_back({e.name, static_cast<long long>(e.value)}); \
            return out;                                                                              \
        }();                                                                                         \
        return names;                                                                                \
    }
