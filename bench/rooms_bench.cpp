// The rooms of Level1 in a whole engine frame: every slot idle (the default rooms) against every slot
// bought and busy but the last bed (a child performing at each bath, slide, trampoline and bed, four
// at each table, one child waiting in the bedroom's line).
// The ratio of the two is what the rooms' every-frame work (the queue, the slots' Perform, a turning
// tween per performing child) adds to a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frame/GameProcess.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/HierarchicalInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/InteractionSlot.h"
#include "rooms/SlotPayZone.h"
#include "settings/IChild.h"
#include "settings/IChildrenInteractableSlot.h"

namespace {

namespace fs = std::filesystem;
using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::Room::IChildrenInteractableSlot;
using LevelEnvironment::Room::VisitRoomType;

// A child that waits in line at once, sits down as soon as it is called and never finishes its task.
class BenchChild : public engine::Component, public IChild {
  public:
    bool IsChildCompletedLoop() const override { return false; }
    ChildStatus Status() const override { return ChildStatus::IN_QUEUE; }
    VisitRoomType CurrentNeedVisitRoom() const override { return VisitRoomType::BATHROOM; }
    engine::Transform& MyTransform() const override { return GetTransform(); }
    bool IsAllVisitCompleted() const override { return false; }
    engine::Event<IChild&>& TookChildEvent() override { return _took; }
    engine::Event<VisitRoomType>& TaskCompletedEvent() override { return _completed; }
    void SetDestination(glm::vec3) override {}
    void FollowLeader(Gameplay::Characters::ILeader&) override {}
    void JoinToQueue(glm::vec3, glm::vec3) override {}
    void VisitRoom(IChildrenInteractableSlot& slot) override { slot.StartProcess(*this); }
    void TaskPerform(VisitRoomType, IChildrenInteractableSlot&, float value) override { progress += value; }
    void ReturnToStorage() override {}
    void TakingInHands() override {}
    void ChildOnExit() override {}
    float progress = 0.0f;

  private:
    engine::Event<IChild&> _took;
    engine::Event<VisitRoomType> _completed;
};

class RoomsLevel {
  public:
    explicit RoomsLevel(bool busy)
        : _dir(fs::temp_directory_path() / ("kg-rooms-bench-" + std::to_string(getpid()))) {
        fs::create_directories(_dir);
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        _engine = std::make_unique<engine::Engine>(o);
        nlohmann::json boot = {
            {"objects",
             {{{"name", "GameSettings"},
               {"components",
                {{{"type", "GameSettings"},
                  {"fields", {{"gameProcessConfig", "config/GameProcessConfig.json"}}}}}}},
              {{"name", "SceneDataManager"},
               {"components",
                {{{"type", "SceneDataManager"},
                  {"fields", {{"_scenesDataConfig", "config/ScenesDataConfig.json"}}}}}}}}}};
        _engine->Scenes().LoadSceneFromJson("Boot", boot);
        _engine->Scenes().LoadScene("Level1");
        _engine->StepFrame();
        if (!busy) return;
        auto* process = _engine->FindObjectOfType<Gameplay::GameProcess>();
        for (LevelEnvironment::Room::InteractionRoom* room : process->Rooms()) {
            for (LevelEnvironment::Room::AbstractRoomInteractionSlot* slot : room->InteractionSlots()) {
                LevelEnvironment::Room::SlotPayZone* zone = nullptr;
                int seats = 1;
                if (auto* single = dynamic_cast<LevelEnvironment::Room::InteractionSlot*>(slot))
                    zone = single->PayZone();
                if (auto* table = dynamic_cast<LevelEnvironment::Room::HierarchicalInteractionSlot*>(slot)) {
                    zone = table->PayZone();
                    seats = static_cast<int>(table->Places().size());
                }
                // The level's very last slot stays for sale: buying it would win the level and load the next.
                const bool last = room == process->Rooms().back() && slot == room->InteractionSlots().back();
                if (zone && !last && slot->State() != Services::Data::Player::RoomInfo::SlotState::WORK)
                    zone->TryAddMoney(zone->Cost());
                for (int i = 0; i < seats; ++i) {
                    auto& child = _engine->CreateObject("BenchChild").AddComponent<BenchChild>();
                    child.GetTransform().SetPosition(room->QueueOrigin().Position());
                    room->AddChild(child);
                    children.push_back(&child);
                }
            }
        }
        _engine->StepFrames(60);  // the tables seat one child per frame; then every seat performs
    }
    ~RoomsLevel() {
        _engine.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    engine::Engine& E() { return *_engine; }
    std::vector<BenchChild*> children;

  private:
    fs::path _dir;
    std::unique_ptr<engine::Engine> _engine;
};

void BM_RoomsFrame(benchmark::State& state) {
    RoomsLevel level(state.range(0) != 0);
    std::vector<float> before;
    for (BenchChild* c : level.children) before.push_back(c->progress);
    for (auto _ : state) level.E().StepFrame();
    int progressing = 0, seated = 0;
    for (size_t i = 0; i < level.children.size(); ++i) {
        seated += level.children[i]->progress > 0.0f;
        progressing += level.children[i]->progress > before[i];
    }
    state.counters["seated_children"] = seated;            // 41: every child but the one in line
    state.counters["progressing_children"] = progressing;  // 17: the table places wait for food
}
BENCHMARK(BM_RoomsFrame)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
