#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/WorldText.h"

#include <memory>
#include <string>

namespace game {

// A gate the player walks into: the exit of a stage and the hub's gates. Closed, its box
// collider is solid (it blocks like a wall) and its effect is hidden; open, the effect shows
// and the box is a trigger volume, so the EnterTrigger on the same object hears the player
// walk in. The caption above it stays hidden until a text is set.
class PortalObject final : public engine::Component {
    TW_COMPONENT(PortalObject)

public:
    void SetActivePortal(bool active);
    // Shows the caption label with `text`.
    void SetText(const std::string& text);
    // Registers the portal's own Pointer with the pointer system, with the portal's picture.
    void AddPointer();

    // Open: the effect is shown and the box lets the player in.
    bool IsOpen() const;
    // The caption's text; empty while none was set.
    std::string Caption() const;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    static void Methods(engine::MethodTable& m);

private:
    engine::Ref<engine::WorldText> _text;
    engine::Ref<engine::GameObject> _fx;
    std::shared_ptr<engine::Sprite> _portalSprite;
    engine::Ref<engine::BoxCollider> _boxCollider;
};

} // namespace game
