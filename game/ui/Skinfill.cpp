/*
 * Plays one step of a tower picture's fill. Init stores the stage numbers and gives the images one
 * sprite; OnEnable turns the numbers into two fractions and starts Filling with them. That routine
 * moves a local value each frame and sends it through Show, so image and percentage stay in step.
 */
#include "game/ui/Skinfill.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"

#include <algorithm>
#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(Skinfill)

namespace {
// A fill this close to its end has arrived.
constexpr float ARRIVED = 0.01f;
// A fill that ends above this is a complete tower.
constexpr float COMPLETE = 0.98f;
} // namespace

void Skinfill::Reflect(engine::Fields& f)
{
    f("level", level);
    f("stage", stage);
    f("maxStage", maxStage);
    f("skin", skin);
    f("mask", mask);
    f("fill", fill);
    f("percent", percent);
    f("speed", speed).Min(0);
    f("win", win);
    f("finish", finish);
}

void Skinfill::Init(int32_t newLevel, int32_t newStage, int32_t newMaxStage, const std::shared_ptr<engine::Sprite>& sprite)
{
    GetGameObject().SetActive(true);
    level = newLevel;
    stage = newStage;
    for (engine::Image* image : {skin.Get(), GetComponent<engine::Image>(), mask.Get(), fill.Get()}) {
        if (image) image->Picture = sprite;
    }
    maxStage = newMaxStage;
}

float Skinfill::Fraction(int32_t steps) const
{
    // The casts avoid integer division: 1 step of 4 gives 0.25, not 0.
    return maxStage > 0 ? static_cast<float>(steps) / static_cast<float>(maxStage) : 0.0f;
}

float Skinfill::StartValue() const { return Fraction(stage); }
float Skinfill::EndValue() const { return Fraction(stage + 1); }

// The cast drops the remainder, so 0.999 reads "99%".
std::string Skinfill::PercentText(float value) { return std::to_string(static_cast<int32_t>(value * 100.0f)) + "%"; }

void Skinfill::OnEnable() { StartRoutine(Filling(StartValue(), EndValue())); }

void Skinfill::Show(float value) const
{
    if (fill) fill->SetFillAmount(value);
    if (percent) percent->SetText(PercentText(value));
}

engine::Routine Skinfill::Filling(float from, float to)
{
    float current = from;
    Show(current);
    engine::Log::Write(std::to_string(maxStage));
    while (std::fabs(current - to) > ARRIVED) {
        const float step = speed * engine::Time::DeltaTime();
        // The min and max stop the value at the end itself; a long frame would otherwise carry it
        // past and back again.
        current = current < to ? std::min(current + step, to) : std::max(current - step, to);
        Show(current);
        co_await engine::NextFrame{};
    }
    if (current > COMPLETE) {
        if (win) win->SetActive(true);
        if (percent) percent->GetGameObject().SetActive(false);
        // The loop may stop up to ARRIVED short, at 0.995 say, so the image is set whole here.
        if (fill) fill->SetFillAmount(1.0f);
    }
}

} // namespace game
