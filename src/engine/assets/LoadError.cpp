/*
 * Composes the message once, at construction, and keeps the location and bare problem beside it
 * for callers that want them separately.
 */
#include "engine/assets/LoadError.h"

namespace jw::assets {

// The base is initialised first, so Format reads `where` before it is moved from.
LoadError::LoadError(LoadLocation where, const std::string& problem)
    : std::runtime_error(Format(where, problem)), _where(std::move(where)), _problem(problem) {}

std::string LoadError::Format(const LoadLocation& where, const std::string& problem) {
    std::string out = where.file.empty() ? std::string("<no file>") : where.file;
    // Only the first known part follows a colon, later ones a comma: "a.json: object 'A', field
    // 'name': ...".
    std::string sep = ": ";
    if (!where.object.empty()) {
        out += sep + "object '" + where.object + "'";
        sep = ", ";
    }
    if (!where.component.empty()) {
        out += sep + "component '" + where.component + "'";
        sep = ", ";
    }
    if (!where.field.empty()) { out += sep + "field '" + where.field + "'"; }
    return out + ": " + problem;
}

}  // namespace jw::assets
