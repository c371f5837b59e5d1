#pragma once

#include "engine/reflect/Asset.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/SceneFiles.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Authored files under the assets directory, loaded on first use and kept: templates
// (object trees, copied into scenes with Instantiate), typed assets and scene files. Paths
// are relative to assets/ with '/' separators; a path that leaves assets/ is an error.
//
// Limits that keep a hostile or broken file from exhausting the stack or the memory; each is
// a LoadError naming the file and place that would pass it.
class AssetDatabase final : public SceneFiles {
public:
    // The longest asset path.
    static constexpr size_t MAX_PATH_BYTES = 1024;
    // The largest file read as text.
    static constexpr uintmax_t MAX_TEXT_BYTES = 64u * 1024u * 1024u;
    // Files being loaded at once, each referring to the next (a template in a template ...).
    static constexpr size_t MAX_NESTED_FILES = 32;
    // Levels of an object tree in a scene or template file, its templates' trees included.
    static constexpr int32_t MAX_OBJECT_DEPTH = 64;
    // Objects one scene or template file makes, copies of templates included.
    static constexpr size_t MAX_FILE_OBJECTS = 100000;

    // How big a loaded template's tree is: its levels (1 for a lone root) and its objects.
    struct TemplateSize {
        // Levels of the tree: 1 for a lone root.
        int32_t Depth = 0;
        // Objects in the tree, the root included.
        size_t Objects = 0;
    };

    // Reads from the directory `root` (made canonical here); becomes Instance() until it is
    // destroyed, when the one before it is again.
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();

    // The canonical assets directory.
    const std::filesystem::path& Root() const { return _root; }
    // The file for an asset path; `file` and `place` name where the path was written. A
    // LoadError for a path that is absolute or leaves assets/.
    std::filesystem::path Resolve(std::string_view path, const std::string& file = {},
                                  const std::string& place = {}) const;
    // The whole file; a LoadError when it cannot be read or is larger than MAX_TEXT_BYTES.
    std::string ReadText(const std::string& path) const;

    // The root of a template; templates live in a store scene that never runs. `file` and
    // `place` name where the path was written, for the error when it leads nowhere.
    GameObject& LoadTemplate(const std::string& path, const std::string& file = {}, const std::string& place = {});
    // The size of a template that LoadTemplate returned.
    TemplateSize SizeOf(const GameObject& templateRoot) const;
    // The asset at `path`, loaded once and shared; a LoadError when the file is not of the
    // `expected` type.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const AssetTypeInfo& expected,
                                     const std::string& file = {}, const std::string& place = {});
    // Reads a typed asset file's text ({"type", "fields"}) into a new asset, not kept;
    // `path` names it in errors. What it refers to is loaded and kept as usual.
    std::shared_ptr<Asset> LoadAssetText(const std::string& path, std::string_view text);
    // The asset at `path`, whatever its type (for checks that load every data file).
    std::shared_ptr<Asset> LoadAnyAsset(const std::string& path);
    // The asset at `path` as a T, loaded once and shared; a LoadError for a file of another type.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path)
    {
        return std::static_pointer_cast<T>(LoadAsset(path, T::StaticType()));
    }
    // Builds the objects of a scene file into a live scene and wakes them.
    void LoadSceneFile(Scene& scene, const std::string& path) override;
    // The same for a scene's text, read elsewhere; `path` names it in errors.
    void LoadSceneText(Scene& scene, const std::string& path, std::string_view text);
    // Reads a scene file and everything it refers to, building nothing that runs: a fault
    // in any of it is a LoadError before the game starts.
    void ValidateSceneFile(const std::string& path);

    // Every asset loaded so far, in path order (for checks of what the game will use).
    std::vector<std::shared_ptr<Asset>> LoadedAssets() const;

    // The scene that holds loaded templates; it never runs, so nothing in it wakes.
    Scene& TemplateStore() { return *_templates; }

    // Other formats: a template loader turns a file into an object tree in the store (maps),
    // an asset loader into an asset (pictures).
    using TemplateLoader = std::function<GameObject&(AssetDatabase&, const std::string& path)>;
    using AssetLoader = std::function<std::shared_ptr<Asset>(AssetDatabase&, const std::string& path)>;
    // Loads files ending in `extension` (with its dot, e.g. ".tmj") through `loader` from now
    // on; a second loader for the same extension replaces the first.
    void RegisterTemplateLoader(const std::string& extension, TemplateLoader loader);
    // The same for assets (e.g. ".png"); files already loaded stay as they were.
    void RegisterAssetLoader(const std::string& extension, AssetLoader loader);

private:
    std::filesystem::path _root;
    std::unique_ptr<Scene> _templates;
    // Guards a load of `path` requested at `file`/`place`: a LoadError for a file that is
    // already being loaded (it includes itself) or when MAX_NESTED_FILES are.
    struct LoadingScope {
        LoadingScope(AssetDatabase& assets, const std::string& path, const std::string& file, const std::string& place,
                     const char* cycle);
        ~LoadingScope();
        AssetDatabase& Assets;
        std::string Path;
    };

    std::map<std::string, GameObject*, std::less<>> _templateCache;
    std::map<const GameObject*, TemplateSize> _templateSizes;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _assetCache;
    std::set<std::string, std::less<>> _loading;
    std::map<std::string, TemplateLoader, std::less<>> _templateLoaders;
    std::map<std::string, AssetLoader, std::less<>> _assetLoaders;
};

} // namespace engine
