#pragma once
// Builds the scene "Game" from its content records: the camera, the backdrop,
// the save-data manager, the board (grid, tiles, nests, eggs, background), the
// container groups with their cooldown bars and place effect, and the game
// driver.
//
//   GameScene::Register();                 // once, at start-up
//   engine::SceneManager::LoadScene("Game");
//
// Tests and tools build the same scene from content they adjust (a 3 x 1
// grid, fixed weights) with Build.
#include "engine/audio/FeedbackPlayer.h"
#include "engine/audio/Haptics.h"
#include "engine/base/Vector.h"
#include "game/board/ContainerGroupConfig.h"
#include "game/board/GridConfig.h"
#include "game/progress/UpgradeConfig.h"
#include "game/stage/StageBuilder.h"
#include "game/stage/effects/EffectContent.h"
#include "game/ui/CurrencyInfoLayout.h"
#include "scenes/Backdrop.h"
#include "scenes/BoardContent.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class RecordReader;
} // namespace engine

namespace Brindlecap::BCLocalDataManager {
class LocalDataManager;
}
namespace Brindlecap::BCScreenManager {
class ScreenManager;
}

namespace Clutchbound::Gameplay {
class ContainerGroup;
class ContainerGroupManager;
class CurrencyInfo;
class GameManager;
class GridManager;
class Level;
class GameUIManager;
class Combo;
class UpgradeManager;
class LevelManager;
class GameTutorialManager;
class HintManager;
class PlayRecorder;
} // namespace Clutchbound::Gameplay

namespace Clutchbound::General {

class GameScene {
public:
    // One container group of the scene: its record and its place in the area.
    struct GroupSlot {
        Gameplay::ContainerGroupConfig Config;
        engine::Vector2 Position;
    };

    // Everything the scene is built from.
    struct Content {
        std::shared_ptr<const Gameplay::BoardContent> Board;
        // The board's record; a copy, so that a test can shrink the grid.
        Gameplay::GridConfig Grid;
        Gameplay::ContainerGroupAreaConfig Area;
        std::vector<GroupSlot> Groups;
        // The camera and the art around the grid, from the scene's layout record.
        struct Look {
            // Half the view's height in world units.
            float CameraSize = 6;
            // The camera's half height for each class of screen shape, as
            // fractions of the reference 9.6 (ScreenManager::HandleScreenRatio):
            // longer phones see a little more world, so the groups keep clear
            // of the sides. Unset classes keep CameraSize.
            struct ShapeSizes {
                float Wide = 0, Normal = 0, Long = 0, Longest = 0;
                void Read(engine::RecordReader& r);
            };
            std::optional<ShapeSizes> CameraSizeByShape;
            std::string BoardBackground;
            std::string CooldownTrack;
            std::string CooldownFill;
            float CooldownWidth = 0.8f;
            std::string PlaceEffect;
            // Under a group while it is dragged, offset from its centre.
            std::string DragShadow;
            engine::Vector2 DragShadowOffset;
            engine::HapticPreset PlaceHaptic = engine::HapticPreset::LightImpact;
            // Reads its fields of the layout record.
            void Read(engine::RecordReader& r);
        } Art;
        // The designers' upgrade ratios.
        Gameplay::UpgradeConfig Upgrades;
        // The painted scene behind the stage and the board.
        BackdropRecord Backdrop;
        // The battle stage above the board, its effects and the level it plays.
        std::shared_ptr<const Gameplay::StageLayout> Stage;
        std::shared_ptr<const Gameplay::Level> Level;
        // Played when a group is pressed, and with the place effect.
        std::vector<engine::FeedbackStep> TakeEffect;
        // Played when a drop onto a tile is refused.
        std::vector<engine::FeedbackStep> RefuseEffect;
        std::vector<engine::FeedbackStep> PlaceFeedback;
        engine::HapticPreset PlaceHaptic = engine::HapticPreset::LightImpact;
        // The battle's pooled effects and the coin counter at the top of the screen.
        Gameplay::EffectContent Effects;
        Gameplay::CurrencyInfoLayout CoinCounter;

        // The game's content from assets/data; logs the first fault at error
        // level and gives nullopt.
        static std::optional<Content> Load();
        // The weak, normal and strong kinds, by their authored names.
        const Gameplay::ElementType* Weak() const;
        const Gameplay::ElementType* Normal() const;
        const Gameplay::ElementType* Strong() const;
    };

    struct Parts {
        engine::Camera* Camera = nullptr;
        Brindlecap::BCScreenManager::ScreenManager* Screen = nullptr;
        Brindlecap::BCLocalDataManager::LocalDataManager* LocalData = nullptr;
        Gameplay::GridManager* Grid = nullptr;
        Gameplay::ContainerGroupManager* Groups = nullptr;
        std::vector<Gameplay::ContainerGroup*> GroupList;
        Gameplay::GameManager* Game = nullptr;
        Gameplay::StageParts Stage;
        Gameplay::CurrencyInfo* CoinInfo = nullptr;
        Gameplay::GameUIManager* UI = nullptr;
        Gameplay::Combo* Combo = nullptr;
        Gameplay::UpgradeManager* Upgrades = nullptr;
        Gameplay::LevelManager* Level = nullptr;
        Gameplay::GameTutorialManager* Tutorial = nullptr;
        Gameplay::HintManager* Hints = nullptr;
        Gameplay::PlayRecorder* Record = nullptr;
    };

    // Developer options of the scene.
    struct Options {
        // Spawn the level's waves one after another for looking at the fight,
        // in place of the level's progression (no banners, panels or marches).
        bool BattleDemo = false;
    };

    // Builds the scene's objects in the active scene. content must outlive
    // them (the egg kinds are referenced, not copied).
    static Parts Build(const Content& content);
    static Parts Build(const Content& content, const Options& options);

    // Registers the builder of "Game", which loads the content on first use.
    static void Register();
    static void Register(Options options);
    // The game's content, read on the first call (the loading screen makes
    // it on the first start); null when it does not load.
    static std::shared_ptr<const Content> Preload();
    // The record the scene plays ("levels/level_1").
    static const char* const LevelName;
};

} // namespace Clutchbound::General
