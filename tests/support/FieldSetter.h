/*
 * Writes one named field of a reflected object from test code. SetField wraps the name and value
 * in a visitor and passes it to the target's Reflect, which reports the fields to it; the callback
 * that fits the value's type does the write and marks it done. A depth count keeps names inside
 * nested structs and arrays from matching.
 */
#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/EventList.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

// Tells std::vector<T*> from other types at compile time; a vector of plain values stays false.
template <class T>
struct IsPointerVector : std::false_type {};
template <class T>
struct IsPointerVector<std::vector<T*>> : std::true_type {};

// Sets one authored field of a component (or any reflected object) by its name, the way a
// scene file would: tests build fixtures in code without setters made only for them. A
// std::vector of pointers fills an array of references.
template <class Value>
class FieldSetter final : public engine::Fields {
public:
    // Keeps a reference to the value, so the setter must not outlive it; SetField uses it within a
    // single call.
    FieldSetter(const char* name, const Value& value) : _name(name), _value(value) {}
    bool Done() const { return _done; }

    void Field(const char* n, bool& v) override { Assign(n, v); }
    void Field(const char* n, int32_t& v) override { Assign(n, v); }
    void Field(const char* n, float& v) override { Assign(n, v); }
    void Field(const char* n, std::string& v) override { Assign(n, v); }
    void Field(const char* n, engine::Vec2& v) override { Assign(n, v); }
    void Field(const char* n, engine::Vec3& v) override { Assign(n, v); }
    void Field(const char* n, engine::Vec2i& v) override { Assign(n, v); }
    void Field(const char* n, engine::Vec3i& v) override { Assign(n, v); }
    void Field(const char* n, engine::Quat& v) override { Assign(n, v); }
    void Field(const char* n, engine::Rgba& v) override { Assign(n, v); }
    void Field(const char* n, engine::Curve& v) override { Assign(n, v); }
    void Field(const char* n, engine::EventList& v) override { Assign(n, v); }
    void Enum(const char* n, const engine::EnumField& field) override
    {
        if constexpr (std::is_enum_v<Value>) {
            if (_name == n && _depth == 0) {
                // The enum's real type is hidden behind the field, so the value travels as an
                // int32_t.
                field.Set(field.Ptr, static_cast<int32_t>(_value));
                _done = true;
            }
        }
    }
    void BitMask(const char* n, const engine::BitMaskField& field) override
    {
        if constexpr (engine::NamedBitMask<Value>) {
            if (_name == n && _depth == 0) {
                *field.Bits = _value.Value;
                _done = true;
            }
        }
    }
    void Reference(const char* n, const engine::RefField& ref) override
    {
        if constexpr (std::is_pointer_v<Value>) {
            if (_name == n && _depth == 0) {
                ref.Set(ref.Ref, const_cast<engine::Object*>(static_cast<const engine::Object*>(_value)));
                _done = true;
            }
        } else if constexpr (IsPointerVector<Value>::value) {
            // Elements are matched by position, not by name: BeginElement has set _element, and
            // depth 1 means directly inside the matched array.
            if (_inArray && _depth == 1) {
                ref.Set(ref.Ref, const_cast<engine::Object*>(static_cast<const engine::Object*>(_value[_element])));
                _done = true;
            }
        }
    }
    void AssetReference(const char* n, const engine::AssetField& asset) override
    {
        if constexpr (std::is_convertible_v<Value, std::shared_ptr<engine::Asset>>) {
            if (_name == n && _depth == 0) {
                asset.Set(asset.Ptr, _value);
                _done = true;
            }
        }
    }
    size_t BeginArray(const char* n, size_t size) override
    {
        if constexpr (IsPointerVector<Value>::value) {
            if (_name == n && _depth == 0) {
                _inArray = true;
                ++_depth;
                // Answers with the vector's length in place of the current size, so three pointers
                // ask for three elements.
                return _value.size();
            }
        }
        // Arrays that don't match are counted too, because EndArray takes one off for each.
        ++_depth;
        return size;
    }
    void BeginElement(size_t index) override { _element = index; }
    void EndElement() override {}
    void EndArray() override
    {
        // An array inside a struct goes from depth 1 to 2 and back to 1, so only closing an
        // outermost array clears the flag.
        if (--_depth == 0) _inArray = false;
    }
    void BeginStruct(const char*) override { ++_depth; }
    void EndStruct() override { --_depth; }

private:
    template <class T>
    void Assign(const char* n, T& target)
    {
        // Convertible types are accepted, so an int can fill a float field. Pointers are shut out
        // because they convert to bool and would set a bool field of that name to true.
        if constexpr (std::is_convertible_v<Value, T> && !std::is_pointer_v<Value>) {
            if (_name == n && _depth == 0) {
                target = static_cast<T>(_value);
                _done = true;
            }
        }
    }

    // A std::string, so that == compares the characters and not the addresses of two C strings.
    std::string _name;
    const Value& _value;
    int _depth = 0;
    bool _done = false;
    bool _inArray = false;
    size_t _element = 0;
};

template <class Target, class Value>
void SetField(Target& target, const char* name, const Value& value)
{
    FieldSetter<Value> setter(name, value);
    target.Reflect(setter);
    // Reached for a misspelled name and also for a field whose type can't take the value, so a
    // fixture never goes on with the field silently unset.
    if (!setter.Done()) throw std::logic_error(std::string("no field named ") + name + " of that type");
}

} // namespace testing_support
