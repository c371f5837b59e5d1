/*
 * Holds the layer names and the collision matrix in static storage, shared by the whole program:
 * bit b of word a tells whether layers a and b meet. Layer numbers passed to SetCollide and
 * SetName are not checked and must be 0 to 31.
 */
#include "engine/physics/Layers.h"

namespace engine {

int Layers::NameToLayer(std::string_view name)
{
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < COUNT; ++i) {
        if (_names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer)
{
    static const std::string none;
    return layer >= 0 && layer < COUNT ? _names[layer] : none;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names)
{
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // "Default" and "Water" on layers 0 and 4 give 1 | 16 = 17.
        if (layer >= 0) mask.Value |= 1u << layer;
    }
    return mask;
}

void Layers::SetCollide(int a, int b, bool collide)
{
    if (collide) {
        // Both halves are written so that Collide(a, b) and Collide(b, a) agree.
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    } else {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    }
}

void Layers::SetName(int layer, std::string name) { _names[layer] = std::move(name); }

void Layers::Reset()
{
    _names.fill({});
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
    _matrix.fill(0xFFFFFFFFu);
    _queriesHitTriggers = true;
}

} // namespace engine
