// Build step of the test font configuration: writes the symbol test font to
// the file named by the only argument.

#include "SymbolTestFont.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FONT.ttf\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> bytes = TestSupport::symbolTestFont();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
