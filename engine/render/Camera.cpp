/*
 * Turns a camera's transform and lens fields into view and projection matrices, and uses them to
 * project world points to pixels and to build the planes of the view volume. OnEnable and
 * OnDisable keep one list of switched-on cameras across scenes, which Main searches for the active
 * scene's main camera. Each matrix is cached beside the inputs it was built from and checked on
 * every request, so the fields, the transform and the screen size can change without telling the
 * camera.
 */
#include "engine/render/Camera.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

TW_REGISTER_COMPONENT(Camera)

void Camera::Reflect(Fields& f)
{
    // The limit stays below 180 degrees, where the tangent of the half angle used by
    // ScreenToWorldPoint has no finite value.
    f("fieldOfView", FieldOfView).Above(0).Max(179);
    f("nearClip", NearClip).Above(0);
    f("farClip", FarClip).Above(0);
    f("background", Background);
    f("horizon", Horizon);
}

namespace {

constexpr const char* MAIN_TAG = "MainCamera";

// The cameras that are switched on, in the order they came on (every scene's). Never freed,
// so a camera switched off while the program ends still finds it.
std::vector<Ref<Camera>>& SwitchedOn()
{
    static auto* const cameras = new std::vector<Ref<Camera>>();
    return *cameras;
}

bool IsMainIn(const Camera& camera, const Scene& scene)
{
    // SwitchedOn holds the cameras of every scene, so the owning scene has to be compared as well
    // as the tag.
    return camera.IsActiveAndEnabled() && camera.GetGameObject().CompareTag(MAIN_TAG) &&
           &camera.GetGameObject().GetScene() == &scene;
}

// The first main camera of the scene in tree order.
Camera* FirstMainInTree(const Scene& scene)
{
    static std::vector<Camera*> cameras; // kept: no allocation once it has grown
    cameras.clear();
    scene.FindObjectsOfType<Camera>(cameras);
    for (Camera* c : cameras) {
        if (IsMainIn(*c, scene)) return c;
    }
    return nullptr;
}

} // namespace

void Camera::OnEnable() { SwitchedOn().emplace_back(this); }

void Camera::OnDisable()
{
    auto& cameras = SwitchedOn();
    std::erase_if(cameras, [this](const Ref<Camera>& c) { return !c || c.Get() == this; });
}

Camera* Camera::Main()
{
    if (!SceneManager::Instance().HasActive()) return nullptr;
    const Scene& scene = ActiveScene();
    Camera* main = nullptr;
    for (const Ref<Camera>& ref : SwitchedOn()) {
        Camera* c = ref.Get();
        if (!c || !IsMainIn(*c, scene)) continue;
        // Two main cameras: the order they came on need not be the tree's.
        if (main) return FirstMainInTree(scene);
        main = c;
    }
    return main;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Mat4 Camera::ViewMatrix() const
{
    const ViewKey key{GetTransform().Position(), GetTransform().Rotation()};
    // The flag forces a build on the first call, whatever the initial key holds. Comparing bits
    // also means a NaN matches itself instead of rebuilding on every call.
    if (!_hasView || std::memcmp(&key, &_viewKey, sizeof key) != 0) {
        _view = Mat4::View(key.Position, key.Rotation);
        _viewKey = key;
        _hasView = true;
    }
    return _view;
}

Mat4 Camera::ProjectionMatrix() const
{
    // Aspect() is part of the key, so a resize that changes the screen's proportions rebuilds the
    // projection.
    const ProjectionKey key{FieldOfView, Aspect(), NearClip, FarClip};
    if (!_hasProjection || std::memcmp(&key, &_projectionKey, sizeof key) != 0) {
        _projection = Mat4::Perspective(key.FieldOfView, key.Aspect, key.NearClip, key.FarClip);
        _projectionKey = key;
        _hasProjection = true;
    }
    return _projection;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const
{
    const Vec3 view = ViewMatrix().MultiplyPoint3x4(world);
    const Vec3 ndc = ProjectionMatrix().MultiplyPoint(view);
    // Maps -1..1 to 0..size: on a 1280 x 720 screen, ndc (0, 0.5) becomes pixel (640, 540). The z
    // comes from view space because it must be a distance, not a projected depth.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const
{
    // Half the view's height at one metre: 60 degrees gives tan(30) = 0.577.
    const float t = std::tan(FieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float nx = screen.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(Screen::Height()) * 2.0f - 1.0f;
    const Vec3 view{nx * t * Aspect() * screen.z, ny * t * screen.z, screen.z};
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const
{
    const Vec3 origin = GetTransform().Position();
    // The depth only picks a second point on the line; another positive depth would give the same
    // direction.
    const Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return Ray(origin, far - origin);
}

void Camera::CalculateFrustumPlanes(Plane planes[6]) const
{
    const Mat4 clip = ProjectionMatrix() * ViewMatrix();
    // The first index of m is the column, so a row is gathered across it.
    const auto row = [&](int r) { return Vec3{clip.m[0][r], clip.m[1][r], clip.m[2][r]}; };
    const auto rowW = [&](int r) { return clip.m[3][r]; };
    // Row and sign of each plane, in the order the header promises: {0, 1} is w + x >= 0, the left
    // side.
    const int rows[6][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}};
    for (int i = 0; i < 6; ++i) {
        const int r = rows[i][0];
        const float s = static_cast<float>(rows[i][1]);
        Vec3 n = row(3) + row(r) * s;
        float d = rowW(3) + rowW(r) * s;
        const float len = n.Magnitude();
        planes[i] = Plane(n / len, d / len);
    }
}

} // namespace engine
