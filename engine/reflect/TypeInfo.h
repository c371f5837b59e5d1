#pragma once

#include "engine/reflect/MethodTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;
class Asset;
class Collider;
class Collision;

// The update phases a component type has work in, as a mask of bits: those whose method it
// overrides. The frame loop calls a component only in these, so a type that only holds data
// (a renderer, a collider) costs nothing there.
using UpdatePhases = uint8_t;
inline constexpr UpdatePhases PHASE_FIXED_UPDATE = 1 << 0;
inline constexpr UpdatePhases PHASE_UPDATE = 1 << 1;
inline constexpr UpdatePhases PHASE_LATE_UPDATE = 1 << 2;
inline constexpr UpdatePhases ALL_PHASES = PHASE_FIXED_UPDATE | PHASE_UPDATE | PHASE_LATE_UPDATE;

// Which update methods a class overrides, from pointers to them taken inside the class. A
// pointer to a member has the type of the class that declares the member, so the deduced
// classes tell an override from Component's empty default; the values cannot, since pointers
// to virtual members compare by their slot, not by the function that fills it.
template <class F, class U, class L>
constexpr UpdatePhases OverriddenPhases(void (F::*)(), void (U::*)(), void (L::*)())
{
    return static_cast<UpdatePhases>((std::is_same_v<F, Component> ? 0 : PHASE_FIXED_UPDATE) |
                                     (std::is_same_v<U, Component> ? 0 : PHASE_UPDATE) |
                                     (std::is_same_v<L, Component> ? 0 : PHASE_LATE_UPDATE));
}

// Whether a class overrides any of the contact callbacks (trigger enter, stay and exit,
// collision enter), told the same way: the physics world calls only the components that do.
template <class E, class S, class X, class C>
constexpr bool OverridesContacts(void (E::*)(Collider&), void (S::*)(Collider&), void (X::*)(Collider&),
                                 void (C::*)(const Collision&))
{
    return !(std::is_same_v<E, Component> && std::is_same_v<S, Component> && std::is_same_v<X, Component> &&
             std::is_same_v<C, Component>);
}

// What the engine knows of a component type: its name in authored files, how to make one,
// how to test a component for it, its callable methods and the update phases it runs in.
struct TypeInfo {
    // The class name, as authored files write it; unique among component types.
    std::string Name;
    // Makes a default one; null for an abstract type or one without a default constructor.
    std::unique_ptr<Component> (*Create)() = nullptr;
    // True for a component of this type or one derived from it.
    bool (*IsInstance)(const Component&) = nullptr;
    // The methods event lists may call, from the class's static Methods().
    MethodTable Methods;
    // The update phases the type overrides; the frame loop calls it only in these.
    UpdatePhases Phases = ALL_PHASES;
    bool HearsContacts = true;
    // The registered class itself: a subclass that did not register its own type reports this
    // one, and may have updates that this class lacks.
    const std::type_info* Class = nullptr;
    // Its place in the order of registration, from 0: lets a lookup keep a table by type.
    uint32_t Index = 0;
};

// The same for authored asset types (tuning files, level lists, materials).
struct AssetTypeInfo {
    // The class name, as asset files write their type; unique among asset types.
    std::string Name;
    // Makes a default one; null for an abstract type or one without a default constructor.
    std::shared_ptr<Asset> (*Create)() = nullptr;
    // True for an asset of this type or one derived from it.
    bool (*IsInstance)(const Asset&) = nullptr;
};

// The registered component and asset types, by name. Registration happens before main
// (TW_REGISTER_COMPONENT, TW_REGISTER_ASSET), so look-ups are safe from then on.
class TypeRegistry {
public:
    // The component type of that name, or nullptr.
    static const TypeInfo* FindComponent(std::string_view name);
    // The asset type of that name, or nullptr.
    static const AssetTypeInfo* FindAsset(std::string_view name);

    // Registers T under `name`, running in `phases`; std::logic_error for a name taken twice.
    // Use TW_REGISTER_COMPONENT rather than calling this.
    template <class T>
    static const TypeInfo& RegisterComponent(const char* name, UpdatePhases phases = ALL_PHASES,
                                             bool hearsContacts = true)
    {
        auto info = std::make_unique<TypeInfo>();
        info->Name = name;
        info->Phases = phases;
        info->HearsContacts = hearsContacts;
        info->Class = &typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->Create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        info->IsInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        if constexpr (requires(MethodTable& m) { T::Methods(m); }) T::Methods(info->Methods);
        return AddComponent(std::move(info));
    }

    // Registers the asset type T under `name`; std::logic_error for a name taken twice. Use
    // TW_REGISTER_ASSET rather than calling this.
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

// Inside a component class: declares its type information.
#define TW_COMPONENT(T)                                                                            \
public:                                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& ComponentType() const override { return StaticType(); }                       \
                                                                                                   \
private:

// In the component's .cpp file, inside its namespace: registers the type under its class name,
// with the update phases it overrides (named from inside the class, so that private and
// protected overrides count too).
#define TW_REGISTER_COMPONENT(T)                                                                   \
    const ::engine::TypeInfo& T::StaticType()                                                      \
    {                                                                                              \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::RegisterComponent<T>(      \
            #T, ::engine::OverriddenPhases(&T::FixedUpdate, &T::Update, &T::LateUpdate),           \
            ::engine::OverridesContacts(&T::OnTriggerEnter, &T::OnTriggerStay, &T::OnTriggerExit,  \
                                        &T::OnCollisionEnter));                                    \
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
