#pragma once

#include "engine/core/Rgba.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

#include <functional>
#include <vector>

namespace game {

// The full-screen cover for scene changes. FadeIn makes it opaque (covering the screen),
// FadeOut transparent (uncovering it, then switching its object off); each then calls back.
// A fade started while another runs replaces it; the replaced one does not call back.
class Fader final : public engine::Component {
    TW_COMPONENT(Fader)

public:
    void FadeIn(std::function<void()> callback, float speed);
    void FadeOut(std::function<void()> callback, float speed);
    const std::vector<engine::Rgba>& AlphaColors() const { return alphaColors; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;

private:
    void StartFade(float from, float to, std::function<void()> callback, float speed);
    void Apply();
    engine::Routine Fade(float target, std::function<void()> callback, float speed);

    std::vector<engine::Ref<engine::Image>> images;
    std::vector<engine::Rgba> alphaColors;
};

} // namespace game
