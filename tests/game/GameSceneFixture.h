#pragma once
// The game scene built headless from the real content records, with the
// grid and the groups cut down to what a test needs, and pointer gestures
// sent through the same dispatch the mouse uses.
#include "data/LocalDataManager.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/board/BoardEvents.h"
#include "game/board/ContainerGroup.h"
#include "game/board/ContainerGroupManager.h"
#include "game/board/ElementType.h"
#include "game/board/GridManager.h"
#include "game/board/SortContainer.h"
#include "game/board/Tile.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "scenes/GameScene.h"
#include "support/TempFolders.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class GameSceneFixture : public ::testing::Test {
protected:
    using Content = Clutchbound::General::GameScene::Content;
    using ContainerGroup = Clutchbound::Gameplay::ContainerGroup;
    using ElementType = Clutchbound::Gameplay::ElementType;
    using Tile = Clutchbound::Gameplay::Tile;
    using Kinds = std::vector<const ElementType*>;

    GameSceneFixture() {
        std::optional<Content> loaded = Content::Load();
        if (!loaded) {
            ADD_FAILURE() << "the game's content does not load";
            return;
        }
        content = std::move(*loaded);
    }

    // Writes a record past its first play unless a save exists already: a
    // new record opens on the first-play lesson, which few tests are about.
    static void LaterPlayRecord() {
        using Brindlecap::BCLocalDataManager::LocalDataManager;
        if (std::filesystem::exists(LocalDataManager::FilePath()))
            return;
        engine::HeadlessRunner earlier{1};
        auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
        earlier.Frames(2);
        ASSERT_NE(manager->UserData(), nullptr);
        manager->UserData()->SetIsFirstPlay(false);
        ASSERT_TRUE(manager->Save());
    }

    // Builds the scene with a grid of columns x rows and `groups` groups
    // (the first ones of the authored row), and runs its first frame. Unless
    // firstPlay is set, on a record past its first play.
    void Build(int columns, int rows, int groups = 3) {
        if (!firstPlay)
            LaterPlayRecord();
        content.Grid.Size = {columns, rows};
        content.Groups.resize(static_cast<std::size_t>(groups), content.Groups.front());
        parts = Clutchbound::General::GameScene::Build(content);
        run.Step();
    }
    // Steps until the driver's start sequence has run.
    void Start(int columns, int rows, int groups = 3) {
        Build(columns, rows, groups);
        ASSERT_TRUE(run.Until([this] { return parts.Game->HasStarted(); }, 600));
    }

    ContainerGroup& Group(int i) { return *parts.GroupList.at(static_cast<std::size_t>(i)); }
    Tile& TileAt(int x, int y) { return *Clutchbound::Gameplay::GridManager::GetTile(x, y); }
    const ElementType* Weak() const { return content.Weak(); }
    const ElementType* Normal() const { return content.Normal(); }
    const ElementType* Strong() const { return content.Strong(); }

    // Gives group i a fresh nest of exactly these kinds.
    void Refill(int i, const Kinds& kinds) {
        Group(i).CreateContainer(kinds, false);
        run.Step();
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        engine::Vector3 s = parts.Camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    engine::Vector3 WorldOf(engine::Vector2 screen) const {
        engine::Vector3 w = parts.Camera->ScreenToWorldPoint({screen.x, screen.y, 10});
        return {w.x, w.y, 0};
    }
    // Where a press on group i lands: the middle of its touch area.
    engine::Vector2 PressPoint(int i) {
        engine::Vector3 p = Group(i).GetTransform().Position();
        engine::Vector2 offset = Group(i).Config().PointerPosition;
        return ScreenOf({p.x + offset.x, p.y + offset.y, 0});
    }

    // A player's drag of group i that ends with its pointer nest over the world
    // point `to`: press, move past the drag threshold, then (seeing where the
    // nest hangs under the finger) move on and release. Runs the frames.
    void DragTo(int i, engine::Vector3 to, int pointer = engine::EventSystem::kMousePointer) {
        engine::Vector2 press = PressPoint(i);
        events.PointerDown(pointer, press);
        events.PointerMove(pointer, press + engine::Vector2{0, 40});
        run.Step();
        engine::Vector3 hang = Group(i).GetTransform().Position() - WorldOf(press + engine::Vector2{0, 40});
        engine::Vector2 release = ScreenOf(to - hang);
        events.PointerMove(pointer, release);
        events.PointerUp(pointer, release);
        run.Step();
    }
    void DragToTile(int i, int x, int y) { DragTo(i, TileAt(x, y).GetTransform().Position()); }

    // The log without the lines of the platform services (haptics without a
    // device, the save file's wait).
    std::vector<std::string> BoardLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : log.Texts())
            if (line.rfind("Haptic", 0) != 0 && line != "Waiting Local DataManager...")
                lines.push_back(line);
        return lines;
    }

    bool firstPlay = false;
    TempDataFolder data;
    RealAssets assets;
    // Outlives the engine: the scene's objects refer to its egg kinds.
    Content content;
    engine::HeadlessRunner run{1};
    engine::EventSystem events{run.GetEngine()};
    engine::LogCapture log;
    Clutchbound::General::GameScene::Parts parts;
};

} // namespace testsupport
