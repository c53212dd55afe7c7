// A running engine on the game's real assets (templates and configuration), with a private preference
// file, for the item and room tests; plus small helpers to build the objects they need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTemplate.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TempDir.h"

namespace testing_support {

class ItemWorld : public ::testing::Test {
  protected:
    ItemWorld() {
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        _engine = std::make_unique<engine::Engine>(o);
    }
    ~ItemWorld() override { _engine.reset(); }

    engine::Engine& E() { return *_engine; }
    engine::ObjectTemplate Template(const std::string& name) {
        auto t = _engine->Scenes().LoadTemplate(name);
        if (!t) ADD_FAILURE() << t.Error().ToString();
        return t ? t.Value() : engine::ObjectTemplate{};
    }
    engine::GameObject& Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject& o = _engine->CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    void Frames(int n) { _engine->StepFrames(n); }
    void Seconds(double s) { _engine->StepSeconds(s); }
    double Now() const { return engine::Time::Now(); }
    engine::Ticks Tick() const { return _engine->GetClock().tick; }

    TempDir _dir;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
