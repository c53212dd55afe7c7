// Heap allocations per frame once the pools are warm, in a scene where coins and food circulate:
// parents pay three coins into the cash box every two seconds, the player collects them one by one and
// pays them on into a pay zone, two food points make portions every spawn delay, the player takes each
// portion and throws it into the bin half a second later. A counting allocator (global operator
// new/delete of this executable) counts every allocation made during the measured frames.
//
// Counters: allocs_per_frame and bytes_per_frame over the measured frames (the goal is 0), frames
// measured, and the coins and portions that went round meanwhile.
//
// Measured here (3600 frames after 30 s of warm-up; 90 coins collected, 90 paid, 40 portions; pools
// stay at 10 coins and 16 portions per point): 0 allocations per frame. The engine keeps scratch lists
// between frames (sequence phase, activation walk), queues free tween slots on a ring buffer and takes
// task coroutine frames from free lists.
// The items themselves (flights, callbacks, the cash box's stack, labels) allocate nothing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "items/FoodDistributionController.h"
#include "items/FoodFactory.h"
#include "items/FoodItem.h"
#include "items/MoneyFactory.h"
#include "items/MoneyItem.h"
#include "items/ResourceReleaseContainer.h"
#include "rooms/CashBox.h"
#include "rooms/SlotPayZone.h"
#include "settings/FoodDistributionSettings.h"

#include "support/CountingAllocator.h"

// ---------------------------------------------------------------- the circulating scene

namespace {

using LevelEnvironment::GameItems::GameItemType;
using LevelEnvironment::GameItems::IGameItem;
using LevelEnvironment::GameItems::ResourceReleaseContainer;
using LevelEnvironment::GameItems::Food::FoodDistributionController;
using LevelEnvironment::GameItems::Food::FoodFactory;
using LevelEnvironment::GameItems::Money::MoneyFactory;
using LevelEnvironment::GameItems::Money::MoneyItem;
using LevelEnvironment::Room::CashBox;
using LevelEnvironment::Room::SlotPayZone;

constexpr int PAYMENT_PERIOD = 120;  // frames between two paying parents
constexpr int COIN_SPACING = 15;     // frames between a parent's three coins
constexpr int COLLECT_PERIOD = 3;    // frames between two coins collected
constexpr int PAY_PERIOD = 6;        // frames between two coins paid on
constexpr int HOLD_FRAMES = 30;      // frames a portion is held before it is thrown away

// Plays the parents and the player with the same calls the lobby and the player make.
class Circulation : public engine::Component {
  public:
    MoneyFactory* factory = nullptr;
    CashBox* box = nullptr;
    FoodDistributionController* food = nullptr;
    ResourceReleaseContainer* bin = nullptr;
    engine::Transform* receipt = nullptr;
    engine::Transform* hand = nullptr;
    SlotPayZone* payZone = nullptr;
    int balance = 0;  // the player's coins
    long long coinsCollected = 0, coinsPaid = 0, portionsThrown = 0;

  protected:
    void OnFrame() override {
        ++_frame;
        const int inPeriod = _frame % PAYMENT_PERIOD;
        if (inPeriod % COIN_SPACING == 0 && inPeriod <= 2 * COIN_SPACING) {
            MoneyItem* coin = factory->Get();
            coin->SetPosition(receipt->Position(), 0.0f, nullptr);
            box->ReceiveMoney(*coin, 0.01f);
        }
        if (_frame % COLLECT_PERIOD == 0 && box->MoneyAmount() > 0) {
            MoneyItem* coin = box->GetMoney();
            coin->Show();
            coin->Take(*hand);
            coin->JumpToPosition(hand->Position(), 1.0f, 0.3f, [this, coin] {
                ++balance;
                ++coinsCollected;
                coin->DestroyItem();
            });
        }
        if (_frame % PAY_PERIOD == 0 && balance > 0) {
            --balance;
            MoneyItem* coin = factory->Get();
            coin->Take(*hand);
            coin->SetPosition(hand->Position(), 0.0f, [coin] { coin->Show(); });
            // The zone counts the coin at launch; a bought zone opens again at its price, as the next
            // slot of a room would.
            payZone->TryAddMoney(1);
            if (payZone->Cost() == 0) payZone->Init(25);
            coin->JumpToPosition(payZone->GetTransform().Position(), 1.0f, 0.3f, [this, coin] {
                ++coinsPaid;
                coin->DestroyItem();
            });
        }
        if (!_held) {
            for (FoodFactory* point : food->DistributionPoints()) {
                if (point->ItemAmount() == 0) continue;
                _held = point->GetItem();
                _heldSince = _frame;
                _held->Show();
                _held->Take(*hand);
                _held->LocalJumpToPosition(glm::vec3(0.0f), 1.0f, 0.3f, nullptr);
                break;
            }
        } else if (_frame - _heldSince >= HOLD_FRAMES) {
            bin->AddResource(*_held);
            _held = nullptr;
            ++portionsThrown;
        }
    }

  private:
    int _frame = 0;
    IGameItem* _held = nullptr;
    int _heldSince = 0;
};

engine::GameObject& Place(engine::Engine& e, const char* name, const glm::vec3& p) {
    engine::GameObject& o = e.CreateObject(name);
    o.GetTransform().SetPosition(p);
    return o;
}

void BM_CirculatingItemsAllocationsPerFrame(benchmark::State& state) {
    const auto prefs = std::filesystem::temp_directory_path() / "items_bench.db";
    engine::EngineOptions o;
    o.prefsFile = prefs;
    o.assetRoot = KG_ASSET_DIR;
    engine::Engine e(o);

    engine::GameObject& process = Place(e, "process", {0, 0, 0});
    auto coin = e.Scenes().LoadTemplate("Coin");
    if (!coin) {
        state.SkipWithError(coin.Error().ToString().c_str());
        return;
    }
    MoneyFactory factory(coin.Value(), process.GetTransform());

    engine::GameObject& boxObject = Place(e, "cash box", {4, 0, 0});
    boxObject.AddComponent<engine::BoxCollider>(glm::vec3(3.0f, 1.0f, 4.0f));
    auto& box = boxObject.AddComponent<CashBox>();
    box.Init(factory);

    auto foodPoints = engine::ObjectTemplate::FromJson(
        "BenchFood",
        {{"name", "Food"},
         {"components",
          {{{"type", "FoodDistributionController"}, {"fields", {{"_distributionPoints", {"a", "b"}}}}}}},
         {"children",
          {{{"name", "A"},
            {"id", "a"},
            {"position", {-4, 0, 0}},
            {"components", {{{"type", "SphereCollider"}}, {{"type", "FoodFactory"}}}}},
           {{"name", "B"},
            {"id", "b"},
            {"position", {-4, 0, 4}},
            {"components", {{{"type", "SphereCollider"}}, {{"type", "FoodFactory"}}}}}}}});
    if (!foodPoints) {
        state.SkipWithError(foodPoints.Error().ToString().c_str());
        return;
    }
    auto* food = engine::Instantiate(foodPoints.Value())->GetComponent<FoodDistributionController>();
    food->Init(
        Services::Data::GameSettings::FoodDistributionSettings(3.0f, {{"FoodChicken"}, {"FoodBurger"}}));

    engine::GameObject& binObject = Place(e, "bin", {0, 0, -6});
    binObject.AddComponent<engine::SphereCollider>(1.0f);
    auto& bin = binObject.AddComponent<ResourceReleaseContainer>();

    auto& driver = Place(e, "driver", {0, 0, 0}).AddComponent<Circulation>();
    driver.factory = &factory;
    driver.box = &box;
    driver.food = food;
    driver.bin = &bin;
    driver.receipt = &Place(e, "receipt", {6, 0, 3}).GetTransform();
    driver.hand = &Place(e, "hand", {0, 1.2f, 0}).GetTransform();
    auto zoneTemplate = engine::ObjectTemplate::FromJson(
        "BenchPayZone",
        {{"name", "PayZone"},
         {"position", {-2, 0, 6}},
         {"components",
          {{{"type", "SphereCollider"}}, {{"type", "SlotPayZone"}, {"fields", {{"_moneyText", "label"}}}}}},
         {"children",
          {{{"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}}},
            {"children", {{{"name", "Label"}, {"id", "label"}, {"components", {{{"type", "Text"}}}}}}}}}}});
    if (!zoneTemplate) {
        state.SkipWithError(zoneTemplate.Error().ToString().c_str());
        return;
    }
    driver.payZone = engine::Instantiate(zoneTemplate.Value())->GetComponent<SlotPayZone>();
    driver.payZone->Init(25);

    e.StepSeconds(30.0);  // pools, tween records and every list reach their working size
    const long long allocs0 = bench::Allocations(), bytes0 = bench::AllocatedBytes();
    const long long collected0 = driver.coinsCollected, paid0 = driver.coinsPaid,
                    thrown0 = driver.portionsThrown;
    long long frames = 0;
    for (auto _ : state) {
        e.StepFrame();
        ++frames;
    }
    const double allocs = static_cast<double>(bench::Allocations() - allocs0);
    const double bytes = static_cast<double>(bench::AllocatedBytes() - bytes0);
    state.counters["allocs_per_frame"] = allocs / static_cast<double>(frames);
    state.counters["bytes_per_frame"] = bytes / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["coins_collected"] = static_cast<double>(driver.coinsCollected - collected0);
    state.counters["coins_paid"] = static_cast<double>(driver.coinsPaid - paid0);
    state.counters["portions_thrown"] = static_cast<double>(driver.portionsThrown - thrown0);
    state.counters["coin_pool"] = static_cast<double>(factory.GetPool().Size());
    std::filesystem::remove(prefs);
}

BENCHMARK(BM_CirculatingItemsAllocationsPerFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
