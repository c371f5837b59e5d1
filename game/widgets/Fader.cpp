#include "game/widgets/Fader.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(Fader)

void Fader::Reflect(engine::Fields& f) { f("images", images); }

void Fader::Awake()
{
    alphaColors.clear();
    for (const auto& image : images) alphaColors.push_back(image ? image->Color : engine::Rgba::White());
}

void Fader::Apply()
{
    for (size_t i = 0; i < images.size() && i < alphaColors.size(); ++i) {
        if (images[i]) images[i]->Color = alphaColors[i];
    }
}

void Fader::FadeIn(std::function<void()> callback, float speed) { StartFade(0.0f, 1.0f, std::move(callback), speed); }

void Fader::FadeOut(std::function<void()> callback, float speed) { StartFade(1.0f, 0.0f, std::move(callback), speed); }

void Fader::StartFade(float from, float to, std::function<void()> callback, float speed)
{
    // A new fade replaces one still running: two would pull the alpha both ways, and the
    // one that uncovers would switch the fader off, ending the other before its callback
    // (a scene change asked for while the scene still fades in would be lost).
    StopAllRoutines();
    GetGameObject().SetActive(true);
    for (engine::Rgba& c : alphaColors) c.a = from;
    Apply();
    StartRoutine(Fade(to, std::move(callback), speed));
}

engine::Routine Fader::Fade(float target, std::function<void()> callback, float speed)
{
    co_await engine::NextFrame{};
    const bool toTransparent = target < 0.2f;
    while (!alphaColors.empty() && std::fabs(target - alphaColors[0].a) > 0.05f) {
        const float t = engine::Clamp01(engine::Time::DeltaTime() * speed);
        for (engine::Rgba& c : alphaColors) c.a = c.a + (target - c.a) * t;
        Apply();
        co_await engine::NextFrame{};
    }
    for (engine::Rgba& c : alphaColors) c.a = target;
    Apply();
    if (callback) callback();
    if (toTransparent) GetGameObject().SetActive(false);
}

} // namespace game
