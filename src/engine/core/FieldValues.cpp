/*
 * Copies a component's fields by running its Reflect with two visitors in turn. The first appends
 * each field to a flat vector; the second meets the fields again and takes the values back through
 * a cursor. Only position pairs a value with its field, so both runs must report the same fields
 * in the same order. Lists and structs become nested FieldLists, each filled and read by an inner
 * visitor of its own.
 */
#include "engine/core/FieldValues.h"

#include <stdexcept>

#include "engine/core/Component.h"

namespace jw {
namespace {

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<FieldValue>& out) : _out(out) {}
    void Visit(const char*, bool& v) override { _out.emplace_back(v); }
    void Visit(const char*, int& v) override { _out.emplace_back(v); }
    void Visit(const char*, float& v) override { _out.emplace_back(v); }
    void Visit(const char*, std::string& v) override { _out.emplace_back(v); }
    void Visit(const char*, glm::vec2& v) override { _out.emplace_back(v); }
    void Visit(const char*, glm::vec3& v) override { _out.emplace_back(v); }
    void Visit(const char*, glm::vec4& v) override { _out.emplace_back(v); }
    void Visit(const char*, glm::quat& v) override { _out.emplace_back(v); }
    // Stores the bare id without looking up its object; any remapping waits until the value is
    // applied.
    void Visit(const char*, RefField& v) override { _out.emplace_back(*v.id); }
    void Visit(const char*, AssetField& v) override { _out.emplace_back(AssetValue{*v.name, *v.asset}); }
    void Visit(const char* name, ListField& v) override {
        FieldList list;
        // The inner recorder writes into the local list, so a list of three ints takes one entry
        // in the outer vector, not three.
        Recorder inner(list.items);
        const std::size_t n = v.size(v.list);
        for (std::size_t i = 0; i < n; ++i) v.visitElement(v.list, i, inner, name);
        _out.emplace_back(std::move(list));
    }
    void Visit(const char*, StructField& v) override {
        FieldList fields;
        Recorder inner(fields.items);
        v.reflect(v.object, inner);
        _out.emplace_back(std::move(fields));
    }

private:
    std::vector<FieldValue>& _out;
};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<FieldValue>& values, const std::function<ObjectId(ObjectId)>& remap)
        : _values(values), _remap(remap) {}

    void Visit(const char* n, bool& v) override { v = Next<bool>(n); }
    void Visit(const char* n, int& v) override { v = Next<int>(n); }
    void Visit(const char* n, float& v) override { v = Next<float>(n); }
    void Visit(const char* n, std::string& v) override { v = Next<std::string>(n); }
    void Visit(const char* n, glm::vec2& v) override { v = Next<glm::vec2>(n); }
    void Visit(const char* n, glm::vec3& v) override { v = Next<glm::vec3>(n); }
    void Visit(const char* n, glm::vec4& v) override { v = Next<glm::vec4>(n); }
    void Visit(const char* n, glm::quat& v) override { v = Next<glm::quat>(n); }
    // An empty remap function leaves the reference at its recorded id.
    void Visit(const char* n, RefField& v) override { *v.id = _remap ? _remap(Next<ObjectId>(n)) : Next<ObjectId>(n); }
    void Visit(const char* n, AssetField& v) override {
        const auto& a = Next<AssetValue>(n);
        *v.name = a.name;
        *v.asset = a.asset;
    }
    void Visit(const char* n, ListField& v) override {
        const auto& list = Next<FieldList>(n);
        // Sized before the loop, because visitElement addresses elements by index.
        v.resize(v.list, list.items.size());
        Player inner(list.items, _remap);
        for (std::size_t i = 0; i < list.items.size(); ++i) v.visitElement(v.list, i, inner, n);
    }
    void Visit(const char* n, StructField& v) override {
        const auto& fields = Next<FieldList>(n);
        Player inner(fields.items, _remap);
        v.reflect(v.object, inner);
    }

private:
    // Hands out the next value and moves the cursor. With two values recorded, a third call finds
    // _index 2 >= 2 and throws; a value of another type throws too. The name serves only the
    // message and is not compared with anything.
    template <class T> const T& Next(const char* name) {
        if (_index >= _values.size()) throw std::logic_error(std::string("field '") + name + "' has no recorded value");
        const T* v = std::get_if<T>(&_values[_index++]);
        if (!v) throw std::logic_error(std::string("field '") + name + "' changed type between record and apply");
        return *v;
    }

    // Both members are references, so the caller's vector and function must outlive the player.
    const std::vector<FieldValue>& _values;
    const std::function<ObjectId(ObjectId)>& _remap;
    std::size_t _index = 0;
};

}  // namespace

std::vector<FieldValue> RecordFields(Component& c) {
    std::vector<FieldValue> values;
    Recorder recorder(values);
    c.Reflect(recorder);
    return values;
}

void ApplyFields(Component& c, const std::vector<FieldValue>& values, const std::function<ObjectId(ObjectId)>& remap) {
    Player player(values, remap);
    c.Reflect(player);
}

}  // namespace jw
