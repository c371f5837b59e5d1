#pragma once

#include <functional>

namespace engine {

class Component;
class Object;

// Copies every reflected field of `source` into `target` (two components of one type).
// References pass through `remap`, which points references into a copied tree at the copies.
void CopyFields(Component& source, Component& target, const std::function<Object*(Object*)>& remap);

} // namespace engine
