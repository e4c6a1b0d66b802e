#pragma once
// Where the loader is while it reads a file: the file, the object path, the component and the
// field (with list indices and struct members, "_cells[2]._mesh"). Every complaint goes through
// Fail so each error names all of them.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/LoadError.h"

namespace jw::assets {

class LoadContext {
public:
    explicit LoadContext(std::string file) { _where.file = std::move(file); }

    const LoadLocation& where() const { return _where; }
    const std::string& file() const { return _where.file; }
    void SetObject(std::string path) { _where.object = std::move(path); }
    void SetComponent(std::string type) { _where.component = std::move(type); }
    const std::string& fieldPath() const { return _where.field; }

    [[noreturn]] void Fail(const std::string& problem) const { throw LoadError(_where, problem); }

    // Appends ".name" (or "name" at the top) or "[i]" to the field path for its lifetime.
    class Field {
    public:
        Field(LoadContext& ctx, const char* name);
        Field(LoadContext& ctx, std::size_t index);
        ~Field() { _ctx._where.field.resize(_length); }
        Field(const Field&) = delete;
        Field& operator=(const Field&) = delete;

    private:
        LoadContext& _ctx;
        std::size_t _length;
    };

private:
    LoadLocation _where;
};

inline LoadContext::Field::Field(LoadContext& ctx, const char* name) : _ctx(ctx), _length(ctx._where.field.size()) {
    if (!name) return;
    if (!_ctx._where.field.empty()) _ctx._where.field += '.';
    _ctx._where.field += name;
}

inline LoadContext::Field::Field(LoadContext& ctx, std::size_t index) : _ctx(ctx), _length(ctx._where.field.size()) {
    _ctx._where.field += "[" + std::to_string(index) + "]";
}

}  // namespace jw::assets
