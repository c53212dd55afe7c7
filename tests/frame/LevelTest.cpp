// A level's start-up, completion and teardown through the real scene manager: the bus sequence with the
// run flag, the win count-up record, the resume point, and what the teardown commits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RoomDataProvider.h"
#include "engine/Log.h"
#include "frame/EventBus.h"
#include "frame/GameEntityManager.h"
#include "frame/GameEvents.h"
#include "frame/GameProcess.h"
#include "frame/StarterGame.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"
#include "support/ShippedConfig.h"

using namespace Services::Events;
using Gameplay::GameProcess;
using LevelEnvironment::Room::InteractionRoom;
using Services::Data::Player::RoomInfo::InteractionSlotData;
using Services::Data::Player::RoomInfo::SlotState;
using json = nlohmann::json;

namespace {

// Every notice of a level's life, with the run flag as the listener sees it.
class BusLog {
  public:
    explicit BusLog(const GameProcess*& process) : _process(process) {
        EventBus<StartInitGameEvent>::AddListener({this, &BusLog::OnStartInit}, false);
        EventBus<GameInitCompleteEvent>::AddListener({this, &BusLog::OnInitComplete}, false);
        EventBus<StartGameEvent>::AddListener({this, &BusLog::OnStart}, false);
        EventBus<GameCompletedEvent>::AddListener({this, &BusLog::OnCompleted}, false);
        EventBus<SaveMoneyEvent>::AddListener({this, &BusLog::OnSaveMoney}, false);
    }
    ~BusLog() {
        EventBus<StartInitGameEvent>::RemoveListener({this, &BusLog::OnStartInit});
        EventBus<GameInitCompleteEvent>::RemoveListener({this, &BusLog::OnInitComplete});
        EventBus<StartGameEvent>::RemoveListener({this, &BusLog::OnStart});
        EventBus<GameCompletedEvent>::RemoveListener({this, &BusLog::OnCompleted});
        EventBus<SaveMoneyEvent>::RemoveListener({this, &BusLog::OnSaveMoney});
    }
    std::vector<std::string> events;

  private:
    std::string Run() const { return _process && _process->IsGameRun() ? " run" : " stopped"; }
    void OnStartInit(const StartInitGameEvent&) { events.push_back("StartInitGame" + Run()); }
    void OnInitComplete(const GameInitCompleteEvent& e) {
        events.push_back("GameInitComplete " + e.SceneName + Run());
    }
    void OnStart(const StartGameEvent&) { events.push_back("StartGame" + Run()); }
    void OnCompleted(const GameCompletedEvent&) { events.push_back("GameCompleted" + Run()); }
    void OnSaveMoney(const SaveMoneyEvent& e) {
        events.push_back("SaveMoney " + std::to_string(e.CurrentSum) + " " + std::to_string(e.AddedSum) +
                         Run());
    }
    const GameProcess*& _process;
};

struct Ticker : Gameplay::Level::GameEntity::ITick,
                Gameplay::Level::GameEntity::IFixedTick,
                Gameplay::Level::GameEntity::ITickLate {
    int frames = 0, physics = 0, late = 0;
    void OnUpdate() override { ++frames; }
    void OnFixedUpdate() override { ++physics; }
    void OnLateUpdate() override { ++late; }
};

// The default records of the shipped configuration's price rule.
// Read on first use: a static initialiser must not depend on another file's statics.
const std::string& Defaults() {
    static const std::string records = testing_support::ShippedDefaultSlotRecords();
    return records;
}

// The saved records of a six-slot room that was given one record: slot 0 as set up, slots 1 to 5 as the
// scene built them (no price, closed).
std::string SlotZeroAndFiveWithoutRecord(int price, int state) {
    std::string records = R"([{"Level":0,"ID":0,"Price":)" + std::to_string(price) + R"(,"CurrentState":)" +
                          std::to_string(state) + "}";
    for (int i = 1; i < 6; ++i)
        records += R"(,{"Level":0,"ID":)" + std::to_string(i) + R"(,"Price":0,"CurrentState":0})";
    return records + "]";
}

// A level with the scene entry first and rooms of the given types, linked in this order.
json LevelWithRooms(const std::vector<std::string>& types, const std::string& processType = "GameProcess") {
    json rooms = json::array(), links = json::array();
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string id = "room" + std::to_string(i);
        // The shipped room of that type, with its six slots.
        const std::string room = types[i] == "BATHROOM"      ? "BathroomRoom"
                                 : types[i] == "PLAYGROUND"  ? "PlaygroundRoom"
                                 : types[i] == "DINING_ROOM" ? "DiningRoomRoom"
                                                             : "BedroomRoom";
        rooms.push_back({{"template", room}, {"name", "Room" + std::to_string(i)}, {"id", id}});
        links.push_back(id);
    }
    json game = {{"name", "Game"},
                 {"components",
                  {{{"type", "StarterGame"}, {"fields", {{"_gameProcess", "process"}}}},
                   {{"type", "NextSceneLoader"}},
                   {{"type", processType}, {"id", "process"}, {"fields", {{"_rooms", links}}}}}}};
    json objects = json::array({game});
    for (auto& r : rooms) objects.push_back(r);
    return {{"objects", objects}};
}

class LevelTest : public testing_support::GameFixture {
  protected:
    // Loads a level and finds its game process before the start-up runs.
    void Load(const std::string& name, const json* document = nullptr) {
        if (document)
            ASSERT_TRUE(Scenes().LoadSceneFromJson(name, *document).Succeeded());
        else
            ASSERT_TRUE(Scenes().LoadScene(name).Succeeded());
        process = E().FindObjectOfType<GameProcess>();
        ASSERT_NE(process, nullptr);
        E().StepFrame();
    }
    GameProcess* Process() { return const_cast<GameProcess*>(process); }

    const GameProcess* process = nullptr;
};

}  // namespace

TEST_F(LevelTest, StartUpRaisesInitStartedAndStartInOrderWithTheRunFlagClearThenSet) {
    MakeSingletons();
    BusLog bus(process);
    Load("Level1");
    EXPECT_EQ(bus.events, (std::vector<std::string>{"StartInitGame stopped",
                                                    "GameInitComplete Level1 stopped", "StartGame run"}));
    EXPECT_EQ(Store().GetInt("NextSceneName", -1), 0);  // the level is the resume point
}

TEST_F(LevelTest, CompletionStopsTheLevelRaisesCompletedThenTheCountUpAndStoresOnlyTheNextLevel) {
    MakeSingletons();
    Load("Level2");
    Ticker ticker;
    Gameplay::Level::GameEntity::GameEntityManager::AddEntity(ticker, 424242);
    E().StepFrame();
    EXPECT_EQ(ticker.frames, 1);
    EXPECT_EQ(ticker.late, 1);

    BusLog bus(process);
    Process()->LevelCompleted();
    // The configured start balance is 20, whatever the player holds.
    EXPECT_EQ(bus.events, (std::vector<std::string>{"GameCompleted stopped", "SaveMoney 0 20 stopped"}));
    EXPECT_EQ(Store().GetInt("NextSceneName", -1), 2);
    auto* entry = E().FindObjectOfType<Gameplay::StarterGame>();
    ASSERT_TRUE(entry->NextLevelScene().has_value());
    EXPECT_EQ(*entry->NextLevelScene(), "Level3");
    // Nothing is committed at completion: rooms and money wait for the teardown.
    EXPECT_FALSE(Committed("RoomData"));
    EXPECT_FALSE(Committed("NextSceneName"));

    const Ticker before = ticker;
    E().StepSeconds(0.5);
    EXPECT_EQ(ticker.frames, before.frames);
    EXPECT_EQ(ticker.physics, before.physics);
    EXPECT_EQ(ticker.late, before.late);

    Process()->StartGame();  // stop then start resumes the forwarding
    E().StepSeconds(0.1);
    EXPECT_GT(ticker.frames, before.frames);
    EXPECT_GT(ticker.physics, before.physics);
    EXPECT_GT(ticker.late, before.late);

    LeaveLevel();  // the teardown clears the tick registry
    EXPECT_EQ(Gameplay::Level::GameEntity::GameEntityManager::TickCount(), 0u);
    EXPECT_EQ(Committed("NextSceneName"), "2");
}

TEST_F(LevelTest, ContinueBeforeCompletionIsIgnoredWithAWarningAndAfterItLoadsTheNextLevel) {
    MakeSingletons();
    Load("Level1");
    engine::LogCapture log;
    EventBus<PressContinueEvent>::RaiseRegistrationInfo({});
    EXPECT_TRUE(log.Contains("Continue ignored"));
    EXPECT_FALSE(Scenes().IsLoading());

    Process()->LevelCompleted();
    EventBus<PressContinueEvent>::RaiseRegistrationInfo({});
    EventBus<PressContinueEvent>::RaiseRegistrationInfo({});  // a second press: the loader takes one request
    EXPECT_EQ(log.Count("Start load next scene..."), 1u);
    EXPECT_TRUE(StepUntilActive("Level2"));
    EXPECT_TRUE(log.Contains("Load scene Level2 completed!!!"));
}

TEST_F(LevelTest, TeardownCommitsEveryInitialisedRoomByTypeTheLaterRoomOfATypeWinning) {
    // An earlier level saved a bedroom and a bathroom; this level has two bathrooms and a dining room.
    Store().SetString(
        "RoomData",
        R"({"Slots":{"3":[{"Level":0,"ID":0,"Price":7,"CurrentState":2}],"0":[{"Level":0,"ID":0,"Price":9,"CurrentState":1}]}})");
    Store().SetInt("SaveRoomDataExist", 1);
    Store().Save();
    MakeSingletons();
    const json level = LevelWithRooms({"BATHROOM", "DINING_ROOM", "BATHROOM"});
    Load("Level1", &level);

    const auto& rooms = process->Rooms();
    ASSERT_EQ(rooms.size(), 3u);
    // One saved record: slot 0 is set up from it, the other five get the default records of their index,
    // closed while slot 0 is not working.
    EXPECT_EQ(rooms[0]->GetRoomData()[0], (InteractionSlotData{0, 0, 9, SlotState::CAN_BUY}));
    EXPECT_EQ(rooms[0]->GetRoomData()[5], (InteractionSlotData{0, 5, 15, SlotState::CLOSE}));
    EXPECT_EQ(rooms[1]->GetRoomData().size(), 6u);  // no saved dining room: the default records
    // The slot bought in the later bathroom puts the next one up for sale.
    auto* zone =
        dynamic_cast<LevelEnvironment::Room::InteractionSlot*>(rooms[2]->InteractionSlots()[0])->PayZone();
    zone->TryAddMoney(9);
    EXPECT_EQ(rooms[2]->GetRoomData()[1].CurrentState, SlotState::CAN_BUY);

    LeaveLevel();
    std::string laterBathroom = Defaults();
    laterBathroom.replace(laterBathroom.find(R"("Price":3)"), 9, R"("Price":9)");
    EXPECT_EQ(Committed("RoomData"), R"({"Slots":{"3":[{"Level":0,"ID":0,"Price":7,"CurrentState":2}],"0":)" +
                                         laterBathroom + R"(,"2":)" + Defaults() + "}}");
    EXPECT_EQ(Committed("SaveRoomDataExist"), "1");
    EXPECT_EQ(Committed("NextSceneName"), "0");
    EXPECT_FALSE(Store().HasPendingWrites());  // one commit took everything
}

TEST_F(LevelTest, ANewGameSavesTheDefaultRecordsOfTheConfiguredPriceRule) {
    MakeSingletons();
    Load("Level1");
    LeaveLevel();
    EXPECT_EQ(Committed("RoomData"), R"({"Slots":{"0":)" + Defaults() + R"(,"1":)" + Defaults() + R"(,"2":)" +
                                         Defaults() + R"(,"3":)" + Defaults() + "}}");
}

TEST_F(LevelTest, ALevelOnTheBuiltInConfigurationSavesNothing) {
    // The asset does not load: the level runs on the creation-time values, whose prices and balance must
    // not land in the player's save.
    Store().SetInt("PlayerBank", 77);
    Store().Save();
    MakeSingletons(WriteFile("broken.json", R"({"GameProcessConfig": {"_isShowTutorial": 1}})"));
    engine::LogCapture log;
    Load("Level1");
    LeaveLevel();
    EXPECT_TRUE(log.Contains("the configuration did not load; the level's rooms and money are not saved"));
    EXPECT_EQ(Committed("PlayerBank"), "77");
    EXPECT_FALSE(Committed("RoomData").has_value());
}

TEST_F(LevelTest, RoomsWhoseSavedRecordsCannotBeLoadedStartFromTheDefaultsAndTheLevelRuns) {
    const std::string broken = R"({"Slots":{"0":[{"Level":0,"ID":0)";  // cut off mid-document
    const std::string wrongForm = R"({"Slots":{"0":"six slots"}})";
    struct Case {
        const char* name;
        std::optional<std::string> document;  // none: the key is missing
        const char* logged;                   // part of the error
        std::optional<std::string> keptCopy;  // under RoomDataCorrupt afterwards
    };
    const Case cases[] = {
        {"flag without document", std::nullopt, "Type LevelEnvironment.Room.VisitRoomType not found!!!",
         std::nullopt},
        {"document cut off", broken, "does not parse", broken},
        {"document of the wrong form", wrongForm, "does not parse", wrongForm},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine("case" + std::to_string(++n) + ".sqlite");
        if (c.document) Store().SetString("RoomData", *c.document);
        Store().SetInt("SaveRoomDataExist", 1);
        Store().Save();

        engine::LogCapture log;
        MakeSingletons();
        const json level = LevelWithRooms({"BATHROOM", "BEDROOM"});
        Load("Level1", &level);
        EXPECT_TRUE(process->IsGameRun());
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "starts from the default records"), 2u);
        for (const InteractionRoom* room : process->Rooms()) EXPECT_EQ(room->GetRoomData().size(), 6u);

        LeaveLevel();
        EXPECT_EQ(Committed("RoomData"), R"({"Slots":{"0":)" + Defaults() + R"(,"3":)" + Defaults() + "}}");
        EXPECT_EQ(Committed("RoomDataCorrupt"), c.keptCopy);
    }
}

namespace {

// Initialisation that stops after the first room, as a failing collaborator would stop it.
class StopsAfterFirstRoom : public GameProcess {
  public:
    static void Reflect(engine::ComponentType<StopsAfterFirstRoom>& t) { t.Base<GameProcess>(); }

  protected:
    void InitRooms() override {
        _rooms[0]->Init(LoadRoomRecords(_rooms[0]->RoomType()));
        _initializedRooms.emplace_back(_rooms[0]);
        throw std::runtime_error("the second room's collaborator failed");
    }
};
ENGINE_REGISTER_COMPONENT(StopsAfterFirstRoom, "TestStopsAfterFirstRoom");

}  // namespace

TEST_F(LevelTest, AnInitialisationThatStopsEarlyLeavesTheLevelStoppedAndSavesOnlyWhatWasInitialised) {
    const std::string saved =
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":9,"CurrentState":2}],"1":[{"Level":0,"ID":0,"Price":8,"CurrentState":2}]}})";
    Store().SetString("RoomData", saved);
    Store().SetInt("SaveRoomDataExist", 1);
    Store().Save();
    MakeSingletons();
    BusLog bus(process);
    engine::LogCapture log;
    const json level = LevelWithRooms({"BATHROOM", "PLAYGROUND"}, "TestStopsAfterFirstRoom");
    Load("Level1", &level);
    EXPECT_FALSE(process->IsGameRun());
    EXPECT_EQ(bus.events, (std::vector<std::string>{"StartInitGame stopped"}));
    EXPECT_TRUE(log.Contains("Level 'Level1' did not start: its initialisation failed: the second room's"));
    EXPECT_FALSE(process->Rooms()[1]->IsInitialized());

    LeaveLevel();
    // The bathroom saved what it holds (its slot 0 and five slots without a record); the playground,
    // never initialised, kept its stored records.
    EXPECT_EQ(Committed("RoomData"), R"({"Slots":{"0":)" + SlotZeroAndFiveWithoutRecord(9, 2) +
                                         R"(,"1":[{"Level":0,"ID":0,"Price":8,"CurrentState":2}]}})");
    EXPECT_EQ(Committed("NextSceneName"), "0");
}

TEST_F(LevelTest, ALevelWithoutItsSingletonsSaysWhatIsMissingAndDoesNotStart) {
    engine::LogCapture log;
    Load("Level1");
    EXPECT_FALSE(process->IsGameRun());
    EXPECT_TRUE(
        log.Contains("missing SceneDataManager (the start scene makes it); the level does not start"));
    LeaveLevel();
    EXPECT_FALSE(Committed("RoomData"));
}

TEST_F(LevelTest, TheLastPurchaseCompletesTheLevelOnceAndItsTeardownSavesTheBalanceAndTheDefaults) {
    // A returning player had bought a few slots: the level starts from them.
    const std::string bought = R"([{"Level":0,"ID":0,"Price":10,"CurrentState":2},)"
                               R"({"Level":0,"ID":1,"Price":10,"CurrentState":2},)"
                               R"({"Level":0,"ID":2,"Price":20,"CurrentState":1},)"
                               R"({"Level":0,"ID":3,"Price":30,"CurrentState":0},)"
                               R"({"Level":0,"ID":4,"Price":40,"CurrentState":0},)"
                               R"({"Level":0,"ID":5,"Price":50,"CurrentState":0}])";
    Store().SetString("RoomData", R"({"Slots":{"0":)" + bought + R"(,"1":)" + bought + R"(,"2":)" + bought +
                                      R"(,"3":)" + bought + "}}");
    Store().SetInt("SaveRoomDataExist", 1);
    Store().SetInt("PlayerBank", 33);
    Store().Save();
    MakeSingletons();
    Load("Level1");
    BusLog bus(process);
    const auto& rooms = process->Rooms();
    ASSERT_EQ(rooms.size(), 4u);

    // Every slot for sale is bought through its pay zone, room by room.
    auto payZone = [](LevelEnvironment::Room::AbstractRoomInteractionSlot* slot) {
        if (auto* single = dynamic_cast<LevelEnvironment::Room::InteractionSlot*>(slot))
            return single->PayZone();
        return dynamic_cast<LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot)->PayZone();
    };
    // The room's own purchase notice comes first.
    std::vector<std::string> atLastNotice;
    rooms[3]->OpenSlotEvent().Subscribe(this, [&](InteractionRoom&) { atLastNotice = bus.events; });
    int purchases = 0;
    for (size_t r = 0; r < rooms.size(); ++r) {
        for (size_t i = 2; i < 6; ++i) {
            EXPECT_TRUE(bus.events.empty())
                << "completed before room " << r << " slot " << i << " was bought";
            LevelEnvironment::Room::SlotPayZone* zone = payZone(rooms[r]->InteractionSlots()[i]);
            ASSERT_TRUE(zone->GetGameObject().ActiveSelf());
            zone->TryAddMoney(zone->Cost());
            ++purchases;
        }
    }
    EXPECT_EQ(purchases, 16);
    EXPECT_TRUE(atLastNotice.empty()) << "completed before the room announced the purchase";
    EXPECT_EQ(bus.events, (std::vector<std::string>{"GameCompleted stopped", "SaveMoney 0 20 stopped"}));
    EXPECT_TRUE(process->IsLevelCompleted());
    EXPECT_EQ(Store().GetInt("NextSceneName", -1), 1);

    // The next level starts as a new location, at its own prices; the balance is kept.
    LeaveLevel();
    const std::string next = testing_support::DefaultSlotRecords(testing_support::ShippedLevelPriceUnit(1));
    EXPECT_EQ(Committed("RoomData"),
              R"({"Slots":{"0":)" + next + R"(,"1":)" + next + R"(,"2":)" + next + R"(,"3":)" + next + "}}");
    EXPECT_EQ(Committed("PlayerBank"), "33");
    EXPECT_EQ(Committed("NextSceneName"), "1");
}

TEST_F(LevelTest, APurchaseSurvivesARestart) {
    MakeSingletons();
    Load("Level1");
    auto* bath =
        dynamic_cast<LevelEnvironment::Room::InteractionSlot*>(process->Rooms()[0]->InteractionSlots()[1]);
    bath->PayZone()->TryAddMoney(bath->PayZone()->Cost());
    E().Quit();  // the window closes: the level's teardown saves

    StartEngine();  // the same saved game
    MakeSingletons();
    Load("Level1");
    std::vector<SlotState> states;
    for (const auto& r : process->Rooms()[0]->GetRoomData()) states.push_back(r.CurrentState);
    EXPECT_EQ(states, (std::vector<SlotState>{SlotState::WORK, SlotState::WORK, SlotState::CAN_BUY,
                                              SlotState::CLOSE, SlotState::CLOSE, SlotState::CLOSE}));
    EXPECT_EQ(process->Rooms()[1]->GetRoomData()[1].CurrentState, SlotState::CAN_BUY);
}
