/*
 * Fills C++ fields from parsed JSON. Reflect calls Visit for a field, and ReadField finds the
 * value by name, extends the error path and hands over to the Read overload for the field's type.
 * Lists and structs use a nested reader that shares the context and resolver but keeps its own
 * record of visited names. CheckAllKnown compares the file's keys with that record, so it must run
 * after Reflect has finished. Bad input leaves by exception, and fields read before it keep their
 * new values.
 */
#include "engine/assets/JsonFieldReader.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/assets/AssetName.h"
#include "engine/core/GameObject.h"

namespace jw::assets {

// The known keys are learnt by running `reflect`, so a Reflect that skips a field under some
// condition turns that field's key into an unknown one. Keys in `handledElsewhere` only have to be
// marked before the final check; their values are not looked at here.
void JsonFieldReader::ReadMembers(const Json& object, const ReflectFn& reflect, const std::string& owner,
                                  LoadContext& ctx, ReferenceResolver& refs,
                                  std::initializer_list<const char*> handledElsewhere) {
    if (!object.is_object()) ctx.Fail("expected an object of fields, got " + JsonDocument::Describe(object));
    JsonFieldReader reader(&object, ctx, refs);
    reflect(reader);
    for (const char* key : handledElsewhere) reader._visited.insert(key);
    reader.CheckAllKnown(owner);
}

// A null result means the file left the field out. A reader without an object stands on one list
// element, which it returns for any name without recording anything.
const Json* JsonFieldReader::Find(const char* name) {
    if (!_object) return _element;
    // Recorded before the lookup, so a field the file omits is still listed among the known names
    // in CheckAllKnown's message.
    _visited.insert(name);
    auto it = _object->find(name);
    return it == _object->end() ? nullptr : &*it;
}

template <class T> void JsonFieldReader::ReadField(const char* name, T& v) {
    const Json* j = Find(name);
    if (!j) return;  // left out: the constructor's value stands
    // A list element adds no name, because the list has already added the index: the path stays
    // "_cells[2]" and gains no trailing dot.
    LoadContext::Field field(_ctx, _object ? name : nullptr);
    Read(*j, v);
}

// Stops at the first unknown key. The names it offers come out sorted, since _visited is a set,
// and include the ones the caller handles itself.
void JsonFieldReader::CheckAllKnown(std::string owner) {
    for (auto it = _object->begin(); it != _object->end(); ++it) {
        if (_visited.count(it.key())) continue;
        std::string known;
        for (const auto& name : _visited) known += (known.empty() ? "" : ", ") + name;
        LoadContext::Field field(_ctx, it.key().c_str());
        _ctx.Fail("'" + owner + "' has no such field" +
                  (known.empty() ? std::string(" (it has none)") : " (it has " + known + ")"));
    }
}

void JsonFieldReader::Expected(const std::string& what, const Json& got) const {
    _ctx.Fail("expected " + what + ", got " + JsonDocument::Describe(got));
}

void JsonFieldReader::Visit(const char* n, bool& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, int& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, float& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, std::string& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, glm::vec2& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, glm::vec3& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, glm::vec4& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, glm::quat& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, RefField& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, AssetField& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, ListField& v) { ReadField(n, v); }
void JsonFieldReader::Visit(const char* n, StructField& v) { ReadField(n, v); }

void JsonFieldReader::Read(const Json& j, bool& v) {
    if (!j.is_boolean()) Expected("true or false", j);
    v = j.get<bool>();
}

void JsonFieldReader::Read(const Json& j, int& v) {
    // nlohmann counts unsigned values as integers too, so this test comes first: a value beyond
    // int64 is compared as uint64 and cannot wrap to a negative. 3000000000 exceeds INT_MAX and
    // falls through to Expected, -5 takes the second branch, and 1.0 is a float to the parser, so
    // neither branch accepts it.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) {
            v = static_cast<int>(u);
            return;
        }
    } else if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) {
            v = static_cast<int>(i);
            return;
        }
    }
    Expected("a whole number between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX), j);
}

void JsonFieldReader::Read(const Json& j, float& v) {
    // Anything beyond float's range would turn into infinity; refuse it rather than load it.
    if (!j.is_number()) Expected("a number", j);
    // The range is checked as a double, before the cast: 1e39 fits a double but not a float and is
    // refused.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Expected("a number within float range", j);
    v = static_cast<float>(d);
}

void JsonFieldReader::Read(const Json& j, std::string& v) {
    if (!j.is_string()) Expected("a string", j);
    v = j.get<std::string>();
}

// `out` needs room for N consecutive floats; the vector overloads pass &v.x and rely on glm
// keeping components side by side. The length must match exactly, so [1, 2] is no vec3. Numbers
// are stored as they are checked, so a bad third one leaves the first two changed when Expected
// throws.
template <int N> void JsonFieldReader::ReadNumbers(const Json& j, float* out) {
    const std::string what = "an array of " + std::to_string(N) + " numbers";
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) Expected(what, j);
    for (int i = 0; i < N; ++i) {
        const Json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number()) Expected(what, j);
        const double d = e.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Expected(what + " within float range", j);
        out[i] = static_cast<float>(d);
    }
}

void JsonFieldReader::Read(const Json& j, glm::vec2& v) { ReadNumbers<2>(j, &v.x); }
void JsonFieldReader::Read(const Json& j, glm::vec3& v) { ReadNumbers<3>(j, &v.x); }
void JsonFieldReader::Read(const Json& j, glm::vec4& v) { ReadNumbers<4>(j, &v.x); }

void JsonFieldReader::Read(const Json& j, glm::quat& v) {
    // Files write quaternions as [x, y, z, w]; glm keeps w first in its constructor.
    float xyzw[4];
    ReadNumbers<4>(j, xyzw);
    const glm::quat q(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    // Components around 1e30 overflow to infinity when squared, hence the finite test below. Any
    // other usable length is divided out: [0, 0, 0, 2] has length 2 and becomes w = 1.
    const float length = glm::length(q);
    if (!(length > 1e-6f) || !std::isfinite(length)) Expected("a rotation [x, y, z, w] of non-zero length", j);
    v = q / length;
}

void JsonFieldReader::Read(const Json& j, RefField& v) {
    if (j.is_null()) {
        *v.id = ObjectId{};
        return;
    }
    if (!j.is_string()) Expected("a path to an object, or null", j);
    GameObject* go = _refs.ResolveObject(j.get<std::string>(), _ctx);
    if (!go) {
        *v.id = ObjectId{};
        return;
    }
    // The text leads only to a GameObject; `resolve` picks from it the object this field's type
    // wants, and the field stores that object's id, not a pointer.
    Object* target = v.resolve(*go);
    if (!target) {
        _ctx.Fail("expected a path to an object with a '" + std::string(v.typeName) + "' component, but '" +
                  j.get<std::string>() + "' has none");
    }
    *v.id = target->Id();
}

void JsonFieldReader::Read(const Json& j, AssetField& v) {
    if (j.is_null()) {
        v.name->clear();
        v.asset->reset();
        return;
    }
    const std::string expected = "an asset name \"asset:" + std::string(v.kind) + "/<name>\", or null";
    if (!j.is_string()) Expected(expected, j);
    const auto parsed = AssetName::Parse(j.get<std::string>());
    // The kind has to match here because ResolveAsset returns an untyped pointer, and nothing
    // after this compares types. If ResolveAsset throws, the field keeps both its old asset and
    // its old name.
    if (!parsed || parsed->kind != v.kind) Expected(expected, j);
    *v.asset = _refs.ResolveAsset(parsed->kind, parsed->name, _ctx);
    *v.name = parsed->name;
}

void JsonFieldReader::Read(const Json& j, ListField& v) {
    if (!j.is_array()) Expected("an array", j);
    // Sized before the loop because visitElement addresses elements by index. The file's length
    // replaces whatever the constructor set up, so [] asks for an empty list.
    v.resize(v.list, j.size());
    // One reader serves all elements, with only _element moving on. It has no object, so the empty
    // name passed below is ignored.
    JsonFieldReader element(nullptr, _ctx, _refs);
    for (std::size_t i = 0; i < j.size(); ++i) {
        LoadContext::Field index(_ctx, i);
        element._element = &j[i];
        v.visitElement(v.list, i, element, "");
    }
}

void JsonFieldReader::Read(const Json& j, StructField& v) {
    if (!j.is_object()) Expected("an object of fields", j);
    // Members need a visited set of their own; in a shared one, a member's name would pass as a
    // field of the enclosing object. The field path, such as "_cells[2]", stands in for the
    // owner's name in the message.
    JsonFieldReader members(&j, _ctx, _refs);
    v.reflect(v.object, members);
    members.CheckAllKnown(_ctx.fieldPath());
}

}  // namespace jw::assets
