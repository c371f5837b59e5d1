/*
 * Turns asset paths into templates, typed assets and scenes, keeping loaded templates and assets
 * so that a later request gets the same object. LoadTemplate and LoadAsset take the same route:
 * look in the cache, check the path with Resolve, enter it in _loading through a LoadingScope,
 * then pick a reader by extension. JSON content is built by a TreeLoader that holds this database,
 * so one file can load others while it is itself loading. A result enters its cache only once it
 * is whole. Scenes are built straight into the caller's Scene and are not cached.
 */
#include "engine/content/AssetDatabase.h"

#include "engine/content/json/JsonDocument.h"
#include "engine/content/json/TreeLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

// The last dot counts only when it comes after the last slash: "maps/stage.tmj" gives ".tmj",
// while "v1.2/stage" gives an empty string. Case is kept, so ".JSON" is not ".json".
std::string Extension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

// Measures a tree without recursion (custom loaders may build deep ones).
AssetDatabase::TemplateSize Measure(const GameObject& root)
{
    AssetDatabase::TemplateSize size;
    // Each entry carries its level, starting at 1 for the root. A root with two children, one of
    // which has a child, measures 4 objects and depth 3.
    std::vector<std::pair<const Transform*, int32_t>> stack{{&root.GetTransform(), 1}};
    while (!stack.empty()) {
        const auto [transform, depth] = stack.back();
        stack.pop_back();
        ++size.Objects;
        size.Depth = std::max(size.Depth, depth);
        for (const Transform* child : transform->Children()) stack.emplace_back(child, depth + 1);
    }
    return size;
}

} // namespace

// Both checks come before the insert, so a refused load leaves _loading unchanged; the destructor
// does not run for a scope whose constructor threw.
AssetDatabase::LoadingScope::LoadingScope(AssetDatabase& assets, const std::string& path, const std::string& file,
                                          const std::string& place, const char* cycle)
    : Assets(assets), Path(path)
{
    if (assets._loading.count(path)) throw LoadError(path, "", cycle);
    // Templates and assets share _loading, so a chain that mixes them counts as one: with 32 files
    // open, the next is refused.
    if (assets._loading.size() >= MAX_NESTED_FILES) {
        throw LoadError(file.empty() ? path : file, place,
                        "files refer to files more than " + std::to_string(MAX_NESTED_FILES) + " deep");
    }
    assets._loading.insert(path);
}

// Runs during an exception too, so a path that failed to load can be requested again without
// looking like a cycle.
AssetDatabase::LoadingScope::~LoadingScope() { Assets._loading.erase(Path); }

// The root is made canonical because Resolve compares it, as text, with the start of canonical
// file paths.
AssetDatabase::AssetDatabase(std::filesystem::path root)
    : _root(std::filesystem::weakly_canonical(std::move(root))),
      _templates(std::make_unique<Scene>("Templates", -1, false))
{
}

// Defined here because the header only declares Scene, and destroying the unique_ptr needs the
// complete type.
AssetDatabase::~AssetDatabase() = default;

// Checks the path twice: first as text, then after the file system has followed its links, since a
// link inside assets/ can point outside it.
std::filesystem::path AssetDatabase::Resolve(std::string_view path, const std::string& file,
                                             const std::string& place) const
{
    const std::string text(path);
    const std::string where = file.empty() ? text : file;
    // Throws on each call, so the code after a failed check is not reached. The place is dropped
    // when no referring file was given.
    const auto fail = [&](const std::string& problem) -> void {
        throw LoadError(where, file.empty() ? std::string() : place, problem);
    };
    // Must come first, because front() below needs a non-empty string.
    if (text.empty()) fail("empty asset path");
    if (text.front() == '/' || text.find('\\') != std::string::npos || text.find(':') != std::string::npos)
        fail("asset path \"" + text + "\" must be relative to assets/ with '/' separators");
    std::stringstream parts(text);
    std::string part;
    // An empty part comes from a doubled slash such as "a//b"; a single trailing slash yields no
    // extra part here.
    while (std::getline(parts, part, '/')) {
        if (part == ".." || part == "." || part.empty()) fail("asset path \"" + text + "\" leaves assets/");
    }
    if (text.size() > MAX_PATH_BYTES) fail("an asset path is at most " + std::to_string(MAX_PATH_BYTES) + " bytes");
    // The file system's own limits (a name too long) are faults of the path, not of the game.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::weakly_canonical(_root / text, ec);
    if (ec) fail("no such asset file: " + text + " (" + ec.message() + ")");
    // The added slash keeps a sibling directory out: with root "/game/assets", the path
    // "/game/assets-old/x" does not match.
    const std::string rootText = _root.string() + "/";
    if (full.string().compare(0, rootText.size(), rootText) != 0) fail("asset path \"" + text + "\" leaves assets/");
    if (!std::filesystem::is_regular_file(full, ec)) fail("no such asset file: " + text);
    return full;
}

std::string AssetDatabase::ReadText(const std::string& path) const
{
    const std::filesystem::path file = Resolve(path);
    std::error_code ec;
    // On failure file_size returns the largest value of its type, so a file whose size cannot be
    // read is refused here as well.
    if (std::filesystem::file_size(file, ec) > MAX_TEXT_BYTES) {
        throw LoadError(path, "", "the file is larger than " + std::to_string(MAX_TEXT_BYTES >> 20) + " MiB");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(path, "", "cannot read the file");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

GameObject& AssetDatabase::LoadTemplate(const std::string& path, const std::string& file, const std::string& place)
{
    // A cached template returns before Resolve, so `file` and `place` matter only while it is not
    // yet loaded.
    if (const auto it = _templateCache.find(path); it != _templateCache.end()) return *it->second;
    // Called only for its checks. ReadText resolves the path again, but without knowing who asked
    // for it, so its error could not name the referring file.
    Resolve(path, file, place);
    const LoadingScope loading(*this, path, file, place, "template includes itself");

    const std::string extension = Extension(path);
    GameObject* root = nullptr;
    // Tested before the registered loaders, so one registered for ".json" is not used.
    if (extension == ".json") {
        const json document = ParseJsonDocument(ReadText(path), path);
        if (!document.is_object() || !document.contains("root"))
            throw LoadError(path, "", "a template file holds {\"root\": {object}}");
        for (const auto& [key, value] : document.items()) {
            if (key != "root") throw LoadError(path, "/" + PointerKey(key), "unknown key \"" + key + "\"");
        }
        // A template that fails halfway must leave nothing in the store: nothing refers to it.
        const size_t storeRoots = _templates->Roots().size();
        try {
            TreeLoader loader(*this, _templates.get(), path);
            root = &loader.LoadObject(document["root"], nullptr, "/root");
            // Inside the try, so that a failure here also removes the objects already built.
            loader.Finish();
        } catch (...) {
            // Takes the roots added since the load began, copied so that the loop does not walk a
            // list being changed. With 5 roots before and 8 now, it looks at indexes 5 to 7.
            const std::vector<GameObject*> made(_templates->Roots().begin() + static_cast<std::ptrdiff_t>(storeRoots),
                                                _templates->Roots().end());
            // Templates it loaded on the way are whole and stay cached.
            for (GameObject* object : made) {
                // A template gets its size entry only when its load completes, so an entry here
                // marks a nested template that must stay.
                if (!_templateSizes.count(object)) _templates->Destroy(*object);
            }
            _templates->ProcessDestroyed();
            throw;
        }
    } else if (const auto it = _templateLoaders.find(extension); it != _templateLoaders.end()) {
        root = &it->second(*this, path);
    } else {
        throw LoadError(file.empty() ? path : file, place, "no template format for \"" + path + "\"");
    }
    _templateSizes.emplace(root, Measure(*root));
    _templateCache.emplace(path, root);
    return *root;
}

// Loaded templates answer from the size measured at load time, which later changes to the tree do
// not update; other objects are measured on the spot.
AssetDatabase::TemplateSize AssetDatabase::SizeOf(const GameObject& templateRoot) const
{
    const auto it = _templateSizes.find(&templateRoot);
    return it != _templateSizes.end() ? it->second : Measure(templateRoot);
}

std::shared_ptr<Asset> AssetDatabase::LoadAssetText(const std::string& path, std::string_view text)
{
    const json document = ParseJsonDocument(text, path);
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string())
        throw LoadError(path, "", "an asset file holds {\"type\": name, \"fields\": {...}}");
    // Unknown keys are errors, so a misspelt "fields" is reported and not silently ignored.
    for (const auto& [key, value] : document.items()) {
        if (key != "type" && key != "fields") throw LoadError(path, "/" + PointerKey(key), "unknown key \"" + key + "\"");
    }
    const std::string typeName = document["type"].get<std::string>();
    const AssetTypeInfo* type = TypeRegistry::FindAsset(typeName);
    if (!type || !type->Create) throw LoadError(path, "/type", "no asset type named \"" + typeName + "\"");
    std::shared_ptr<Asset> asset = type->Create();
    // Set before the fields are read and OnLoaded runs, so both can rely on the path.
    asset->SetPath(path);
    // Read even without fields, so that the rules of its fields are checked.
    TreeLoader loader(*this, nullptr, path);
    loader.ReadInto(*asset, document.contains("fields") ? document["fields"] : json::object(), "/fields");
    asset->OnLoaded();
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadAnyAsset(const std::string& path)
{
    // Its test accepts any asset, so LoadAsset's type check passes; it has no creator because it
    // only serves that check.
    static const AssetTypeInfo ANY{"asset", nullptr, [](const Asset&) { return true; }};
    return LoadAsset(path, ANY);
}

std::shared_ptr<Asset> AssetDatabase::LoadAsset(const std::string& path, const AssetTypeInfo& expected,
                                                const std::string& file, const std::string& place)
{
    std::shared_ptr<Asset> asset;
    if (const auto it = _assetCache.find(path); it != _assetCache.end()) {
        asset = it->second;
    } else {
        Resolve(path, file, place);
        const LoadingScope loading(*this, path, file, place, "asset refers to itself");
        const std::string extension = Extension(path);
        if (extension == ".json") {
            asset = LoadAssetText(path, ReadText(path));
        } else if (const auto loader = _assetLoaders.find(extension); loader != _assetLoaders.end()) {
            asset = loader->second(*this, path);
            asset->SetPath(path);
        } else {
            throw LoadError(file.empty() ? path : file, place, "no asset format for \"" + path + "\"");
        }
        // LoadAssetText has already called OnLoaded for JSON assets, so this test keeps it from
        // running twice.
        if (extension != ".json") asset->OnLoaded();
        // Entered after OnLoaded, so an asset whose OnLoaded throws is not cached.
        _assetCache.emplace(path, asset);
    }
    // Cached and new assets are both checked. A mismatch leaves the asset cached, so a later
    // request for the right type succeeds.
    if (!expected.IsInstance(*asset)) {
        throw LoadError(file.empty() ? path : file, place,
                        "expected a " + expected.Name + ", but \"" + path + "\" is a " + asset->AssetType().Name);
    }
    return asset;
}

void AssetDatabase::LoadSceneFile(Scene& scene, const std::string& path)
{
    LoadSceneText(scene, path, ReadText(path));
}

void AssetDatabase::LoadSceneText(Scene& scene, const std::string& path, std::string_view text)
{
    const json document = ParseJsonDocument(text, path);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        throw LoadError(path, "", "a scene file holds {\"objects\": [...]}");
    for (const auto& [key, value] : document.items()) {
        if (key != "objects") throw LoadError(path, "/" + PointerKey(key), "unknown key \"" + key + "\"");
    }
    TreeLoader loader(*this, &scene, path);
    const json& objects = document["objects"];
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < objects.size(); ++i)
        roots.push_back(&loader.LoadObject(objects[i], nullptr, "/objects/" + std::to_string(i)));
    loader.Finish();
    // Starts only after all roots exist and Finish has succeeded, so no root is settled while
    // others are still missing. All are settled before the first is synchronised.
    for (GameObject* root : roots) scene.SettleActive(*root);
    for (GameObject* root : roots) scene.SyncHierarchy(*root);
}

// The scratch scene goes away on return, but templates and assets loaded for it stay cached and
// serve the real load later.
void AssetDatabase::ValidateSceneFile(const std::string& path)
{
    Scene scratch("Validation", -1, false);
    LoadSceneFile(scratch, path);
}

std::vector<std::shared_ptr<Asset>> AssetDatabase::LoadedAssets() const
{
    std::vector<std::shared_ptr<Asset>> assets;
    for (const auto& [path, asset] : _assetCache) assets.push_back(asset);
    return assets;
}

// The key must equal what Extension returns, dot and case included, or the loader is not found.
void AssetDatabase::RegisterTemplateLoader(const std::string& extension, TemplateLoader loader)
{
    _templateLoaders[extension] = std::move(loader);
}

void AssetDatabase::RegisterAssetLoader(const std::string& extension, AssetLoader loader)
{
    _assetLoaders[extension] = std::move(loader);
}

} // namespace engine
