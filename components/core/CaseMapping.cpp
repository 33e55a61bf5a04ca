/*
 * Maps one UTF-16 unit at a time by range tests and fixed offsets, with no locale involved. Both
 * directions try the special cases before or beside the ranges that would otherwise give a wrong
 * partner, so the order of the tests matters. Mapping there and back need not restore the
 * original.
 */
#include "CaseMapping.h"

namespace Core::detail {
namespace {

constexpr char16_t offset(char16_t c, int delta) noexcept {
    return static_cast<char16_t>(c + delta);
}

// Latin Extended-A pairs the cases in neighbouring code points; which of the
// two is upper case flips in the middle of the block.
bool isExtendedAUpper(char16_t c) noexcept {
    // Here the even unit is the upper case: 0x0100 pairs with 0x0101.
    if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) {
        return c % 2 == 0;
    }
    // Here the odd unit is the upper case: 0x0139 pairs with 0x013A. 0x0138 lies in neither range
    // and so has no partner.
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) {
        return c % 2 == 1;
    }
    return false;
}

bool isExtendedALower(char16_t c) noexcept {
    if ((c >= 0x0101 && c <= 0x0137) || (c >= 0x014B && c <= 0x0177)) {
        return c % 2 == 1 && c != 0x0131; // dotless i has no partner here
    }
    if ((c >= 0x013A && c <= 0x0148) || (c >= 0x017A && c <= 0x017E)) {
        return c % 2 == 0;
    }
    return false;
}

} // namespace

char16_t toLowerUnit(char16_t c) noexcept {
    if (c < 0x80) {
        return (c >= u'A' && c <= u'Z') ? offset(c, 0x20) : c;
    }
    // 0x00D7 is the multiplication sign, which sits among the letters.
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) {
        return offset(c, 0x20);
    }
    // Must precede the Latin Extended-A test, which would take this even unit for an ordinary
    // upper case and return 0x0131.
    if (c == 0x0130) {
        return u'i'; // capital I with dot above
    }
    // Its partner is in Latin-1, not next to it, so the pair rule does not apply.
    if (c == 0x0178) {
        return 0x00FF; // capital Y with diaeresis
    }
    if (isExtendedAUpper(c)) {
        return offset(c, 1);
    }
    if (c == 0x0386) {
        return 0x03AC;
    }
    if (c >= 0x0388 && c <= 0x038A) {
        return offset(c, 0x25);
    }
    if (c == 0x038C) {
        return 0x03CC;
    }
    if (c == 0x038E || c == 0x038F) {
        return offset(c, 0x3F);
    }
    // 0x03A2 is unassigned: the gap matches the final sigma at 0x03C2.
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) {
        return offset(c, 0x20);
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return offset(c, 0x50);
    }
    if (c >= 0x0410 && c <= 0x042F) {
        return offset(c, 0x20);
    }
    if (c >= 0xFF21 && c <= 0xFF3A) {
        return offset(c, 0x20);
    }
    return c;
}

char16_t toUpperUnit(char16_t c) noexcept {
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') ? offset(c, -0x20) : c;
    }
    if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) {
        return offset(c, -0x20);
    }
    if (c == 0x00FF) {
        return 0x0178;
    }
    if (c == 0x0131) {
        return u'I'; // dotless i
    }
    if (isExtendedALower(c)) {
        return offset(c, -1);
    }
    if (c == 0x03AC) {
        return 0x0386;
    }
    if (c >= 0x03AD && c <= 0x03AF) {
        return offset(c, -0x25);
    }
    if (c == 0x03CC) {
        return 0x038C;
    }
    if (c == 0x03CD || c == 0x03CE) {
        return offset(c, -0x3F);
    }
    // Must precede the range below, where subtracting 0x20 would give the unassigned 0x03A2. Lower
    // case of the result is 0x03C3, not the final form.
    if (c == 0x03C2) {
        return 0x03A3; // final sigma
    }
    if (c >= 0x03B1 && c <= 0x03CB) {
        return offset(c, -0x20);
    }
    if (c >= 0x0430 && c <= 0x044F) {
        return offset(c, -0x20);
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return offset(c, -0x50);
    }
    if (c >= 0xFF41 && c <= 0xFF5A) {
        return offset(c, -0x20);
    }
    return c;
}

} // namespace Core::detail
