/*
 * Turns the board's JSON records into objects the scene can spawn. Load reads the egg kinds and
 * the grid, then follows names from grid to tile to nest to egg, and builds the templates in the
 * opposite direction, because a tile's template holds the nest's and a nest's holds the egg's.
 * Each template keeps its own copy of its record and assembles the object's components and
 * children from it. A fault in any of these records ends the load with one logged failure and no
 * content.
 */
#include "scenes/BoardContent.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/SortElement.h"
#include "game/board/SortingLayers.h"
#include "game/board/Tile.h"

#include <string>

namespace Clutchbound::Gameplay {

namespace {

// Compares each kind with those before it, so the fault lands on the later duplicate: for names A,
// B, A it is reported at element 2. Names must be unique because Kind() returns the first match
// and would never reach the second.
struct KindsRecord {
    std::vector<ElementType> Kinds;
    void Read(engine::RecordReader& r) {
        Kinds = r.Array<ElementType>("Kinds");
        for (std::size_t i = 0; i < Kinds.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (Kinds[i].Name() == Kinds[j].Name())
                    r.Field("Kinds").Element(i).FailAt("Name", "another kind already has this name");
    }
};

// Gives a zero size when there is no name or the sprite does not load, so the templates below can
// always be given a size.
engine::Vector2 SpriteSize(const std::string& name) {
    if (name.empty())
        return {};
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Load(name);
    return sprite ? sprite->Size() : engine::Vector2{};
}

// The renderer is added even without a name: the egg's template passes an empty one and still
// hands the renderer to its SortElement.
engine::SpriteRenderer* AddSprite(engine::GameObject& go, const std::string& name) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>();
    if (!name.empty())
        renderer->SetSprite(name);
    return renderer;
}

// A feedback player only where there is something to play.
engine::FeedbackPlayer* AddFeedback(engine::GameObject& go, const engine::FeedbackSequence& sequence) {
    if (sequence.Steps.empty())
        return nullptr;
    auto* player = go.AddComponent<engine::FeedbackPlayer>();
    player->SetSteps(sequence.Steps);
    return player;
}

// Turns "board/grid" into the record folder followed by "/board/grid.json". The "assets/" prefix
// is not included; Load adds it when it logs.
std::string RecordPath(const std::string& name) {
    return std::string(engine::AssetDatabase::FolderOf(engine::AssetKind::Record)) + "/" + name + ".json";
}

} // namespace

void EggRecord::Read(engine::RecordReader& r) {
    MovingEffect = r.Optional("MovingEffect", engine::FeedbackSequence{});
}

void NestRecord::Read(engine::RecordReader& r) {
    Sprite = r.Optional("Sprite", engine::SpriteName{}).value;
    Slots = r.Array<engine::Vector2>("Slots");
    // The count must match exactly, not just stay within the maximum: NestTemplate creates one
    // slot object per entry.
    if (Slots.size() != SortContainer::MaxElementCount)
        r.FailAt("Slots", "a nest has exactly " + std::to_string(SortContainer::MaxElementCount) +
                              " slots, found " + std::to_string(Slots.size()));
    Egg = r.Required<engine::RecordName>("Egg").value;
}

// Only the nest's name is required. An absent glow, highlight or burst means TileTemplate creates
// no child for it.
void TileRecord::Read(engine::RecordReader& r) {
    Sprite = r.Optional("Sprite", engine::SpriteName{}).value;
    Nest = r.Required<engine::RecordName>("Nest").value;
    HighlightEffect = r.Optional("HighlightEffect", std::optional<engine::ParticleSettings>{});
    AimGlow = r.Optional("AimGlow", engine::SpriteName{}).value;
    FullFilledEffect = r.Optional("FullFilledEffect", engine::FeedbackSequence{});
    FullFilledBurst = r.Optional("FullFilledBurst", std::optional<engine::ParticleSettings>{});
}

// The variable file is moved on before each read, so that the catch block names the record being
// read when the failure happened. Keep that order when adding a record.
std::optional<BoardContent> BoardContent::Load() {
    std::string file = RecordPath("board/egg_kinds");
    try {
        BoardContent content;
        // Kinds are held through pointers so that their addresses stay the same when the
        // BoardContent is moved, as GameScene does after loading.
        for (ElementType& kind : engine::ReadRecord<KindsRecord>(file).Kinds)
            content._kinds.push_back(std::make_unique<ElementType>(std::move(kind)));

        file = RecordPath("board/grid");
        engine::RecordDocument gridDocument = engine::RecordDocument::Load(file);
        content._grid = gridDocument.Root().As<GridConfig>();
        // Tile indices start at 0, so reaching (2, 2) takes at least 3 columns and 3 rows; a 3 x 2
        // grid is refused.
        if (content._grid.Size.x < 3 || content._grid.Size.y < 3)
            gridDocument.Root().FailAt("Size",
                                       "the first-play tutorial needs tiles (0, 2), (1, 2) and (2, 2)");

        // Each names the next; a name of the wrong kind is the naming file's fault.
        const std::string gridFile = file;
        file = RecordPath(content._grid.TileName);
        TileRecord tile = engine::ReadRecordNamedIn<TileRecord>(gridFile, "/Tile", content._grid.TileName,
                                                                "a tile record", file);
        const std::string tileFile = file;
        file = RecordPath(tile.Nest);
        NestRecord nest =
            engine::ReadRecordNamedIn<NestRecord>(tileFile, "/Nest", tile.Nest, "a nest record", file);
        const std::string nestFile = file;
        file = RecordPath(nest.Egg);
        EggRecord egg =
            engine::ReadRecordNamedIn<EggRecord>(nestFile, "/Egg", nest.Egg, "an egg record", file);

        // Innermost first: each template is copied into the next one's builder, so it has to be
        // complete by then. The tile goes into the grid record last, which completes what Grid()
        // returns.
        content._egg = EggTemplate(egg);
        content._nest = NestTemplate(nest, content._egg);
        content._grid.Tile = TileTemplate(tile, content._nest.Template);
        return content;
    } catch (const std::exception& e) {
        engine::LogContentFailure("assets/" + file, e);
        return std::nullopt;
    }
}

// The match is exact. The pointer belongs to this BoardContent and is valid only while that lives.
const ElementType* BoardContent::Kind(const std::string& name) const {
    for (const auto& kind : _kinds)
        if (kind->Name() == name)
            return kind.get();
    return nullptr;
}

// The record is captured by copy because Load's local record is gone once Load returns, while the
// template lives on. MovingEffect is null when the record has no steps.
engine::Template BoardContent::EggTemplate(const EggRecord& record) {
    return engine::Template("Egg", [record](engine::GameObject& go) {
        engine::SpriteRenderer* renderer = AddSprite(go, "");
        auto* egg = go.AddComponent<SortElement>();
        egg->SetSpriteRenderer(renderer);
        egg->MovingEffect = AddFeedback(go, record.MovingEffect);
    });
}

// Callers that want several groups to share a nest must reuse the returned template, as GameScene
// does with its map by record name, rather than call this again for the same record.
SizedTemplate BoardContent::NestTemplate(const NestRecord& record, engine::Template egg) {
    engine::Template nest("Nest", [record, egg](engine::GameObject& go) {
        engine::SpriteRenderer* renderer = AddSprite(go, record.Sprite);
        auto* container = go.AddComponent<SortContainer>();
        std::vector<engine::Transform*> slots;
        // Slots are children placed in local coordinates, so they move with the nest, and they are
        // passed on in record order, which keeps slot 0 first.
        for (std::size_t i = 0; i < record.Slots.size(); ++i) {
            engine::GameObject* slot =
                engine::GameObject::Create("Slot " + std::to_string(i), &go.GetTransform());
            slot->GetTransform().SetLocalPosition(record.Slots[i]);
            slots.push_back(&slot->GetTransform());
        }
        container->SpriteRenderer = renderer;
        container->SetElementPositions(std::move(slots));
        container->SetElementTemplate(egg);
    });
    // The size is measured here, once, when the template is made, not for each nest built from it.
    return {std::move(nest), SpriteSize(record.Sprite)};
}

SizedTemplate BoardContent::TileTemplate(const TileRecord& record, engine::Template nest) {
    engine::Template tile("Tile", [record, nest](engine::GameObject& go) {
        engine::SpriteRenderer* renderer = AddSprite(go, record.Sprite);
        auto* collider = go.AddComponent<engine::BoxCollider2D>();
        go.SetLayer(engine::LayerMask::NameToLayer("Tile"));
        auto* cell = go.AddComponent<Tile>();
        cell->SetSpriteRenderer(renderer);
        cell->SetBoxCollider2D(collider);
        cell->SetNestTemplate(nest);
        cell->FullFilledEffect = AddFeedback(go, record.FullFilledEffect);
        if (!record.AimGlow.empty()) {
            engine::GameObject* glow = engine::GameObject::Create("Aim Glow", &go.GetTransform());
            engine::SpriteRenderer* glowRenderer = AddSprite(*glow, record.AimGlow);
            // Above the tile background, below the sparkles and every nest.
            glowRenderer->SetSortingOrder(1);
            // Starts hidden, like the highlight below; the cell gets the renderer so that it can
            // reach the glow later.
            glow->SetActive(false);
            cell->AimGlow = glowRenderer;
        }
        if (record.HighlightEffect) {
            engine::GameObject* highlight = engine::GameObject::Create("Highlight", &go.GetTransform());
            auto* particles = highlight->AddComponent<engine::ParticleSystem>();
            particles->SetSettings(*record.HighlightEffect);
            // Above the tile background and its glow, below every nest.
            particles->SetSortingOrder(2);
            highlight->SetActive(false);
            cell->HighlightEffect = particles;
        }
        // Unlike the glow and the highlight, the burst stays active and is not handed to the cell.
        // FullFilledEffect starts it by the child's name, so renaming the child here means
        // changing the records too.
        if (record.FullFilledBurst) {
            engine::GameObject* burst = engine::GameObject::Create("Full Filled Burst", &go.GetTransform());
            auto* particles = burst->AddComponent<engine::ParticleSystem>();
            particles->SetSettings(*record.FullFilledBurst);
            // Above every nest and egg on the board, below a dragged group.
            particles->SetSortingLayerName(SortingLayerName(SortingLayers::Nest));
            particles->SetSortingOrder(30);
        }
    });
    return {std::move(tile), SpriteSize(record.Sprite)};
}

// The config has to be set before the grid starts, since the tiles are built from it then; setting
// it right after adding the component ensures that.
GridManager* BoardContent::CreateGrid(GridConfig config) {
    engine::GameObject* go = engine::GameObject::Create("Grid");
    auto* grid = go->AddComponent<GridManager>();
    grid->SetConfig(std::move(config));
    return grid;
}

} // namespace Clutchbound::Gameplay
