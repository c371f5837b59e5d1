#pragma once

#include "engine/scene/LayerMask.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The project's named layers and which pairs of layers collide. Loaded once from
// assets/physics.json; unnamed layers have empty names. The names are LayerMask::Names(),
// which authored files read layers by.
class Layers {
public:
    // Layers, numbered 0 to 31.
    static constexpr int COUNT = 32;
    // The layer Physics::DefaultRaycastLayers() leaves out ("Ignore Raycast").
    static constexpr int IGNORE_RAYCAST = 2;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0 to 31.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; names no layer has are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Whether colliders on layers a and b (0 to 31) meet; symmetric.
    static bool Collide(int a, int b) { return (_matrix[a] >> b) & 1u; }
    // Changes the matrix for pairs found from the next step on; an overlap that goes on
    // ends at the next step when its layers no longer meet.
    static void SetCollide(int a, int b, bool collide);
    // Names layer 0 to 31 (others are undefined); empty unnames it.
    static void SetName(int layer, std::string name);
    // Whether queries and rays report trigger volumes.
    static bool QueriesHitTriggers() { return _queriesHitTriggers; }
    // For every later query and ray; true by default.
    static void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    // Every layer unnamed but the engine's own, every pair colliding.
    static void Reset();

private:
    static inline std::array<uint32_t, COUNT> _matrix = [] {
        std::array<uint32_t, COUNT> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }();
    static inline bool _queriesHitTriggers = true;
};

} // namespace engine
