/*
 * Exposes a material's fields, looks up its named floats by linear search, and copies it for
 * changes at run time.
 */
#include "engine/render/Material.h"

namespace engine {

TW_REGISTER_ASSET(Material)

void Material::Reflect(Fields& f)
{
    f("shader", Shader);
    f("color", Color);
    f("mainTexture", MainTexture);
    f("mainTextureScale", MainTextureScale);
    f("mainTextureOffset", MainTextureOffset);
    f("transparent", Transparent);
    f("floats", Floats);
}

float Material::GetFloat(std::string_view name) const
{
    for (const NamedFloat& f : Floats) {
        // The first match wins, here and in SetFloat, should authored data repeat a name.
        if (f.Name == name) return f.Value;
    }
    // A stored 0 looks the same as a missing name; HasFloat tells them apart.
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value)
{
    for (NamedFloat& f : Floats) {
        if (f.Name == name) {
            f.Value = value;
            return;
        }
    }
    Floats.push_back({std::string(name), value});
}

bool Material::HasFloat(std::string_view name) const
{
    for (const NamedFloat& f : Floats) {
        if (f.Name == name) return true;
    }
    return false;
}

std::shared_ptr<Material> Material::Clone() const
{
    auto copy = std::make_shared<Material>();
    copy->Shader = Shader;
    copy->Color = Color;
    // The texture is shared by pointer, while Floats is copied, so SetFloat on the copy leaves
    // this material unchanged.
    copy->MainTexture = MainTexture;
    copy->MainTextureScale = MainTextureScale;
    copy->MainTextureOffset = MainTextureOffset;
    copy->Transparent = Transparent;
    copy->Floats = Floats;
    return copy;
}

} // namespace engine
