/*
 * Copies a component's reflected fields by walking the same field list twice. The first walk, over
 * the source, records the address of each value and the length of each array; the second, over the
 * target, takes these records back in the same order. Names are ignored, so position alone pairs a
 * source field with its target, and both walks have to report the same kinds of fields in the same
 * sequence. References and event targets are remapped on the way, while other values are copied as
 * they are.
 */
#include "engine/scene/FieldCopy.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace engine {

namespace {

// Walks the source's field list and remembers where each value lives (and each array's
// length); the applier then walks the target's identical list and copies value by value.
class FieldCollector final : public Fields {
public:
    // Untyped addresses inside the source, not copies: the source must stay alive and unchanged
    // until the applier is done, and each entry must be read back as the type that was recorded.
    std::vector<const void*> Values;
    std::vector<size_t> Sizes;

    void Field(const char*, bool& v) override { Values.push_back(&v); }
    void Field(const char*, int32_t& v) override { Values.push_back(&v); }
    void Field(const char*, float& v) override { Values.push_back(&v); }
    void Field(const char*, std::string& v) override { Values.push_back(&v); }
    void Field(const char*, Vec2& v) override { Values.push_back(&v); }
    void Field(const char*, Vec3& v) override { Values.push_back(&v); }
    void Field(const char*, Vec2i& v) override { Values.push_back(&v); }
    void Field(const char*, Vec3i& v) override { Values.push_back(&v); }
    void Field(const char*, Quat& v) override { Values.push_back(&v); }
    void Field(const char*, Rgba& v) override { Values.push_back(&v); }
    void Field(const char*, Curve& v) override { Values.push_back(&v); }
    void Field(const char*, EventList& v) override { Values.push_back(&v); }
    void Enum(const char*, const EnumField& field) override { Values.push_back(field.Ptr); }
    void BitMask(const char*, const BitMaskField& field) override { Values.push_back(field.Bits); }
    void Reference(const char*, const RefField& ref) override { Values.push_back(ref.Ref); }
    void AssetReference(const char*, const AssetField& asset) override { Values.push_back(asset.Ptr); }
    size_t BeginArray(const char*, size_t size) override
    {
        Sizes.push_back(size);
        return size;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
    void BeginStruct(const char*) override {}
    void EndStruct() override {}
};

// Each override that takes a value advances the shared cursor by exactly one, as the collector
// pushed exactly one; an override that skipped its entry would shift every later field.
class FieldApplier final : public Fields {
public:
    FieldApplier(const FieldCollector& source, const std::function<Object*(Object*)>& remap)
        : _source(source), _remap(remap)
    {
    }

    void Field(const char*, bool& v) override { Copy(v); }
    void Field(const char*, int32_t& v) override { Copy(v); }
    void Field(const char*, float& v) override { Copy(v); }
    void Field(const char*, std::string& v) override { Copy(v); }
    void Field(const char*, Vec2& v) override { Copy(v); }
    void Field(const char*, Vec3& v) override { Copy(v); }
    void Field(const char*, Vec2i& v) override { Copy(v); }
    void Field(const char*, Vec3i& v) override { Copy(v); }
    void Field(const char*, Quat& v) override { Copy(v); }
    void Field(const char*, Rgba& v) override { Copy(v); }
    void Field(const char*, Curve& v) override { Copy(v); }
    void Field(const char*, EventList& v) override
    {
        const auto& source = *static_cast<const EventList*>(Next());
        // Only the authored calls are taken over; listeners added in code stay with the list they
        // were added to. Empty targets go through the remap too, so it has to accept null here.
        v.Calls = source.Calls;
        for (EventCall& call : v.Calls) call.Target = static_cast<GameObject*>(_remap(call.Target.Get()));
    }
    // The value's storage type is not known here, so the field's own accessors read the source's
    // address and write the target's.
    void Enum(const char*, const EnumField& field) override { field.Set(field.Ptr, field.Get(Next())); }
    void BitMask(const char*, const BitMaskField& field) override { Copy(*field.Bits); }
    void Reference(const char*, const RefField& ref) override
    {
        Object* original = ref.Get(const_cast<void*>(Next()));
        ref.Set(ref.Ref, original ? _remap(original) : nullptr);
    }
    void AssetReference(const char*, const AssetField& asset) override
    {
        asset.Set(asset.Ptr, asset.Get(const_cast<void*>(Next())));
    }
    // Answers with the source's length, not the target's. With 3 elements in the source and 1 in
    // the target it returns 3, matching the three elements' worth of values collected.
    size_t BeginArray(const char*, size_t) override { return _source.Sizes[_nextSize++]; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
    void BeginStruct(const char*) override {}
    void EndStruct() override {}

private:
    const void* Next() { return _source.Values[_nextValue++]; }
    template <class T>
    void Copy(T& v)
    {
        v = *static_cast<const T*>(Next());
    }

    const FieldCollector& _source;
    const std::function<Object*(Object*)>& _remap;
    size_t _nextValue = 0;
    size_t _nextSize = 0;
};

} // namespace

void CopyFields(Component& source, Component& target, const std::function<Object*(Object*)>& remap)
{
    FieldCollector collector;
    source.Reflect(collector);
    FieldApplier applier(collector, remap);
    target.Reflect(applier);
}

} // namespace engine
