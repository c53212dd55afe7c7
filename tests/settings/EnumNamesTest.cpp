// The enumerations that scene files, the configuration and saved documents name: every name reads and
// writes back the same, and a value's number reads as the value.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/Reflection.h"
#include "settings/EmotionType.h"
#include "settings/VisitRoomType.h"
#include "ui/CharacterEmotionView.h"

using Gameplay::Characters::UI::EmotionType;
using LevelEnvironment::Room::VisitRoomType;

namespace {

// Every name of the enum's table reads as a value that writes back as the same name, and the value's
// number reads as the same value: scene files may give either.
template <class E>
void ExpectNamesRoundTrip() {
    std::set<std::string> names;
    for (const engine::EnumName& n : EngineEnumNames(E{})) {
        SCOPED_TRACE(n.name);
        EXPECT_TRUE(names.insert(n.name).second) << "a name given twice";
        E byName{}, byNumber{};
        engine::FieldReader reader("enum");
        ASSERT_TRUE(engine::detail::ReadValue(nlohmann::json(n.name), byName, reader));
        ASSERT_TRUE(engine::detail::ReadValue(nlohmann::json(n.value), byNumber, reader));
        EXPECT_EQ(byName, byNumber);
        EXPECT_EQ(engine::detail::WriteValue(byName), n.name);
    }
    EXPECT_FALSE(names.empty());
}

}  // namespace

TEST(EnumNames, RoomTypeAndEmotionNamesReadAndWriteBack) {
    ExpectNamesRoundTrip<VisitRoomType>();
    ExpectNamesRoundTrip<EmotionType>();
    for (const engine::EnumName& n : LevelEnvironment::Room::VISIT_ROOM_TYPE_NAMES)
        EXPECT_EQ(
            LevelEnvironment::Room::VisitRoomTypeFromString(ToString(static_cast<VisitRoomType>(n.value))),
            static_cast<VisitRoomType>(n.value));
}
