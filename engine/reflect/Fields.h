#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Quat.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec3i.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Asset;
class EventList;

// A set of layers, one bit per layer.
struct LayerMask {
    uint32_t Value = 0;
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (Value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// The names of an enumeration's values, for authored files.
using EnumTable = std::vector<std::pair<const char*, int32_t>>;

// A reference field seen without its type: the visitors read and write it through these.
struct RefField {
    const TypeInfo* Component = nullptr; // null: the field refers to a scene object
    void* Ref = nullptr;
    Object* (*Get)(void* ref) = nullptr;
    void (*Set)(void* ref, Object* target) = nullptr;
};

// An enumeration field seen as a 32-bit value.
struct EnumField {
    const EnumTable* Table = nullptr;
    void* Ptr = nullptr;
    int32_t (*Get)(const void* ptr) = nullptr;
    void (*Set)(void* ptr, int32_t value) = nullptr;
};

// An asset field seen as a shared asset of its type.
struct AssetField {
    const AssetTypeInfo* Type = nullptr;
    void* Ptr = nullptr;
    std::shared_ptr<Asset> (*Get)(void* ptr) = nullptr;
    void (*Set)(void* ptr, std::shared_ptr<Asset> asset) = nullptr;
};

// The one field list of a type, walked by a visitor. Each type lists its fields once:
//
//   void MobBase::Reflect(Fields& f) { f("_speed", _speed); f("_health", _health); }
//
// and the same list serves loading from authored files, copying for Instantiate and
// inspection.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(const char* name, T& value);

    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int32_t& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vec2& v) = 0;
    virtual void Field(const char* name, Vec3& v) = 0;
    virtual void Field(const char* name, Vec2i& v) = 0;
    virtual void Field(const char* name, Vec3i& v) = 0;
    virtual void Field(const char* name, Quat& v) = 0;
    virtual void Field(const char* name, Rgba& v) = 0;
    virtual void Field(const char* name, Curve& v) = 0;
    virtual void Field(const char* name, LayerMask& v) = 0;
    virtual void Field(const char* name, EventList& v) = 0;
    virtual void Enum(const char* name, const EnumField& field) = 0;
    virtual void Reference(const char* name, const RefField& ref) = 0;
    virtual void AssetReference(const char* name, const AssetField& asset) = 0;

    // Composite values. BeginArray gets the current length and returns the length the array
    // must have; then each element is visited between BeginElement and EndElement.
    virtual size_t BeginArray(const char* name, size_t size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;
    virtual void BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Target = T;
};

template <class T>
const TypeInfo* ComponentTypeOf()
{
    if constexpr (std::is_same_v<T, GameObject>) return nullptr;
    else return &T::StaticType();
}

} // namespace detail

template <class T>
void Fields::operator()(const char* name, T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2i> ||
                  std::is_same_v<T, Vec3i> || std::is_same_v<T, Quat> || std::is_same_v<T, Rgba> ||
                  std::is_same_v<T, Curve> || std::is_same_v<T, LayerMask> || std::is_same_v<T, EventList>) {
        Field(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        EnumField field;
        field.Table = &ReflectEnum(static_cast<T*>(nullptr));
        field.Ptr = &value;
        field.Get = [](const void* p) { return static_cast<int32_t>(*static_cast<const T*>(p)); };
        field.Set = [](void* p, int32_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        Enum(name, field);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        RefField ref;
        ref.Component = detail::ComponentTypeOf<Target>();
        ref.Ref = &value;
        ref.Get = [](void* r) -> Object* { return static_cast<Ref<Target>*>(r)->Get(); };
        ref.Set = [](void* r, Object* target) {
            Target* typed = nullptr;
            if constexpr (std::is_same_v<Target, GameObject>) typed = static_cast<GameObject*>(target);
            else typed = target ? dynamic_cast<Target*>(target) : nullptr;
            *static_cast<Ref<Target>*>(r) = typed;
        };
        Reference(name, ref);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using Target = typename detail::IsSharedPtr<T>::Target;
        AssetField asset;
        asset.Type = &Target::StaticType();
        asset.Ptr = &value;
        asset.Get = [](void* p) -> std::shared_ptr<Asset> { return *static_cast<std::shared_ptr<Target>*>(p); };
        asset.Set = [](void* p, std::shared_ptr<Asset> a) {
            *static_cast<std::shared_ptr<Target>*>(p) = std::dynamic_pointer_cast<Target>(std::move(a));
        };
        AssetReference(name, asset);
    } else if constexpr (detail::IsVector<T>::value) {
        const size_t size = BeginArray(name, value.size());
        if (size != value.size()) value.resize(size);
        for (size_t i = 0; i < size; ++i) {
            BeginElement(i);
            (*this)("", value[i]);
            EndElement();
        }
        EndArray();
    } else {
        BeginStruct(name);
        value.Reflect(*this);
        EndStruct();
    }
}

} // namespace engine
