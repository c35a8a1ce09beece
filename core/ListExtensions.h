#pragma once
// Random picks, shuffling and removal on vectors, with the engine's random
// generator (so a seeded run picks the same every time).
#include "engine/base/Random.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Brindlecap::BCHelpers::Extensions {

class ListExtensions {
public:
    // The element at a uniform random index. Throws std::out_of_range on an empty list.
    template <typename T> static T PickRandom(const std::vector<T>& list) {
        return list.at(static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size()))));
    }

    // Draws again and again until condition(element) holds. Throws
    // std::invalid_argument when no element satisfies it, instead of drawing forever.
    template <typename T, typename Condition>
    static T PickRandom(const std::vector<T>& list, Condition condition) {
        if (std::none_of(list.begin(), list.end(),
                         [&](const T& e) { return static_cast<bool>(condition(e)); }))
            throw std::invalid_argument("PickRandom: no element satisfies the condition");
        while (true) {
            T picked = PickRandom(list);
            if (condition(picked))
                return picked;
        }
    }

    // Swaps each index in turn with a uniform random index (itself included).
    template <typename T> static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i)
            std::swap(list[static_cast<std::size_t>(i)],
                      list[static_cast<std::size_t>(engine::Random::Range(0, count))]);
    }

    // Removes every element equal to item, keeping the order of the rest.
    template <typename T, typename U> static void RemoveAll(std::vector<T>& list, const U& item) {
        std::erase(list, item);
    }

    // 1 for an empty list; otherwise the first element folded with Math::GCD over the rest.
    static int CalculateGCD(const std::vector<int>& numbers);
};

} // namespace Brindlecap::BCHelpers::Extensions
