#pragma once
// The test font configuration: the system's fonts plus the fonts made for the
// tests at build time (tests/support/fonts), among them a symbol font whose
// family is "Wingdings" (SymbolTestFont.h describes its glyphs).
//
// A test binary links plenzo_test_fonts and calls useTestFonts() before
// anything in the process touches fontconfig (fontconfig reads its
// configuration once, at its first use); the simplest place is a namespace-
// scope initialiser in one of its files:
//     static const bool kTestFonts = (TestSupport::useTestFonts(), true);

namespace TestSupport {

// Points fontconfig at the test configuration (FONTCONFIG_FILE) and loads it.
// Throws std::runtime_error when the font files were not built or when
// fontconfig had already been started on another configuration. Calling it
// again is harmless.
void useTestFonts();

} // namespace TestSupport
