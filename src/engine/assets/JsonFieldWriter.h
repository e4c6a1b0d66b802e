#pragma once
// The printing side of reflection: a Reflect list written as JSON in the scene file format, so a
// printed object loads back as it was. References print as paths from their root (or as
// "asset:template/<name>" for a template's root), assets as "asset:kind/name", absent ones as null.

#include "engine/assets/JsonDocument.h"
#include "engine/core/Reflect.h"

namespace jw::assets {

class JsonFieldWriter final : public FieldVisitor {
public:
    // Writes every field `reflect` lists into a new JSON object.
    template <class F> static Json WriteMembers(F&& reflect) {
        JsonFieldWriter writer(Json::object(), false);
        reflect(writer);
        return std::move(writer._out);
    }
    // Text for a reference target, as the loader would read it back.
    static Json Reference(ObjectId id);

    void Visit(const char* name, bool& v) override { Put(name, v); }
    void Visit(const char* name, int& v) override { Put(name, v); }
    void Visit(const char* name, float& v) override { Put(name, Number(v)); }
    void Visit(const char* name, std::string& v) override { Put(name, v); }
    void Visit(const char* name, glm::vec2& v) override;
    void Visit(const char* name, glm::vec3& v) override;
    void Visit(const char* name, glm::vec4& v) override;
    void Visit(const char* name, glm::quat& v) override;
    void Visit(const char* name, RefField& v) override { Put(name, Reference(*v.id)); }
    void Visit(const char* name, AssetField& v) override;
    void Visit(const char* name, ListField& v) override;
    void Visit(const char* name, StructField& v) override;

    // A float as the shortest decimal that reads back to the same float (0.1f prints as 0.1).
    static double Number(float f);

private:
    JsonFieldWriter(Json out, bool element) : _out(std::move(out)), _element(element) {}
    void Put(const char* name, Json value);

    Json _out;
    bool _element;  // writing list elements: append instead of naming
};

}  // namespace jw::assets
