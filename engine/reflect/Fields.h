#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Quat.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec2i.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec3i.h"
#include "engine/object/Ref.h"
#include "engine/reflect/BitNames.h"
#include "engine/reflect/TypeInfo.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Asset;
class EventList;

// A type that is a mask of named bits: its bits in `Value`, their names from `Names()`
// (LayerMask).
template <class T>
concept NamedBitMask = requires(T& t) {
    { T::Names() } -> std::convertible_to<const BitNames&>;
    { t.Value } -> std::same_as<uint32_t&>;
};

// The names of an enumeration's values, for authored files.
using EnumTable = std::vector<std::pair<const char*, int32_t>>;

// A reference field seen without its type: the visitors read and write it through these.
struct RefField {
    const TypeInfo* Component = nullptr; // null: the field refers to a scene object
    // The Ref<T> field itself, to be read and written only through Get and Set.
    void* Ref = nullptr;
    // The living target, or nullptr for an empty handle or a destroyed target.
    Object* (*Get)(void* ref) = nullptr;
    // Points the field at `target`; a target that is not of the field's component type empties it.
    void (*Set)(void* ref, Object* target) = nullptr;
};

// An enumeration field seen as a 32-bit value.
struct EnumField {
    // The names of the enumeration's values, from its ReflectEnum overload.
    const EnumTable* Table = nullptr;
    // The enumeration field itself, to be read and written only through Get and Set.
    void* Ptr = nullptr;
    // The value as a number.
    int32_t (*Get)(const void* ptr) = nullptr;
    // Stores a number unchecked: the caller checks it against Table first.
    void (*Set)(void* ptr, int32_t value) = nullptr;
};

// A mask field seen as its bits and the names they go by.
struct BitMaskField {
    // The names the bits go by (LayerMask's are the layer names).
    const BitNames* Names = nullptr;
    // The mask's bits, read and written in place.
    uint32_t* Bits = nullptr;
};

// An asset field seen as a shared asset of its type.
struct AssetField {
    // The asset type the field holds; a file of another type may not be loaded into it.
    const AssetTypeInfo* Type = nullptr;
    // The shared_ptr field itself, to be read and written only through Get and Set.
    void* Ptr = nullptr;
    // The asset held, or null.
    std::shared_ptr<Asset> (*Get)(void* ptr) = nullptr;
    // Stores `asset`; one of another type leaves the field null.
    void (*Set)(void* ptr, std::shared_ptr<Asset> asset) = nullptr;
};

template <class T>
class FieldRules;

// The one field list of a type, walked by a visitor. Each type lists its fields once:
//
//   void MobBase::Reflect(Fields& f) { f("_speed", _speed); f("_health", _health); }
//
// and the same list serves loading from authored files, copying for Instantiate and
// inspection. A field may declare what its value must be beyond its type (FieldRules):
//
//   f("_speed", _speed).Min(0);
//
// Whatever the rules, a loader refuses a float that is not finite as a float, a whole number
// outside 32 bits and a layer outside 0 to 31.
class Fields {
public:
    virtual ~Fields() = default;

    // Visits one field by its kind (a value, enumeration, named-bit mask, Ref, asset, vector or
    // struct with its own Reflect) and returns the rules to check on it. An empty name is an
    // array element.
    template <class T>
    FieldRules<T> operator()(const char* name, T& value);

    // Whether the visitor wants the rules checked (loaders do; copying and inspection take
    // values that were checked when they were loaded or that the code set).
    virtual bool ChecksRules() const { return false; }
    // A rule that the value of `name` (just visited) breaks, with what is wrong; loaders
    // turn it into an error naming the field's place.
    virtual void Refuse(const char* /*name*/, const std::string& /*problem*/) {}

    // The value kinds a visitor reads or writes in place; `name` is the field's key in the file.
    virtual void Field(const char* name, bool& v) = 0;
    // A whole number in 32 bits.
    virtual void Field(const char* name, int32_t& v) = 0;
    // Finite on load; units are the field's own (seconds, metres, degrees).
    virtual void Field(const char* name, float& v) = 0;
    // Text, kept as given.
    virtual void Field(const char* name, std::string& v) = 0;
    // Two floats, each finite on load.
    virtual void Field(const char* name, Vec2& v) = 0;
    // Three floats, each finite on load.
    virtual void Field(const char* name, Vec3& v) = 0;
    // Two whole numbers (grid cells, sizes).
    virtual void Field(const char* name, Vec2i& v) = 0;
    // Three whole numbers.
    virtual void Field(const char* name, Vec3i& v) = 0;
    // A rotation quaternion.
    virtual void Field(const char* name, Quat& v) = 0;
    // A colour, components 0 to 1.
    virtual void Field(const char* name, Rgba& v) = 0;
    // A curve of keyframes (see Curve).
    virtual void Field(const char* name, Curve& v) = 0;
    // Authored method calls on scene objects (see EventList).
    virtual void Field(const char* name, EventList& v) = 0;
    // An enumeration, by the names in its table.
    virtual void Enum(const char* name, const EnumField& field) = 0;
    // A named-bit mask, as a list of names or a number.
    virtual void BitMask(const char* name, const BitMaskField& field) = 0;
    // A Ref to a scene object or component.
    virtual void Reference(const char* name, const RefField& ref) = 0;
    // A shared asset, by the path of its file.
    virtual void AssetReference(const char* name, const AssetField& asset) = 0;

    // Composite values. BeginArray gets the current length and returns the length the array
    // must have; then each element is visited between BeginElement and EndElement.
    virtual size_t BeginArray(const char* name, size_t size) = 0;
    // Before element `index` (0-based) of the current array.
    virtual void BeginElement(size_t index) = 0;
    // After each element.
    virtual void EndElement() = 0;
    // After the array's last element (also for an empty array).
    virtual void EndArray() = 0;
    // Before the fields of a nested struct, which follow through its Reflect.
    virtual void BeginStruct(const char* name) = 0;
    // After them.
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

// A reference to a component names the component's type; one to a scene object, none.
template <class T>
constexpr bool IS_COMPONENT = requires { T::StaticType(); };

template <class T>
const TypeInfo* ComponentTypeOf()
{
    if constexpr (IS_COMPONENT<T>) return &T::StaticType();
    else return nullptr;
}

} // namespace detail

// The rules a field's value must keep, checked right after the field is visited (so a
// loader sees the value it has just read, or the one the field already had):
//
//   f("_duration", _duration).Above(0);   // more than 0
//   f("_radius", _radius).Min(0);         // 0 or more; for Vec2 and Vec3 each component
//   f("Count", Count).Range(0, 1024);     // 0 to 1024
//   f("_properties", _properties).Required();  // an asset or reference that must be given
//   f("_points", _points).MaxCount(256);  // an array of at most 256 elements
//
// Numbers apply to int32_t, float, Vec2 and Vec3 fields; Required to asset and object
// references; MaxCount to arrays. Misuse does not compile.
template <class T>
class FieldRules {
public:
    // Made by Fields::operator() right after the field is visited; not by hand.
    FieldRules(Fields& fields, const char* name, T& value) : _fields(fields), _name(name), _value(value) {}

    // The value (each component of a vector) is `min` or more.
    FieldRules& Min(double min) { return Numbers(min, INF, false); }
    // The value is more than `min`.
    FieldRules& Above(double min) { return Numbers(min, INF, true); }
    // The value is `max` or less.
    FieldRules& Max(double max) { return Numbers(-INF, max, false); }
    // The value is from `min` to `max`, both included.
    FieldRules& Range(double min, double max) { return Numbers(min, max, false); }

    // The reference or asset is given (a destroyed reference target fails it too).
    FieldRules& Required()
    {
        if constexpr (detail::IsRef<T>::value || detail::IsSharedPtr<T>::value) {
            if (_fields.ChecksRules() && !_value) _fields.Refuse(_name, "required: " + WhatIsRequired());
        } else {
            static_assert(detail::IsRef<T>::value, "Required() applies to object and asset references");
        }
        return *this;
    }

    // The array holds at most `count` elements.
    FieldRules& MaxCount(size_t count)
    {
        static_assert(detail::IsVector<T>::value, "MaxCount() applies to arrays");
        if (_fields.ChecksRules() && _value.size() > count) {
            _fields.Refuse(_name, "holds " + std::to_string(_value.size()) + " elements; at most " +
                                      std::to_string(count) + " are allowed");
        }
        return *this;
    }

private:
    static constexpr double INF = std::numeric_limits<double>::infinity();

    // Locale-free; whole numbers without an exponent.
    static std::string Number(double value)
    {
        char text[32];
        const bool whole = value > -1e15 && value < 1e15 && value == std::trunc(value);
        const auto result = whole ? std::to_chars(text, text + sizeof text, static_cast<int64_t>(value))
                                  : std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

    // Checks every number of the value against [min, max], min excluded when `open`.
    FieldRules& Numbers(double min, double max, bool open)
    {
        static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, Vec2> ||
                          std::is_same_v<T, Vec3>,
                      "number rules apply to int32_t, float, Vec2 and Vec3 fields");
        if (!_fields.ChecksRules()) return *this;
        const auto check = [&](double v, const char* axis) {
            const bool low = open ? !(v > min) : !(v >= min);
            if (!low && v <= max) return;
            std::string rule;
            if (open) rule = "above " + Number(min);
            else if (max == INF) rule = Number(min) + " or more";
            else if (min == -INF) rule = "at most " + Number(max);
            else rule = Number(min) + " to " + Number(max);
            _fields.Refuse(_name, std::string(axis) + "must be " + rule + ", not " + Number(v));
        };
        if constexpr (std::is_same_v<T, Vec2>) {
            check(_value.x, "x "), check(_value.y, "y ");
        } else if constexpr (std::is_same_v<T, Vec3>) {
            check(_value.x, "x "), check(_value.y, "y "), check(_value.z, "z ");
        } else {
            check(static_cast<double>(_value), "");
        }
        return *this;
    }

    std::string WhatIsRequired() const
    {
        if constexpr (detail::IsSharedPtr<T>::value) {
            return "the path of a " + detail::IsSharedPtr<T>::Target::StaticType().Name + " file";
        } else {
            const TypeInfo* type = detail::ComponentTypeOf<typename detail::IsRef<T>::Target>();
            return type ? "a reference to an object with a " + type->Name : std::string("a reference to an object");
        }
    }

    Fields& _fields;
    const char* _name;
    T& _value;
};

// Visits the field, then gives its rules to check; see Fields.
template <class T>
FieldRules<T> Fields::operator()(const char* name, T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2i> ||
                  std::is_same_v<T, Vec3i> || std::is_same_v<T, Quat> || std::is_same_v<T, Rgba> ||
                  std::is_same_v<T, Curve> || std::is_same_v<T, EventList>) {
        Field(name, value);
    } else if constexpr (NamedBitMask<T>) {
        BitMask(name, BitMaskField{&T::Names(), &value.Value});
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
            if constexpr (detail::IS_COMPONENT<Target>) typed = target ? dynamic_cast<Target*>(target) : nullptr;
            else typed = static_cast<Target*>(target);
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
    return FieldRules<T>(*this, name, value);
}

} // namespace engine
