#pragma once

#include "engine/reflect/Fields.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class TreeLoader;

// Reads reflected fields from a JSON object. Fields absent from the JSON keep their values;
// a key that names no field, or a value of the wrong type, is a load error.
class JsonFieldReader final : public Fields {
public:
    // Reads from `fields` (kept by reference: it must outlive the reader); `place` is its JSON
    // pointer, and errors go through `loader`.
    JsonFieldReader(TreeLoader& loader, const nlohmann::json& fields, std::string place);
    // Reports keys that named no field; call after the visit.
    void Finish();

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int32_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Vec2i& v) override;
    void Field(const char* name, Vec3i& v) override;
    void Field(const char* name, Quat& v) override;
    void Field(const char* name, Rgba& v) override;
    void Field(const char* name, Curve& v) override;
    void Field(const char* name, EventList& v) override;
    void Enum(const char* name, const EnumField& field) override;
    void BitMask(const char* name, const BitMaskField& field) override;
    void Reference(const char* name, const RefField& ref) override;
    void AssetReference(const char* name, const AssetField& asset) override;
    size_t BeginArray(const char* name, size_t size) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    void BeginStruct(const char* name) override;
    void EndStruct() override;
    bool ChecksRules() const override { return true; }
    void Refuse(const char* name, const std::string& problem) override;

private:
    struct Frame {
        const nlohmann::json* Node; // null: the value is absent and nothing inside is read
        std::string Place;
        std::vector<std::string> Seen;
    };

    // The JSON value for a field of the current frame, or null when it is absent.
    const nlohmann::json* Find(const char* name, std::string& place);
    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const;
    float Number(const nlohmann::json& j, const std::string& place) const;
    int32_t WholeNumber(const nlohmann::json& j, const std::string& place) const;
    // The place of field `name` in the current frame.
    std::string PlaceOf(const char* name) const;
    void Floats(const nlohmann::json& j, const std::string& place, float* out, size_t min, size_t max) const;
    void CheckUnknown(const Frame& frame) const;

    TreeLoader& _loader;
    std::vector<Frame> _frames;
};

} // namespace engine
