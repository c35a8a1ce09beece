#pragma once
// The king: stands at his place, fights the enemies that come within his
// reach, grows with the king upgrades, speaks in a speech bubble, and ends
// the play when he dies.
#include "Unit.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class TextMesh;
} // namespace engine

namespace Clutchbound::Gameplay {

class Player : public Unit {
public:
    // The king's record, set on his scene object.
    void SetConfig(std::shared_ptr<const PlayerConfig> config) { _playerConfig = std::move(config); }
    const std::shared_ptr<const PlayerConfig>& PlayerRecord() const { return _playerConfig; }
    // The bubble (an object whose sprites fade together) and the text in it.
    void SetSpeech(engine::GameObject* bubble, engine::TextMesh* text);
    engine::GameObject* speechBubble() const { return _speechBubble.Get(); }
    engine::TextMesh* speechText() const { return _speechText; }
    // The bubble's opacity, 0..1.
    float SpeechOpacity() const { return _opacity; }

    int HeathBoost() const override;
    int DamageBoost() const override;
    void OnDie() override;

    // Types text out at 20 characters per second, keeps it HoldSeconds, then
    // hides the bubble; cuts off a talk still running. Callers may wait on it.
    engine::RoutineHandle Talk(std::string text);
    bool IsTalking() const { return _talkRoutine.IsRunning(); }
    static constexpr float kCharactersPerSecond = 20;
    // A typed line stands 2 s plus the time to read it at 20 characters a second.
    static constexpr float kMinHoldSeconds = 2;
    static constexpr float kReadCharactersPerSecond = 20;
    static float HoldSeconds(const std::string& text);
    // Game time after the king's death until the play ends, at time scale 0.2.
    static constexpr float kEndDelay = 0.4f;
    static constexpr float kDeathTimeScale = 0.2f;

protected:
    void Start() override;

private:
    engine::Routine StartUp();
    engine::Routine TalkRoutine(std::string text);
    void SetOpacity(float opacity);

    std::shared_ptr<const PlayerConfig> _playerConfig;
    engine::Ref<engine::GameObject> _speechBubble;
    engine::TextMesh* _speechText = nullptr;
    float _opacity = 0;
    engine::RoutineHandle _talkRoutine;
    engine::Tween _typing; // the running typing, cut off with its talk
};

} // namespace Clutchbound::Gameplay
