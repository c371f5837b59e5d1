#pragma once

#include <string>

namespace engine {

class AssetDatabase;
class PhysicsWorld;

// Reads the project's physics file (layer names, pairs of layers that do not collide, whether
// queries see triggers, gravity) into Layers and the world.
void LoadPhysicsSettings(AssetDatabase& assets, const std::string& path, PhysicsWorld* world);

} // namespace engine
