#include "ClientFixture.h"

#include "engine/platform/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/client/gl/Font.h"
#include "engine/client/gl/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSetup.h"
#include "game/services/Progress.h"
#include "game/ui/GlobalUI.h"
#include "game/widgets/Pointer.h"
#include "game/widgets/PointerSystem.h"
#include "game/widgets/PointerUI.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

using namespace engine;
using client_test::ClientFixture;
namespace fs = std::filesystem;

namespace {

// The game's screens drawn in a window of each phone and desktop size: every widget whole on
// screen, no two independent widgets over each other, every text inside its box at a readable
// size, every control a finger wide.
class PanelsLayoutTest : public ClientFixture {
protected:
    struct Widget {
        std::string Path;
        Vec2 Min, Max;
        int Layer; // widgets of one layer are drawn over nothing but the covers below them
    };
    struct Size {
        int Width, Height;
    };
    static constexpr Size SIZES[] = {{1280, 720}, {720, 1280}, {2340, 1080}, {1080, 2340}};

    void SetUp() override
    {
        ClientFixture::SetUp();
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tidewell-panels-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
        engine::Runtime::Instance().OpenStore(_dir / "progress.db");
        // The third level offers every tower of the catalogue: the fullest the panel gets.
        game::Progress::SetCurrentLevel(3);
        game::RegisterGameFormats(engine::Runtime::Instance().Assets());
        std::string error;
        ASSERT_TRUE(_font.Load(engine::Runtime::Instance().Assets().Root() / "fonts/DejaVuSans.ttf", error)) << error;
    }
    void TearDown() override
    {
        ClientFixture::TearDown();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    void Load(const char* scene) { engine::Runtime::Instance().Assets().LoadSceneFile(Scene(), scene); }
    void Resize(const Size& size)
    {
        GameWindow().SetSize(size.Width, size.Height);
        Frame(3);
        ASSERT_EQ(GameWindow().DrawableWidth(), size.Width);
        ASSERT_EQ(GameWindow().DrawableHeight(), size.Height);
    }

    GameObject& Find(const std::string& path, const char* root = "TowersPanel")
    {
        Transform* t = Scene().FindObject(root)->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    static bool Draws(const GameObject& o)
    {
        if (const auto* image = o.GetComponent<Image>(); image && image->IsActiveAndEnabled() && image->Color.a > 0.0f)
            return true;
        if (const auto* text = o.GetComponent<Text>(); text && text->IsActiveAndEnabled() && !text->Value.empty())
            return true;
        return Control(o);
    }
    static bool Control(const GameObject& o)
    {
        const auto* button = o.GetComponent<Button>();
        const auto* toggle = o.GetComponent<Toggle>();
        return (button && button->IsActiveAndEnabled()) || (toggle && toggle->IsActiveAndEnabled());
    }
    static void Rect(const GameObject& o, Vec2& min, Vec2& max) { o.GetComponent<UiRect>()->ScreenRect(min, max); }
    // A dimming backdrop over the whole screen that takes the presses: what lies under it is
    // out of play while it shows.
    static bool Cover(const GameObject& o)
    {
        const auto* image = o.GetComponent<Image>();
        if (!image || !image->IsActiveAndEnabled() || !image->RaycastTarget || !o.GetComponent<UiRect>()) return false;
        Vec2 min, max;
        Rect(o, min, max);
        return min.x <= 0.5f && min.y <= 0.5f && max.x >= Screen::Width() - 0.5f && max.y >= Screen::Height() - 0.5f;
    }
    static bool Background(const GameObject& o)
    {
        // The frames and cards behind a panel's contents lie under them by design.
        return Cover(o) || o.Name() == "Frame" || o.Name() == "Card" || o.GetComponent<Canvas>();
    }

    // The independent widgets below `o`: the first object down each branch that draws
    // something; what lies below it is its own parts. A cover starts a new layer.
    static void Collect(const GameObject& o, const std::string& path, int& layer, std::vector<Widget>& out)
    {
        if (!o.ActiveInHierarchy()) return;
        const std::string here = path.empty() ? o.Name() : path + "/" + o.Name();
        if (Cover(o)) ++layer;
        if (o.GetComponent<UiRect>() && !Background(o) && Draws(o)) {
            Widget w{here, {}, {}, layer};
            Rect(o, w.Min, w.Max);
            out.push_back(w);
            return;
        }
        for (const Transform* child : o.GetTransform().Children()) Collect(child->GetGameObject(), here, layer, out);
    }

    // Every widget of `roots` (canvases in the order they are drawn, or parts of one).
    void CheckLayout(const std::vector<const GameObject*>& roots, const std::string& state)
    {
        const int width = Screen::Width(), height = Screen::Height();
        SCOPED_TRACE(state + " at " + std::to_string(width) + "x" + std::to_string(height));
        // 9 mm at 400 dpi is about 140 pixels on a phone 1080 pixels across; in proportion on
        // the smaller screens.
        const float finger = 140.0f * static_cast<float>(std::min(width, height)) / 1080.0f;
        constexpr float READABLE_PX = 14.0f;

        std::vector<Widget> widgets;
        int layer = 0;
        for (const GameObject* root : roots) Collect(*root, "", layer, widgets);
        ASSERT_GT(widgets.size(), 5u);
        for (const GameObject* root : roots) {
            std::vector<UiRect*> parts;
            root->GetComponentsInChildren<UiRect>(parts);
            for (const UiRect* part : parts) CheckPart(*part, finger, READABLE_PX);
        }
        for (size_t i = 0; i < widgets.size(); ++i) {
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Widget &a = widgets[i], &b = widgets[j];
                EXPECT_FALSE(a.Layer == b.Layer && Overlap(a.Min, a.Max, b.Min, b.Max)) << a.Path << " overlaps " << b.Path;
            }
        }
    }
    static bool OnScreen(const Vec2& min, const Vec2& max)
    {
        return min.x >= -0.5f && min.y >= -0.5f && max.x <= Screen::Width() + 0.5f && max.y <= Screen::Height() + 0.5f;
    }
    static bool Overlap(const Vec2& aMin, const Vec2& aMax, const Vec2& bMin, const Vec2& bMax)
    {
        const float w = std::min(aMax.x, bMax.x) - std::max(aMin.x, bMin.x);
        const float h = std::min(aMax.y, bMax.y) - std::max(aMin.y, bMin.y);
        return w > 0.5f && h > 0.5f;
    }
    void CheckPart(const UiRect& part, float finger, float readable)
    {
        const GameObject& o = part.GetGameObject();
        Vec2 min, max;
        part.ScreenRect(min, max);
        if (Draws(o)) {
            EXPECT_TRUE(OnScreen(min, max)) << o.Name() << " leaves the screen";
        }
        if (Control(o)) {
            EXPECT_GE(std::min(max.x - min.x, max.y - min.y), finger) << o.Name() << " is smaller than a finger";
        }
        const auto* text = o.GetComponent<Text>();
        if (!text || !text->IsActiveAndEnabled() || text->Value.empty()) return;
        gl::TextLayout layout;
        gl::TextLayout::Settings s;
        s.Size = static_cast<float>(text->FontSize);
        s.BoxWidth = part.Size().x;
        s.Wrap = true;
        const gl::InlineIcon coin[] = {{U'@', 1.0f}};
        layout.Build(_font, text->Value, s, coin);
        EXPECT_LE(layout.Height(), part.Size().y + 0.5f) << "\"" << text->Value << "\" does not fit " << o.Name();
        EXPECT_LE(layout.Width(), part.Size().x + 0.5f) << "\"" << text->Value << "\" does not fit " << o.Name();
        // The transform's scale holds the canvas's and a shrunk grid cell's.
        EXPECT_GE(static_cast<float>(text->FontSize) * part.GetTransform().LossyScale().y, readable)
            << "\"" << text->Value << "\" is too small to read";
    }

    // A taken card's check mark lies on none of the card's texts (its name, description,
    // price and level), which must stay readable under the dimmed cover.
    void CheckMarkOffTheTexts(const GameObject& card)
    {
        SCOPED_TRACE("the check mark on " + card.Name() + " at " + std::to_string(Screen::Width()) + "x" +
                     std::to_string(Screen::Height()));
        const Transform* check = card.GetTransform().Find("Taken/Check");
        ASSERT_NE(check, nullptr);
        ASSERT_TRUE(check->GetGameObject().ActiveInHierarchy()) << "the card is taken";
        Vec2 cMin, cMax;
        Rect(check->GetGameObject(), cMin, cMax);
        std::vector<Text*> texts;
        card.GetComponentsInChildren<Text>(texts);
        ASSERT_GE(texts.size(), 3u);
        for (const Text* text : texts) {
            if (!text->IsActiveAndEnabled() || text->Value.empty()) continue;
            Vec2 min, max;
            Rect(text->GetGameObject(), min, max);
            EXPECT_FALSE(Overlap(min, max, cMin, cMax)) << "it covers \"" << text->Value << "\"";
        }
    }

    fs::path _dir;
    gl::Font _font;
};

TEST_F(PanelsLayoutTest, TheTowersPanelAndTheUpgradeListFitPhonesInBothOrientationsAndTheDesktop)
{
    Load("scenes/PanelsDemo.json");
    Frame(2);
    Button& crossbow = *Find("Frame/Available/ChooseCrossbow").GetComponent<Button>();
    Button& tesla = *Find("Frame/Available/ChooseTesla").GetComponent<Button>();
    const GameObject* panel = Scene().FindObject("TowersPanel");
    for (const Size& size : SIZES) {
        Resize(size);
        // Nothing chosen yet: the hint asks for towers.
        CheckLayout({panel}, "towers panel");
        // Two towers taken and in their slots, as a player leaves the panel before the start.
        crossbow.Click();
        tesla.Click();
        Frame(1);
        CheckLayout({panel}, "towers panel with a choice");
        CheckMarkOffTheTexts(crossbow.GetGameObject());
        crossbow.Click();
        tesla.Click();

        Find("Frame/Upgrades").GetComponent<Button>()->Click();
        Frame(3);
        CheckLayout({&Find("UpgradesPanel")}, "upgrade list");
        Find("UpgradesPanel/Frame/Close").GetComponent<Button>()->Click();
    }
}

// A stage of the level scene: its towers panel over the HUD, the HUD in play with four towers
// carried and the off-screen pointers, and the end panels.
TEST_F(PanelsLayoutTest, TheSkinShopAndItsButtonFitPhonesInBothOrientationsAndTheDesktop)
{
    AssetDatabase& assets = engine::Runtime::Instance().Assets();
    const GameObject& shop = Instantiate(assets.LoadTemplate("templates/ui/SkinShop.json"));
    const GameObject& opener = Instantiate(assets.LoadTemplate("templates/ui/ShopButton.json"));
    Frame(2);
    for (const Size& size : SIZES) {
        Resize(size);
        SCOPED_TRACE("the shop's button at " + std::to_string(size.Width) + "x" + std::to_string(size.Height));
        CheckPart(*opener.GetTransform().Find("Skins")->GetGameObject().GetComponent<UiRect>(),
                  140.0f * static_cast<float>(std::min(size.Width, size.Height)) / 1080.0f, 14.0f);
        shop.GetTransform().Find("Sheet")->GetGameObject().SetActive(true);
        Frame(1);
        CheckLayout({&shop}, "skin shop");
        shop.GetTransform().Find("Sheet")->GetGameObject().SetActive(false);
    }
}

class LevelLayoutTest : public PanelsLayoutTest {
protected:
    // Every canvas of the scene but the pointers' overlay, in the order they are drawn.
    std::vector<const GameObject*> Canvases()
    {
        std::vector<const GameObject*> canvases;
        for (const GameObject* root : Scene().Roots()) {
            if (root->GetComponent<Canvas>() && root->Name() != "Pointers") canvases.push_back(root);
        }
        std::stable_sort(canvases.begin(), canvases.end(), [](const GameObject* a, const GameObject* b) {
            return a->GetComponent<Canvas>()->SortingOrder < b->GetComponent<Canvas>()->SortingOrder;
        });
        return canvases;
    }
    void CheckEverySize(const std::string& state, int pointers = 0, bool apart = true)
    {
        for (const Size& size : SIZES) {
            Resize(size);
            CheckLayout(Canvases(), state);
            SCOPED_TRACE(state + " at " + std::to_string(size.Width) + "x" + std::to_string(size.Height));
            CheckPointers(pointers, apart);
        }
    }
    // The screen boxes of every active control of the scene's other canvases, each with its
    // active parts (a toggle's label below its ring). A canvas that shows a backdrop over the
    // whole screen (the towers panel, the end panels) hides the pointers under it.
    std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> Controls()
    {
        std::vector<std::pair<std::string, std::pair<Vec2, Vec2>>> boxes;
        for (const GameObject* canvas : Canvases()) {
            std::vector<UiRect*> rects;
            canvas->GetComponentsInChildren<UiRect>(rects);
            if (std::any_of(rects.begin(), rects.end(), [](const UiRect* r) {
                    return r->GetGameObject().ActiveInHierarchy() && Cover(r->GetGameObject());
                }))
                continue;
            for (const UiRect* rect : rects) {
                const GameObject& o = rect->GetGameObject();
                if (!o.ActiveInHierarchy() || !Control(o)) continue;
                std::vector<UiRect*> parts;
                o.GetComponentsInChildren<UiRect>(parts);
                for (const UiRect* part : parts) {
                    if (!part->GetGameObject().ActiveInHierarchy() || !Draws(part->GetGameObject())) continue;
                    Vec2 min, max;
                    part->ScreenRect(min, max);
                    boxes.push_back({o.Name() + "/" + part->GetGameObject().Name(), {min, max}});
                }
            }
        }
        return boxes;
    }
    // Shown pointer widgets are whole on screen, at its edge, off the carried towers' panels
    // and every control, and, while the edge has room for them all (`apart`), off each other.
    void CheckPointers(int atLeast, bool apart = true)
    {
        const auto controls = Controls();

        std::vector<game::PointerUI*> widgets;
        Scene().FindObject("Pointers")->GetComponentsInChildren<game::PointerUI>(widgets);
        const float margin = 16.0f * static_cast<float>(Screen::Height()) / 720.0f + 1.0f;
        std::vector<std::pair<Vec2, Vec2>> placed;
        for (const game::PointerUI* widget : widgets) {
            if (!widget->GetGameObject().ActiveInHierarchy()) continue;
            Vec2 min, max;
            Rect(widget->GetGameObject(), min, max);
            EXPECT_TRUE(OnScreen(min, max)) << "a pointer leaves the screen";
            EXPECT_TRUE(min.x <= margin || min.y <= margin || max.x >= Screen::Width() - margin ||
                        max.y >= Screen::Height() - margin)
                << "a pointer inside the screen at " << min.x << "," << min.y;
            for (const auto& panel : game::GlobalUI::instance->ItemsUI()) {
                Vec2 pMin, pMax;
                Rect(panel->GetGameObject(), pMin, pMax);
                EXPECT_FALSE(Overlap(min, max, pMin, pMax)) << "a pointer lies on " << panel->GetGameObject().Name();
            }
            for (const auto& [name, box] : controls)
                EXPECT_FALSE(Overlap(min, max, box.first, box.second)) << "a pointer lies on " << name;
            for (const auto& [oMin, oMax] : placed) EXPECT_FALSE(apart && Overlap(min, max, oMin, oMax)) << "pointers stacked " << min.x << "," << min.y << " " << max.x << "," << max.y << " on " << oMin.x << "," << oMin.y;
            placed.emplace_back(min, max);
        }
        EXPECT_GE(static_cast<int>(placed.size()), atLeast);
    }
    // No part of `panel` that draws lies on a carried tower's card.
    void CheckOffTheCards(const GameObject& panel)
    {
        std::vector<UiRect*> parts;
        panel.GetComponentsInChildren<UiRect>(parts);
        for (const UiRect* part : parts) {
            if (!Draws(part->GetGameObject())) continue;
            Vec2 min, max;
            part->ScreenRect(min, max);
            for (const auto& card : game::GlobalUI::instance->ItemsUI()) {
                Vec2 cMin, cMax;
                Rect(card->GetGameObject(), cMin, cMax);
                EXPECT_FALSE(Overlap(min, max, cMin, cMax))
                    << part->GetGameObject().Name() << " lies on the card " << card->GetGameObject().Name() << " at "
                    << Screen::Width() << "x" << Screen::Height();
            }
        }
    }
    // Targets all round the player, far out of view, so widgets come to every screen edge.
    std::vector<game::Pointer*> AddPointersAllRound(int count)
    {
        std::vector<game::Pointer*> keys;
        const Vec3 player = Scene().FindObject("Player")->GetTransform().Position();
        for (int i = 0; i < count; ++i) {
            const float angle = (static_cast<float>(i) + 0.5f) * 6.2831853f / static_cast<float>(count);
            GameObject& target = Scene().CreateObject("Target");
            target.GetTransform().SetPosition(player + Vec3{std::cos(angle), 0.0f, std::sin(angle)} * 60.0f);
            keys.push_back(target.AddComponent<game::Pointer>());
            game::PointerSystem::instance->Add(keys.back(), nullptr, true);
        }
        return keys;
    }
};

TEST_F(LevelLayoutTest, TheHudAndThePanelsOfAStageFitPhonesInBothOrientationsAndTheDesktop)
{
    Load("scenes/LevelScene.json");
    Frame(30);
    // The towers panel before the stage, four towers chosen.
    std::vector<Button*> cards;
    Find("Frame/Available").GetComponentsInChildren<Button>(cards);
    ASSERT_GE(cards.size(), 4u);
    for (size_t i = 0; i < 4; ++i) cards[i]->Click();
    CheckEverySize("towers panel");

    // In play: four towers carried, one greyed, the hints and the countdown shown, the widest
    // figures the counters take.
    Find("Frame/Start").GetComponent<Button>()->Click();
    game::GlobalUI& hud = *game::GlobalUI::instance;
    ASSERT_EQ(hud.ItemsUI().size(), 4u);
    hud.ActivateItemMode(1, false);
    hud.SetLevel(10, 5);
    hud.UpdateMoneyText(99999);
    hud.UpdateGemsText(999);
    hud.SetActiveNextWavePanel(true);
    hud.SetNextWaveTime(10);
    hud.UpdateStagePanel(2);
    // As many as a crowded arena shows: side by side along the edge.
    AddPointersAllRound(12);
    CheckEverySize("stage in play", 12);
    // More than the edge has room for: still on screen and off the HUD.
    const std::vector<game::Pointer*> crowd = AddPointersAllRound(32);
    CheckEverySize("stage in play, the edge full", 16, false);
    for (const game::Pointer* key : crowd) game::PointerSystem::instance->Remove(key);

    // The end panels over the HUD, with the statistics.
    hud.UpdateStagePanel(5);
    hud.UpdateStatistics("12:34", "1234", "12345");
    auto tower = std::make_shared<Sprite>();
    hud.InitTower(0, 1, 5, tower);
    hud.ShowCompletePanel(true);
    CheckEverySize("won stage", 12);
    for (const Size& size : SIZES) {
        Resize(size);
        CheckOffTheCards(Find("CompletePanel/Skinfill", "Hud"));
    }
    Find("CompletePanel/Card/WinPanel", "Hud").SetActive(false);
    hud.ShowCompletePanel(false);
    CheckEverySize("lost stage", 12);
}

// The HUD is drawn over the world, and its cards (greyed ones too), stage marks and toggle are
// opaque: nothing of the world, a world text included, shows through them. The world is left
// out (a view volume of a centimetre) and the screen cleared to two colours in turn: every
// pixel inside those widgets is the same both times.
TEST_F(LevelLayoutTest, TheWorldNeverShowsThroughTheHudsCardsMarksOrToggle)
{
    Load("scenes/LevelScene.json");
    Frame(30);
    std::vector<Button*> cards;
    Find("Frame/Available").GetComponentsInChildren<Button>(cards);
    for (size_t i = 0; i < 2; ++i) cards[i]->Click();
    Find("Frame/Start").GetComponent<Button>()->Click();
    game::GlobalUI& hud = *game::GlobalUI::instance;
    ASSERT_EQ(hud.ItemsUI().size(), 2u);
    hud.ActivateItemMode(0, true);
    hud.ActivateItemMode(1, false);
    Camera& camera = *Camera::Main();
    camera.FarClip = camera.NearClip + 0.01f;
    std::vector<const GameObject*> widgets;
    for (const auto& card : hud.ItemsUI()) widgets.push_back(&card->GetGameObject());
    for (const char* mark : {"Mark1", "Mark2", "Mark3", "Mark4", "Mark5"})
        widgets.push_back(&Find(mark, "StageMarks"));
    widgets.push_back(&Find("VibrationToggle", "Hud"));
    for (const Size& size : SIZES) {
        Resize(size);
        SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
        camera.Background = {1, 0, 0, 1};
        const gl::ImagePixels red = Frame(2);
        camera.Background = {0, 1, 0, 1};
        const gl::ImagePixels green = Frame(2);
        for (const GameObject* widget : widgets) {
            Vec2 min, max;
            Rect(*widget, min, max);
            // Points well inside: a round widget's inner disc, a card's inner half.
            const Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.35f;
            for (const Vec2 d : {Vec2{0, 0}, Vec2{half.x, 0}, Vec2{-half.x, 0}, Vec2{0, half.y}, Vec2{0, -half.y}}) {
                const int x = static_cast<int>(centre.x + d.x), y = static_cast<int>(centre.y + d.y);
                const client_test::Pixel a = client_test::Pixel::Of(red.At(x, y));
                EXPECT_TRUE(a.Near(client_test::Pixel::Of(green.At(x, y)).R, client_test::Pixel::Of(green.At(x, y)).G,
                                   client_test::Pixel::Of(green.At(x, y)).B, 2))
                    << widget->Name() << " lets the world through at " << x << "," << y << ": " << a << " over red";
            }
        }
    }
}

// The pause menu, its confirmation and the settings with their pages, over a stage in play.
TEST_F(LevelLayoutTest, ThePauseMenuAndTheSettingsFitPhonesInBothOrientationsAndTheDesktop)
{
    Load("scenes/LevelScene.json");
    Frame(30);
    Find("Frame/Start").GetComponent<Button>()->Click();
    Frame(2);
    game::PauseMenu& menu = *Scene().FindObjectOfType<game::PauseMenu>();
    game::SettingsPanel& settings = *Scene().FindObjectOfType<game::SettingsPanel>();
    menu.Open();
    CheckEverySize("pause menu");
    menu.AskHub();
    CheckEverySize("hub confirmation");
    menu.CancelHub();
    menu.OpenSettings();
    CheckEverySize("settings");
    settings.ShowHelp();
    CheckEverySize("controls page");
    settings.HideHelp();
    settings.AskReset();
    CheckEverySize("reset confirmation");
}

} // namespace
