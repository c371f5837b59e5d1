#pragma once

#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The picture of the next tower on the end-of-stage panel, filling up one step per won
// stage: from stage / maxStage to (stage + 1) / maxStage of the way. The fill runs each time
// the picture is shown; once it ends above 0.98 the tower is complete: `win` shows, the
// percentage goes and the fill is whole.
//
// Its own Image shows the tower as a dark shape, `fill` the tower itself filling from the
// bottom (the engine has no clipping masks, so the filling image is the picture), `mask` the
// halo behind it and `skin` the picture as it will be earned.
class Skinfill final : public engine::Component {
    TW_COMPONENT(Skinfill)

public:
    // Switches the picture on with the tower's `sprite` and the step to show; the fill
    // starts when the picture is shown in the scene (its panel may still be hidden).
    void Init(int32_t level, int32_t stage, int32_t maxStage, const std::shared_ptr<engine::Sprite>& sprite);

    // The fraction the fill starts from and the one it moves to: 0 for a maxStage of 0 or
    // less, which has no steps to show.
    float StartValue() const;
    float EndValue() const;
    // `value` as a whole percentage: 0.25 reads "25%".
    static std::string PercentText(float value);

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;

private:
    engine::Routine Filling(float from, float to);
    void Show(float value) const;
    float Fraction(int32_t steps) const;

    int32_t level = 0;
    int32_t stage = 0;
    int32_t maxStage = 0;
    engine::Ref<engine::Image> skin;
    engine::Ref<engine::Image> mask;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> percent;
    // Fill fraction per second of game time.
    float speed = 0.5f;
    engine::Ref<engine::GameObject> win;
    bool finish = false;
};

} // namespace game
