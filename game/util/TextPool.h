#pragma once

#include "game/ui/PopupText.h"
#include "game/util/Pool.h"

namespace game {

// Floating texts: damage numbers and pickup amounts.
class TextPool final : public Pool<PopupText> {
    TW_COMPONENT(TextPool)

public:
    static inline engine::Ref<TextPool> instance;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    int32_t Count = 0;
    engine::Ref<engine::GameObject> Prefab;
};

} // namespace game
