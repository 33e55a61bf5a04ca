#pragma once
// Reading encoder parameters. A parameter counts when its GUID matches; the
// first match wins. The formats ask only for the categories they list, so any
// other parameter, however malformed, is ignored.

#include "platform/GdiplusImaging.h"

#include <optional>

namespace Gdiplus::Encoders {

// value: empty when params is NULL or has no parameter of the category; else
// its first value. A matching parameter that is not one or more Long values
// with a value pointer → InvalidParameter.
Status findLong(const EncoderParameters* params, const GUID& category, std::optional<ULONG>& value);

} // namespace Gdiplus::Encoders
