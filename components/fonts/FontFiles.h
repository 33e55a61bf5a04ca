#pragma once

#include "Core/ByteArray.h"
#include "Core/SmartPtr.h"
#include "Core/String.h"
#include "FontRequest.h"
#include "Fonts/FontProgram.h"
#include "FreeTypeLibrary.h"

namespace Drawing::detail {

// A system font face, opened, with the FontProgram::Synthesis bits for the
// requested styles that the face lacks (by the face's own style flags and
// weight class). face is null when FreeType cannot read the face or it has
// no scalable outlines.
struct SystemFace {
    FreeTypeLibrary::FaceHandle face;
    int synthesis = FontProgram::SynthesisNone;
};
SystemFace openSystemFace(const FontMatch& match);

// The program on an opened system face (face not null).
Core::SmartPtr<FontProgram> makeSystemProgram(SystemFace opened);

// A program on a copy of a document's font bytes (face 0), its origin the
// document. Raises a FontLibraryError naming family for empty, oversized or
// unreadable bytes and for fonts without scalable outlines.
Core::SmartPtr<FontProgram> openDocumentFont(const Core::String& family,
                                             const Core::ByteArray& fileBytes);

} // namespace Drawing::detail
