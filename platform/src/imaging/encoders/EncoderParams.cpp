/*
 * Searches a caller's parameter list for one Long value, keeping an absent parameter (Ok with an
 * empty value) apart from a malformed one (InvalidParameter).
 */
#include "imaging/encoders/EncoderParams.h"

namespace Gdiplus::Encoders {

Status findLong(const EncoderParameters* params, const GUID& category,
                std::optional<ULONG>& value) {
    // Cleared first, so that no earlier result survives a return without a match or with an error.
    value.reset();
    if (params == nullptr) {
        return Ok;
    }
    // Count records follow the header (the declared array has one element).
    const EncoderParameter* records = params->Parameter;
    for (UINT i = 0; i < params->Count; ++i) {
        const EncoderParameter& p = records[i];
        if (p.Guid != category) {
            continue;
        }
        if (p.Type != static_cast<ULONG>(EncoderParameterValueTypeLong) || p.NumberOfValues < 1 ||
            p.Value == nullptr) {
            return InvalidParameter;
        }
        value = *static_cast<const ULONG*>(p.Value);
        return Ok;
    }
    return Ok;
}

} // namespace Gdiplus::Encoders
