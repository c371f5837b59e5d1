#include "engine/reflect/TypeInfo.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

// Both registries are filled by TW_REGISTER_* while the program starts, before main and before
// any runtime, from every file in any order; so each is built on first use.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Components()
{
    // Built on the first call, because TW_REGISTER_COMPONENT registers types during static
    // initialization, whose order across .cpp files is not fixed.
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> map;
    return map;
}

std::map<std::string, std::unique_ptr<AssetTypeInfo>, std::less<>>& Assets()
{
    static std::map<std::string, std::unique_ptr<AssetTypeInfo>, std::less<>> map;
    return map;
}

} // namespace

const TypeInfo* TypeRegistry::FindComponent(std::string_view name)
{
    const auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second.get();
}

const AssetTypeInfo* TypeRegistry::FindAsset(std::string_view name)
{
    const auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : it->second.get();
}

const TypeInfo& TypeRegistry::AddComponent(std::unique_ptr<TypeInfo> info)
{
    auto& slot = Components()[info->Name];
    if (slot) throw std::logic_error("component type registered twice: " + info->Name);
    static uint32_t registered = 0;
    info->Index = registered++;
    slot = std::move(info);
    return *slot;
}

const AssetTypeInfo& TypeRegistry::AddAsset(std::unique_ptr<AssetTypeInfo> info)
{
    auto& slot = Assets()[info->Name];
    if (slot) throw std::logic_error("asset type registered twice: " + info->Name);
    slot = std::move(info);
    return *slot;
}

} // namespace engine
