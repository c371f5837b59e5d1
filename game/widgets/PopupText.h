#pragma once

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/WorldText.h"

#include <string>

namespace game {

// A floating text in the world, taken from the text pool; it returns itself after a second.
class PopupText final : public engine::Component {
    TW_COMPONENT(PopupText)

public:
    engine::Ref<engine::WorldText> Text;

    void Show(const std::string& text, engine::Vec3 position);
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine Returning();
};

} // namespace game
