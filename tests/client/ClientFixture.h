#pragma once

#include "engine/core/Rgba.h"
#include "engine/platform/Runtime.h"
#include "engine/client/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/client/gl/FrameRenderer.h"
#include "engine/client/gl/ImageCodec.h"
#include "engine/client/gl/ImagePixels.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace client_test {

// An 8-bit colour read back from the screen.
struct Pixel {
    int R, G, B;
    static Pixel Of(uint32_t rgba)
    {
        return {static_cast<int>(rgba >> 24 & 0xFF), static_cast<int>(rgba >> 16 & 0xFF),
                static_cast<int>(rgba >> 8 & 0xFF)};
    }
    bool Near(int r, int g, int b, int tolerance = 10) const
    {
        return std::abs(R - r) <= tolerance && std::abs(G - g) <= tolerance && std::abs(B - b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.R << ", " << p.G << ", " << p.B << ")";
}

// A real window (under Xvfb in the test run) with the renderer, on a runtime whose running
// scene starts empty; tests build their objects in code and read back what was drawn.
class ClientFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    explicit ClientFixture(std::filesystem::path assets = TIDEWELL_ASSETS_DIR) : _assets(std::move(assets)) {}

    void SetUp() override
    {
        _runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{_assets, 1});
        _scene = &_runtime->Scenes().CreateEmptyScene("ClientTest");
        _window = std::make_unique<engine::client::Window>();
        std::string error;
        ASSERT_TRUE(_window->Open("Tidewell client test", WIDTH, HEIGHT, error)) << error;
        _renderer = std::make_unique<engine::gl::FrameRenderer>();
        ASSERT_EQ(_renderer->TakeGlErrors(), 0);
    }

    void TearDown() override
    {
        KeepLastFrame();
        // The renderer's GL objects go before their context, the window before the runtime.
        _renderer.reset();
        _window.reset();
        _runtime.reset();
    }

    engine::Scene& Scene() { return *_scene; }

    // Runs and draws frames; returns the last one.
    engine::gl::ImagePixels Frame(int frames = 2)
    {
        for (int i = 0; i < frames; ++i) {
            _window->PumpEvents();
            _runtime->Tick(1.0f / 60.0f);
            _renderer->Render(_window->DrawableWidth(), _window->DrawableHeight());
            _last = _renderer->ReadPixels();
            _window->SwapBuffers();
            EXPECT_EQ(_renderer->TakeGlErrors(), 0);
        }
        return _last;
    }

    Pixel At(int x, int y) const { return Pixel::Of(_last.At(x, y)); }

    // A camera tagged MainCamera at z = -5 looking along +Z at the origin.
    engine::Camera& AddCamera(const engine::Rgba& background, const engine::Vec3& position = {0, 0, -5})
    {
        engine::GameObject& o = Scene().CreateObject("Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition(position);
        auto* camera = o.AddComponent<engine::Camera>();
        camera->Background = background;
        return *camera;
    }

    static std::shared_ptr<engine::Material> Surface(const engine::Rgba& color, const std::string& shader = "Unlit")
    {
        auto m = std::make_shared<engine::Material>();
        m->Color = color;
        m->Shader = shader;
        return m;
    }

    engine::MeshRenderer& AddShape(engine::PrimitiveMesh shape, const engine::Vec3& position,
                                   std::shared_ptr<engine::Material> material, engine::Transform* parent = nullptr)
    {
        engine::GameObject& o = Scene().CreateObject("Shape", parent);
        o.GetTransform().SetPosition(position);
        auto* r = o.AddComponent<engine::MeshRenderer>();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->Primitive = shape;
        r->MeshData = mesh;
        r->SetSharedMaterial(std::move(material));
        return *r;
    }

    // A canvas whose units are the window's pixels.
    engine::GameObject& AddCanvas(int sortingOrder = 0)
    {
        engine::GameObject& o = Scene().CreateObject("Canvas");
        auto* canvas = o.AddComponent<engine::Canvas>();
        canvas->ReferenceResolution = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
        canvas->SortingOrder = sortingOrder;
        canvas->Fit();
        return o;
    }

    // A UI element under `parent` placed by its bottom-left corner in parent pixels.
    engine::GameObject& AddElement(engine::GameObject& parent, float x, float y, float width, float height)
    {
        engine::GameObject& o = Scene().CreateObject("Element", &parent.GetTransform());
        auto* rect = o.AddComponent<engine::UiRect>();
        rect->AnchorMin = rect->AnchorMax = {0, 0};
        rect->Pivot = {0, 0};
        rect->SizeDelta = {width, height};
        rect->SetAnchoredPosition({x, y});
        return o;
    }

    engine::client::Window& GameWindow() { return *_window; }

    // With TIDEWELL_CLIENT_TEST_FRAMES=DIR each test's last frame is kept there as a PNG,
    // to look at what a failing test saw.
    void KeepLastFrame() const
    {
        const char* dir = std::getenv("TIDEWELL_CLIENT_TEST_FRAMES");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!dir || !test || _last.Rgba.empty()) return;
        std::string error;
        engine::gl::ImageCodec::WritePng(std::filesystem::path(dir) /
                                             (std::string(test->test_suite_name()) + "." + test->name() + ".png"),
                                         _last, error);
    }
    engine::gl::FrameRenderer& Renderer() { return *_renderer; }

private:
    std::filesystem::path _assets;
    std::unique_ptr<engine::Runtime> _runtime;
    engine::Scene* _scene = nullptr;
    std::unique_ptr<engine::client::Window> _window;
    std::unique_ptr<engine::gl::FrameRenderer> _renderer;
    engine::gl::ImagePixels _last;
};

// How many pixels in a box (inclusive) are near a colour.
inline int CountNear(const engine::gl::ImagePixels& image, int x0, int y0, int x1, int y1, int r, int g, int b,
                     int tolerance = 40)
{
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) count += Pixel::Of(image.At(x, y)).Near(r, g, b, tolerance) ? 1 : 0;
    }
    return count;
}

} // namespace client_test
