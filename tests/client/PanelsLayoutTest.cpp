#include "ClientFixture.h"

#include "engine/platform/SettingsStore.h"
#include "engine/reflect/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameSetup.h"
#include "game/flow/Progress.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

using namespace engine;
using client_test::ClientFixture;
namespace fs = std::filesystem;

namespace {

// The towers panel and the upgrade list of the panels demo, drawn in a window of each phone
// and desktop size: every widget whole on screen, no two independent widgets over each other,
// every text inside its box at a readable size, every control a finger wide.
class PanelsLayoutTest : public ClientFixture {
protected:
    struct Widget {
        std::string Path;
        Vec2 Min, Max;
    };

    void SetUp() override
    {
        ClientFixture::SetUp();
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tidewell-panels-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
        _store = std::make_unique<SettingsStore>(_dir / "progress.db");
        // The third level offers every tower of the catalogue: the fullest the panel gets.
        game::Progress::SetCurrentLevel(3);
        AssetDatabase& assets = AssetDatabase::Instance();
        game::RegisterGameFormats(assets);
        assets.LoadSceneFile(Scene(), "scenes/PanelsDemo.json");
        std::string error;
        ASSERT_TRUE(_font.Load(assets.Root() / "fonts/DejaVuSans.ttf", error)) << error;
    }
    void TearDown() override
    {
        ClientFixture::TearDown();
        _store.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    GameObject& Find(const std::string& path)
    {
        Transform* t = Scene().FindObject("TowersPanel")->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    static bool Draws(const GameObject& o)
    {
        if (const auto* image = o.GetComponent<Image>(); image && image->IsActiveAndEnabled() && image->Color.a > 0.0f)
            return true;
        if (const auto* text = o.GetComponent<Text>(); text && text->IsActiveAndEnabled() && !text->Value.empty())
            return true;
        const auto* button = o.GetComponent<Button>();
        return button && button->IsActiveAndEnabled();
    }
    static bool Background(const GameObject& o)
    {
        // The dimming backdrops and the frames behind a panel's contents lie under them by design.
        return o.Name() == "Backdrop" || o.Name() == "Frame" || o.GetComponent<Canvas>();
    }
    static void Rect(const GameObject& o, Vec2& min, Vec2& max) { o.GetComponent<UiRect>()->ScreenRect(min, max); }

    // The independent widgets below `root`: the first object down each branch that draws
    // something; what lies below it is its own parts.
    static void Collect(const GameObject& o, const std::string& path, std::vector<Widget>& out)
    {
        if (!o.ActiveInHierarchy()) return;
        const std::string here = path.empty() ? o.Name() : path + "/" + o.Name();
        if (o.GetComponent<UiRect>() && !Background(o) && Draws(o)) {
            Widget w{here, {}, {}};
            Rect(o, w.Min, w.Max);
            out.push_back(w);
            return;
        }
        for (const Transform* child : o.GetTransform().Children()) Collect(child->GetGameObject(), here, out);
    }

    void CheckLayout(const GameObject& root, int width, int height, const std::string& state)
    {
        SCOPED_TRACE(state + " at " + std::to_string(width) + "x" + std::to_string(height));
        // 9 mm at 400 dpi is about 140 pixels on a phone 1080 pixels across; in proportion on
        // the smaller screens.
        const float finger = 140.0f * static_cast<float>(std::min(width, height)) / 1080.0f;
        constexpr float READABLE_PX = 14.0f;
        const auto onScreen = [&](const Vec2& min, const Vec2& max) {
            return min.x >= -0.5f && min.y >= -0.5f && max.x <= width + 0.5f && max.y <= height + 0.5f;
        };

        std::vector<Widget> widgets;
        Collect(root, "", widgets);
        ASSERT_GT(widgets.size(), 5u);
        std::vector<UiRect*> parts;
        root.GetComponentsInChildren<UiRect>(parts);
        for (const UiRect* part : parts) {
            const GameObject& o = part->GetGameObject();
            Vec2 min, max;
            part->ScreenRect(min, max);
            if (Draws(o)) {
                EXPECT_TRUE(onScreen(min, max)) << o.Name() << " leaves the screen";
            }
            if (const auto* button = o.GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
                EXPECT_GE(std::min(max.x - min.x, max.y - min.y), finger) << o.Name() << " is smaller than a finger";
            }
            const auto* text = o.GetComponent<Text>();
            if (!text || !text->IsActiveAndEnabled() || text->Value.empty()) continue;
            gl::TextLayout layout;
            gl::TextLayout::Settings s;
            s.Size = static_cast<float>(text->FontSize);
            s.BoxWidth = part->Size().x;
            s.Wrap = true;
            const gl::InlineIcon coin[] = {{U'@', 1.0f}};
            layout.Build(_font, text->Value, s, coin);
            EXPECT_LE(layout.Height(), part->Size().y + 0.5f) << "\"" << text->Value << "\" does not fit " << o.Name();
            EXPECT_LE(layout.Width(), part->Size().x + 0.5f) << "\"" << text->Value << "\" does not fit " << o.Name();
            // The transform's scale holds the canvas's and a shrunk grid cell's.
            EXPECT_GE(static_cast<float>(text->FontSize) * part->GetTransform().LossyScale().y, READABLE_PX)
                << "\"" << text->Value << "\" is too small to read";
        }
        for (size_t i = 0; i < widgets.size(); ++i) {
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const Widget &a = widgets[i], &b = widgets[j];
                const float w = std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x);
                const float h = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
                EXPECT_FALSE(w > 0.5f && h > 0.5f) << a.Path << " overlaps " << b.Path;
            }
        }
    }

    fs::path _dir;
    std::unique_ptr<SettingsStore> _store;
    gl::Font _font;
};

TEST_F(PanelsLayoutTest, TheTowersPanelAndTheUpgradeListFitPhonesInBothOrientationsAndTheDesktop)
{
    const struct {
        int Width, Height;
    } sizes[] = {{1280, 720}, {720, 1280}, {2340, 1080}, {1080, 2340}};
    Frame(2);
    Button& crossbow = *Find("Frame/Available/ChooseCrossbow").GetComponent<Button>();
    Button& tesla = *Find("Frame/Available/ChooseTesla").GetComponent<Button>();
    for (const auto& size : sizes) {
        GameWindow().SetSize(size.Width, size.Height);
        Frame(3);
        ASSERT_EQ(GameWindow().DrawableWidth(), size.Width);
        ASSERT_EQ(GameWindow().DrawableHeight(), size.Height);
        // Nothing chosen yet: the hint asks for towers.
        CheckLayout(*Scene().FindObject("TowersPanel"), size.Width, size.Height, "towers panel");
        // Two towers taken and in their slots, as a player leaves the panel before the start.
        crossbow.Click();
        tesla.Click();
        Frame(1);
        CheckLayout(*Scene().FindObject("TowersPanel"), size.Width, size.Height, "towers panel with a choice");
        crossbow.Click();
        tesla.Click();

        Find("Frame/Upgrades").GetComponent<Button>()->Click();
        Frame(3);
        CheckLayout(Find("UpgradesPanel"), size.Width, size.Height, "upgrade list");
        Find("UpgradesPanel/Frame/Close").GetComponent<Button>()->Click();
    }
}

TEST_F(PanelsLayoutTest, TheSkinShopAndItsButtonFitPhonesInBothOrientationsAndTheDesktop)
{
    AssetDatabase& assets = AssetDatabase::Instance();
    GameObject& shop = Instantiate(assets.LoadTemplate("templates/ui/SkinShop.json"));
    GameObject& opener = Instantiate(assets.LoadTemplate("templates/ui/ShopButton.json"));
    shop.GetTransform().Find("Sheet")->GetGameObject().SetActive(true);
    Frame(2);
    for (const auto& size : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2340, 1080}, std::pair{1080, 2340}}) {
        GameWindow().SetSize(size.first, size.second);
        Frame(3);
        CheckLayout(shop, size.first, size.second, "skin shop");
        Vec2 min, max;
        Rect(opener.GetTransform().Find("Skins")->GetGameObject(), min, max);
        EXPECT_GE(std::min(max.x - min.x, max.y - min.y), 140.0f * static_cast<float>(std::min(size.first, size.second)) / 1080.0f)
            << "the shop's button at " << size.first << "x" << size.second;
        EXPECT_TRUE(min.x >= 0.0f && max.x <= static_cast<float>(size.first) && min.y >= 0.0f && max.y <= static_cast<float>(size.second));
    }
}

} // namespace
