// The task list: performs, overshoots, rooms listed twice and the end of the list.
#include "characters/children/ChildrenStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Gameplay::Characters::Children::ChildrenStats;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::GameSettings::ChildValueTask;
using VRT = VisitRoomType;

// Each case runs on a fresh ChildrenStats, so neither progress nor the index carries over from one
// row to the next. TaskPerform looks for the performed room in the whole list, not just at the
// current index, which is why PLAYGROUND can complete while BATHROOM is still current.
TEST(ChildrenStatsTest, PerformsCompleteTasksInListOrder) {
    struct Perform {
        VRT room;
        float value;
    };
    struct Case {
        const char* name;
        std::vector<ChildValueTask> tasks;
        std::vector<Perform> performs;
        // Counted per entry filled, not per call: one BATHROOM perform of 3 fills the entries of 2
        // and 3 together and raises the event twice.
        int completions;     // TaskCompletedEvent raises
        // Moves one place per completion and stops at the last entry, so a list of one entry
        // completes and still reports 0.
        int index;           // afterwards
        // A fraction of the maximum, so 2 of 5 gives 0.4.
        float bathProgress;  // GetTaskProgress(BATHROOM) afterwards
    };
    const Case cases[] = {
        {"partial", {{VRT::BATHROOM, 5}, {VRT::EXIT, 1}}, {{VRT::BATHROOM, 2.0f}}, 0, 0, 0.4f},
        {"overshoot is cut to the maximum, once",
         {{VRT::BATHROOM, 5}, {VRT::EXIT, 1}},
         {{VRT::BATHROOM, 4.0f}, {VRT::BATHROOM, 4.0f}, {VRT::BATHROOM, 4.0f}},
         1,
         1,
         1.0f},
        {"a room listed twice fills both and moves two places",
         {{VRT::BATHROOM, 2}, {VRT::BATHROOM, 3}, {VRT::PLAYGROUND, 1}, {VRT::EXIT, 1}},
         {{VRT::BATHROOM, 3.0f}},
         2,
         2,
         1.0f},
        {"the index stays on the last entry", {{VRT::BATHROOM, 1}}, {{VRT::BATHROOM, 1.0f}}, 1, 0, 1.0f},
        {"a room the list lacks changes nothing",
         {{VRT::BATHROOM, 5}, {VRT::EXIT, 1}},
         {{VRT::BEDROOM, 9.0f}},
         0,
         0,
         0.0f},
        {"completion moves on whichever task completed",
         {{VRT::BATHROOM, 5}, {VRT::PLAYGROUND, 1}, {VRT::EXIT, 1}},
         {{VRT::PLAYGROUND, 1.0f}},
         1,
         1,
         0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChildrenStats stats(k.tasks);
        int completions = 0;
        stats.TaskCompletedEvent.Subscribe(&completions, [&](VRT) { ++completions; });
        for (const Perform& p : k.performs) stats.TaskPerform(p.room, p.value);
        EXPECT_EQ(completions, k.completions);
        EXPECT_EQ(stats.TaskIndex(), k.index);
        EXPECT_FLOAT_EQ(stats.GetTaskProgress(VRT::BATHROOM), k.bathProgress);
        // The progress check above gives one figure for a room, so the cap is checked on each
        // entry too: performs of 4, 4 and 4 against a maximum of 5 must leave 5.
        for (const auto& t : stats.Tasks()) EXPECT_LE(t.CurrentProgress, t.MaxProgress);
    }
}

// A handler runs inside TaskPerform while the index still points at the finished room; only after
// the call returns does CurrentVisitRoom give the next one. A listener that needs the next room
// can't read it from within the event.
TEST(ChildrenStatsTest, TheEventSeesTheCompletedRoomAndResetStartsOver) {
    ChildrenStats stats({{VRT::BATHROOM, 2}, {VRT::DINING_ROOM, 3}, {VRT::EXIT, 1}});
    std::vector<VRT> seenCurrent;
    stats.TaskCompletedEvent.Subscribe(&seenCurrent,
                                       [&](VRT) { seenCurrent.push_back(stats.CurrentVisitRoom()); });
    stats.TaskPerform(VRT::BATHROOM, 2.0f);
    EXPECT_EQ(seenCurrent, std::vector<VRT>{VRT::BATHROOM}) << "raised before the index moves";
    EXPECT_EQ(stats.CurrentVisitRoom(), VRT::DINING_ROOM);
    EXPECT_FALSE(stats.IsTaskCompleted());
    stats.TaskPerform(VRT::DINING_ROOM, 3.0f);
    EXPECT_EQ(stats.CurrentVisitRoom(), VRT::EXIT);
    EXPECT_TRUE(stats.IsTaskCompleted()) << "on EXIT every real task is done";

    // Both tasks are full and the index is on EXIT here, so Reset has to clear the progress of
    // each entry as well as the index.
    stats.Reset();
    EXPECT_EQ(stats.TaskIndex(), 0);
    EXPECT_FLOAT_EQ(stats.GetTaskProgress(VRT::BATHROOM), 0.0f);
    EXPECT_FLOAT_EQ(stats.GetTaskProgress(VRT::DINING_ROOM), 0.0f);

    EXPECT_TRUE(ChildrenStats({{VRT::EXIT, 1}}).IsTaskCompleted()) << "a list of one entry is done at once";
}

}  // namespace
