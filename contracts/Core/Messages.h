#pragma once

// Message numbers of the Core runtime that the output library reports with.
namespace Core::Messages {

constexpr int ImageBitmapNotCreated = 36000;
constexpr int PrinterDeviceContextMissing = 36001;
constexpr int PrinterDeviceContextNotCreated = 36004;
constexpr int EncoderNotFound = 36008;
constexpr int ImageSaveFailed = 36009;
constexpr int TiffCompressionInvalid = 36010;
constexpr int ColorReductionInvalid = 36011;
constexpr int PrintDocumentStartFailed = 36012;
constexpr int PrintPageStartFailed = 36013;
constexpr int PrintPageEndFailed = 36014;
constexpr int PaperBinNotFound = 36015;
constexpr int PrinterSettingReported = 36016;
constexpr int PaperSizeNotFound = 36017;
constexpr int JpegTransparencyIgnored = 36018;
constexpr int PagePaletteUnavailable = 36019;

} // namespace Core::Messages
