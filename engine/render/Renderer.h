#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

// Base of everything that draws with a material. The shared material may be used by many
// renderers; GetMaterial() gives this renderer its own copy (made on first use), so changes
// to it show on this renderer only.
class Renderer : public Component {
public:
    // The material it draws with, possibly shared with others; null draws with the defaults.
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    // Draws with `material` from now on, dropping any copy of its own.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its material, made on first call (a blank material when
    // it has none).
    Material& GetMaterial();
    // GetMaterial has made it a copy of its own.
    bool HasOwnMaterial() const { return _ownMaterial; }

    void Reflect(Fields& f) override;

private:
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
};

} // namespace engine
