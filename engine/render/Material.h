#pragma once

#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/Fields.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a surface is drawn: a shader by name ("Standard" lit, "Unlit", "Sprite", "RadialArc"),
// a colour, a main texture with scale and offset, transparency, and named float properties
// that shaders read (a radial timer's "_Arc2" and "_Angle").
class Material final : public Asset {
    TW_ASSET(Material)

public:
    struct NamedFloat {
        // The property's name as shaders know it, e.g. "_Arc2".
        std::string Name;
        // The property's value; its unit is the shader's.
        float Value = 0.0f;
        // The property's fields, for the material file.
        void Reflect(Fields& f)
        {
            f("name", Name);
            f("value", Value);
        }
    };

    // "Standard" (lit), "Unlit", "Sprite" or "RadialArc".
    std::string Shader = "Standard";
    // Multiplies the texture (or stands alone without one), alpha included.
    Rgba Color = Rgba::White();
    // None: plain Color.
    std::shared_ptr<Texture> MainTexture;
    // Repeats of the texture across the surface, and its shift, in texture widths.
    Vec2 MainTextureScale{1.0f, 1.0f};
    // The shift, in texture widths.
    Vec2 MainTextureOffset{0.0f, 0.0f};
    // Drawn after the opaque surfaces, blended, far to near.
    bool Transparent = false;
    // The named properties, in authored order; a name given twice is read as the first.
    std::vector<NamedFloat> Floats;

    // 0 for a name the material does not have.
    float GetFloat(std::string_view name) const;
    // Adds the name when it is new.
    void SetFloat(std::string_view name, float value);
    // Whether the name is among Floats.
    bool HasFloat(std::string_view name) const;
    // A copy made at run time (it has no path).
    std::shared_ptr<Material> Clone() const;

    void Reflect(Fields& f) override;
};

} // namespace engine
