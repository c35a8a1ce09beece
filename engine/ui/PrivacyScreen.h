#pragma once
// The consent screen of the analytics service: a full-screen modal that says
// what is recorded and where (Analytics::PrivacyStatement), with a switch
// that stops or resumes the recording (remembered by Analytics), a button
// that deletes the recorded file, and a close button.
//
// It lives on a canvas of its own drawn over every other canvas; its dimmed
// backdrop catches every pointer (a tap on it does nothing), so nothing
// behind it can be touched while it is open. Its fades run on unscaled time, so it works while a panel
// holds the game's time scale at 0.
//
//   engine::PrivacyScreen::Open()->OnClosed().Add([] { ... });
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class Button;
class EventSystem;
class CanvasGroup;
class RectTransform;
class Text;

class PrivacyScreen : public Component {
public:
    // Above any canvas the game makes.
    static constexpr int kSortingOrder = 1000;

    // Opens the screen in the active scene and returns it. While one is
    // open, returns that one and changes nothing.
    static PrivacyScreen* Open();
    // Closes the open screen (it fades out and is destroyed); nothing when
    // none is open.
    static void Close();
    // False from the moment Close is called.
    static bool IsOpen();
    // The open screen, or null.
    static PrivacyScreen* Current();

    // Raised once, when Close runs (the close button calls it). A screen
    // destroyed with its scene closes silently.
    Event<>& OnClosed() { return _onClosed; }

    // Its parts, for the game's tests and layout checks.
    RectTransform* Card() const { return _card; }
    Text* Statement() const { return _statement; }
    Button* RecordingSwitch() const { return _switch; }
    Text* RecordingSwitchLabel() const { return _switchLabel; }
    Button* DeleteButton() const { return _delete; }
    Text* DeleteButtonLabel() const { return _deleteLabel; }
    Button* CloseButton() const { return _close; }

protected:
    void OnDestroy() override;
    void Update() override;

private:
    void Build();
    void ShowRecordingState();
    void ToggleRecording();
    void DeleteData();
    void BeginClose();
    void ReleaseBackKey();
    // Places the title, the buttons and the statement, scale times their phone sizes.
    void Layout(float scale);

    Event<> _onClosed;
    bool _closing = false;
    bool _choiceUnsaved = false; // the last switch could not be written to disk
    float _layoutScale = 1;
    RectTransform* _titleRect = nullptr;
    Text* _title = nullptr;
    RectTransform* _statementRect = nullptr;
    Text* _closeLabel = nullptr;
    EventSystem* _events = nullptr; // the one whose back key closes the screen
    int _backHandler = 0;
    Tween _fade;
    // On this object or its children: they live exactly as long as it does.
    CanvasGroup* _group = nullptr;
    RectTransform* _safeArea = nullptr;
    RectTransform* _card = nullptr;
    Text* _statement = nullptr;
    Button* _switch = nullptr;
    Text* _switchLabel = nullptr;
    Button* _delete = nullptr;
    Text* _deleteLabel = nullptr;
    Button* _close = nullptr;
};

} // namespace engine
