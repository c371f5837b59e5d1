#pragma once

#include "engine/reflect/TypeInfo.h"

#include <string>

namespace engine {

class Fields;

// Base of authored data files loaded by path (tuning, level lists, materials, sprites).
// Assets are shared and live as long as something holds them.
class Asset {
public:
    virtual ~Asset() = default;
    // The registered type of the most derived class; TW_ASSET declares it.
    virtual const AssetTypeInfo& AssetType() const = 0;
    // Lists the asset's fields, once, for loading from its file and for inspection.
    virtual void Reflect(Fields&) {}
    // Called once after all fields of a loaded asset are set.
    virtual void OnLoaded() {}

    // Path under assets/ it was loaded from; empty for assets made at run time.
    const std::string& Path() const { return _path; }
    // Set by the asset database when it loads the file; not for game code.
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

} // namespace engine
