#pragma once
// Loaded assets by asset root and name. Keyed by the root too, so that a test
// pointing the root elsewhere is not served stale art; a lookup builds no
// key, so asking again for a loaded asset allocates nothing.
#include "engine/base/FrameMarks.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

template <typename T> class AssetCache {
public:
    // Null when the asset was never asked for; a held null is a load that failed.
    const std::shared_ptr<T>* Find(const std::string& root, const std::string& name) const {
        auto r = _byRoot.find(root);
        if (r == _byRoot.end())
            return nullptr;
        auto n = r->second.find(name);
        return n == r->second.end() ? nullptr : &n->second;
    }
    void Put(const std::string& root, const std::string& name, std::shared_ptr<T> asset) {
        FrameMarks::Loading();
        _byRoot[root][name] = std::move(asset);
    }
    void Clear() { _byRoot.clear(); }

private:
    std::map<std::string, std::map<std::string, std::shared_ptr<T>>> _byRoot;
};

} // namespace engine
