#pragma once

#include "engine/reflect/Fields.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase;
class Asset;
class GameObject;
class Scene;
class Transform;

// Builds object trees from the JSON of a scene or template file, and fills the fields of
// components and assets. References inside a file are by "id"; references to other files
// are paths under assets/. Every fault is a LoadError naming the file and JSON pointer.
class TreeLoader {
public:
    // `scene` may be null when only an asset's fields are read.
    TreeLoader(AssetDatabase& assets, Scene* scene, std::string file);

    // Builds an object (and its children) below `parent`, which stands at `depth` levels (0
    // for none). A LoadError when the tree would nest deeper than
    // AssetDatabase::MAX_OBJECT_DEPTH or the file would make more than
    // AssetDatabase::MAX_FILE_OBJECTS objects, copies of templates included.
    GameObject& LoadObject(const nlohmann::json& node, Transform* parent, const std::string& place,
                           int32_t depth = 0);
    // Fills the fields of every component loaded so far (after all ids are known).
    void Finish();

    // Reads one reflected object (component or asset) from a JSON object of fields.
    template <class T>
    void ReadInto(T& target, const nlohmann::json& fields, const std::string& place);

    // The target of a reference: null, an id in this file, {"id", "path"} to a child of one, or
    // a template path. With `componentType`, the target's component of that type; a LoadError
    // when there is none or the reference leads nowhere.
    Object* ResolveRef(const nlohmann::json& value, const TypeInfo* componentType, const std::string& place);
    // The same for a reference to a scene object (a component's id gives its object).
    GameObject* ResolveObject(const nlohmann::json& value, const std::string& place);
    // An asset by path (null gives none), loaded and kept by the database; a LoadError for a
    // value that is not a path or a file of another type.
    std::shared_ptr<Asset> ResolveAsset(const nlohmann::json& value, const AssetTypeInfo& type,
                                        const std::string& place);
    // Throws the LoadError for this file at `place` (a JSON pointer).
    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const;
    // The file as errors name it.
    const std::string& File() const { return _file; }

private:
    void ReadTransform(GameObject& object, const nlohmann::json& node, const std::string& place);
    void ReadComponents(GameObject& object, const nlohmann::json& list, const std::string& place);
    // Field changes on the parts of a template's copy, and objects added under its parts;
    // `depth` is the copy's own level.
    void ReadOverrides(GameObject& object, const nlohmann::json& list, const std::string& place, int depth);
    // The objects of `children` made under `parent`, each at level `depth`.
    void LoadChildren(const nlohmann::json& children, Transform& parent, const std::string& place, int depth);
    void RegisterId(const nlohmann::json& id, Object& object, const std::string& place);
    // Counts objects the file makes; a LoadError past the limit.
    void CountObjects(size_t count, const std::string& place);

    struct Pending {
        Component* Target;
        const nlohmann::json* Fields;
        std::string Place;
    };

    AssetDatabase& _assets;
    Scene* _scene;
    std::string _file;
    std::unordered_map<int64_t, Object*> _ids;
    std::vector<Pending> _pending;
    size_t _objects = 0;
};

// Escapes a key for a JSON pointer.
std::string PointerKey(const std::string& key);
// Reads a whole number that must fit an int32_t; a LoadError through `loader` otherwise.
int32_t ReadInt32(const TreeLoader& loader, const nlohmann::json& value, const std::string& place,
                  const std::string& expected = "expected a whole number");
// Reads a number that must be finite as a float; a LoadError through `loader` otherwise.
float ReadFloat(const TreeLoader& loader, const nlohmann::json& value, const std::string& place);
// A bit given by name or number; a LoadError unless it names one of the 32 (an object's layer).
int32_t ReadBit(const TreeLoader& loader, const BitNames& names, const nlohmann::json& value, const std::string& place);

} // namespace engine

#include "engine/content/json/JsonFieldReader.h"

namespace engine {

template <class T>
void TreeLoader::ReadInto(T& target, const nlohmann::json& fields, const std::string& place)
{
    if (!fields.is_object()) Fail(place, "expected an object of fields");
    JsonFieldReader reader(*this, fields, place);
    target.Reflect(reader);
    reader.Finish();
}

} // namespace engine
