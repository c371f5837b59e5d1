#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/widgets/PointerSystem.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

const Vec3 BOTTOM_SHIFT{0, 0, -1.2f};

// A camera looking down on the level toward +Z, the player at the origin, and the three
// widget templates.
class PointerSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(1280, 720);
        GameObject& camObject = rt.Scene().CreateObject("Camera");
        camObject.GetTransform().SetPosition({0, 10, -6});
        camObject.GetTransform().SetEulerAngles({55, 0, 0});
        cam = camObject.AddComponent<Camera>();
        cam->FieldOfView = 50.0f;
        player = &rt.Scene().CreateObject("Player").GetTransform();
        GameObject& overlay = rt.Scene().CreateObject("Overlay");
        portalPicture = std::make_shared<Sprite>();
        system = rt.Scene().CreateObject("Pointers").AddComponent<PointerSystem>();
        SetField(*system, "enemyPointerPrefab", &Widget("EnemyWidget", nullptr));
        SetField(*system, "towerPointerPrefab", &Widget("TowerWidget", nullptr));
        SetField(*system, "portalPointerPrefab", &Widget("PortalWidget", portalPicture));
        SetField(*system, "arrowsParent", &overlay.GetTransform());
        SetField(*system, "player", player);
        SetField(*system, "cam", cam);
        rt.Frames(1);
    }
    GameObject& Widget(const char* name, std::shared_ptr<Sprite> picture)
    {
        GameObject& w = rt.Runtime().Assets().TemplateStore().CreateObject(name);
        auto* ui = w.AddComponent<PointerUI>();
        GameObject& arrow = rt.Runtime().Assets().TemplateStore().CreateObject("Arrow", &w.GetTransform());
        SetField(*ui, "Arrow", &arrow.GetTransform());
        Image* main = w.AddComponent<Image>();
        main->Picture = std::move(picture);
        SetField(*ui, "Main", main);
        SetField(*ui, "RadialFill", w.AddComponent<Image>());
        SetField(*ui, "distanceText", w.AddComponent<Text>());
        return w;
    }
    Pointer* Tracked(const Vec3& at)
    {
        GameObject& o = rt.Scene().CreateObject("Tracked");
        o.GetTransform().SetPosition(at);
        return o.AddComponent<Pointer>();
    }
    // Inside the view volume with its bottom moved 1.2 m toward the player, judged from the
    // screen projection alone.
    bool InView(const Vec3& p) const
    {
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Vec3 below = cam->WorldToScreenPoint(p + BOTTOM_SHIFT);
        return s.z > cam->NearClip && s.z < cam->FarClip && s.x >= 0 && s.x <= Screen::Width() && s.y <= Screen::Height() && below.y >= 0;
    }
    // Where the line from the player to `target` leaves the view, by bisection.
    float ExitDistance(const Vec3& target) const
    {
        float in = 0.0f, out = Vec3::Distance(player->Position(), target);
        const Vec3 dir = (target - player->Position()).Normalized();
        for (int i = 0; i < 60; ++i) {
            const float mid = (in + out) * 0.5f;
            (InView(player->Position() + dir * mid) ? in : out) = mid;
        }
        return in;
    }
    // A ground point at a screen pixel.
    Vec3 GroundAt(float x, float y) const
    {
        const Ray ray = cam->ScreenPointToRay({x, y});
        return ray.GetPoint(-ray.Origin.y / ray.Direction.y);
    }
    static float ArrowAngleTo(const PointerUI& ui, float degrees)
    {
        return Quat::Angle(ui.Arrow->Rotation(), Quat::Euler(0, 0, degrees));
    }

    testing_support::TestRuntime rt;
    Camera* cam = nullptr;
    Transform* player = nullptr;
    PointerSystem* system = nullptr;
    std::shared_ptr<Sprite> portalPicture;
};

TEST_F(PointerSystemTest, TargetOutOfViewGetsAWidgetFifteenPercentShortOfTheEdgeWithItsArrow)
{
    struct Case {
        Vec3 Target;
        float Arrow; // degrees about the screen's z axis; the arrow is drawn pointing up
        float Far = 1000.0f;
    };
    const Case cases[] = {
        {{30, 0, 0}, -90}, {{0, 0, 40}, 0}, {{-30, 0, 0}, 90}, {{0, 0, -15}, -180}, {{20, 0, 25}, -38.66f},
        {{0, 0, 40}, 0, 12.0f}, // the far plane comes before the top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.Target.x << "," << c.Target.z << " far " << c.Far);
        cam->FarClip = c.Far;
        Pointer* key = Tracked(c.Target);
        system->Add(key, nullptr, false);
        rt.Frames(1);
        const PointerUI& ui = *system->WidgetOf(key);
        ASSERT_TRUE(ui.GetGameObject().ActiveSelf());
        const Vec3 expected = cam->WorldToScreenPoint(c.Target.Normalized() * (0.85f * ExitDistance(c.Target)));
        EXPECT_NEAR(ui.GetTransform().Position().x, expected.x, 0.5f);
        EXPECT_NEAR(ui.GetTransform().Position().y, expected.y, 0.5f);
        EXPECT_NEAR(ui.GetTransform().Position().z, expected.z, 0.01f) << "the depth rides along";
        EXPECT_LT(ArrowAngleTo(ui, c.Arrow), 0.05f);
        system->Remove(key);
    }
}

TEST_F(PointerSystemTest, WidgetWithARectangleIsHeldWhollyOnScreen)
{
    // Near the top of the view 15 % of the way is only a few pixels.
    rt.Runtime().Assets().TemplateStore().FindObject("TowerWidget")->AddComponent<UiRect>()->SizeDelta = {100, 120};
    const Vec3 target{6, 0, 40};
    Pointer* key = Tracked(target);
    system->Add(key, nullptr, true);
    rt.Frames(1);
    const Vec3 unheld = cam->WorldToScreenPoint(target.Normalized() * (0.85f * ExitDistance(target)));
    ASSERT_GT(unheld.y, Screen::Height() - 60.0f);
    const Vec3 at = system->WidgetOf(key)->GetTransform().Position();
    EXPECT_NEAR(at.y, Screen::Height() - 60.0f, 1e-3f);
    EXPECT_NEAR(at.x, unheld.x, 0.5f) << "only as far as needed";
}

TEST_F(PointerSystemTest, TargetInViewHidesItsWidgetButStillPlacesIt)
{
    Pointer* key = Tracked({3, 0, 2});
    system->Add(key, nullptr, true);
    rt.Frames(1);
    const PointerUI& ui = *system->WidgetOf(key);
    EXPECT_FALSE(ui.GetGameObject().ActiveSelf());
    EXPECT_LT(ArrowAngleTo(ui, std::atan2(2.0f, 3.0f) * RAD2DEG - 90.0f), 0.05f);
    // The clamped distance is the whole way: 85 % of it.
    EXPECT_NEAR(ui.GetTransform().Position().x, cam->WorldToScreenPoint(Vec3{3, 0, 2} * 0.85f).x, 0.5f);
}

TEST_F(PointerSystemTest, TargetJustAboveTheBottomEdgeAlreadyGetsAWidget)
{
    // Both targets are on screen; only the lower one lies beyond the shifted bottom plane.
    player->SetPosition(GroundAt(640, 360));
    Pointer* low = Tracked(GroundAt(640, 20));
    Pointer* high = Tracked(GroundAt(640, 200));
    system->Add(low, nullptr, false);
    system->Add(high, nullptr, false);
    rt.Frames(1);
    EXPECT_TRUE(system->WidgetOf(low)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(system->WidgetOf(high)->GetGameObject().ActiveSelf());
}

TEST_F(PointerSystemTest, WidgetsComeFromTheirKindsTemplateWithTheirPicture)
{
    auto grunt = std::make_shared<Sprite>(), axe = std::make_shared<Sprite>();
    Pointer* spawner = Tracked({40, 0, 0});
    Pointer* tower = Tracked({-40, 0, 0});
    Pointer* essential = Tracked({0, 0, 60});
    system->Add(spawner, grunt, false);
    system->Add(tower, axe, true);
    system->AddPortal(essential);
    EXPECT_EQ(system->WidgetOf(spawner)->GetGameObject().Name(), "EnemyWidget");
    EXPECT_EQ(system->WidgetOf(tower)->GetGameObject().Name(), "TowerWidget");
    EXPECT_EQ(system->WidgetOf(essential)->GetGameObject().Name(), "PortalWidget");
    EXPECT_EQ(system->WidgetOf(spawner)->Main->Picture, grunt);
    EXPECT_EQ(system->WidgetOf(tower)->Main->Picture, axe);
    EXPECT_EQ(system->WidgetOf(essential)->Main->Picture, portalPicture) << "the portal keeps its own picture";
    EXPECT_EQ(system->WidgetOf(spawner)->GetTransform().Parent()->GetGameObject().Name(), "Overlay");

    system->UpdateInfo(spawner, 12);
    system->UpdateFilling(essential, 0.25f);
    system->UpdateSprite(spawner, axe);
    EXPECT_EQ(system->WidgetOf(spawner)->distanceText->Value, "12");
    EXPECT_EQ(system->WidgetOf(essential)->RadialFill->FillAmount, 0.25f);
    EXPECT_EQ(system->WidgetOf(spawner)->Main->Picture, axe);
}

TEST_F(PointerSystemTest, RemoveTakesOnlyItsKeysFirstWidgetAndUnknownKeysAreIgnored)
{
    Pointer* a = Tracked({40, 0, 0});
    Pointer* b = Tracked({-40, 0, 0});
    Pointer* c = Tracked({0, 0, 60});
    Pointer* stranger = Tracked({0, 0, 70});
    for (Pointer* key : {a, b, c, b}) system->Add(key, nullptr, false);
    const Ref<PointerUI> firstB = system->WidgetOf(b);

    system->Remove(stranger);
    system->UpdateInfo(stranger, 3);
    system->UpdateFilling(stranger, 0.5f);
    system->UpdateSprite(stranger, nullptr);
    EXPECT_EQ(system->Pointers().size(), 4u);

    system->UpdateInfo(b, 5);
    EXPECT_EQ(firstB->distanceText->Value, "5") << "a key registered twice: operations act on the first";
    system->Remove(b);
    rt.Frames(1);
    EXPECT_FALSE(firstB) << "its widget is destroyed";
    ASSERT_EQ(system->Pointers().size(), 3u);
    EXPECT_EQ(system->Pointers()[0].PointerObject.Get(), a);
    EXPECT_EQ(system->Pointers()[1].PointerObject.Get(), c);
    EXPECT_EQ(system->Pointers()[2].PointerObject.Get(), b) << "the second registration stays";
    for (const PointerSystem::PointerInfo& info : system->Pointers()) EXPECT_TRUE(info.PointerUI);
    EXPECT_NE(system->WidgetOf(b), nullptr);
}

} // namespace
