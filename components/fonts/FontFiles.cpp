#include "FontFiles.h"

#include "FontLibraryError.h"
#include "FreeTypeFontProgram.h"
#include "FreeTypeLibrary.h"

#include FT_TRUETYPE_TABLES_H

#include <string>
#include <utility>
#include <vector>

namespace Drawing::detail {

namespace {

// Embedded fonts of real documents stay far below this; a larger buffer is
// taken for a damaged or hostile document rather than copied.
constexpr std::size_t kMaxDocumentFontBytes = std::size_t{256} * 1024 * 1024;

[[noreturn]] void refuse(const Core::String& family, const char* reason, const char* sourceUnit,
                         int line) {
    raiseFontLibraryError(Core::String("The font bytes registered for family \"") + family +
                              Core::String("\" ") + Core::String(reason),
                          sourceUnit, line);
}

// OS/2 weight classes: 600 is semi-bold, the lightest that counts as bold
// whatever the style flags say; fonts without the table count as regular.
constexpr FT_UShort kSemiBoldWeightClass = 600;
constexpr FT_UShort kRegularWeightClass = 400;

FT_UShort weightClassOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 != nullptr && os2->version != 0xFFFF ? os2->usWeightClass : kRegularWeightClass;
}

} // namespace

SystemFace openSystemFace(const FontMatch& match) {
    SystemFace opened;
    FT_Error error = 0;
    opened.face = FreeTypeLibrary::instance().openFile(match.file, match.index, error);
    if (!opened.face || !FT_IS_SCALABLE(opened.face.get())) {
        opened.face.reset();
        return opened;
    }
    const FT_Face face = opened.face.get();
    if (match.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) {
        opened.synthesis |= FontProgram::SynthesisItalic;
    }
    if (match.bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 &&
        weightClassOf(face) < kSemiBoldWeightClass) {
        opened.synthesis |= FontProgram::SynthesisBold;
    }
    return opened;
}

Core::SmartPtr<FontProgram> makeSystemProgram(SystemFace opened) {
    return Core::makeSmart<FreeTypeFontProgram>(std::vector<FT_Byte>(), std::move(opened.face),
                                                FontOrigin::System, opened.synthesis,
                                                Core::String());
}

Core::SmartPtr<FontProgram> openDocumentFont(const Core::String& family,
                                             const Core::ByteArray& fileBytes) {
    if (fileBytes.empty() || fileBytes.ptr() == nullptr) {
        refuse(family, "are empty", __FILE_NAME__, __LINE__);
    }
    if (fileBytes.size() > kMaxDocumentFontBytes) {
        refuse(family, "exceed the 256 MiB that a font may have", __FILE_NAME__, __LINE__);
    }
    // The face reads this copy for as long as it lives; the program keeps it.
    std::vector<FT_Byte> copy(fileBytes.ptr(), fileBytes.ptr() + fileBytes.size());
    FT_Error error = 0;
    FreeTypeLibrary::FaceHandle face = FreeTypeLibrary::instance().openMemory(
        copy.data(), static_cast<FT_Long>(copy.size()), error);
    if (!face) {
        const std::string reason =
            "are no font that FreeType can read (FreeType error " + std::to_string(error) + ")";
        refuse(family, reason.c_str(), __FILE_NAME__, __LINE__);
    }
    if (!FT_IS_SCALABLE(face.get())) {
        refuse(family, "hold a bitmap font without outlines", __FILE_NAME__, __LINE__);
    }
    return Core::makeSmart<FreeTypeFontProgram>(
        std::move(copy), std::move(face), FontOrigin::Document, FontProgram::SynthesisNone, family);
}

} // namespace Drawing::detail
