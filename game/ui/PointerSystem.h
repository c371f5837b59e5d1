#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/ui/Pointer.h"
#include "game/ui/PointerUI.h"

#include <memory>
#include <vector>

namespace game {

// One screen-edge widget per tracked object. While the object is outside the camera's view
// its widget sits near the screen edge in its direction as seen from the player, with the
// arrow turned toward it; in view the widget is hidden.
class PointerSystem final : public engine::Component {
    TW_COMPONENT(PointerSystem)

public:
    struct PointerInfo {
        engine::Ref<Pointer> PointerObject;
        engine::Ref<PointerUI> UI;
    };

    static inline engine::Ref<PointerSystem> instance;

    void Add(Pointer* pointerObject, const std::shared_ptr<engine::Sprite>& sprite, bool isTower);
    void AddPortal(Pointer* pointerObject);
    void Remove(const Pointer* pointerObject);
    void UpdateInfo(const Pointer* pointer, int32_t count);
    void UpdateFilling(const Pointer* pointer, float filling);
    void UpdateSprite(const Pointer* pointer, const std::shared_ptr<engine::Sprite>& sprite);
    const std::vector<PointerInfo>& Pointers() const { return pointers; }
    PointerUI* WidgetOf(const Pointer* pointer) const;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    PointerUI* Create(const engine::Ref<engine::GameObject>& prefab);
    void Place(const PointerInfo& info, const engine::Plane planes[6]) const;

    std::vector<PointerInfo> pointers;
    engine::Ref<engine::GameObject> enemyPointerPrefab;
    engine::Ref<engine::GameObject> towerPointerPrefab;
    engine::Ref<engine::GameObject> portalPointerPrefab;
    engine::Ref<engine::Transform> arrowsParent;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Camera> cam;
};

} // namespace game
