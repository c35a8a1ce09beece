#include "scenes/GameScene.h"

#include "core/ObjectPooler.h"
#include "core/ScreenManager.h"
#include "core/ValueByScreenRatio.h"
#include "data/LocalDataManager.h"
#include "engine/app/App.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SoundManager.h"
#include "engine/content/Content.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PrivacyScreen.h"
#include "engine/ui/RectTransform.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/CooldownBar.h"
#include "game/board/GridManager.h"
#include "game/board/PlaceEffect.h"
#include "game/board/SortContainer.h"
#include "game/board/SortElement.h"
#include "game/board/SortingLayers.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PlayRecorder.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/UpgradeManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageRecords.h"
#include "game/stage/effects/EffectContent.h"
#include "game/ui/CurrencyInfo.h"
#include "game/ui/GameTutorialManager.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HapticPlayer.h"
#include "game/ui/HintManager.h"
#include "game/ui/TutorialHand.h"
#include "scenes/Backdrop.h"
#include "scenes/BattleDemo.h"
#include "scenes/GameScreen.h"
#include "scenes/PortraitView.h"
#include "scenes/SceneIndex.h"
#include "scenes/UpgradeRecompute.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <type_traits>

namespace Clutchbound::General {

const char* const GameScene::LevelName = "levels/level_1";

using namespace Clutchbound::Gameplay;
using Brindlecap::BCLocalDataManager::LocalDataManager;
using Brindlecap::BCScreenManager::ScreenManager;
using Brindlecap::BCScreenManager::ValueByScreenRatio;

namespace {

// Gives a path without the leading "assets/", which is what ReadRecord takes here; code that
// reports a fault adds that prefix itself. The name "levels/level_1" becomes the record folder
// followed by "/levels/level_1.json".
std::string RecordPath(const std::string& name) {
    return std::string(engine::AssetDatabase::FolderOf(engine::AssetKind::Record)) + "/" + name + ".json";
}

// The scene's own record: where the groups stand, the art of the parts
// around the grid and the backdrop behind it all.
struct LayoutRecord {
    struct Slot {
        std::string Config;
        engine::Vector2 Position;
        void Read(engine::RecordReader& r) {
            Config = r.Required<engine::RecordName>("Config").value;
            Position = r.Required<engine::Vector2>("Position");
        }
    };
    std::string Area;
    std::vector<Slot> Groups;
    std::string TakeEffect;
    std::string RefuseEffect;
    std::string PlaceFeedback;
    std::string Backdrop;
    GameScene::Content::Look Art;

    void Read(engine::RecordReader& r) {
        Area = r.Required<engine::RecordName>("Area").value;
        Groups = r.Array<Slot>("Groups");
        if (Groups.empty())
            r.FailAt("Groups", "the board needs at least one container group");
        TakeEffect = r.Required<engine::RecordName>("TakeEffect").value;
        RefuseEffect = r.Required<engine::RecordName>("RefuseEffect").value;
        PlaceFeedback = r.Required<engine::RecordName>("PlaceFeedback").value;
        Backdrop = r.Required<engine::RecordName>("Backdrop").value;
        Art.Read(r);
    }
};

engine::SpriteRenderer* AddSprite(engine::GameObject& go, const std::string& sprite) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    return renderer;
}

// The nests and eggs of a full board, with those leaving it and those in the
// groups, and a few place bursts, are made while the scene loads: play then
// takes them from their pools instead of building them.
void ReserveBoardPools(const GameScene::Content& content, const engine::Template& placeEffect) {
    const std::size_t tiles = static_cast<std::size_t>(std::max(content.Grid.Size.x, 0)) *
                              static_cast<std::size_t>(std::max(content.Grid.Size.y, 0));
    const std::size_t nests = tiles + 2 * content.Groups.size();
    std::vector<uint64_t> reserved;
    for (const GameScene::GroupSlot& slot : content.Groups) {
        const engine::Template& nest = slot.Config.SortContainer.Template;
        if (std::find(reserved.begin(), reserved.end(), nest.Id()) != reserved.end())
            continue;
        reserved.push_back(nest.Id());
        engine::ObjectPool<SortContainer>::Current().Reserve(nest, nests);
    }
    engine::ObjectPool<SortElement>::Current().Reserve(content.Board->Egg(),
                                                       nests * SortContainer::MaxElementCount);
    engine::ObjectPool<PlaceEffect>::Current().Reserve(placeEffect, 4);
}

// The ring that bursts on a tile receiving a nest, drawn above the nests.
engine::Template PlaceEffectTemplate(const std::string& sprite,
                                     const std::vector<engine::FeedbackStep>& feedback) {
    // The closure runs when the template is instantiated, after this function has returned, so it
    // holds copies of the sprite name and steps rather than references.
    return engine::Template("Place Effect", [sprite, feedback](engine::GameObject& go) {
        engine::SpriteRenderer* ring = AddSprite(go, sprite);
        ring->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
        // Above the dragged nests, which take order 10 on this layer.
        ring->SetSortingOrder(20);
        go.AddComponent<engine::FeedbackPlayer>()->SetSteps(feedback);
        go.AddComponent<PlaceEffect>()->SetRenderer(ring);
    });
}

CooldownBar* AddCooldownBar(engine::GameObject& group, const GameScene::Content& content) {
    engine::GameObject* bar = engine::GameObject::Create("Cooldown Bar", &group.GetTransform());
    engine::SpriteRenderer* track = AddSprite(*bar, content.Art.CooldownTrack);
    track->SetDrawMode(engine::SpriteDrawMode::Sliced);
    // Only the width comes from the record; the height stays what the renderer already reports for
    // the track's sprite.
    track->SetSize({content.Art.CooldownWidth, track->Size().y});
    track->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
    engine::GameObject* fillObject = engine::GameObject::Create("Fill", &bar->GetTransform());
    engine::SpriteRenderer* fill = AddSprite(*fillObject, content.Art.CooldownFill);
    fill->SetDrawMode(engine::SpriteDrawMode::Sliced);
    fill->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
    // One above the track, which keeps its default order, so the fill is not hidden behind it.
    fill->SetSortingOrder(1);
    auto* cooldown = bar->AddComponent<CooldownBar>();
    // Gets the same width as the track, so a full bar covers the track from end to end. The fill's
    // own size is not set here.
    cooldown->SetFill(fill, content.Art.CooldownWidth);
    return cooldown;
}

// A soft shadow under a dragged group, so that its nest reads as lifted off
// the board; hidden while the group rests.
void AddDragShadow(ContainerGroup& group, const GameScene::Content& content) {
    engine::GameObject* shadow = engine::GameObject::Create("Drag Shadow", &group.GetTransform());
    shadow->GetTransform().SetLocalPosition(content.Art.DragShadowOffset);
    engine::SpriteRenderer* renderer = AddSprite(*shadow, content.Art.DragShadow);
    renderer->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
    // Just under the dragged nests, which take order 10.
    renderer->SetSortingOrder(9);
    shadow->SetActive(false);
    // The listeners live in the group's events, while the shadow is a separate object that may be
    // destroyed first; the handle lets them notice that and do nothing.
    const engine::Ref<engine::GameObject> ref(shadow);
    group.OnDragBegin().Add([ref] {
        if (ref)
            ref.Get()->SetActive(true);
    });
    group.OnDragEnd().Add([ref] {
        if (ref)
            ref.Get()->SetActive(false);
    });
}

// The lesson's pointing hand, above everything on the board; hidden until
// the lesson shows it.
void BuildTutorialHand() {
    engine::GameObject* go = engine::GameObject::Create("Tutorial Hand");
    engine::SpriteRenderer* renderer = AddSprite(*go, "ui/tutorial_hand");
    renderer->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
    // Higher than the drag shadow (9), the dragged nests (10) and the place ring (20) on the same
    // layer.
    renderer->SetSortingOrder(100);
    go->AddComponent<Brindlecap::BCEffects::TutorialHand>();
}

} // namespace

// Goes through a table of field names and member pointers, so the four sizes share one check and a
// fault names the field at fault. All four are required once the object is present in the record.
void GameScene::Content::Look::ShapeSizes::Read(engine::RecordReader& r) {
    for (auto [name, value] : {std::pair<const char*, float*>{"Wide", &Wide},
                               {"Normal", &Normal},
                               {"Long", &Long},
                               {"Longest", &Longest}}) {
        *value = r.Required<float>(name);
        // Zero is refused along with negative values: these end up as camera sizes, and a view of
        // no height shows nothing.
        if (*value <= 0)
            r.FailAt(name, "must be positive");
    }
}

void GameScene::Content::Look::Read(engine::RecordReader& r) {
    CameraSize = r.Required<float>("CameraSize");
    if (CameraSize <= 0)
        r.FailAt("CameraSize", "must be positive");
    // May be left out of the record. It then stays empty, and Build adds no ValueByScreenRatio,
    // leaving the camera with the CameraSize set at the start.
    CameraSizeByShape = r.Optional("CameraSizeByShape", std::optional<ShapeSizes>{});
    BoardBackground = r.Required<engine::SpriteName>("BoardBackground").value;
    CooldownTrack = r.Required<engine::SpriteName>("CooldownTrack").value;
    CooldownFill = r.Required<engine::SpriteName>("CooldownFill").value;
    CooldownWidth = r.Required<float>("CooldownWidth");
    PlaceEffect = r.Required<engine::SpriteName>("PlaceEffect").value;
    DragShadow = r.Required<engine::SpriteName>("DragShadow").value;
    DragShadowOffset = r.Required<engine::Vector2>("DragShadowOffset");
    PlaceHaptic = r.Required<engine::HapticPreset>("PlaceHaptic");
}

std::optional<GameScene::Content> GameScene::Content::Load() {
    std::optional<BoardContent> board = BoardContent::Load();
    if (!board)
        return std::nullopt;
    std::string file = RecordPath("groups/layout");
    Content content;
    try {
        if (board->Kinds().size() < 3)
            throw engine::ContentError("assets/" + RecordPath("board/egg_kinds"), "/Kinds",
                                       "the board needs its weak, normal and strong kinds");
        content.Grid = board->Grid();
        content.Board = std::make_shared<const BoardContent>(std::move(*board));
        LayoutRecord layout = engine::ReadRecord<LayoutRecord>(file);
        content.Art = layout.Art;
        // A record named by another is read as that field's: a name of the
        // wrong kind of record is the naming file's fault.
        const std::string layoutFile = file;
        const auto named = [&]<class T>(std::type_identity<T>, const std::string& pointer,
                                        const std::string& name, const char* kind) {
            file = RecordPath(name);
            return engine::ReadRecordNamedIn<T>(layoutFile, pointer, name, kind, file);
        };
        content.TakeEffect = named(std::type_identity<engine::FeedbackSequence>{}, "/TakeEffect",
                                   layout.TakeEffect, "an effect record")
                                 .Steps;
        content.RefuseEffect = named(std::type_identity<engine::FeedbackSequence>{}, "/RefuseEffect",
                                     layout.RefuseEffect, "an effect record")
                                   .Steps;
        content.PlaceFeedback = named(std::type_identity<engine::FeedbackSequence>{}, "/PlaceFeedback",
                                      layout.PlaceFeedback, "an effect record")
                                    .Steps;
        content.Backdrop =
            named(std::type_identity<BackdropRecord>{}, "/Backdrop", layout.Backdrop, "a backdrop record");
        // Each egg kind's ally; a kind that names none summons nobody.
        for (std::size_t i = 0; i < content.Board->Kinds().size(); ++i) {
            const auto& kind = content.Board->Kinds()[i];
            if (kind->MinionName().empty())
                continue;
            try {
                file = RecordPath(kind->MinionName());
                kind->SetMinion(StageRecords::Minion(kind->MinionName()).get());
            } catch (const engine::ContentError& e) {
                if (!engine::IsOfAnotherKind(e))
                    throw;
                throw engine::ContentError(
                    "assets/" + RecordPath("board/egg_kinds"), "/Kinds/" + std::to_string(i) + "/Minion",
                    engine::NamedRecordProblem(kind->MinionName(), "a minion record", e));
            }
        }
        file = "data/stage/stage.json";
        content.Stage = std::make_shared<const StageLayout>(engine::ReadRecord<StageLayout>(file));
        file = RecordPath(GameScene::LevelName);
        content.Level = std::make_shared<const Gameplay::Level>(engine::ReadRecord<Gameplay::Level>(file));
        file = RecordPath("progress/upgrades");
        content.Upgrades = engine::ReadRecord<UpgradeConfig>(file);
        content.Area = named(std::type_identity<ContainerGroupAreaConfig>{}, "/Area", layout.Area,
                             "a group area record");
        // Groups naming one nest record share one template, and so one pool of nests.
        std::map<std::string, SizedTemplate> nests;
        for (std::size_t i = 0; i < layout.Groups.size(); ++i) {
            const LayoutRecord::Slot& slot = layout.Groups[i];
            ContainerGroupConfig config =
                named(std::type_identity<ContainerGroupConfig>{}, "/Groups/" + std::to_string(i) + "/Config",
                      slot.Config, "a container group record");
            const std::string groupFile = file;
            file = RecordPath(config.SortContainerName);
            auto nest = nests.find(config.SortContainerName);
            if (nest == nests.end())
                nest = nests
                           .emplace(config.SortContainerName,
                                    BoardContent::NestTemplate(
                                        engine::ReadRecordNamedIn<NestRecord>(groupFile, "/SortContainer",
                                                                              config.SortContainerName,
                                                                              "a nest record", file),
                                        content.Board->Egg()))
                           .first;
            config.SortContainer = nest->second;
            content.Groups.push_back({std::move(config), slot.Position});
        }
        file = RecordPath("ui/coin_counter");
        content.CoinCounter = engine::ReadRecord<CurrencyInfoLayout>(file);
    } catch (const std::exception& e) {
        engine::LogContentFailure("assets/" + file, e);
        return std::nullopt;
    }
    // Logs its own fault, naming the effect's file and field.
    std::optional<EffectContent> effects = EffectContent::Load();
    if (!effects)
        return std::nullopt;
    content.Effects = std::move(*effects);
    return content;
}

// Like Normal and Strong, relies on the authored order of the kinds and on Load having checked
// that there are three. Content filled in some other way must meet the same conditions, with Board
// set.
const ElementType* GameScene::Content::Weak() const {
    return Board->Kinds()[0].get();
}
const ElementType* GameScene::Content::Normal() const {
    return Board->Kinds()[1].get();
}
const ElementType* GameScene::Content::Strong() const {
    return Board->Kinds()[2].get();
}

GameScene::Parts GameScene::Build(const Content& content) {
    return Build(content, Options{});
}

GameScene::Parts GameScene::Build(const Content& content, const Options& options) {
    Parts parts;

    // The camera looks at the world origin; the board and the groups place
    // themselves in proportion to what it shows.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    parts.Camera = cameraObject->AddComponent<engine::Camera>();
    parts.Camera->SetOrthographicSize(content.Art.CameraSize);
    parts.Camera->SetBackgroundColor({0.17f, 0.29f, 0.21f, 1});
    UsePortraitView();
    parts.Screen = engine::GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
    parts.Screen->SetMainCamera(parts.Camera);
    // Before the board and the groups, so that they fit the camera it sets.
    if (const auto& sizes = content.Art.CameraSizeByShape) {
        auto* shape = engine::GameObject::Create("Camera Size By Shape")->AddComponent<ValueByScreenRatio>();
        shape->SetValues(sizes->Wide, sizes->Normal, sizes->Long, sizes->Longest);
        shape->RatioChangeEvent().Add([](float ratio) { ScreenManager::HandleScreenRatio(ratio); });
    }

    // The sky, hills and ground of the stage and the surface under the board,
    // fitted to the camera's view when the scene starts.
    engine::GameObject::Create("Backdrop")->AddComponent<Backdrop>()->SetRecord(content.Backdrop);

    // The persistent save-data manager: kept from an earlier scene if there is one.
    parts.LocalData = LocalDataManager::Instance();
    if (!parts.LocalData)
        parts.LocalData = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();

    // The board, with its background drawn sliced behind the tiles.
    parts.Grid = BoardContent::CreateGrid(content.Grid);
    engine::GameObject* background =
        engine::GameObject::Create("Board Background", &parts.Grid->GetTransform());
    engine::SpriteRenderer* backgroundRenderer = AddSprite(*background, content.Art.BoardBackground);
    backgroundRenderer->SetDrawMode(engine::SpriteDrawMode::Sliced);
    backgroundRenderer->SetSortingOrder(-1);
    parts.Grid->SetGridSpriteRenderer(backgroundRenderer);

    // The container groups, under the area that places them.
    engine::GameObject* area = engine::GameObject::Create("Container Groups");
    parts.Groups = area->AddComponent<ContainerGroupManager>();
    parts.Groups->SetConfig(content.Area);
    parts.Groups->SetElements(content.Weak(), content.Normal(), content.Strong());
    const engine::Template placeEffect = PlaceEffectTemplate(content.Art.PlaceEffect, content.PlaceFeedback);
    for (std::size_t i = 0; i < content.Groups.size(); ++i) {
        const GroupSlot& slot = content.Groups[i];
        engine::GameObject* go =
            engine::GameObject::Create("Container Group " + std::to_string(i), &area->GetTransform());
        go->GetTransform().SetLocalPosition(slot.Position);
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetIsTrigger(true);
        auto* group = go->AddComponent<ContainerGroup>();
        group->SetConfig(slot.Config);
        group->SetBoxCollider2D(collider);
        group->SetCooldownBar(AddCooldownBar(*go, content));
        AddDragShadow(*group, content);
        auto* take = go->AddComponent<engine::FeedbackPlayer>();
        take->SetSteps(content.TakeEffect);
        group->SetTakeEffect(take);
        auto* refuse = go->AddComponent<engine::FeedbackPlayer>();
        refuse->SetSteps(content.RefuseEffect);
        group->SetRefuseEffect(refuse);
        group->SetPlaceEffect(placeEffect);
        auto* haptic = go->AddComponent<HapticPlayer>();
        haptic->SetPresetType(content.Art.PlaceHaptic);
        group->SetPlaceHaptic([player = engine::Ref<HapticPlayer>(haptic)] {
            if (HapticPlayer* alive = player.Get())
                alive->Play();
        });
        parts.GroupList.push_back(group);
    }
    parts.Groups->SetContainerGroups(parts.GroupList);
    ReserveBoardPools(content, placeEffect);

    // The coin hub that the record's gains and spends raise, and the screen
    // over it all: top bar, banner, level bar, panels.
    engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    GameScreen::Parts screen = GameScreen::Build(content.CoinCounter);
    parts.UI = screen.UI;
    parts.Combo = screen.Combo;
    parts.CoinInfo = screen.UI->CoinInfo();
    BuildTutorialHand();

    // The battle stage above the board, and the pools of its effects and
    // arrows, made when the driver starts the play.
    content.Effects.RegisterPools();
    StageBuilder::RegisterPoolTemplates(content.Effects.Arrow);
    if (content.Stage)
        parts.Stage = StageBuilder::Build(*content.Stage);
    auto* pooler =
        engine::GameObject::Create("ObjectPooler")->AddComponent<Brindlecap::BCObjectPooler::ObjectPooler>();
    for (const char* record : {"pools/effects", "pools/projectiles"})
        if (auto pools = Brindlecap::BCObjectPooler::ObjectPoolsSO::Load(record))
            pooler->PoolsCollection().push_back(pools);
    if (options.BattleDemo && content.Level)
        engine::GameObject::Create("Battle Demo")->AddComponent<BattleDemo>()->SetLevel(content.Level);

    parts.Upgrades = engine::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    parts.Upgrades->SetConfig(content.Upgrades);
    parts.Upgrades->SetUpgradeSuccess("upgrade_success");
    parts.Upgrades->SetRecompute(UpgradeRecompute());
    parts.Level = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Listens to the others once they stand; keeps the play record.
    parts.Record = engine::GameObject::Create("PlayRecorder")->AddComponent<PlayRecorder>();

    // The first-play lesson fills the driver's tutorial seam when it starts.
    parts.Tutorial = engine::GameObject::Create("GameTutorialManager")->AddComponent<GameTutorialManager>();
    // A stuck player's hint, with the lesson's hand.
    parts.Hints = engine::GameObject::Create("HintManager")->AddComponent<HintManager>();

    // The driver last: its start sequence runs after the others have started.
    parts.Game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The battle demo spawns the waves itself: the level stays out of it.
    if (!options.BattleDemo)
        parts.Game->SetLevel(content.Level.get());
    return parts;
}

void GameScene::Register() {
    Register(Options{});
}

namespace {
// The error lines of a content load that failed, for the message that stops the app.
std::string& ContentFailure() {
    // Written only while SharedContent loads, so it has to be read after that call. Being local to
    // the function, it is constructed on first use and does not depend on the order of other
    // statics.
    static std::string failure;
    return failure;
}

// Loaded once and kept: the egg kinds must outlive every scene built from them.
std::shared_ptr<const GameScene::Content> SharedContent() {
    // The initialiser runs once even if several threads arrive together. A failed load is kept
    // too, as null, so later calls return null at once instead of trying again.
    static std::shared_ptr<const GameScene::Content> content = [] {
        // Must exist before the load starts, because it collects the lines logged during its
        // lifetime.
        engine::LogCapture errors(false);
        std::optional<GameScene::Content> loaded = GameScene::Content::Load();
        // Joins the lines with a break between them and none in front: "a" and "b" give "a\nb".
        for (const std::string& line : errors.Texts(engine::LogLevel::Error))
            ContentFailure() += (ContentFailure().empty() ? "" : "\n") + line;
        return loaded ? std::make_shared<const GameScene::Content>(std::move(*loaded)) : nullptr;
    }();
    return content;
}
} // namespace

// Lets the caller take the cost of reading the records ahead of the first scene build, which then
// finds them loaded. Returns null if the content is broken, and leaves stopping the app to the
// scene builder.
std::shared_ptr<const GameScene::Content> GameScene::Preload() {
    return SharedContent();
}

void GameScene::Register(Options options) {
    engine::SceneManager::Register(SceneIndex::Game, [options](engine::Scene&) {
        if (std::shared_ptr<const Content> content = SharedContent()) {
            Build(*content, options);
            engine::SoundManager::PlayMusic("music_game"); // cross-fades with Home's
        } else // an empty scene would be a black screen that never ends
            engine::StopApp(1, "The game cannot start: its content is broken.\n" + ContentFailure());
    });
}

} // namespace Clutchbound::General
