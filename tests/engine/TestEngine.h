// A fresh engine per test, with its preference store in a private temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.h"

namespace testutil {

inline std::filesystem::path FreshTempDir(const std::string& tag) {
    static std::mt19937_64 rng{std::random_device{}()};
    auto dir = std::filesystem::temp_directory_path() / ("kg-" + tag + "-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    return dir;
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _dir = FreshTempDir("engine");
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = _dir / "assets";
        o.seed = 7;
        MakeEngine(o);
    }
    void TearDown() override {
        _engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    void MakeEngine(const engine::EngineOptions& o) {
        _engine.reset();
        _engine = std::make_unique<engine::Engine>(o);
    }
    engine::Engine& E() { return *_engine; }
    void StepSeconds(double s) { _engine->StepSeconds(s); }

    std::filesystem::path _dir;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testutil
