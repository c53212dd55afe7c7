// How the saved-data providers reach the preference store: always the engine's current store, looked up at
// every call, so the providers keep no copy of anything stored.
#pragma once

#include <string>
#include <string_view>

#include "engine/PreferenceStore.h"

namespace Services::Data {

// The engine's current store; throws std::logic_error when none is set (a wiring fault, not bad data).
engine::PreferenceStore& CurrentStore();

// Keeps the string under `key` unchanged under `copyKey` (or `copyKey`.1, .2, ... when `copyKey` already
// holds another text), as a pending write that lands with the next commit. Does nothing when `key` holds no
// string or an identical copy already exists. Returns the key that holds the copy, empty when there is none.
std::string KeepCopyOf(std::string_view key, std::string_view copyKey);
// Stores `text` under `copyKey` (or `copyKey`.1, .2, ... when it holds another text), as a pending write,
// unless one of them already holds it. Returns the key that holds it.
std::string KeepTextUnder(std::string_view copyKey, std::string_view text);

}  // namespace Services::Data
