/*
 * Checks where the on-screen widgets for targets around the player are placed, and how
 * registering, updating and removing them behaves. The fixture builds a camera, a player, an
 * overlay and three widget templates, and writes them into the system's fields by name before the
 * first frame. A test creates a target whose Pointer component is the key, registers it, usually
 * runs a frame so that the widget is placed, and reads it back through WidgetOf. Expected places
 * come from the camera's projection or plain arithmetic, not from the system's own calculation.
 */
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/widgets/PointerSystem.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <memory>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// Added to the point under test instead of moving the view's bottom plane: a point already counts
// as out when its copy 1.2 m nearer the camera's side falls below the screen.
const Vec3 BOTTOM_SHIFT{0, 0, -1.2f};

// A camera looking down on the level toward +Z, the player at the origin, and the three
// widget templates.
class PointerSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel expectations below rest on this size: the 16-pixel margin belongs to a height
        // of 720, and (640, 360) is the centre.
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
        // The fields are filled before the first frame, so whatever the system does in a frame
        // already finds its templates, player and camera.
        SetField(*system, "enemyPointerPrefab", &Widget("EnemyWidget", nullptr));
        SetField(*system, "towerPointerPrefab", &Widget("TowerWidget", nullptr));
        SetField(*system, "portalPointerPrefab", &Widget("PortalWidget", portalPicture));
        SetField(*system, "arrowsParent", &overlay.GetTransform());
        SetField(*system, "player", player);
        SetField(*system, "cam", cam);
        rt.Frames(1);
    }
    // The template carries no UiRect. A test that needs a size adds one to the template before
    // Add, and the widgets made afterwards have it.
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
    // The returned component is the key under which a test registers the target; the target's
    // place is that of the object it sits on.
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
        // The depth limits are needed because a point behind the camera can still project to
        // pixels inside the screen. Left, right and top are judged from the point itself, only the
        // bottom from its shifted copy.
        const Vec3 s = cam->WorldToScreenPoint(p);
        const Vec3 below = cam->WorldToScreenPoint(p + BOTTOM_SHIFT);
        return s.z > cam->NearClip && s.z < cam->FarClip && s.x >= 0 && s.x <= Screen::Width() && s.y <= Screen::Height() && below.y >= 0;
    }
    // Where the line from the player to `target` leaves the view, by bisection.
    float ExitDistance(const Vec3& target) const
    {
        // Needs the player in view and the target out of it: the lower bound then stays on the
        // visible side and the upper one beyond it while the gap halves. Sixty halvings of 40 m go
        // far below float precision, so the loop needs no tolerance. For a target in view the
        // result would run up to the full distance.
        float in = 0.0f, out = Vec3::Distance(player->Position(), target);
        const Vec3 dir = (target - player->Position()).Normalized();
        for (int i = 0; i < 60; ++i) {
            // The conditional below yields the variable itself, so the midpoint replaces whichever
            // bound it agrees with.
            const float mid = (in + out) * 0.5f;
            (InView(player->Position() + dir * mid) ? in : out) = mid;
        }
        return in;
    }
    // A ground point at a screen pixel.
    Vec3 GroundAt(float x, float y) const
    {
        // Solves Origin.y + t * Direction.y = 0 for the plane y = 0: from a height of 10 with
        // Direction.y at -0.8, t is 12.5. The ray must point downward; a level one would divide by
        // zero and a rising one would meet the plane behind the camera.
        const Ray ray = cam->ScreenPointToRay({x, y});
        return ray.GetPoint(-ray.Origin.y / ray.Direction.y);
    }
    // Comparing rotations rather than plain numbers makes -180 and 180 the same, which matters for
    // the target at (0, 0, -15).
    static float ArrowAngleTo(const PointerUI& ui, float degrees)
    {
        return Quat::Angle(ui.Arrow->Rotation(), Quat::Euler(0, 0, degrees));
    }

    // Holds the scene that the raw pointers below point into; they own nothing.
    testing_support::TestRuntime rt;
    Camera* cam = nullptr;
    Transform* player = nullptr;
    PointerSystem* system = nullptr;
    std::shared_ptr<Sprite> portalPicture;
};

// Each target is alone in the system while it is checked. Distance to the nearest edge, direction
// from the player's screen point and depth are compared with the projection, the arrow with the
// angle in the table.
TEST_F(PointerSystemTest, TargetOutOfViewGetsAWidgetAtTheScreenEdgeTowardItWithItsArrow)
{
    struct Case {
        Vec3 Target;
        float Arrow; // degrees about the screen's z axis; the arrow is drawn pointing up
        float Far = 1000.0f;
    };
    // The angle is atan2(z, x) less 90 degrees, because the unturned arrow points up: for x 20 and
    // z 25, atan2 gives 51.34, hence -38.66.
    const Case cases[] = {
        {{30, 0, 0}, -90}, {{0, 0, 40}, 0}, {{-30, 0, 0}, 90}, {{0, 0, -15}, -180}, {{20, 0, 25}, -38.66f},
        {{0, 0, 40}, 0, 12.0f}, // the far plane comes before the top edge
    };
    const Vec3 from = cam->WorldToScreenPoint(player->Position());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.Target.x << "," << c.Target.z << " far " << c.Far);
        // Written in each round, so one row's far plane does not carry over to another.
        cam->FarClip = c.Far;
        Pointer* key = Tracked(c.Target);
        system->Add(key, nullptr, false);
        rt.Frames(1);
        const PointerUI& ui = *system->WidgetOf(key);
        ASSERT_TRUE(ui.GetGameObject().ActiveSelf());
        const Vec3 at = ui.GetTransform().Position();
        // A widget without a rectangle stands the margin (16 pixels on a 720-pixel screen) in.
        const float toEdge = std::min({at.x, Screen::Width() - at.x, at.y, Screen::Height() - at.y});
        EXPECT_NEAR(toEdge, 16.0f, 0.01f) << "at the edge";
        // On the screen line from the player through where the target leaves the view.
        const Vec3 exit = cam->WorldToScreenPoint(c.Target.Normalized() * (0.85f * ExitDistance(c.Target)));
        // The normalized target serves as a direction only because the player stands at the
        // origin. A straight world line projects to a straight screen line, so the factor 0.85
        // does not alter the direction, but it does fix the depth compared below.
        const Vec2 toExit{exit.x - from.x, exit.y - from.y}, toWidget{at.x - from.x, at.y - from.y};
        const float cosine = (toExit.x * toWidget.x + toExit.y * toWidget.y) / (toExit.Magnitude() * toWidget.Magnitude());
        // A cosine above 0.9999 allows less than one degree between the two directions and also
        // rules out the opposite edge.
        EXPECT_GT(cosine, 0.9999f);
        EXPECT_NEAR(at.z, exit.z, 0.01f) << "the depth rides along";
        EXPECT_LT(ArrowAngleTo(ui, c.Arrow), 0.05f);
        // Unregistered so that the next target finds no other widget in the system.
        system->Remove(key);
    }
}

TEST_F(PointerSystemTest, WidgetWithARectangleIsHeldWhollyOnScreenAtTheMargin)
{
    // Put on the template before Add, so that the widget made from it has the rectangle from the
    // start.
    rt.Runtime().Assets().TemplateStore().FindObject("TowerWidget")->AddComponent<UiRect>()->SizeDelta = {100, 120};
    const Vec3 target{6, 0, 40};
    Pointer* key = Tracked(target);
    system->Add(key, nullptr, true);
    rt.Frames(1);
    const Vec3 at = system->WidgetOf(key)->GetTransform().Position();
    // 720 - 60 - 16 gives 644: the margin counts from the rectangle's upper side, not from its
    // position.
    EXPECT_NEAR(at.y, Screen::Height() - 60.0f - 16.0f, 1e-3f) << "half its height and the margin below the top";
}

// Four targets 0.1 m apart ask for nearly the same place, and the toggle stands in it, so the
// widgets have to be spread without leaving the edge.
TEST_F(PointerSystemTest, WidgetsTowardOnePlaceLieSideBySideAndKeepOffTheHudsWidgets)
{
    rt.Runtime().Assets().TemplateStore().FindObject("EnemyWidget")->AddComponent<UiRect>()->SizeDelta = {80, 80};
    // A HUD widget in the top-right corner, where the targets' line meets the edge.
    GameObject& corner = rt.Scene().CreateObject("Toggle");
    auto* toggle = corner.AddComponent<UiRect>();
    toggle->SizeDelta = {100, 100};
    // With its pivot in the middle, the toggle covers x 1170 to 1270 and y 610 to 710.
    corner.GetTransform().SetPosition({Screen::Width() - 60.0f, Screen::Height() - 60.0f, 0});
    SetField(*system, "_keepOff", std::vector<UiRect*>{toggle});
    std::vector<Pointer*> keys;
    for (int i = 0; i < 4; ++i) {
        keys.push_back(Tracked({40.0f + static_cast<float>(i) * 0.1f, 0, 40}));
        system->Add(keys.back(), nullptr, false);
    }
    rt.Frames(1);
    Vec2 toggleMin, toggleMax;
    toggle->ScreenRect(toggleMin, toggleMax);
    std::vector<std::pair<Vec2, Vec2>> boxes;
    for (Pointer* key : keys) {
        const PointerUI& ui = *system->WidgetOf(key);
        ASSERT_TRUE(ui.GetGameObject().ActiveSelf());
        Vec2 min, max;
        ui.GetGameObject().GetComponent<UiRect>()->ScreenRect(min, max);
        EXPECT_TRUE(min.x >= 0 && min.y >= 0 && max.x <= Screen::Width() && max.y <= Screen::Height());
        // One side within the margin is enough, since a widget pushed aside may end up at any of
        // the four edges. Half a pixel is left for rounding.
        EXPECT_TRUE(std::min(min.x, min.y) <= 16.5f || max.x >= Screen::Width() - 16.5f || max.y >= Screen::Height() - 16.5f)
            << "at the edge";
        boxes.emplace_back(min, max);
    }
    // The shared width is the smaller right side minus the larger left side, and the height
    // likewise; both must exceed half a pixel. Boxes spanning 0 to 80 and 80 to 160 share 80 - 80
    // = 0, so they only touch.
    const auto overlap = [](const std::pair<Vec2, Vec2>& a, const std::pair<Vec2, Vec2>& b) {
        return std::min(a.second.x, b.second.x) - std::max(a.first.x, b.first.x) > 0.5f &&
               std::min(a.second.y, b.second.y) - std::max(a.first.y, b.first.y) > 0.5f;
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(overlap(boxes[i], {toggleMin, toggleMax})) << "widget " << i << " lies on the toggle";
        // Starting at i + 1 checks each pair once and no box against itself.
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << i << " on " << j;
    }
}

// The HUD's controls are kept off as they are in the frame: one made, moved or switched off
// after the widgets were first placed counts from the next frame on.
TEST_F(PointerSystemTest, WidgetsKeepOffTheHudsControlsAsTheyAreEachFrame)
{
    rt.Runtime().Assets().TemplateStore().FindObject("EnemyWidget")->AddComponent<UiRect>()->SizeDelta = {80, 80};
    GameObject& hud = rt.Scene().CreateObject("Hud");
    // The root is handed over while it has no children, so a control made later can only be found
    // by looking below it again.
    SetField(*system, "_keepOffControlsOf", std::vector<GameObject*>{&hud});
    Pointer* key = Tracked({40, 0, 40});
    system->Add(key, nullptr, false);
    const auto widgetBox = [&] {
        Vec2 min, max;
        system->WidgetOf(key)->GetGameObject().GetComponent<UiRect>()->ScreenRect(min, max);
        return std::make_pair(min, max);
    };
    rt.Frames(1);
    // The place taken with an empty HUD is the reference for all rows below.
    const auto alone = widgetBox();
    const Vec2 corner = (alone.first + alone.second) * 0.5f;

    GameObject& control = rt.Scene().CreateObject("Control", &hud.GetTransform());
    UiRect* rect = control.AddComponent<UiRect>();
    // Centred on the widget, 200 by 200 covers its 80 by 80 box entirely, so the widget has to go
    // elsewhere.
    rect->SizeDelta = {200, 200};
    control.AddComponent<Button>();
    const auto onControl = [&] {
        Vec2 min, max;
        rect->ScreenRect(min, max);
        const auto w = widgetBox();
        return std::min(w.second.x, max.x) - std::max(w.first.x, min.x) > 0.5f &&
               std::min(w.second.y, max.y) - std::max(w.first.y, min.y) > 0.5f;
    };
    // The rows run in order on one control, each from the state the previous one left. Moving it
    // by (400, 300) clears the place, since centres more than 100 + 40 = 140 apart on an axis
    // cannot overlap.
    const struct {
        const char* Change;
        Vec2 ControlAt;
        bool Active;
        bool Moves; // the widget leaves the place it takes on a bare screen
    } cases[] = {
        {"a control made where the widget stands", corner, true, true},
        {"the control moved away", corner - Vec2{400, 300}, true, false},
        {"the control moved back", corner, true, true},
        {"the control switched off", corner, false, false},
        {"the control switched on", corner, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        control.GetTransform().SetPosition({c.ControlAt.x, c.ControlAt.y, 0});
        control.SetActive(c.Active);
        rt.Frames(1);
        // A control that is switched off may lie under the widget, so an overlap counts only while
        // it is active.
        EXPECT_FALSE(c.Active && onControl());
        // The boxes are compared exactly: once the place is free, the widget must return to the
        // very same position, not just near it.
        EXPECT_EQ(widgetBox() != alone, c.Moves);
    }
}

TEST_F(PointerSystemTest, InTheCloseUpAWidgetStillLiesAtTheEdgeNotBesideThePlayer)
{
    // The death close-up: the camera four metres from the player.
    cam->GetTransform().SetPosition(Vec3{0, 4, -4} * 0.7071f);
    // 4 * 0.7071 puts the camera 2.83 up and 2.83 back, so a pitch of 45 degrees aims it straight
    // at the player at the origin.
    cam->GetTransform().SetEulerAngles({45, 0, 0});
    Pointer* key = Tracked({-12, 0, 1});
    system->Add(key, nullptr, false);
    rt.Frames(1);
    const PointerUI& ui = *system->WidgetOf(key);
    ASSERT_TRUE(ui.GetGameObject().ActiveSelf());
    EXPECT_NEAR(ui.GetTransform().Position().x, 16.0f, 0.01f) << "at the left edge";
}

TEST_F(PointerSystemTest, TargetInViewHidesItsWidgetButStillTurnsItsArrow)
{
    Pointer* key = Tracked({3, 0, 2});
    system->Add(key, nullptr, true);
    rt.Frames(1);
    const PointerUI& ui = *system->WidgetOf(key);
    EXPECT_FALSE(ui.GetGameObject().ActiveSelf());
    // atan2(2, 3) is 33.69 degrees, so the arrow is expected at -56.31, by the same rule as for
    // targets out of view.
    EXPECT_LT(ArrowAngleTo(ui, std::atan2(2.0f, 3.0f) * RAD2DEG - 90.0f), 0.05f);
}

TEST_F(PointerSystemTest, TargetJustAboveTheBottomEdgeAlreadyGetsAWidget)
{
    // Both targets are on screen; only the lower one lies beyond the shifted bottom plane.
    player->SetPosition(GroundAt(640, 360));
    // The player is at the centre pixel and both targets lie straight below it on screen. From 20
    // pixels up, the 1.2 m shift drops the point under the lower edge; from 200 it does not.
    Pointer* low = Tracked(GroundAt(640, 20));
    Pointer* high = Tracked(GroundAt(640, 200));
    system->Add(low, nullptr, false);
    system->Add(high, nullptr, false);
    rt.Frames(1);
    EXPECT_TRUE(system->WidgetOf(low)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(system->WidgetOf(high)->GetGameObject().ActiveSelf());
}

// The flag passed to Add picks the template, false the enemy's and true the tower's. AddPortal has
// its own template and takes no picture.
TEST_F(PointerSystemTest, WidgetsComeFromTheirKindsTemplateWithTheirPicture)
{
    auto grunt = std::make_shared<Sprite>(), axe = std::make_shared<Sprite>();
    Pointer* spawner = Tracked({40, 0, 0});
    Pointer* tower = Tracked({-40, 0, 0});
    Pointer* essential = Tracked({0, 0, 60});
    system->Add(spawner, grunt, false);
    system->Add(tower, axe, true);
    system->AddPortal(essential);
    // No frame has run since the calls above, so the widgets must exist as soon as Add and
    // AddPortal return.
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

// Key b is registered twice, which gives the list a, b, c, b. Removing it once must drop index 1
// and leave a, c, b in that order.
TEST_F(PointerSystemTest, RemoveTakesOnlyItsKeysFirstWidgetAndUnknownKeysAreIgnored)
{
    Pointer* a = Tracked({40, 0, 0});
    Pointer* b = Tracked({-40, 0, 0});
    Pointer* c = Tracked({0, 0, 60});
    Pointer* stranger = Tracked({0, 0, 70});
    for (Pointer* key : {a, b, c, b}) system->Add(key, nullptr, false);
    // Held as a Ref, which turns false once the widget is destroyed; a raw pointer could not be
    // tested after that.
    const Ref<PointerUI> firstB = system->WidgetOf(b);

    // This key was never added: each of the four calls must return quietly and leave the list as
    // it is.
    system->Remove(stranger);
    system->UpdateInfo(stranger, 3);
    system->UpdateFilling(stranger, 0.5f);
    system->UpdateSprite(stranger, nullptr);
    EXPECT_EQ(system->Pointers().size(), 4u);

    system->UpdateInfo(b, 5);
    EXPECT_EQ(firstB->distanceText->Value, "5") << "a key registered twice: operations act on the first";
    system->Remove(b);
    // The widget is looked at only after a frame, which leaves room for a destruction put off
    // until then.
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
