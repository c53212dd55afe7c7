// A fresh engine per test, with its preference store in a private temporary folder (removed after).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "support/TempDir.h"

namespace testutil {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = _dir / "assets";
        o.seed = 7;
        MakeEngine(o);
    }
    void TearDown() override { _engine.reset(); }
    void MakeEngine(const engine::EngineOptions& o) {
        _engine.reset();
        _engine = std::make_unique<engine::Engine>(o);
    }
    engine::Engine& E() { return *_engine; }
    void StepSeconds(double s) { _engine->StepSeconds(s); }

    testing_support::TempDir _tmp;
    const std::filesystem::path& _dir = _tmp.Path();
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testutil
