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
// The same number under the name of what it reports: the printer's paper bin
// lists could not be queried.
constexpr int PaperBinsQueryFailed = 36017;
constexpr int JpegTransparencyIgnored = 36018;
constexpr int PagePaletteUnavailable = 36019;

// The runtime's own failures (streams, configuration, threads, buffers).
constexpr int FileOpenFailed = 100;       // {0} path, {1} system error text
constexpr int FileAccessFailed = 101;     // {0} path, {1} system error text
constexpr int StreamClosed = 102;         // none
constexpr int SeekOutOfRange = 103;       // {0} requested position
constexpr int BufferRangeInvalid = 104;   // {0} start, {1} count, {2} buffer size
constexpr int ThreadStartFailed = 105;    // {0} system error text
constexpr int ConfigFileUnreadable = 106; // {0} path, {1} system error text
constexpr int SeekOriginInvalid = 107;    // {0} origin value

} // namespace Core::Messages
