// A walkable floor with a reception and a return area (real components), coins, and parents made from
// the shipped parent template, for the parent and spawner tests. Frames are stepped as the game
// process drives them: the return area's OnUpdate after every frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/parents/ParentController.h"
#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/ObjectTemplate.h"
#include "engine/Transform.h"
#include "items/MoneyFactory.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "rooms/CashBox.h"
#include "support/FakeChild.h"
#include "support/ItemWorld.h"

namespace testing_support {

// Builds a lobby from JSON in the constructor, finds the reception and the return area in it and
// initialises both, so a test body starts with a working scene. MakeParent hands out parents that
// are already waiting and that report to the one shared storage when they are done. Time moves
// through Frame, which RunUntil and Run repeat; a test that stepped the engine directly would
// leave out the return area's update.
class ParentWorld : public ItemWorld {
  protected:
    using ParentController = Gameplay::Characters::Children::ParentController;
    using ChildrenReturnArea = LevelEnvironment::Room::Lobby::ChildrenReturnArea;
    using ChildrenReceptionArea = LevelEnvironment::Room::Lobby::ChildrenReceptionArea;

    // Floor 60 x 60 around the origin. Reception at (-10, 0, 10) with its gathering point 2 m behind;
    // return area at (10, 0, 10): line head at (10, 0, 6) facing -x, receipt point at (10, 0, 11),
    // gathering point at (8, 0, 12), cash box at (14, 0, 12).
    ParentWorld() {
        // Child positions are offsets from their parent object: the queue origin's (0, 0, -4)
        // under the area at (10, 0, 10) gives (10, 0, 6), and its yaw of -90 turns +z to -x. A
        // string in a reference field such as "q" must match the "id" of an object, or the
        // component is not linked to it.
        nlohmann::json doc = {
            {"objects",
             {{{"name", "Floor"},
               {"components", {{{"type", "NavMeshFloor"}, {"fields", {{"size", {60, 0.2, 60}}}}}}}},
              {{"name", "Reception"},
               {"position", {-10, 0, 10}},
               {"components",
                {{{"type", "ChildrenReceptionArea"},
                  {"fields", {{"_gatheringPoint", "rp"}, {"_isSingleSpawn", true}}}}}},
               {"children",
                {{{"name", "Gathering"},
                  {"id", "rp"},
                  {"position", {0, 0, 2}},
                  {"components", {{{"type", "GatheringPoint"}}}}}}}},
              {{"name", "ReturnArea"},
               {"position", {10, 0, 10}},
               {"components",
                {{{"type", "SphereCollider"}, {"fields", {{"radius", 3.0}}}},
                 {{"type", "ChildrenReturnArea"},
                  {"fields",
                   {{"_parentQueueOrigin", "q"},
                    {"_parentReceiptPoint", "r"},
                    {"_childGatheringPoint", "g"},
                    {"_cashBox", "b"}}}}}},
               {"children",
                {{{"name", "QueueOrigin"}, {"id", "q"}, {"position", {0, 0, -4}}, {"rotation", {0, -90, 0}}},
                 {{"name", "ReceiptPoint"}, {"id", "r"}, {"position", {0, 0, 1}}},
                 {{"name", "Gathering"},
                  {"id", "g"},
                  {"position", {-2, 0, 2}},
                  {"components", {{{"type", "GatheringPoint"}}}}},
                 {{"name", "CashBox"},
                  {"id", "b"},
                  {"position", {4, 0, 2}},
                  {"components",
                   {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                    {{"type", "CashBox"}}}}}}}}}}};
        EXPECT_TRUE(E().Scenes().LoadSceneFromJson("Lobby", doc).Succeeded());
        reception = E().FindObjectOfType<ChildrenReceptionArea>();
        area = E().FindObjectOfType<ChildrenReturnArea>();
        // The factory has to exist before area->Init, which takes it by reference; the fixture
        // owns it for the whole test.
        coins = std::make_unique<LevelEnvironment::GameItems::Money::MoneyFactory>(
            Template("Coin"), Make("Coins").GetTransform());
        reception->Init({});
        area->Init(*coins);
    }

    // Stands in for a pool: it keeps the order of returns and switches the object off without
    // destroying it, so a test can activate the same parent and Init it again.
    struct Storage : Services::Pooling::IFactoryStorage<ParentController> {
        void ReturnToStorage(ParentController* p) override {
            returned.push_back(p);
            p->GetGameObject().SetActive(false);
        }
        std::vector<ParentController*> returned;
    };

    // A parent of the shipped template standing at `home`, initialised (waiting).
    ParentController& MakeParent(glm::vec3 home, float emotionWaitTime = 5.0f) {
        engine::GameObject* go = engine::Instantiate(Template("ParentMother"));
        // Place the parent before Init, which takes the home position from where it stands.
        go->GetTransform().SetPosition(home);
        auto* p = go->GetComponent<ParentController>();
        p->Init(Services::Data::GameSettings::CharacterSettings::Parent(
                    emotionWaitTime,
                    std::make_shared<const Services::Data::GameSettings::MovingSettings>(3.5f, 360.0f)),
                storage);
        return *p;
    }
    FakeChild& MakeChild(glm::vec3 at) { return Make("Child", at).AddComponent<FakeChild>(); }

    void Frame() {
        E().StepFrame();
        area->OnUpdate();
    }
    // Counts 60 frames to the second, so 5.0 allows 300. The condition is tested before each
    // frame, so one that already holds costs no frame, and once more at the end, so the last frame
    // still counts. A condition that succeeds inside the loop is therefore called twice and must
    // give the same answer again.
    template <class F>
    bool RunUntil(F until, double seconds = 60.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !until(); ++i) Frame();
        return until();
    }
    // The condition never holds, so the full number of frames is run: 0.5 gives 30.
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    static glm::vec3 Pos(const ParentController& p) { return p.GetTransform().Position(); }

    Storage storage;
    // Both point into the scene loaded by the constructor and are not owned here.
    ChildrenReceptionArea* reception = nullptr;
    ChildrenReturnArea* area = nullptr;
    std::unique_ptr<LevelEnvironment::GameItems::Money::MoneyFactory> coins;
};

}  // namespace testing_support
