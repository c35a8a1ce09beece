/*
 * Builds the play screen's user interface in code and wires it together. GameScreen::Build makes
 * one canvas with a safe-area child, then fills that child back to front: the top bar and banners,
 * the save notice, the dimmed background, and last the panels that open over it. Small helpers
 * place rectangles, images, texts and buttons, and one builder per panel or banner adds its
 * component and hands it the pieces it drives. GameUIManager finally receives pointers to what was
 * built, so the elements must exist before its setters run. Panels, pop-up and banners start
 * hidden, by an inactive object, an alpha of 0 or an empty text.
 */
#include "scenes/GameScreen.h"

#include "core/SafeArea.h"
#include "engine/audio/SoundManager.h"
#include "engine/content/Content.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/SortingLayers.h"
#include "game/stage/FighterTemplate.h"
#include "game/ui/Combo.h"
#include "game/ui/CurrencyInfo.h"
#include "game/ui/CurrencyInfoLayout.h"
#include "game/ui/GamePanels.h"
#include "game/ui/GameSettingsPanel.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/GameUpgradeField.h"
#include "game/ui/LevelBar.h"
#include "game/ui/LevelClearedBanner.h"
#include "game/ui/NewEgg.h"
#include "game/ui/PlayStatsTable.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsManager.h"
#include "game/ui/TextShadow.h"
#include "scenes/VolumeRows.h"

#include <string>

namespace Clutchbound::General {

using namespace Clutchbound::Gameplay;
using engine::RectTransform;
using engine::TextAlignment;
using engine::Vector2;

namespace {

// Text colour for writing on the light cards; the green and red inks below go with the on and off
// looks of the settings toggles.
const engine::Color kInk{0.23f, 0.14f, 0.06f, 1};
const engine::Color kGreenInk{0.06f, 0.30f, 0.09f, 1};
const engine::Color kRedInk{0.45f, 0.07f, 0.05f, 1};

// The font AddText gives its labels. Longer body texts replace it with the default font
// afterwards.
std::shared_ptr<engine::FontAsset> Bold() {
    return engine::FontAsset::Load("DejaVuSans-Bold");
}

// An element pinned at an anchor point of its parent.
RectTransform* Place(const std::string& name, engine::Component* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    // One point serves as both anchors and as the pivot, so position is the distance between that
    // point of the parent and the same point of the element, with y upwards. Anchor {1, 1},
    // position {-30, -30} and size {150, 150} put the right and top edges 30 inside the parent's
    // corner. Because the two anchors coincide, the size delta is the plain size.
    RectTransform* rect = engine::CreateUIObject(name, parent);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// Sliced is for sprites stretched to sizes other than their own, such as cards, bars and buttons:
// the borders keep their thickness. The image is returned so that a caller can switch off its
// raycast target or keep its aspect.
engine::Image* AddImage(RectTransform* rect, const std::string& sprite, bool sliced = false) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    if (sliced)
        image->SetType(engine::Image::Type::Sliced);
    return image;
}

// The label becomes a child stretched over its parent, so the parent's rectangle is the text box.
// A caller that needs a box of its own size passes a rectangle from Place.
engine::Text* AddText(engine::Component* parent, const std::string& name, const std::string& text, float size,
                      engine::Color color, TextAlignment alignment = TextAlignment::Center) {
    RectTransform* rect = engine::CreateUIObject(name, parent);
    rect->SetInsets(0, 0, 0, 0);
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFont(Bold());
    label->SetColor(color);
    label->SetAlignment(alignment);
    // Labels lie on top of buttons; as raycast targets they would take the press meant for the
    // button below.
    label->SetRaycastTarget(false);
    return label;
}

// The image goes on the button's own object and gives it its press area. The click sound is
// attached here, so a button built without this helper, like the exit background in Build, gets no
// sound from it.
engine::Button* AddButton(RectTransform* rect, const std::string& sprite) {
    AddImage(rect, sprite, true);
    auto* button = rect->GetGameObject().AddComponent<engine::Button>();
    button->OnClick().Add([] { engine::SoundManager::Play("ui_click", 1, engine::SoundTrack::UI); });
    return button;
}

// A card in the middle of the safe area, hidden until opened.
template <typename Panel>
Panel* AddPanel(const std::string& name, RectTransform* safe, Vector2 size, const std::string& title) {
    // The title's box is 120 narrower than the card, which leaves 60 free on either side: a 920
    // wide card has an 800 wide title. The caller goes on filling the card after this returns,
    // while it is already inactive, and finds the rectangle again through the panel component.
    RectTransform* card = Place(name, safe, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(card, "ui/panel", true);
    RectTransform* heading = Place("Title", card, {0.5f, 1}, {0, -50}, {size.x - 120, 120});
    AddText(heading, "Text", title, 76, kInk);
    auto* panel = card->GetGameObject().AddComponent<Panel>();
    card->GetGameObject().SetActive(false);
    return panel;
}

// A wide button at the card's bottom with its label.
engine::Button* AddWideButton(RectTransform* card, const std::string& name, const std::string& label,
                              const std::string& sprite, float y) {
    // y is the gap between the card's bottom edge and the button's bottom edge, since the pivot is
    // at the bottom. A button at 70 ends at 70 + 170 = 240, so one above it needs a larger y than
    // that; the settings card uses 290.
    RectTransform* rect = Place(name, card, {0.5f, 0}, {0, y}, {720, 170});
    engine::Button* button = AddButton(rect, sprite);
    AddText(rect, "Label", label, 64, engine::Color::White());
    return button;
}

// Builds the pause card. The sprites and fonts for both states and the pointers to the rows'
// elements are gathered in parts, which goes to the panel in one call at the end.
GameSettingsPanel* BuildSettings(RectTransform* safe) {
    auto* panel = AddPanel<GameSettingsPanel>("Settings Panel", safe, {920, 1580}, "Paused");
    RectTransform* card = panel->GetComponent<RectTransform>();
    GameSettingsPanel::Parts parts;
    parts.greenFont = {Bold(), kGreenInk};
    parts.redFont = {Bold(), kRedInk};
    parts.greenButton = engine::Sprite::Load("ui/button_green");
    parts.redButton = engine::Sprite::Load("ui/button_red");
    parts.musicOnSprite = engine::Sprite::Load("ui/music_on");
    parts.musicOffSprite = engine::Sprite::Load("ui/music_off");
    parts.hapticOnSprite = engine::Sprite::Load("ui/vibration_on");
    parts.hapticOffSprite = engine::Sprite::Load("ui/vibration_off");
    // Builds one toggle row and writes the elements it made into the caller's pointers, which are
    // fields of parts. The rows differ only in name, label, height and the fields they fill; the
    // icon, green button and ON are the same starting look for the three rows, whatever the stored
    // setting is.
    auto row = [&](const std::string& name, const std::string& label, float y, engine::Button*& button,
                   engine::Image*& icon, engine::Text*& text, engine::Text*& state) {
        RectTransform* rowRect = Place(name, card, {0.5f, 1}, {0, y}, {760, 170});
        icon = AddImage(Place("Icon", rowRect, {0, 0.5f}, {0, 0}, {130, 130}), "ui/music_on");
        icon->SetPreserveAspect(true);
        icon->SetRaycastTarget(false);
        text = AddText(Place("Label", rowRect, {0, 0.5f}, {160, 0}, {330, 130}), "Text", label, 60, kInk,
                       TextAlignment::Left);
        RectTransform* toggle = Place("Toggle", rowRect, {1, 0.5f}, {0, 0}, {250, 150});
        button = AddButton(toggle, "ui/button_green");
        state = AddText(toggle, "State", "ON", 60, kGreenInk);
    };
    // This row reaches from 190 to 190 + 170 = 360 below the card's top, and the vibration row
    // starts at 630. The volume rows go into the space between, so moving either row means
    // checking theirs as well.
    row("Music", "Music", -190, parts.musicButton, parts.musicSettings, parts.musicText,
        parts.musicOnOFFText);
    AddVolumeRows(card, 385, 505, 760, kInk);
    row("Vibration", "Vibration", -630, parts.hapticButton, parts.hapticSettings, parts.hapticText,
        parts.hapticOnOFFText);
    parts.hintSprite = engine::Sprite::Load("ui/tutorial_hand");
    // Starts 10 below the vibration row, which ends at 630 + 170 = 800, and ends at 980. The
    // privacy button's top edge is at 1580 - 290 - 170 = 1120, which leaves 140 before it.
    row("Hints", "Hints", -810, parts.hintButton, parts.hintSettings, parts.hintText, parts.hintOnOFFText);
    parts.privacyPolicyButton = AddWideButton(card, "Privacy Button", "Privacy", "ui/button_grey", 290);
    parts.returnButton = AddWideButton(card, "Return Button", "Resume", "ui/button_gold", 70);
    // Must come after the rows, which fill in the pointers, and parts must not be read after the
    // move.
    panel->SetParts(std::move(parts));
    return panel;
}

// One line of the upgrade card: icon, name, bonus and a buy button with its price. name is both
// the object's name and the text shown, while type tells the field which upgrade it stands for.
GameUpgradeField* BuildUpgradeRow(RectTransform* card, const std::string& name, const std::string& icon,
                                  UpgradeManager::UpgradeType type, float y) {
    RectTransform* rowRect = Place(name, card, {0.5f, 1}, {0, y}, {800, 200});
    AddImage(rowRect, "ui/level_bar", true)->SetRaycastTarget(false);
    AddImage(Place("Icon", rowRect, {0, 0.5f}, {20, 0}, {140, 140}), icon)->SetRaycastTarget(false);
    AddText(Place("Name", rowRect, {0, 0.5f}, {180, 30}, {300, 80}), "Text", name, 50, engine::Color::White(),
            TextAlignment::Left);
    engine::Text* value = AddText(Place("Value", rowRect, {0, 0.5f}, {180, -40}, {300, 80}), "Text", "+0%",
                                  54, engine::Color{1, 0.84f, 0.36f, 1}, TextAlignment::Left);
    RectTransform* buy = Place("Buy Button", rowRect, {1, 0.5f}, {-20, 0}, {280, 160});
    engine::Button* button = AddButton(buy, "ui/button_green");
    AddImage(Place("Coin", buy, {0, 0.5f}, {28, 4}, {76, 76}), "ui/coin_small")->SetRaycastTarget(false);
    // Right of the coin (which ends at 104): a price of four or more digits
    // shrinks to fit instead of running under the coin.
    RectTransform* costRect = Place("Cost", buy, {1, 0.5f}, {-18, 4}, {150, 120});
    // The text sits on the cost rectangle itself, not on a stretched child as with AddText.
    // Measured from the button's left edge, the box runs from 280 - 18 - 150 = 112 to 262, so it
    // stays 8 clear of the coin.
    auto* cost = costRect->GetGameObject().AddComponent<engine::Text>();
    cost->SetText("1");
    cost->SetFontSize(64);
    // Without wrapping, a long price has to shrink within the 24 to 64 range; with it, the price
    // could break onto a second line.
    cost->SetWordWrap(false);
    cost->SetAutoSize(true);
    cost->SetFontSizeMin(24);
    cost->SetFontSizeMax(64);
    cost->SetFont(Bold());
    cost->SetAlignment(TextAlignment::Center);
    cost->SetRaycastTarget(false);
    auto* field = rowRect->GetGameObject().AddComponent<GameUpgradeField>();
    field->SetButton(button);
    field->SetValueText(value);
    field->SetCostText(cost);
    field->SetUpgradeType(type);
    return field;
}

GameUpgradePanel* BuildUpgrades(RectTransform* safe) {
    auto* panel = AddPanel<GameUpgradePanel>("Upgrade Panel", safe, {940, 1180}, "Upgrades");
    RectTransform* card = panel->GetComponent<RectTransform>();
    using Type = UpgradeManager::UpgradeType;
    // A braced list is evaluated from left to right, so the rows are made in the order they are
    // written. They are 220 apart and 200 tall, which leaves 20 between them; the last ends at
    // 840, and the return button's top edge is at 1180 - 70 - 170 = 940.
    panel->SetUpgradeFields({BuildUpgradeRow(card, "Refill", "ui/refresh", Type::RefreshRate, -200),
                             BuildUpgradeRow(card, "Health", "ui/health", Type::MinionHealth, -420),
                             BuildUpgradeRow(card, "Damage", "ui/damage", Type::MinionDamage, -640)});
    // The two looks of a buy button: green and grey sprites, white and red price text.
    panel->SetLooks(engine::Sprite::Load("ui/button_green"), engine::Sprite::Load("ui/button_grey"),
                    {Bold(), engine::Color::White()}, {Bold(), GameUpgradeField::kRed});
    panel->SetReturnButton(AddWideButton(card, "Return Button", "Continue", "ui/button_gold", 70));
    return panel;
}

// Works for a panel type that has SetRestartButton. The word template before GetComponent is
// needed because the panel's type depends on the template parameter.
template <typename Panel>
Panel* BuildRestart(RectTransform* safe, const std::string& name, const std::string& title,
                    const std::string& body, const std::string& action) {
    auto* panel = AddPanel<Panel>(name, safe, {920, 760}, title);
    RectTransform* card = panel->template GetComponent<RectTransform>();
    engine::Text* text =
        AddText(Place("Body", card, {0.5f, 1}, {0, -190}, {780, 260}), "Text", body, 50, kInk);
    // Replaces the bold font that AddText has just set.
    text->SetFont(engine::FontAsset::Default());
    panel->SetRestartButton(AddWideButton(card, "Restart Button", action, "ui/button_green", 70));
    return panel;
}

// The game-over panel: the numbers of the play under the title, a mark for
// a new best wave, then the usual line and the restart.
GameOverPanel* BuildGameOver(RectTransform* safe) {
    // Distances from the card's top: the rows start at kTop and follow each other without a gap,
    // so row 0 covers 350 to 406 and row 1 starts at 406. The new-best mark covers 258 to 334,
    // just above them.
    constexpr float kRow = 56, kTop = 350, kWidth = 740;
    auto* panel = AddPanel<GameOverPanel>("Game Over Panel", safe, {920, 1340}, "The king has fallen");
    RectTransform* card = panel->GetComponent<RectTransform>();
    RectTransform* mark = Place("New Best", card, {0.5f, 1}, {0, -258}, {520, 76});
    AddImage(mark, "ui/button_gold", true)->SetRaycastTarget(false);
    AddText(mark, "Text", "New best wave!", 44, engine::Color::White());
    // Hidden at first; the table gets the object below so that it can show the mark.
    mark->GetGameObject().SetActive(false);
    auto* table = card->GetGameObject().AddComponent<PlayStatsTable>();
    table->SetNewBestMark(&mark->GetGameObject());
    // Counts through the enum's values, so the rows have to stay numbered from 0 without gaps,
    // with RowCount last.
    for (int i = 0; i < PlayStatsTable::RowCount; ++i) {
        const auto row = static_cast<PlayStatsTable::Row>(i);
        const bool kinds = row == PlayStatsTable::AlliesByKind; // a smaller line under the allies' count
        // Label and value both stretch over the whole line, one aligned left and the other right,
        // so a long label and a long value share the same 740 units and can meet.
        RectTransform* line = Place(std::string("Row ") + std::to_string(i), card, {0.5f, 1},
                                    {0, -(kTop + kRow * i)}, {kWidth, kRow});
        AddText(line, "Label", PlayStatsTable::Label(row), 42, kInk, TextAlignment::Left)
            ->SetFont(engine::FontAsset::Default());
        engine::Text* value =
            AddText(line, "Value", "0", kinds ? 34 : 42, kinds ? engine::Color{0.42f, 0.30f, 0.18f, 1} : kInk,
                    TextAlignment::Right);
        table->SetValueText(row, value);
    }
    // Placed from the row count, so it moves down when a row is added. With n rows its box ends at
    // 350 + 56n + 10 + 120, and the button's top edge is at 1340 - 240 = 1100: 11 rows end at 1096
    // and still fit, while 12 end at 1152 and run into the button, so the card must grow then.
    engine::Text* text =
        AddText(Place("Body", card, {0.5f, 1},
                      {0, -(kTop + kRow * static_cast<float>(PlayStatsTable::RowCount) + 10)}, {780, 120}),
                "Text", "Your coins and upgrades are kept.", 46, kInk);
    text->SetFont(engine::FontAsset::Default());
    panel->SetRestartButton(AddWideButton(card, "Restart Button", "Play again", "ui/button_green", 70));
    return panel;
}

LevelBar* BuildLevelBar(RectTransform* safe) {
    RectTransform* bar = Place("Level Bar", safe, {0, 1}, {36, -170}, {480, 90});
    AddImage(bar, "ui/level_bar", true)->SetRaycastTarget(false);
    // The order weak, normal, strong must match the arguments of SetTexts below, since the texts
    // are stored by the same index.
    const char* eggs[] = {"board/egg_weak", "board/egg_normal", "board/egg_strong"};
    engine::Text* texts[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The slots start at 30, 180 and 330 and are 130 wide, so the last ends at 460 inside the
        // 480 wide bar. Within a slot the egg takes 0 to 64 and the number 70 to 130.
        RectTransform* slot =
            Place("Egg " + std::to_string(i + 1), bar, {0, 0.5f}, {30.0f + 150.0f * i, 0}, {130, 80});
        AddImage(Place("Egg", slot, {0, 0.5f}, {0, 0}, {64, 64}), eggs[i])->SetPreserveAspect(true);
        texts[i] = AddText(Place("Level", slot, {1, 0.5f}, {0, 0}, {60, 70}), "Text", "", 48,
                           engine::Color::White());
    }
    // The positive offset pushes the badge 20 beyond the bar's top right corner.
    engine::Image* badge = AddImage(Place("Reward Badge", bar, {1, 1}, {20, 20}, {70, 70}), "ui/badge");
    auto* levels = bar->GetGameObject().AddComponent<LevelBar>();
    levels->SetTexts(texts[0], texts[1], texts[2]);
    levels->SetRewardBadge(badge);
    return levels;
}

// The banner of a cleared level, under the wave banner, and its confetti:
// a world emitter on a layer of its own above the stage's fighters.
LevelClearedBanner* BuildLevelCleared(RectTransform* safe) {
    RectTransform* rect = Place("Level Cleared Banner", safe, {0.5f, 1}, {0, -300}, {1080, 300});
    // The group fades the ribbon and both texts together through one alpha. It must not block
    // raycasts: the banner's object stays active at alpha 0 and would otherwise catch presses over
    // its area.
    auto* group = rect->GetGameObject().AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    auto* ribbon = rect->GetGameObject().AddComponent<engine::Image>();
    ribbon->SetColor({0.11f, 0.07f, 0.2f, 0.55f});
    ribbon->SetRaycastTarget(false);
    RectTransform* titleRect = Place("Title", rect, {0.5f, 1}, {0, -20}, {1040, 150});
    engine::Text* title = AddText(titleRect, "Text", LevelClearedBanner::kTitle, 104, {1, 0.85f, 0.35f, 1});
    RectTransform* lineRect = Place("Line", rect, {0.5f, 0}, {0, 25}, {1040, 100});
    // The line for loop 2 is only a starting text.
    engine::Text* line =
        AddText(lineRect, "Text", LevelClearedBanner::LoopLine(2), 50, engine::Color::White());

    // A static is initialised once, so the layers are not registered again when the screen is
    // rebuilt. The stage layer is registered first because the order of registration puts
    // Celebration above it; the comma expression keeps both calls in that order.
    static const bool layered = (engine::SortingLayer::Register(FighterTemplate::StageLayer()),
                                 engine::SortingLayer::Register("Celebration"), true);
    (void)layered;
    engine::GameObject* emitter = engine::GameObject::Create("Level Cleared Confetti");
    auto* confetti = emitter->AddComponent<engine::ParticleSystem>();
    // If the record does not load, the emitter keeps its default settings and the banner is still
    // built.
    if (std::optional<engine::ParticleSettings> settings =
            engine::LoadRecord<engine::ParticleSettings>("data/effects/level_cleared.json"))
        confetti->SetSettings(*settings);
    // Stop ends the emission and Clear removes particles already out, so no confetti shows before
    // the banner plays it.
    confetti->Stop();
    confetti->Clear();
    confetti->SetSortingLayerName("Celebration");

    auto* banner = rect->GetGameObject().AddComponent<LevelClearedBanner>();
    banner->SetParts({group, title, line, confetti});
    // Invisible but active, unlike the panels, which are hidden by deactivating their object.
    group->SetAlpha(0);
    return banner;
}

NewEgg* BuildNewEgg(RectTransform* safe) {
    RectTransform* popUp = Place("New Egg", safe, {0.5f, 0.5f}, {0, 200}, {420, 420});
    engine::Image* egg = AddImage(Place("Egg", popUp, {0.5f, 0.5f}, {0, 40}, {260, 260}), "board/egg_weak");
    egg->SetPreserveAspect(true);
    // Wider than the pop-up, so the ribbon sticks out by (520 - 420) / 2 = 50 on either side.
    RectTransform* ribbonRect = Place("Ribbon", popUp, {0.5f, 0}, {0, 0}, {520, 146});
    engine::Image* ribbon = AddImage(ribbonRect, "ui/ribbon");
    AddText(Place("Label", ribbonRect, {0.5f, 0.5f}, {0, 16}, {420, 100}), "Text", "New egg!", 56,
            engine::Color::White());
    auto* newEgg = popUp->GetGameObject().AddComponent<NewEgg>();
    newEgg->SetImages(egg, ribbon);
    popUp->GetGameObject().SetActive(false);
    return newEgg;
}

// Gives a recipe for a badge, not a badge. The sprite's name is captured by value because the
// recipe can run after this call has returned, when a reference to the argument would dangle. The
// badge is a world sprite on the active nest's layer, not an element of the canvas.
engine::Template Badge(const std::string& sprite) {
    return engine::Template("Combo Badge", [sprite](engine::GameObject& go) {
        auto* renderer = go.AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingLayerName(SortingLayerName(SortingLayers::ActiveNest));
    });
}

} // namespace

// Creates the canvas and everything on it, then the manager objects beside it. The order of the
// calls matters, because later siblings are drawn over earlier ones. The coin counter builds
// itself from its own layout record.
GameScreen::Parts GameScreen::Build(const CurrencyInfoLayout& coinCounter) {
    Parts parts;
    engine::GameObject* canvasObject = engine::GameObject::Create("Game UI");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(10);

    // Everything sits in the child that the canvas's SafeArea anchors to the
    // device's safe area.
    RectTransform* safe = engine::CreateUIObject("SafeArea", canvas);
    safe->SetInsets(0, 0, 0, 0);

    // The top bar: the coins on the left, big round buttons on the right.
    CurrencyInfo* coins = coinCounter.Build(*safe);
    RectTransform* pauseRect = Place("Pause Button", safe, {1, 1}, {-30, -30}, {150, 150});
    engine::Button* pause = AddButton(pauseRect, "ui/pause");
    // The pause button takes the 30 to 180 nearest the right edge; this one starts at 210, which
    // leaves a gap of 30.
    RectTransform* upgradeRect = Place("Upgrade Button", safe, {1, 1}, {-210, -30}, {150, 150});
    engine::Button* upgrade = AddButton(upgradeRect, "ui/upgrade");
    LevelBar* levelBar = BuildLevelBar(safe);

    RectTransform* bannerRect = Place("Wave Banner", safe, {0.5f, 1}, {0, -320}, {960, 140});
    // A dark copy behind, down and to the right: white letters on the pale sky.
    engine::Text* bannerShadow = AddText(bannerRect, "Shadow", "", 96, TextShadow::kDefaultColor);
    // Opposite values on opposite sides shift the box by 6 and 7 without changing its size, so the
    // copy is laid out exactly like the banner.
    bannerShadow->GetComponent<RectTransform>()->SetInsets(6, -7, -6, 7);
    engine::Text* banner = AddText(bannerRect, "Text", "", 96, engine::Color::White());
    // Hidden through its alpha until a wave is announced. The shadow takes this text as its
    // source, so it can be connected only once the banner exists.
    banner->SetAlpha(0);
    bannerShadow->GetGameObject().AddComponent<TextShadow>()->SetSource(banner);

    LevelClearedBanner* levelCleared = BuildLevelCleared(safe);
    NewEgg* newEgg = BuildNewEgg(safe);

    // A quiet line along the foot while saves fail, on a dim strip that
    // keeps it readable over the nests' row; hidden otherwise.
    RectTransform* noticeRect = Place("Save Notice", safe, {0.5f, 0}, {0, 0}, {1080, 46});
    RectTransform* strip = engine::CreateUIObject("Text", noticeRect);
    strip->SetInsets(0, 0, 0, 0);
    auto* dimStrip = strip->GetGameObject().AddComponent<engine::Image>();
    dimStrip->SetColor({0, 0, 0, 0.5f});
    dimStrip->SetRaycastTarget(false);
    engine::Text* notice = AddText(strip, "Label", "", 30, engine::Color::White());
    notice->SetWordWrap(false); // one line, smaller when long (a path)
    notice->SetAutoSize(true);
    notice->SetFontSizeMin(16);
    notice->SetFontSizeMax(30);
    // The component sits on the outer rectangle and gets the strip as a separate object, so hiding
    // the strip does not deactivate the component itself.
    noticeRect->GetGameObject().AddComponent<SaveNotice>()->SetText(notice, &strip->GetGameObject());

    // The dimmed background covers the whole screen, safe area or not: it
    // reaches past the safe area, and the canvas clips it to the screen. The
    // panels sit over it.
    constexpr float kPastSafeArea = -4000;
    // Made after the top bar and banners and before the panels: it covers the former, so their
    // buttons cannot be pressed through it, and stays behind the latter. The negative insets push
    // its edges outwards.
    RectTransform* dim = engine::CreateUIObject("Exit Background", safe);
    dim->SetInsets(kPastSafeArea, kPastSafeArea, kPastSafeArea, kPastSafeArea);
    // A plain colour: a stretched bitmap would be rasterised as large as the screen allows.
    // It dims the bars beside a landscape window's portrait view as well.
    auto* dimImage = dim->GetGameObject().AddComponent<engine::Image>();
    dimImage->SetColor({0, 0, 0, 0.62f});
    dimImage->SetSpansScreen(true);
    // Set up by hand because the whole screen serves as the button: a press scale of 1 and white
    // tints keep the dimming from shrinking or changing colour when it is pressed or disabled.
    auto* exit = dim->GetGameObject().AddComponent<engine::Button>();
    exit->SetPressScale(1);
    exit->SetPressedColor(engine::Color::White());
    exit->SetDisabledColor(engine::Color::White());
    dim->GetGameObject().SetActive(false);

    // A plain container without an image, so a press beside an open card can reach the exit
    // background behind it.
    RectTransform* panels = engine::CreateUIObject("Panels", safe);
    panels->SetInsets(0, 0, 0, 0);
    canvasObject->AddComponent<Brindlecap::BCHelpers::Component::UI::SafeArea>();
    GameSettingsPanel* settings = BuildSettings(panels);
    GameUpgradePanel* upgrades = BuildUpgrades(panels);
    auto* noMoves = BuildRestart<NoMovePanel>(
        panels, "No Moves Panel", "No moves left",
        "The board is full. Back to the last checkpoint, with a clear board.", "Restart");
    GameOverPanel* gameOver = BuildGameOver(panels);

    // The managers live on objects of their own outside the canvas. The setters below connect the
    // elements built above, so a new element has to be built before this point and passed on here.
    engine::GameObject* managers = engine::GameObject::Create("GameUIManager");
    parts.UI = managers->AddComponent<GameUIManager>();
    parts.UI->SetPanels(settings, upgrades, noMoves, gameOver);
    parts.UI->SetExitBackground(exit);
    parts.UI->SetCoinInfo(coins);
    parts.UI->SetNewEggPopUp(newEgg);
    parts.UI->SetLevelBarElement(levelBar);
    parts.UI->SetPauseButton(pause);
    parts.UI->SetUpgradeButton(upgrade);
    parts.UI->SetWaveInfo(banner);
    parts.UI->SetLevelClearedBanner(levelCleared);
    managers->AddComponent<SettingsManager>();

    parts.Combo = engine::GameObject::Create("Combo")->AddComponent<Combo>();
    // The place in this list is the badge's index, so changing the order changes which badge an
    // index gives.
    parts.Combo->SetComboList({Badge("ui/combo_star"), Badge("ui/combo_burst"), Badge("ui/combo_gem")});
    return parts;
}

} // namespace Clutchbound::General
