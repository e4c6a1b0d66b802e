#pragma once
// The loading side of reflection: plays a JSON object into a component's (or struct's) Reflect
// list. A field the file leaves out keeps the value the constructor gave it; a key that names no
// field is refused, and so is a value of the wrong type or length. References and assets are
// looked up through a ReferenceResolver, which knows the file's objects and the asset registry.

#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/LoadContext.h"
#include "engine/core/Reflect.h"

namespace jw::assets {

class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The object a reference text names (a path in this file, or "asset:template/<name>"). Fails
    // through ctx when there is none; nullptr leaves the reference unset (a refused template).
    virtual GameObject* ResolveObject(const std::string& text, LoadContext& ctx) = 0;
    // The asset of `kind` named `name`. Fails through ctx when there is none.
    virtual std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name, LoadContext& ctx) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    using ReflectFn = std::function<void(FieldVisitor&)>;

    // Reads the members of `object` (which must be a JSON object) into the fields `reflect` lists.
    // `owner` names the type in the message for an unknown key; keys in `handledElsewhere` are the
    // caller's to read.
    static void ReadMembers(const Json& object, const ReflectFn& reflect, const std::string& owner, LoadContext& ctx,
                            ReferenceResolver& refs, std::initializer_list<const char*> handledElsewhere = {});

    void Visit(const char* name, bool& v) override;
    void Visit(const char* name, int& v) override;
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, std::string& v) override;
    void Visit(const char* name, glm::vec2& v) override;
    void Visit(const char* name, glm::vec3& v) override;
    void Visit(const char* name, glm::vec4& v) override;
    void Visit(const char* name, glm::quat& v) override;
    void Visit(const char* name, RefField& v) override;
    void Visit(const char* name, AssetField& v) override;
    void Visit(const char* name, ListField& v) override;
    void Visit(const char* name, StructField& v) override;

private:
    // Members of an object by name, or (for list elements) one value whatever the name.
    JsonFieldReader(const Json* object, LoadContext& ctx, ReferenceResolver& refs)
        : _object(object), _ctx(ctx), _refs(refs) {}

    const Json* Find(const char* name);
    template <class T> void ReadField(const char* name, T& v);
    void CheckAllKnown(std::string owner);  // a copy: the field path grows while it reports

    void Read(const Json& j, bool& v);
    void Read(const Json& j, int& v);
    void Read(const Json& j, float& v);
    void Read(const Json& j, std::string& v);
    void Read(const Json& j, glm::vec2& v);
    void Read(const Json& j, glm::vec3& v);
    void Read(const Json& j, glm::vec4& v);
    void Read(const Json& j, glm::quat& v);
    void Read(const Json& j, RefField& v);
    void Read(const Json& j, AssetField& v);
    void Read(const Json& j, ListField& v);
    void Read(const Json& j, StructField& v);
    template <int N> void ReadNumbers(const Json& j, float* out);
    [[noreturn]] void Expected(const std::string& what, const Json& got) const;

    const Json* _object;  // null: a single element
    const Json* _element = nullptr;
    LoadContext& _ctx;
    ReferenceResolver& _refs;
    std::set<std::string> _visited;
};

}  // namespace jw::assets
