#include "app/IconCommand.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/client/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/client/gl/FrameRenderer.h"
#include "engine/client/gl/ImageCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

namespace app {

namespace {

// The window the models are drawn in; the picture is cropped from it and scaled down, which
// smooths its edges.
constexpr int WINDOW_SIDE = 640;
// An item is seen from the front (+Z) right and above, as a player sees a tower on the grid;
// a map from the south (-Z) and above, as the level camera shows it; a mob nearly face on, so
// that its face reads at the pointer's small size.
struct View {
    float Yaw, Pitch;
};
constexpr View ITEM_VIEW{35.0f, 28.0f};
constexpr View MAP_VIEW{180.0f, 62.0f};
constexpr View MOB_VIEW{20.0f, 32.0f};
// A mob's picture is drawn at the size the enemy pointers use, whatever --size asks, with a
// light rim (in pixels of that picture) so its dark parts stand out on the pointer's dark disc.
constexpr int MOB_SIDE = 64;
constexpr float MOB_RIM = 1.5f;
constexpr uint8_t MOB_RIM_COLOUR[3] = {237, 242, 255};
constexpr float FIELD_OF_VIEW = 30.0f;
// Room left around the model in the picture, as a share of its side.
constexpr float MARGIN = 0.06f;

struct Box {
    engine::Vec3 Min{1e30f, 1e30f, 1e30f};
    engine::Vec3 Max{-1e30f, -1e30f, -1e30f};
    bool Empty() const { return Min.x > Max.x; }
    void Add(const engine::Vec3& p)
    {
        Min = {std::min(Min.x, p.x), std::min(Min.y, p.y), std::min(Min.z, p.z)};
        Max = {std::max(Max.x, p.x), std::max(Max.y, p.y), std::max(Max.z, p.z)};
    }
};

// Where the model's meshes lie: each built-in shape's own box (capsules and cylinders are two
// tall), a model file's taken as a unit cube; the crop makes up for a rough guess.
Box ModelBounds(const engine::GameObject& model)
{
    std::vector<engine::MeshRenderer*> meshes;
    model.GetComponentsInChildren(meshes);
    Box box;
    for (const engine::MeshRenderer* r : meshes) {
        const engine::Mesh* mesh = r->MeshData.get();
        const bool tall = mesh && (mesh->Primitive == engine::PrimitiveMesh::Capsule ||
                                   mesh->Primitive == engine::PrimitiveMesh::Cylinder);
        const engine::Vec3 half{0.5f, tall ? 1.0f : 0.5f, 0.5f};
        const engine::Mat4 world = r->GetTransform().LocalToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            box.Add(world.MultiplyPoint3x4({corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                            corner & 4 ? half.z : -half.z}));
        }
    }
    return box;
}

// Only the model is drawn: health bars, lines, effects, labels and panels are switched off.
void KeepMeshesOnly(engine::GameObject& model)
{
    const auto off = [&model]<class T>() {
        std::vector<T*> parts;
        model.GetComponentsInChildren(parts, true);
        for (T* part : parts) part->SetEnabled(false);
    };
    off.template operator()<engine::SpriteRenderer>();
    off.template operator()<engine::LineRenderer>();
    off.template operator()<engine::ParticleEmitter>();
    off.template operator()<engine::WorldText>();
    off.template operator()<engine::Canvas>();
}

// The coverage of each pixel from the same frame drawn on black and on white: on black a
// pixel is colour x alpha, on white that plus (1 - alpha); straight colour comes back out.
engine::gl::ImagePixels Matte(const engine::gl::ImagePixels& black, const engine::gl::ImagePixels& white)
{
    engine::gl::ImagePixels out;
    out.Width = black.Width;
    out.Height = black.Height;
    out.Rgba.resize(black.Rgba.size());
    for (size_t i = 0; i < black.Rgba.size(); i += 4) {
        int lift = 0;
        for (size_t c = 0; c < 3; ++c) lift += white.Rgba[i + c] - black.Rgba[i + c];
        const int alpha = std::clamp(255 - lift / 3, 0, 255);
        for (size_t c = 0; c < 3; ++c)
            out.Rgba[i + c] = alpha == 0 ? 0 : static_cast<uint8_t>(std::min(255, black.Rgba[i + c] * 255 / alpha));
        out.Rgba[i + 3] = static_cast<uint8_t>(alpha);
    }
    return out;
}

// The box around everything drawn, with the margin, scaled down by averaging (colours
// weighted by their coverage) to `side` pixels along its longer side; a square one is made
// square first.
engine::gl::ImagePixels Crop(const engine::gl::ImagePixels& image, int side, bool square)
{
    int x0 = image.Width, y0 = image.Height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if (image.Rgba[(static_cast<size_t>(y) * image.Width + x) * 4 + 3] < 8) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    engine::gl::ImagePixels out;
    if (x1 < x0) {
        out.Width = out.Height = side;
        out.Rgba.assign(static_cast<size_t>(side) * side * 4, 0);
        return out;
    }
    float spanX = static_cast<float>(x1 - x0 + 1), spanY = static_cast<float>(y1 - y0 + 1);
    if (square) spanX = spanY = std::max(spanX, spanY);
    const float longer = std::max(spanX, spanY) / (1.0f - 2.0f * MARGIN);
    const float step = longer / static_cast<float>(side);
    out.Width = std::max(1, static_cast<int>(std::lround(spanX / (1.0f - 2.0f * MARGIN) / step)));
    out.Height = std::max(1, static_cast<int>(std::lround(spanY / (1.0f - 2.0f * MARGIN) / step)));
    out.Rgba.assign(static_cast<size_t>(out.Width) * out.Height * 4, 0);
    const float cx = (x0 + x1 + 1) * 0.5f, cy = (y0 + y1 + 1) * 0.5f;
    const float left = cx - out.Width * step * 0.5f, bottom = cy - out.Height * step * 0.5f;
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            int samples = 0;
            // Every source pixel whose centre falls in the target pixel's square.
            const float sx0 = left + x * step, sy0 = bottom + y * step;
            for (int sy = static_cast<int>(std::ceil(sy0 - 0.5f)); sy + 0.5f < sy0 + step; ++sy) {
                for (int sx = static_cast<int>(std::ceil(sx0 - 0.5f)); sx + 0.5f < sx0 + step; ++sx) {
                    ++samples;
                    if (sx < 0 || sy < 0 || sx >= image.Width || sy >= image.Height) continue;
                    const uint8_t* p = &image.Rgba[(static_cast<size_t>(sy) * image.Width + sx) * 4];
                    const float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            }
            // A model drawn smaller than the picture (its box guessed too large) leaves
            // squares without a pixel centre: they take the pixel under their middle.
            if (samples == 0) {
                const int sx = static_cast<int>(sx0 + step * 0.5f), sy = static_cast<int>(sy0 + step * 0.5f);
                samples = 1;
                if (sx >= 0 && sy >= 0 && sx < image.Width && sy < image.Height) {
                    const uint8_t* p = &image.Rgba[(static_cast<size_t>(sy) * image.Width + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] = p[c] * (p[3] / 255.0f);
                    sum[3] = p[3] / 255.0f;
                }
            }
            uint8_t* o = &out.Rgba[(static_cast<size_t>(y) * out.Width + x) * 4];
            if (sum[3] <= 0.0f) continue;
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(std::clamp(sum[c] / sum[3], 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(std::clamp(255.0f * sum[3] / samples, 0.0f, 255.0f));
        }
    }
    return out;
}

// The picture laid over its own silhouette widened by `radius` pixels in `colour`: every
// pixel takes the most coverage found within the radius as the rim's.
engine::gl::ImagePixels Rim(const engine::gl::ImagePixels& image, float radius, const uint8_t (&colour)[3])
{
    engine::gl::ImagePixels out = image;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            int rim = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (dx * dx + dy * dy > radius * radius || sx < 0 || sy < 0 || sx >= image.Width || sy >= image.Height) continue;
                    rim = std::max<int>(rim, image.Rgba[(static_cast<size_t>(sy) * image.Width + sx) * 4 + 3]);
                }
            }
            // The model over the rim: straight colours mixed by the model's coverage.
            const uint8_t* p = &image.Rgba[(static_cast<size_t>(y) * image.Width + x) * 4];
            uint8_t* o = &out.Rgba[(static_cast<size_t>(y) * image.Width + x) * 4];
            const int alpha = p[3] + rim * (255 - p[3]) / 255;
            if (alpha == 0) continue;
            for (int c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>((p[c] * p[3] + colour[c] * (alpha - p[3])) / alpha);
            o[3] = static_cast<uint8_t>(alpha);
        }
    }
    return out;
}

// A scene with the light of a level and a camera aimed at the model's box.
void AimCamera(engine::Camera& camera, const Box& box, const View& view)
{
    const engine::Vec3 centre = (box.Min + box.Max) * 0.5f;
    const float radius = std::max(0.05f, (box.Max - box.Min).Magnitude() * 0.5f);
    const float yaw = view.Yaw * engine::DEG2RAD, pitch = view.Pitch * engine::DEG2RAD;
    const engine::Vec3 toCamera{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const float distance = radius / std::sin(FIELD_OF_VIEW * 0.5f * engine::DEG2RAD) * 1.1f;
    engine::Transform& t = camera.GetTransform();
    t.SetPosition(centre + toCamera * distance);
    t.SetRotation(engine::Quat::LookRotation(toCamera * -1.0f));
    camera.FieldOfView = FIELD_OF_VIEW;
    camera.NearClip = std::max(0.01f, distance - radius * 2.0f);
    camera.FarClip = distance + radius * 2.0f;
}

bool Write(const std::filesystem::path& file, const engine::gl::ImagePixels& picture, std::string& error)
{
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    return engine::gl::ImageCodec::WritePng(file, picture, error);
}

} // namespace

int RenderIcons(const std::vector<IconJob>& jobs, int side, std::ostream& out)
{
    engine::client::Window window;
    std::string error;
    if (!window.Open("Tidewell icons", WINDOW_SIDE, WINDOW_SIDE, error)) {
        std::fprintf(stderr, "tidewell: icons: cannot open a window to draw in: %s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<engine::gl::FrameRenderer> renderer;
    try {
        renderer = std::make_unique<engine::gl::FrameRenderer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tidewell: icons: cannot draw on this display: %s\n", e.what());
        return 2;
    }
    engine::Scene& scene = engine::SceneManager::Instance().CreateEmptyScene("Icons");
    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quat::Euler(50.0f, -30.0f, 0.0f));
    sun.AddComponent<engine::Light>();
    engine::GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    auto* camera = cameraObject.AddComponent<engine::Camera>();

    int status = 0;
    for (const IconJob& job : jobs) {
        engine::GameObject& model = scene.Instantiate(*job.Template);
        // A skin model other than the worn one is authored switched off.
        model.SetActive(true);
        KeepMeshesOnly(model);
        const bool mob = job.View == IconJob::Kind::Mob;
        const bool square = job.View != IconJob::Kind::Map;
        AimCamera(*camera, ModelBounds(model), mob ? MOB_VIEW : square ? ITEM_VIEW : MAP_VIEW);
        engine::gl::ImagePixels frames[2];
        for (int i = 0; i < 2; ++i) {
            const float shade = static_cast<float>(i);
            camera->Background = {shade, shade, shade, 1.0f};
            window.PumpEvents();
            renderer->Render(window.DrawableWidth(), window.DrawableHeight());
            frames[i] = renderer->ReadPixels();
            window.SwapBuffers();
        }
        engine::gl::ImagePixels picture = Crop(Matte(frames[0], frames[1]), mob ? MOB_SIDE : side, square);
        if (mob) picture = Rim(picture, MOB_RIM, MOB_RIM_COLOUR);
        if (Write(job.File, picture, error)) {
            out << "icons: " << job.Name << " -> " << job.File.string() << "\n";
        } else {
            std::fprintf(stderr, "tidewell: icons: %s not written: %s\n", job.Name.c_str(), error.c_str());
            status = 2;
        }
        // Off at once, so the next model is drawn alone; deleted with the scene.
        model.SetActive(false);
        scene.Destroy(model);
    }
    renderer.reset();
    return status;
}

} // namespace app
