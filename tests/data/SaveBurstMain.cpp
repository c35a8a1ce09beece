// The child of the kill test: starts the save-data manager as the game does,
// prints "ready <coins>" once the record is loaded, then gains a coin and
// saves, over and over, until it is killed.
#include "data/LocalDataManager.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/content/Paths.h"
#include "engine/scene/GameObject.h"

#include <cstdio>

using Brindlecap::BCLocalDataManager::LocalDataManager;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_burst DATA_DIR\n");
        return 2;
    }
    engine::Paths::SetPersistentDataPath(argv[1]);
    engine::HeadlessRunner runner;
    auto* manager = engine::GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    runner.Step();
    auto* data = manager->UserData();
    std::printf("ready %d\n", data->Coins());
    std::fflush(stdout);
    for (;;) {
        data->GainCoins(1);
        data->SetLoopCount(data->Coins()); // two fields that must always agree on disk
        if (!manager->Save())
            return 1;
    }
}
