#pragma once

#include "engine/reflect/MethodTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;
class Asset;

// What the engine knows of a component type: its name in authored files, how to make one,
// how to test a component for it, and its callable methods.
struct TypeInfo {
    std::string Name;
    std::unique_ptr<Component> (*Create)() = nullptr;
    bool (*IsInstance)(const Component&) = nullptr;
    MethodTable Methods;
    // Whether the type (or a base between it and Component) declares its own FixedUpdate,
    // Update and LateUpdate: the frame calls only the components that have something to do.
    bool FixedUpdates = true;
    bool Updates = true;
    bool LateUpdates = true;
};

// The same for authored asset types (tuning files, level lists, materials).
struct AssetTypeInfo {
    std::string Name;
    std::shared_ptr<Asset> (*Create)() = nullptr;
    bool (*IsInstance)(const Asset&) = nullptr;
};

class TypeRegistry {
public:
    static const TypeInfo* FindComponent(std::string_view name);
    static const AssetTypeInfo* FindAsset(std::string_view name);

    template <class T>
    static const TypeInfo& RegisterComponent(const char* name)
    {
        auto info = std::make_unique<TypeInfo>();
        info->Name = name;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->Create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        info->IsInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (requires(MethodTable& m) { T::Methods(m); }) T::Methods(info->Methods);
        // &T::Update names the class that declares it: Component's own means none of T's.
        info->FixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        info->Updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info->LateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        return AddComponent(std::move(info));
    }

    template <class T>
    static const AssetTypeInfo& RegisterAsset(const char* name)
    {
        auto info = std::make_unique<AssetTypeInfo>();
        info->Name = name;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->Create = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
        }
        info->IsInstance = [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
        return AddAsset(std::move(info));
    }

private:
    static const TypeInfo& AddComponent(std::unique_ptr<TypeInfo> info);
    static const AssetTypeInfo& AddAsset(std::unique_ptr<AssetTypeInfo> info);
};

} // namespace engine

// Inside a component class: declares its type information. Every component class declares
// it, also one derived from another component: a class without it is taken for its base,
// and the frame would not call an Update that only the class itself declares.
#define TW_COMPONENT(T)                                                                            \
public:                                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& ComponentType() const override { return StaticType(); }                       \
                                                                                                   \
private:

// In the component's .cpp file, inside its namespace: registers the type under its class name.
#define TW_REGISTER_COMPONENT(T)                                                                   \
    const ::engine::TypeInfo& T::StaticType()                                                      \
    {                                                                                              \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::RegisterComponent<T>(#T);  \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const ::engine::TypeInfo& tw_registered_##T = T::StaticType();

#define TW_ASSET(T)                                                                                \
public:                                                                                            \
    static const ::engine::AssetTypeInfo& StaticType();                                            \
    const ::engine::AssetTypeInfo& AssetType() const override { return StaticType(); }                  \
                                                                                                   \
private:

#define TW_REGISTER_ASSET(T)                                                                       \
    const ::engine::AssetTypeInfo& T::StaticType()                                                 \
    {                                                                                              \
        static const ::engine::AssetTypeInfo& info = ::engine::TypeRegistry::RegisterAsset<T>(#T); \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const ::engine::AssetTypeInfo& tw_registered_##T = T::StaticType();
