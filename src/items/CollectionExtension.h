// A uniformly random element of a list or array, drawn from the run's seedable random source so that a
// headless run with the same seed picks the same elements. The collection must not be empty.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/Random.h"

namespace Core::Helpers {

class CollectionExtension {
  public:
    CollectionExtension() = delete;

    // The shared generator of every call: the running engine's random source.
    static engine::Random& Rand() { return engine::Random::Global(); }

    template <class T>
    static const T& RandomElement(const std::vector<T>& items) {
        return items[Index(items.size())];
    }
    template <class T>
    static T& RandomElement(std::vector<T>& items) {
        return items[Index(items.size())];
    }
    template <class T, std::size_t N>
    static const T& RandomElement(const std::array<T, N>& items) {
        return items[Index(N)];
    }
    template <class T>
    static const T& RandomElement(std::span<const T> items) {
        return items[Index(items.size())];
    }

  private:
    static std::size_t Index(std::size_t count) {
        assert(count > 0 && "RandomElement of an empty collection");
        return static_cast<std::size_t>(Rand().Range(0, static_cast<int>(count)));
    }
};

}  // namespace Core::Helpers
