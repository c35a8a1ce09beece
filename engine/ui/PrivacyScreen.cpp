/*
 * Builds a modal panel in code that shows the privacy statement, switches analytics recording on
 * or off and deletes the recorded file. Open creates the canvas object, Build adds the parts and
 * wires the buttons, and Update lays them out again when the card's height changes. One shared
 * reference names the open screen, and Current treats a screen that is closing as not open.
 * Closing gives up the back key and that reference at once, then fades the picture out and
 * destroys the object.
 */
#include "engine/ui/PrivacyScreen.h"

#include "engine/base/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace {

// Set by Open, and cleared when closing starts or when the screen is destroyed without a close.
Ref<PrivacyScreen>& OpenScreen() {
    static Ref<PrivacyScreen> open;
    return open;
}

constexpr float kFadeSeconds = 0.2f;

// Canvas units (the 1080-wide reference).
constexpr float kCardMarginX = 40, kCardMarginY = 60;
constexpr float kPadding = 56;
constexpr float kTitleHeight = 150;
constexpr float kButtonHeight = 140, kButtonGap = 28;
constexpr float kStatementMinSize = 24, kStatementMaxSize = 44;
constexpr float kTitleSize = 96, kButtonTextSize = 54;
// The card's height on the 1080 x 1920 reference screen.
constexpr float kReferenceCardHeight = 1920 - 2 * kCardMarginY;

constexpr Color kBackdrop{0, 0, 0, 0.72f};
constexpr Color kCard{0.97f, 0.96f, 0.93f, 1};
constexpr Color kInk{0.12f, 0.13f, 0.16f, 1};
constexpr Color kOn{0.18f, 0.52f, 0.28f, 1};
constexpr Color kOff{0.68f, 0.2f, 0.18f, 1};
constexpr Color kQuiet{0.84f, 0.84f, 0.86f, 1};
constexpr Color kCloseFace{0.2f, 0.33f, 0.52f, 1};

// A white rounded rectangle drawn sliced: the Image's colour paints it.
const std::shared_ptr<Sprite>& RoundedBox() {
    // Made on first use and shared by every box. If the sprite cannot be made, the null is kept
    // and the Image draws a plain rectangle instead.
    static const std::shared_ptr<Sprite> box = [] {
        auto s = Sprite::FromSvg("privacy/rounded_box",
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"96\" "
                                 "viewBox=\"0 0 96 96\"><rect x=\"0\" y=\"0\" width=\"96\" height=\"96\" "
                                 "rx=\"30\" ry=\"30\" fill=\"#ffffff\"/></svg>");
        // The 36 pixel border is wider than the 30 pixel corner radius, so the curves lie wholly
        // in the corner pieces and are not stretched.
        if (s)
            s->SetBorder({36, 36, 36, 36});
        return s;
    }();
    return box;
}

void AddBox(RectTransform* rt, Color color, float cornerScale = 1) {
    auto* image = rt->GetGameObject().AddComponent<Image>();
    image->SetSprite(RoundedBox());
    image->SetType(Image::Type::Sliced);
    // The Image divides its border size by this multiplier, so the inverse makes corners grow with
    // cornerScale: 1.4 draws them 1.4 times as large.
    image->SetPixelsPerUnitMultiplier(1 / cornerScale);
    image->SetColor(color);
}

Text* AddText(RectTransform* rt, const std::string& text, float maxSize, TextAlignment alignment,
              Color color) {
    auto* t = rt->GetGameObject().AddComponent<Text>();
    t->SetText(text);
    t->SetAutoSize(true);
    // The maximum and the size are set together here and in Layout, so the text starts from its
    // largest allowed size.
    t->SetFontSizeMax(maxSize);
    t->SetFontSize(maxSize);
    t->SetAlignment(alignment);
    t->SetColor(color);
    // Otherwise a caption would catch the pointer in front of its button's box.
    t->SetRaycastTarget(false);
    return t;
}

// A full-width button along the card's bottom (Layout places it); label is
// its caption's Text.
Button* AddButton(RectTransform* card, const std::string& name, const std::string& caption, Color face,
                  Color ink, Text** label) {
    RectTransform* rt = CreateUIObject(name, card);
    // Stretched along the card's bottom edge, so the offsets set by Layout are side margins and
    // heights above that edge.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    AddBox(rt, face);
    auto* button = rt->GetGameObject().AddComponent<Button>();
    RectTransform* labelRect = CreateUIObject("Label", rt);
    labelRect->SetInsets(30, 10, 30, 10);
    Text* text = AddText(labelRect, caption, kButtonTextSize, TextAlignment::Center, ink);
    text->SetFont(FontAsset::Load("DejaVuSans-Bold"));
    text->SetWordWrap(false);
    *label = text;
    return button;
}

} // namespace

// Returns the screen that is already open, if there is one. While an old screen is still fading
// out Current gives null, so a new one is built beside it.
PrivacyScreen* PrivacyScreen::Open() {
    if (PrivacyScreen* open = Current())
        return open;
    GameObject* go = GameObject::Create("Privacy Screen");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* screen = go->AddComponent<PrivacyScreen>();
    screen->Build();
    OpenScreen() = screen;
    return screen;
}

void PrivacyScreen::Close() {
    // Does nothing when no screen is open or it is already closing.
    if (PrivacyScreen* open = Current())
        open->BeginClose();
}

bool PrivacyScreen::IsOpen() {
    return Current() != nullptr;
}

// The reference alone is not enough: a screen on its way out must not be handed to callers as
// open.
PrivacyScreen* PrivacyScreen::Current() {
    PrivacyScreen* open = OpenScreen().Get();
    return open && !open->_closing && !open->IsDestroying() ? open : nullptr;
}

void PrivacyScreen::Build() {
    // Starts invisible so that the fade has something to bring in. The tween is kept because
    // BeginClose has to stop it if the screen closes early.
    _group = GetGameObject().AddComponent<CanvasGroup>();
    _group->SetAlpha(0);
    _fade = UITweens::Fade(*_group, 1, kFadeSeconds).SetUpdate(true);

    // Catches every pointer over the screen, so nothing behind reacts.
    RectTransform* backdrop = CreateUIObject("Backdrop", this);
    backdrop->SetInsets(0, 0, 0, 0);
    backdrop->GetGameObject().AddComponent<Image>()->SetColor(kBackdrop);

    // The backdrop hangs on the canvas itself and so also covers the margins outside the safe
    // area. This sibling is created after it, so the card draws on top.
    _safeArea = CreateUIObject("Safe Area", this);
    // Follows the safe area, which changes when the window is resized.
    _safeArea->GetGameObject().AddComponent<SafeAreaFit>();

    _card = CreateUIObject("Card", _safeArea);
    _card->SetInsets(kCardMarginX, kCardMarginY, kCardMarginX, kCardMarginY);
    AddBox(_card, kCard, 1.4f);

    _titleRect = CreateUIObject("Title", _card);
    // Anchored to the card's top edge, which is why Layout gives the title negative vertical
    // offsets.
    _titleRect->SetAnchors({0, 1}, {1, 1});
    _titleRect->SetPivot({0.5f, 1});
    _title = AddText(_titleRect, "Privacy", kTitleSize, TextAlignment::Center, kInk);
    _title->SetFont(FontAsset::Load("DejaVuSans-Bold"));

    // From the bottom: Close, Delete, the switch, then the statement above them.
    _close = AddButton(_card, "Close", "Close", kCloseFace, Color::White(), &_closeLabel);
    _delete = AddButton(_card, "Delete", "Delete recorded data", kQuiet, kInk, &_deleteLabel);
    // Its caption and colour follow the recording state.
    _switch = AddButton(_card, "Recording Switch", "", kOn, Color::White(), &_switchLabel);

    _statementRect = CreateUIObject("Statement", _card);
    _statement = AddText(_statementRect, "", kStatementMaxSize, TextAlignment::TopLeft, kInk);
    // Needs the title, the three buttons and the statement to exist already. Update corrects the
    // scale once it sees the card's real height.
    Layout(1);

    // The back key closes the screen while it is the newest panel.
    if (EventSystem* events = EventSystem::Current()) {
        // Remembered so that the handler is later removed from the same event system it was added
        // to.
        _events = events;
        // The handler captures this, so ReleaseBackKey has to take it off before the screen goes
        // away.
        _backHandler = events->AddBackHandler([this] {
            if (_closing)
                return false;
            Close();
            return true;
        });
    }

    _switch->OnClick().Add([this] { ToggleRecording(); });
    _delete->OnClick().Add([this] { DeleteData(); });
    _close->OnClick().Add([] { Close(); });
    // Fills in the switch caption and the statement, which were created empty.
    ShowRecordingState();
}

void PrivacyScreen::OnDestroy() {
    // Clears the reference only if it still names this screen: a newer one may have been opened
    // while this one was fading out.
    if (OpenScreen() == this)
        OpenScreen().Reset();
    ReleaseBackKey();
}

// Runs both when closing starts and on destruction; the null _events makes the second call do
// nothing. The handler id means something only to the event system that issued it, so it is not
// used on another one.
void PrivacyScreen::ReleaseBackKey() {
    if (_events && EventSystem::Current() == _events)
        _events->RemoveBackHandler(_backHandler);
    _events = nullptr;
}

void PrivacyScreen::Update() {
    // A card shorter than a phone's (a 3:4 tablet) shrinks its title, buttons
    // and text together; otherwise the statement alone would shrink to small
    // print under a phone-sized title.
    const float scale = std::clamp(_card->Size().y / kReferenceCardHeight, 0.5f, 1.0f);
    // The card is 1800 units high on the reference screen, giving scale 1. On a 3:4 screen without
    // safe area margins it is 1440 - 120 = 1320 units, giving about 0.73; at 900 or less the scale
    // stays at 0.5. The same height gives exactly the same float, so the layout is redone only on
    // a change.
    if (scale != _layoutScale)
        Layout(scale);
}

// Places the parts from both ends of the card and leaves the statement what remains. Heights, gaps
// and font sizes follow scale, while the side margins stay fixed because the card's width does not
// shrink with its height.
void PrivacyScreen::Layout(float scale) {
    _layoutScale = scale;
    const float padding = kPadding * scale, title = kTitleHeight * scale;
    const float button = kButtonHeight * scale, gap = kButtonGap * scale;
    _titleRect->SetOffsetMin({kPadding, -padding - title});
    _titleRect->SetOffsetMax({-kPadding, -padding});
    _title->SetFontSizeMax(kTitleSize * scale);
    _title->SetFontSize(kTitleSize * scale);
    // Stacks upward from the card's bottom edge. At scale 1 Close spans 56 to 196, Delete 224 to
    // 364 and the switch 392 to 532, which leaves bottom at 560.
    float bottom = padding;
    for (auto [b, label] :
         {std::pair{_close, _closeLabel}, {_delete, _deleteLabel}, {_switch, _switchLabel}}) {
        auto* rt = b->GetComponent<RectTransform>();
        rt->SetOffsetMin({kPadding, bottom});
        rt->SetOffsetMax({-kPadding, bottom + button});
        label->SetFontSizeMax(kButtonTextSize * scale);
        label->SetFontSize(kButtonTextSize * scale);
        bottom += button + gap;
    }
    // At scale 1 the statement starts 576 above the card's bottom and ends 56 + 150 + 24 = 230
    // below its top.
    _statementRect->SetInsets(kPadding + 8, bottom + 16 * scale, kPadding + 8, padding + title + 24 * scale);
    _statement->SetFontSizeMax(kStatementMaxSize * scale);
    _statement->SetFontSize(kStatementMaxSize * scale);
    // The smallest size shrinks too, so that a long statement can still be fitted on a short card.
    _statement->SetFontSizeMin(kStatementMinSize * scale);
}

void PrivacyScreen::ShowRecordingState() {
    // Asks Analytics each time instead of keeping a copy, so the panel shows the state in force
    // even when saving it failed.
    bool recording = Analytics::IsRecording();
    _switchLabel->SetText(recording ? "Recording: On" : "Recording: Off");
    if (auto* face = _switch->GetComponent<Image>())
        face->SetColor(recording ? kOn : kOff);
    // The file's path is one long word; the text layout breaks it before a '/'.
    std::string text = Analytics::PrivacyStatement();
    if (_choiceUnsaved)
        text += "\n\nThis choice could not be saved (the data folder cannot be written): it holds until "
                "the game closes.";
    _statement->SetText(text);
}

void PrivacyScreen::ToggleRecording() {
    // SetRecording's result tells whether the choice was stored; a false one adds the note to the
    // statement. A later successful toggle removes the note again.
    _choiceUnsaved = !Analytics::SetRecording(!Analytics::IsRecording());
    ShowRecordingState();
}

void PrivacyScreen::DeleteData() {
    // The outcome replaces the button's own caption and stays there until the next press or a
    // newly opened screen.
    if (Analytics::DeleteRecordedFile()) {
        _deleteLabel->SetText("Recorded data deleted");
    } else {
        Log::Warning("Could not delete " + Analytics::FilePath());
        _deleteLabel->SetText("Could not delete the data");
    }
}

void PrivacyScreen::BeginClose() {
    // Set before anything else, so that from here on Current no longer returns this screen and a
    // second Close cannot start another fade.
    _closing = true;
    ReleaseBackKey();
    // Lets Open build a new screen at once instead of waiting for the fade to end.
    OpenScreen().Reset();
    // Lets pointers through at once; the picture fades on unscaled time.
    _group->SetInteractable(false);
    _group->SetBlocksRaycasts(false);
    // The callback holds a reference to the object rather than this, since something else may
    // destroy the screen before the fade ends.
    Ref<GameObject> self(&GetGameObject());
    // A fade-in that is still running would go on changing the same alpha against the fade-out.
    _fade.Kill();
    _fade = UITweens::Fade(*_group, 0, kFadeSeconds).SetUpdate(true).OnComplete([self] {
        if (self)
            Destroy(self.Get());
    });
    // Listeners hear of the close when the fade starts, not when it ends. It comes last, with the
    // shared reference already cleared, so a listener that calls Open gets a new screen.
    _onClosed.Invoke();
}

} // namespace engine
