#pragma once
// A hash map that can be written to and read from an asset as two parallel
// lists. Between those moments only the map is meant; the lists are scratch.
#include <unordered_map>
#include <vector>

namespace Brindlecap::BCHelpers {

template <typename K, typename V> class SerializedDictionary : public std::unordered_map<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    // Before the asset is written: the lists take the entries in map order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After the asset is read: the map is rebuilt from the pairs both lists
    // hold; a later equal key wins and the longer list's surplus is ignored.
    void OnAfterDeserialize() {
        this->clear();
        const std::size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (std::size_t i = 0; i < count; ++i)
            (*this)[keyData[i]] = valueData[i];
    }
};

} // namespace Brindlecap::BCHelpers
