// A preference store on a fresh temporary file, set as the current store for the saved-data providers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/PreferenceStore.h"
#include "support/TempDir.h"

class StoreFixture : public ::testing::Test {
  protected:
    StoreFixture() { Open(); }
    ~StoreFixture() override { engine::PreferenceStore::SetCurrent(nullptr); }

    // Drops the store without saving, as a crash would, and opens the file again.
    engine::PreferenceStore& Crash() {
        store.reset();
        Open();
        return *store;
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::PreferenceStore> store;

  private:
    void Open() {
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite");
        engine::PreferenceStore::SetCurrent(store.get());
    }
};
