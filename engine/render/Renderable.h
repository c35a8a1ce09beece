#pragma once
// The base of every component drawn in the world (sprites, particles, world
// text): a sorting layer, an order in that layer, a colour tint and the
// component's enabled flag. Each frame the renderer gathers the enabled
// renderables of active objects, sorts them by layer (in the layers'
// registration order), then by order in layer, then by creation order, and
// asks each to Draw itself into one DrawList.
#include "engine/base/Affine.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Named sorting layers. "Default" = 0, "Nest" = 1, "ActiveNest" = 2 exist
// from the start; registered layers draw above the ones before them.
class SortingLayer {
public:
    // Adds a layer on top (or returns the id of an existing one).
    static int Register(const std::string& name);
    // The id of a layer by name; 0 ("Default") for an unknown name.
    static int NameToID(const std::string& name);
    // The name of a layer id; empty for an unknown id.
    static std::string IDToName(int id);
    // The drawing rank of a layer (lower draws first); 0 for an unknown id.
    static int GetLayerValueFromID(int id);
    static bool IsValid(int id);
    static std::vector<std::string> Names();
};

class Renderable : public Component {
public:
    ~Renderable() override;

    int SortingLayerID() const { return _sortingLayer; }
    void SetSortingLayerID(int id) { _sortingLayer = id; }
    std::string SortingLayerName() const { return SortingLayer::IDToName(_sortingLayer); }
    void SetSortingLayerName(const std::string& name) { _sortingLayer = SortingLayer::NameToID(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Multiplied into the art's own colours (white leaves them as drawn).
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color c) { _color = c; }

    // Whether it may draw beside the camera's view, over the whole screen:
    // a backdrop filling the bars beside a strip view. Everything else is
    // clipped to the view. False by default.
    bool SpansScreen() const { return _spansScreen; }
    void SetSpansScreen(bool spans) { _spansScreen = spans; }

    // Submits this frame's triangles. Called only while active and enabled.
    virtual void Draw(DrawList& list) const = 0;
    // The world-space area the renderable covers this frame; used to skip
    // what lies outside the view. An empty rect means "always draw".
    virtual Rect Bounds() const { return {}; }

    // Every live renderable, in no particular order (CreationIndex breaks sorting ties).
    static const std::vector<Renderable*>& All();
    uint64_t CreationIndex() const { return _creationIndex; }

protected:
    Renderable();
    // The object's world placement as a 2D map (position, rotation, scale).
    Affine2 LocalToWorld() const;

private:
    int _sortingLayer = 0;
    int _sortingOrder = 0;
    engine::Color _color = engine::Color::White();
    bool _spansScreen = false;
    uint64_t _creationIndex;
    std::size_t _registryIndex;
};

} // namespace engine
