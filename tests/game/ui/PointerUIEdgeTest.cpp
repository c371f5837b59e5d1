/*
 * Checks that a widget with a rectangle is shifted to lie wholly on screen, whatever its size and
 * pivot, and yet stays at the edge its target is beyond. Each parameter gives a target, a size and
 * a pivot. The test writes the last two to a template, registers two keys at the same target, one
 * per template, and runs a frame. The widget without a rectangle shows the unshifted place, and
 * the other one's screen rectangle is measured against the screen.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/widgets/PointerSystem.h"
#include "game/widgets/PointerUI.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// How far in from the screen's edge the level's pointers sit, in pixels.
constexpr float EDGE_MARGIN = 16.0f;

// Size and pivot go onto the template's rectangle; Edge is only a label for the printed case and
// steers nothing.
struct EdgeCase {
    const char* Edge;
    Vec3 Target; // the player stands at the origin
    Vec2 Size, Pivot; // of the widget's rectangle, in screen pixels
};
// The test framework prints a parameter through this operator; without it a failure would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const EdgeCase& c)
{
    return out << c.Edge << " edge, pivot (" << c.Pivot.x << ", " << c.Pivot.y << ")";
}

// A camera looking down on the level toward +Z, as the level's does. Widgets of spawners
// have no rectangle, so they show where a widget would go unheld; tower widgets carry one.
class PointerEdgeTest : public ::testing::TestWithParam<EdgeCase> {
protected:
    // Runs anew for each parameter, so a size written to the template by one case cannot reach the
    // next.
    PointerEdgeTest()
    {
        Screen::SetSize(1280, 720);
        GameObject& camObject = rt.Scene().CreateObject("Camera");
        camObject.GetTransform().SetPosition({0, 10, -6});
        camObject.GetTransform().SetEulerAngles({55, 0, 0});
        cam = camObject.AddComponent<Camera>();
        cam->FieldOfView = 50.0f;
        player = &rt.Scene().CreateObject("Player").GetTransform();
        GameObject& overlay = rt.Scene().CreateObject("Overlay");
        system = rt.Scene().CreateObject("Pointers").AddComponent<PointerSystem>();
        SetField(*system, "enemyPointerPrefab", &Widget("Plain"));
        GameObject& held = Widget("Held");
        // Points at the template's rectangle, not at a widget's, so a test must set it before Add
        // makes the widget.
        rect = held.AddComponent<UiRect>();
        SetField(*system, "towerPointerPrefab", &held);
        SetField(*system, "portalPointerPrefab", &Widget("Portal"));
        SetField(*system, "arrowsParent", &overlay.GetTransform());
        SetField(*system, "player", player);
        SetField(*system, "cam", cam);
        rt.Frames(1);
    }
    GameObject& Widget(const char* name)
    {
        GameObject& w = rt.Runtime().Assets().TemplateStore().CreateObject(name);
        auto* ui = w.AddComponent<PointerUI>();
        SetField(*ui, "Arrow", &rt.Runtime().Assets().TemplateStore().CreateObject("Arrow", &w.GetTransform()).GetTransform());
        SetField(*ui, "Main", w.AddComponent<Image>());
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

    testing_support::TestRuntime rt;
    Camera* cam = nullptr;
    Transform* player = nullptr;
    PointerSystem* system = nullptr;
    UiRect* rect = nullptr;
};

} // namespace

TEST_P(PointerEdgeTest, AWidgetAtTheScreensEdgeIsHeldWhollyOnIt)
{
    const EdgeCase c = GetParam();
    rect->SizeDelta = c.Size;
    rect->Pivot = c.Pivot;
    Pointer* plain = Tracked(c.Target);
    Pointer* held = Tracked(c.Target);
    // The flag chooses the template: false the one without a rectangle, true the one with it.
    system->Add(plain, nullptr, false);
    system->Add(held, nullptr, true);
    rt.Frames(1);
    const PointerUI& widget = *system->WidgetOf(held);
    ASSERT_TRUE(widget.GetGameObject().ActiveSelf()) << "the target is out of view";
    const Vec3 unheld = system->WidgetOf(plain)->GetTransform().Position();

    // The pivot's share of the rectangle lies left of and below its position.
    const float left = c.Size.x * c.Pivot.x, below = c.Size.y * c.Pivot.y;
    // For a size of 160 by 100 and a pivot of (0.8, 0.2), left is 128, right 32, below 20 and
    // above 80. Standing at x = 16, such a widget would reach out to -112.
    const float right = c.Size.x - left, above = c.Size.y - below;
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    // Guards the case itself: if the widget fitted without being shifted, the checks below would
    // pass even if nothing held it.
    EXPECT_TRUE(unheld.x < left || unheld.x > width - right || unheld.y < below || unheld.y > height - above)
        << "unheld it would stick out: " << unheld.x << ", " << unheld.y;
    Vec2 min, max;
    widget.GetGameObject().GetComponent<UiRect>()->ScreenRect(min, max);
    EXPECT_GE(min.x, -1e-3f);
    EXPECT_GE(min.y, -1e-3f);
    EXPECT_LE(max.x, width + 1e-3f);
    EXPECT_LE(max.y, height + 1e-3f);
    // Held on screen, it still lies at the edge: within the pointers' margin of the nearest one.
    const float nearest = std::min({min.x, min.y, width - max.x, height - max.y});
    // The smallest of the four gaps decides, so one side near its edge is enough, and in a corner
    // either edge will do.
    EXPECT_LE(nearest, EDGE_MARGIN + 1e-3f) << "the widget left the screen's edge";
}

// Each rectangle reaches further than the 16-pixel margin toward its edge: 120 for the first left
// case, 270 for the bottom one with pivot 0.9, 108 for the top. With smaller reaches the check on
// the unheld place would fail.
INSTANTIATE_TEST_SUITE_P(
    Edges, PointerEdgeTest,
    ::testing::Values(EdgeCase{"left", {-30, 0, 0}, {240, 100}, {0.5f, 0.5f}},
                      EdgeCase{"left", {-30, 0, 5}, {160, 100}, {0.8f, 0.2f}},
                      EdgeCase{"bottom", {0, 0, -15}, {100, 300}, {0.5f, 0.5f}},
                      EdgeCase{"bottom", {3, 0, -20}, {100, 300}, {0.3f, 0.9f}},
                      EdgeCase{"bottom-left corner", {-30, 0, -25}, {200, 300}, {0.5f, 0.5f}},
                      EdgeCase{"right", {30, 0, 0}, {160, 100}, {0.2f, 0.5f}},
                      EdgeCase{"top", {6, 0, 40}, {100, 120}, {0.5f, 0.1f}}));
