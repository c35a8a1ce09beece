#include "Player.h"

#include "Minion.h"
#include "StageManager.h"
#include "core/FrameRoutineHelper.h"
#include "core/ReusedList.h"
#include "data/LocalDataManager.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/progress/UpgradeManager.h"

namespace Clutchbound::Gameplay {

using Brindlecap::BCHelpers::Methods::FrameRoutineHelper;
using Brindlecap::BCLocalDataManager::LocalDataManager;

namespace {

// Characters as 16-bit text units: a code point beyond the basic plane counts twice.
int Utf16Length(const std::string& text) {
    // Counts lead bytes of UTF-8 and skips continuation bytes (10xxxxxx). A two-byte letter counts
    // 1; a four-byte emoji, with a lead byte of F0 or above, counts 2.
    int units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80)
            continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

void Player::SetSpeech(engine::GameObject* bubble, engine::TextMesh* text) {
    _speechBubble = bubble;
    _speechText = text;
    if (bubble)
        bubble->SetActive(false);
}

int Player::HeathBoost() const {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    // Rounded by the same rule as the minions' boosts, but at the king's own rates and without a
    // check of the side.
    return Minion::Boost(upgrades ? upgrades->PlayerHealthBoostRate() : 0, Config()->Health());
}

int Player::DamageBoost() const {
    const UpgradeManager* upgrades = UpgradeManager::Instance();
    return Minion::Boost(upgrades ? upgrades->PlayerDamageBoostRate() : 0, Config()->Damage());
}

void Player::Start() {
    StartRoutine(StartUp());
}

engine::Routine Player::StartUp() {
    // The boosts read the saved upgrade counts. A stage without a save
    // manager (the battle lab) has nothing to wait for.
    if (LocalDataManager::Instance())
        co_await LocalDataManager::Wait();
    // Initialize gets a plain pointer; the shared pointer in _playerConfig keeps the record alive
    // behind it.
    if (_playerConfig)
        Initialize(_playerConfig.get());
}

void Player::OnDie() {
    StageManager* stage = StageManager::Instance();
    // The king's death is announced with 0 coins, before the common death handling.
    if (stage)
        stage->UnitDied().Invoke(*this, 0);
    // 1.
    Unit::OnDie();
    // 2.
    engine::Time::SetTimeScale(kDeathTimeScale);
    // 3. On the driver: the king's own routines are stopped.
    if (stage) {
        engine::Ref<StageManager> ref(stage);
        stage->DriverHost().StartRoutine(FrameRoutineHelper::DoAfterSeconds(kEndDelay, [ref] {
            if (StageManager* alive = ref.Get())
                alive->OnGameEnd(false);
        }));
    }
}

float Player::HoldSeconds(const std::string& text) {
    return kMinHoldSeconds + static_cast<float>(Utf16Length(text)) / kReadCharactersPerSecond;
}

engine::RoutineHandle Player::Talk(std::string text) {
    StopRoutine(_talkRoutine);
    // The typing of a talk cut off must not write over the new line.
    _typing.Kill();
    _talkRoutine = StartRoutine(TalkRoutine(std::move(text)));
    return _talkRoutine;
}

void Player::SetOpacity(float opacity) {
    _opacity = opacity;
    engine::GameObject* bubble = _speechBubble.Get();
    if (!bubble)
        return;
    Brindlecap::BCHelpers::ReusedList<engine::Renderable*> parts;
    bubble->CollectComponentsInChildren(*parts, true);
    for (engine::Renderable* part : *parts) {
        engine::Color color = part->Color();
        color.a = opacity;
        part->SetColor(color);
    }
}

engine::Routine Player::TalkRoutine(std::string text) {
    engine::GameObject* bubble = _speechBubble.Get();
    engine::TextMesh* label = _speechText;
    if (!bubble || !label)
        co_return;
    // 1. The bubble takes the size of the whole line.
    bubble->SetActive(true);
    SetOpacity(0);
    label->SetAutoSize(true);
    label->SetSizingText(text); // kept while it types: the size never changes mid-line
    label->SetText(text);
    co_await engine::NextFrame{};
    // 2.
    label->SetText("  ");
    SetOpacity(1);
    co_await engine::NextFrame{};
    // 3.
    const float seconds = static_cast<float>(Utf16Length(text)) / kCharactersPerSecond;
    _typing =
        engine::Tweens::Text([label] { return label->GetText(); },
                             [label](const std::string& shown) { label->SetText(shown); }, text, seconds);
    _typing.SetEase(engine::Ease::Linear).SetTarget(label);
    co_await _typing.WaitForCompletion();
    // 4. Long enough to read the whole line once it stands there.
    co_await engine::TimedWait{HoldSeconds(text)};
    // 5.
    label->SetAutoSize(false);
    label->SetSizingText({});
    bubble->SetActive(false);
}

} // namespace Clutchbound::Gameplay
