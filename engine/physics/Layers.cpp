/*
 * Translates between layer names and numbers through LayerMask's name table, and keeps the
 * collision matrix as one 32-bit row per layer.
 */
#include "engine/physics/Layers.h"

namespace engine {

int Layers::NameToLayer(std::string_view name) { return LayerMask::Names().Find(name); }

const std::string& Layers::LayerToName(int layer) { return LayerMask::Names().Name(layer); }

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names)
{
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // An unknown name gives -1, which must not reach the shift. Names on layers 0 and 5 give 1
        // | 32 = 33.
        if (layer >= 0) mask.Value |= 1u << layer;
    }
    return mask;
}

void Layers::SetCollide(int a, int b, bool collide)
{
    if (collide) {
        // Both rows change together, because Collide reads only the row of its first argument.
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    } else {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    }
}

void Layers::SetName(int layer, std::string name) { LayerMask::Names().Set(layer, std::move(name)); }

void Layers::Reset()
{
    BitNames& names = LayerMask::Names();
    // Clearing first removes project names, so layer 3 and those from 6 up end unnamed.
    names.Clear();
    names.Set(0, "Default");
    names.Set(1, "TransparentFX");
    names.Set(2, "Ignore Raycast");
    names.Set(4, "Water");
    names.Set(5, "UI");
    _matrix.fill(0xFFFFFFFFu);
    _queriesHitTriggers = true;
}

} // namespace engine
