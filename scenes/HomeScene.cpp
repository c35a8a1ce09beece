/*
 * Puts the home scene together in code: camera, backdrop, three screens, footer, panels and the
 * manager that receives them. Register files Build under the scene's name. Build reads the game
 * content once and passes it to the shop and farm builders, which skip the parts that need it when
 * it is null. Small helpers create a rect and hang a picture, text or button on it; each screen
 * builder then adds its behaviour components and hands them those widgets. The order of building
 * sets what covers what: screens first, then the footer, then the dimmer and the panels over both.
 */
#include "scenes/HomeScene.h"

#include "core/SafeArea.h"
#include "core/ScreenManager.h"
#include "data/LocalDataManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/ElementType.h"
#include "game/stage/UnitConfig.h"
#include "game/ui/FarmScreen.h"
#include "game/ui/Footer.h"
#include "game/ui/Home.h"
#include "game/ui/HomeSettingsPanel.h"
#include "game/ui/HomeUIManager.h"
#include "game/ui/PlayTotals.h"
#include "game/ui/ResetProgressPopUp.h"
#include "game/ui/ShopScreen.h"
#include "scenes/Backdrop.h"
#include "scenes/GameScene.h"
#include "scenes/PortraitView.h"
#include "scenes/SceneIndex.h"
#include "scenes/VolumeRows.h"

namespace Clutchbound::General {

using namespace Clutchbound::Home;
using engine::RectTransform;

namespace {
// Dark lettering for the cards and the yellow buttons, and the title's shadow; kCream letters what
// stands outside the cards.
const engine::Color kInk{0.11f, 0.18f, 0.30f, 1};
const engine::Color kCream{0.96f, 0.95f, 0.90f, 1};
// The alpha of 0.6 leaves 40 percent of the screen behind a panel showing through.
const engine::Color kDim{0.04f, 0.07f, 0.12f, 0.6f};
// Read in two places that must agree: the footer's own height and the bottom inset that keeps
// every screen clear of it.
constexpr float kFooterHeight = 230;
// The face of a button that destroys something.
const char* const kDangerFace = "ui/button_red";

// The size is a delta on the span between the anchors. With equal anchors it is the plain size;
// with anchors stretched from 0 to 1 it is added to the parent's width, so -80 on a card 920 wide
// gives 840. Positions count upwards from the anchor, hence the negative y of everything hung from
// a top edge.
RectTransform* Ui(const std::string& name, engine::Component* parent, engine::Vector2 anchorMin,
                  engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
    RectTransform* rect = engine::CreateUIObject(name, parent);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

// The text is centred here, so a caller that wants it otherwise sets the alignment afterwards, as
// the farm's rows do.
engine::Text* Label(RectTransform* rect, const std::string& text, float size, engine::Color color,
                    bool bold = false) {
    auto* label = rect->GetGameObject().AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAlignment::Center);
    if (bold)
        label->SetFont(engine::FontAsset::Load("DejaVuSans-Bold"));
    return label;
}

// A sliced sprite stretches to the rect while its borders keep their shape, which suits plates and
// cards. Other sprites keep their aspect, so a rect of other proportions does not distort them.
engine::Image* Picture(RectTransform* rect, const std::string& sprite, bool sliced = false) {
    auto* image = rect->GetGameObject().AddComponent<engine::Image>();
    image->SetSprite(sprite);
    if (sliced)
        image->SetType(engine::Image::Type::Sliced);
    else
        image->SetPreserveAspect(true);
    return image;
}

// A yellow button with a label (or another face and ink); its text returned through label.
engine::Button* TextButton(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& text,
                           engine::Text** label = nullptr, const std::string& face = "home/button",
                           engine::Color ink = kInk) {
    RectTransform* rect = Ui(name, parent, anchor, anchor, position, size);
    Picture(rect, face, true);
    auto* button = rect->GetGameObject().AddComponent<engine::Button>();
    RectTransform* labelRect = engine::CreateUIObject("Label", rect);
    labelRect->SetInsets(24, 12, 24, 16);
    // The letters follow the button's height up to a cap of 64: a height of 150 gives 63, while
    // 190 would give 79.8 and is held at 64.
    engine::Text* t = Label(labelRect, text, std::min(64.0f, size.y * 0.42f), ink, true);
    if (label)
        *label = t;
    return button;
}

// Fills the safe area except for the footer's strip at the bottom, so anchors inside a screen are
// fractions of the height above the footer.
RectTransform* Screen(const std::string& name, RectTransform* safe) {
    RectTransform* screen = engine::CreateUIObject(name, safe);
    screen->SetInsets(0, kFooterHeight, 0, 0);
    return screen;
}

RectTransform* Card(const std::string& name, engine::Component* parent, engine::Vector2 anchor,
                    engine::Vector2 size) {
    RectTransform* card = Ui(name, parent, anchor, anchor, {0, 0}, size);
    Picture(card, "home/card", true);
    return card;
}

// The class is written with its full name because the using directive above makes a bare Home
// ambiguous between the namespace and the class inside it. The component comes back through the
// reference, its screen object as the result.
engine::GameObject* BuildHomeScreen(RectTransform* safe, Clutchbound::Home::Home*& home) {
    RectTransform* screen = Screen("Home Screen", safe);
    RectTransform* emblem = Ui("Title Emblem", screen, {0.5f, 0.66f}, {0.5f, 0.66f}, {0, 0}, {700, 566});
    Picture(emblem, "loading/title_emblem");
    // The same line is drawn twice: first in ink, 6 to the right and 8 down, then in cream on top,
    // which leaves the ink showing as a shadow. Swapping the passes would put the shadow over the
    // letters.
    for (int layer = 0; layer < 2; ++layer) {
        RectTransform* title = Ui(layer == 0 ? "Title Shadow" : "Title", screen, {0, 0.4f}, {1, 0.4f},
                                  layer == 0 ? engine::Vector2{6, -8} : engine::Vector2{0, 0}, {-80, 170});
        Label(title, "Clutchbound", 132, layer == 0 ? kInk : kCream, true);
    }
    // The records of the plays so far: the best wave under the title, the
    // totals under the play button.
    RectTransform* records = engine::CreateUIObject("Records", screen);
    records->SetInsets(0, 0, 0, 0);
    // Both texts start empty and are handed to PlayTotals, so the figures come from that component
    // and not from this builder.
    engine::Text* best =
        Label(Ui("Best Wave", records, {0, 0.315f}, {1, 0.315f}, {0, 0}, {-60, 70}), "", 56, kCream, true);
    engine::Text* totals =
        Label(Ui("Totals", records, {0, 0.075f}, {1, 0.075f}, {0, 0}, {-60, 150}), "", 36, kCream);
    records->GetGameObject().AddComponent<PlayTotals>()->SetTexts(best, totals);
    engine::Button* play = TextButton("Play Button", screen, {0.5f, 0.2f}, {0, 0}, {560, 190}, "Play");
    RectTransform* gear = Ui("Settings Button", screen, {1, 1}, {1, 1}, {-100, -100}, {130, 130});
    Picture(gear, "home/settings");
    engine::Button* settings = gear->GetGameObject().AddComponent<engine::Button>();
    home = screen->GetGameObject().AddComponent<Clutchbound::Home::Home>();
    home->SetButtons(play, settings);
    return &screen->GetGameObject();
}

// A dark plate under a screen's cream heading (height canvas units from the
// top), so that a cloud of the sky behind never swallows its letters.
void HeadingPlate(RectTransform* screen, float height) {
    // The offset puts the plate's top edge 40 below the screen's top. The shop's height of 270
    // therefore reaches from 40 to 310 and covers both the title (55 to 205) and the coins (205 to
    // 295); the farm's 180 ends at 220, just past its title.
    Picture(Ui("Heading Plate", screen, {0.5f, 1}, {0.5f, 1}, {0, -40 - height / 2}, {640, height}),
            "ui/level_bar", true)
        ->SetRaycastTarget(false);
}

// Without content the shop gets no config, but its lines and coin text are still created and
// handed over, so the component has its widgets in either case.
engine::GameObject* BuildShopScreen(RectTransform* safe, const GameScene::Content* content) {
    RectTransform* screen = Screen("Shop Screen", safe);
    HeadingPlate(screen, 270);
    Label(Ui("Title", screen, {0, 1}, {1, 1}, {0, -130}, {0, 150}), "Shop", 110, kCream, true);
    RectTransform* card = Card("Upgrades", screen, {0.5f, 0.5f}, {920, 860});
    auto* shop = screen->GetGameObject().AddComponent<ShopScreen>();
    if (content)
        shop->SetConfig(content->Upgrades);
    std::array<engine::Text*, ShopScreen::kRowCount> lines{};
    // Rows are 200 tall and 260 apart. The third spans 590 to 790 of the card's 860, so a fourth
    // row would need a taller card or a smaller step.
    for (int i = 0; i < ShopScreen::kRowCount; ++i)
        lines[static_cast<std::size_t>(i)] = Label(
            Ui("Upgrade " + std::to_string(i), card, {0, 1}, {1, 1}, {0, -170.0f - 260.0f * i}, {-80, 200}),
            "", 58, kInk);
    shop->SetLines(lines);
    shop->SetCoins(Label(Ui("Coins", screen, {0, 1}, {1, 1}, {0, -250}, {0, 90}), "", 60, kCream));
    RectTransform* note = Ui("Note", screen, {0, 0}, {1, 0}, {0, 120}, {-120, 110});
    Label(note, "Upgrades are bought between waves in the game.", 44, kCream)->SetWordWrap(true);
    return &screen->GetGameObject();
}

// A fighter's picture from its head and body sprites, the head on the body.
void AllyPicture(RectTransform* rect, const Gameplay::MinionConfig& ally) {
    // In the 150 by 230 rect the body fills the lowest 140 and the head the top 120, so they
    // overlap by 30. The head is made second to lie over the neck of the body. A part with an
    // empty sprite name is left out.
    if (!ally.Body().empty())
        Picture(Ui("Body", rect, {0.5f, 0}, {0.5f, 0}, {0, 70}, {116, 140}), ally.Body());
    if (!ally.Head().empty())
        Picture(Ui("Head", rect, {0.5f, 1}, {0.5f, 1}, {0, -60}, {120, 120}), ally.Head());
}

engine::GameObject* BuildFarmScreen(RectTransform* safe, const GameScene::Content* content) {
    RectTransform* screen = Screen("Farm Screen", safe);
    HeadingPlate(screen, 180);
    Label(Ui("Title", screen, {0, 1}, {1, 1}, {0, -130}, {0, 150}), "Farm", 110, kCream, true);
    RectTransform* card = Card("Kinds", screen, {0.5f, 0.5f}, {920, 1040});
    auto* farm = screen->GetGameObject().AddComponent<FarmScreen>();
    // The order weak, normal, strong has to match the grades array below, since both are read with
    // the same index. With no content the list is empty, the loop does not run and the card shows
    // only its note.
    const std::vector<const Gameplay::ElementType*> kinds =
        content
            ? std::vector<const Gameplay::ElementType*>{content->Weak(), content->Normal(), content->Strong()}
            : std::vector<const Gameplay::ElementType*>{};
    if (content)
        farm->SetConfig(content->Upgrades);
    const char* grades[3] = {"Weak", "Normal", "Strong"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Row centres lie at 170, 470 and 770 below the card's top. The last line, 260 tall, ends
        // at 900, and the note at the bottom begins at 925 of 1040.
        const float y = -170.0f - 300.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Picture(Ui("Egg " + n, card, {0, 1}, {0, 1}, {120, y}, {150, 190}), kinds[i]->Sprite());
        if (const Gameplay::MinionConfig* ally = kinds[i]->Minion())
            AllyPicture(Ui("Ally Picture " + n, card, {0, 1}, {0, 1}, {275, y}, {150, 230}), *ally);
        // On the card's 920 this gives a text 480 wide, from 420 to 900, to the right of the egg
        // (45 to 195) and the ally (200 to 350).
        RectTransform* line = Ui("Ally " + n, card, {0, 1}, {1, 1}, {200, y}, {-440, 260});
        engine::Text* text = Label(line, "", 44, kInk);
        text->SetAlignment(engine::TextAlignment::Left);
        farm->AddRow(grades[i], kinds[i], text);
    }
    // Which figures these are, since the game adds the upgrades to them.
    RectTransform* note = Ui("Note", card, {0, 0}, {1, 0}, {0, 70}, {-80, 90});
    Label(note, "A new ally's figures, with your upgrades.", 40, kInk)->SetWordWrap(true);
    return &screen->GetGameObject();
}

// What Build passes on to the UI manager. The reset question is not among them, because the
// settings panel receives it directly.
struct Panels {
    HomeSettingsPanel* settings = nullptr;
    engine::Button* exitBackground = nullptr;
};

// A dimming rectangle over the whole canvas from inside the safe area: it
// reaches past the safe area's edges, and the canvas clips it to the screen.
constexpr float kPastSafe = 4000;

// The negative insets push each edge 4000 units outside the safe area. A child that should be laid
// out in the safe area has to undo them with positive insets of the same size.
RectTransform* Dim(const std::string& name, RectTransform* safe) {
    constexpr float kPast = -kPastSafe;
    RectTransform* dim = engine::CreateUIObject(name, safe);
    dim->SetInsets(kPast, kPast, kPast, kPast);
    auto* image = dim->GetGameObject().AddComponent<engine::Image>();
    image->SetColor(kDim);
    image->SetSpansScreen(true); // over the bars beside a landscape window's view too
    return dim;
}

// Creates the dimmer, the settings panel and the reset question in that order, so each covers the
// one before. All three end up inactive, so the scene opens with none of them showing.
Panels BuildPanels(RectTransform* safe) {
    Panels panels;
    // Behind every panel, over the screens: dims them and closes the panel when tapped.
    RectTransform* dim = Dim("Exit Background", safe);
    panels.exitBackground = dim->GetGameObject().AddComponent<engine::Button>();
    // A press scale of 1 keeps the full-screen dimmer from changing size under the finger.
    panels.exitBackground->SetPressScale(1);
    dim->GetGameObject().SetActive(false);

    RectTransform* panel = Card("Settings Panel", safe, {0.5f, 0.55f}, {900, 1460});
    Label(Ui("Title", panel, {0, 1}, {1, 1}, {0, -110}, {0, 120}), "Settings", 88, kInk, true);
    HomeSettingsPanel::Controls controls;
    const engine::Vector2 size{700, 150};
    // Buttons are placed by their centre, the volume rows by their top edge. Music spans 205 to
    // 355, the rows 385 to 485 and 505 to 605, and Vibration starts at 635, so a gap of 30 stays
    // above and below the rows. Moving one control means working out its neighbours again.
    controls.music = TextButton("Music", panel, {0.5f, 1}, {0, -280}, size, "Music", &controls.musicLabel);
    AddVolumeRows(panel, 385, 505, 700, kInk);
    controls.vibration =
        TextButton("Vibration", panel, {0.5f, 1}, {0, -710}, size, "Vibration", &controls.vibrationLabel);
    controls.privacy = TextButton("Privacy", panel, {0.5f, 1}, {0, -880}, size, "Privacy");
    controls.reset = TextButton("Reset Progress", panel, {0.5f, 1}, {0, -1050}, size, "Reset progress");
    controls.close = TextButton("Close", panel, {0.5f, 1}, {0, -1320}, {420, 130}, "Close");

    // The question over the panel, with a background of its own.
    RectTransform* ask = Dim("Reset Question", safe);
    // The question's own dimmer is the cancel button, a third way to answer beside Yes and No.
    engine::Button* cancel = ask->GetGameObject().AddComponent<engine::Button>();
    cancel->SetPressScale(1);
    RectTransform* askCard = engine::CreateUIObject("Card", ask);
    askCard->SetInsets(kPastSafe, kPastSafe, kPastSafe, kPastSafe); // back to the safe area
    askCard = Card("Question Card", askCard, {0.5f, 0.5f}, {860, 640});
    RectTransform* question = Ui("Question", askCard, {0, 1}, {1, 1}, {0, -190}, {-100, 260});
    Label(question, "Reset progress?\nYour coins, upgrades and level are deleted.", 54, kInk)
        ->SetWordWrap(true);
    // The answer that deletes is red, with white letters; the one that keeps is the usual yellow.
    engine::Button* yes = TextButton("Yes", askCard, {0.5f, 0}, {-190, 130}, {320, 140}, "Yes", nullptr,
                                     kDangerFace, engine::Color::White());
    // Mirrors Yes about the card's middle: they span -350 to -30 and 30 to 350, which leaves 60
    // between the two answers.
    engine::Button* no = TextButton("No", askCard, {0.5f, 0}, {190, 130}, {320, 140}, "No");
    auto* popUp = ask->GetGameObject().AddComponent<ResetProgressPopUp>();
    popUp->SetButtons(yes, no, cancel);
    ask->GetGameObject().SetActive(false);

    // Added only now because SetControls needs the pop-up, while the panel's object had to be made
    // before the question to lie beneath it.
    panels.settings = panel->GetGameObject().AddComponent<HomeSettingsPanel>();
    panels.settings->SetControls(controls, popUp);
    panel->GetGameObject().SetActive(false);
    return panels;
}

Footer* BuildFooter(RectTransform* safe) {
    RectTransform* bar = engine::CreateUIObject("Footer", safe);
    bar->SetAnchors({0, 0}, {1, 0});
    // With the pivot on the bottom edge the bar grows upwards from it, from 0 to 230, and meets
    // the screens' bottom inset exactly.
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, kFooterHeight});
    bar->GetGameObject().AddComponent<engine::Image>()->SetColor({0.11f, 0.18f, 0.30f, 0.9f});
    const char* icons[3] = {"home/tab_shop", "home/tab_home", "home/tab_farm"};
    const char* names[3] = {"Shop Tab", "Home Tab", "Farm Tab"};
    engine::Button* tabs[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The whole third of the bar, its plate lit by the footer for the open screen.
        const float left = static_cast<float>(i) / 3, right = static_cast<float>(i + 1) / 3;
        RectTransform* tab = Ui(names[i], bar, {left, 0}, {right, 1}, {0, 0}, {0, 0});
        tab->GetGameObject().AddComponent<engine::Image>()->SetColor(engine::Color::White());
        tabs[i] = tab->GetGameObject().AddComponent<engine::Button>();
        Picture(Ui("Icon", tab, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 180}), icons[i])
            ->SetRaycastTarget(false);
    }
    auto* footer = bar->GetGameObject().AddComponent<Footer>();
    // Shop, home, farm: the order of the name and icon arrays, and the same one SetScreens is
    // given in Build.
    footer->SetButtons(tabs[0], tabs[1], tabs[2]);
    return footer;
}
} // namespace

// Creates the whole scene and returns its UI manager. A LocalDataManager that already exists is
// kept, so coming back to this scene does not make a second one.
HomeUIManager* HomeScene::Build() {
    UsePortraitView();
    // The camera shows the painted backdrop, also beside a portrait strip.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(6);
    camera->SetBackgroundColor({0.17f, 0.29f, 0.21f, 1});
    auto* screen = engine::GameObject::Create("ScreenManager")
                       ->AddComponent<Brindlecap::BCScreenManager::ScreenManager>();
    screen->SetMainCamera(camera);
    // The game's own records: the backdrop, the egg kinds with their allies, the upgrade ratios.
    std::shared_ptr<const GameScene::Content> content = GameScene::Preload();
    // With no content there is no backdrop object, and the camera's background colour is what
    // remains behind the UI.
    if (content)
        engine::GameObject::Create("Backdrop")->AddComponent<Backdrop>()->SetRecord(content->Backdrop);

    // The persistent save-data manager, for the shop's figures and the reset.
    if (!Brindlecap::BCLocalDataManager::LocalDataManager::Instance())
        engine::GameObject::Create("LocalDataManager")
            ->AddComponent<Brindlecap::BCLocalDataManager::LocalDataManager>();

    engine::GameObject* root = engine::GameObject::Create("Home UI");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    RectTransform* safe = engine::CreateUIObject("SafeArea", canvas);
    safe->SetInsets(0, 0, 0, 0);

    Clutchbound::Home::Home* home = nullptr;
    engine::GameObject* homeScreen = BuildHomeScreen(safe, home);
    engine::GameObject* shopScreen = BuildShopScreen(safe, content.get());
    engine::GameObject* farmScreen = BuildFarmScreen(safe, content.get());
    // Built after the screens and before the panels, so the dimmer covers the tabs too while a
    // panel is open.
    BuildFooter(safe);
    Panels panels = BuildPanels(safe);
    root->AddComponent<Brindlecap::BCHelpers::Component::UI::SafeArea>();

    auto* ui = root->AddComponent<HomeUIManager>();
    ui->SetScreens(shopScreen, homeScreen, farmScreen);
    ui->SettingsPanel = panels.settings;
    ui->ExitBackground = panels.exitBackground;
    // The scene opens on the home screen.
    shopScreen->SetActive(false);
    farmScreen->SetActive(false);
    return ui;
}

// Only stores the builder; nothing is created until the scene manager runs it for the scene
// "Home".
void HomeScene::Register() {
    engine::SceneManager::Register(SceneIndex::Home, [](engine::Scene&) {
        Build();
        engine::SoundManager::PlayMusic("music_home"); // cross-fades with the game's
    });
}

} // namespace Clutchbound::General
