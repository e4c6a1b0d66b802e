#pragma once
// One glyph library for the whole test program: it is read-only once built.

#include "engine/glyphs/GlyphLibrary.h"

namespace jw::glyphs::test {

inline const GlyphLibrary& SharedLibrary() {
    static const GlyphLibrary library;
    return library;
}

}  // namespace jw::glyphs::test
