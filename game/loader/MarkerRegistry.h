#pragma once

#include "engine/content/TiledMap.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace game {

class LayoutBuilder;

// What a map object stands for in a stage layout, by its class (Tiled's "class" or "type"):
// each marker class has a builder that gets the object and the layout being built and adds
// its part. A new kind of marker is one function registered under its class name:
//
//   void BuildSpawner(const engine::TiledMap::Object& object, LayoutBuilder& layout) { ... }
//   TW_REGISTER_MARKER(Spawner, "spawner", BuildSpawner)
class MarkerRegistry {
public:
    using Builder = std::function<void(const engine::TiledMap::Object&, LayoutBuilder&)>;

    // The registry the game's map loader uses.
    static MarkerRegistry& Instance();

    // A class has one builder; a second registration of a class is a programming error.
    void Register(const std::string& markerClass, Builder builder);
    // Null when no builder is registered for the class.
    const Builder* Find(std::string_view markerClass) const;
    // The registered classes in name order, for error messages.
    std::string ClassList() const;

    // Registers a builder with the game's registry while the program starts.
    struct Registration {
        Registration(const char* markerClass, Builder builder) { Instance().Register(markerClass, std::move(builder)); }
    };

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

} // namespace game

#define TW_REGISTER_MARKER(Name, markerClass, builder) \
    [[maybe_unused]] static const ::game::MarkerRegistry::Registration tw_marker_##Name{markerClass, builder};
