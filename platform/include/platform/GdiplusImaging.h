#pragma once
// Image encoding of GDI+: the codec description record, encoder parameters,
// the parameter and frame-dimension GUIDs, and the flat functions that list the
// encoders and save images (also as several frames of one file) to an IStream.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusExport.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/ObjIdl.h"
#include "platform/WinTypes.h"

namespace Gdiplus {

// One codec. The strings and signature bytes live in the same caller-owned
// block as the records (GdipGetImageEncoders), so one free releases all.
// SigPattern/SigMask hold SigCount signatures of SigSize bytes each.
class ImageCodecInfo {
public:
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// Value points at NumberOfValues values of Type (an EncoderParameterValueType);
// the caller owns that memory for the duration of the call.
class EncoderParameter {
public:
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};

// Variable-length: Count records follow. Size a buffer for n parameters as
// offsetof(EncoderParameters, Parameter) + n * sizeof(EncoderParameter).
class EncoderParameters {
public:
    UINT Count;
    EncoderParameter Parameter[1];
};

static_assert(sizeof(ImageCodecInfo) == 104, "LP64 layout of ImageCodecInfo");
static_assert(sizeof(EncoderParameter) == 32, "LP64 layout of EncoderParameter");
static_assert(sizeof(EncoderParameters) == 40, "LP64 layout of EncoderParameters");

// ---- Encoder parameter categories -------------------------------------------
inline constexpr GUID EncoderCompression{
    0xE09D739D, 0xCCD4, 0x44EE, {0x8E, 0xBA, 0x3F, 0xBF, 0x8B, 0xE4, 0xFC, 0x58}};
inline constexpr GUID EncoderColorDepth{
    0x66087055, 0xAD66, 0x4C7C, {0x9A, 0x18, 0x38, 0xA2, 0x31, 0x0B, 0x83, 0x37}};
inline constexpr GUID EncoderScanMethod{
    0x3A4E2661, 0x3109, 0x4E56, {0x85, 0x36, 0x42, 0xC1, 0x56, 0xE7, 0xDC, 0xFA}};
inline constexpr GUID EncoderVersion{
    0x24D18C76, 0x814A, 0x41A4, {0xBF, 0x53, 0x1C, 0x21, 0x9C, 0xCC, 0xF7, 0x97}};
inline constexpr GUID EncoderRenderMethod{
    0x6D42C53A, 0x229A, 0x4825, {0x8B, 0xB7, 0x5C, 0x99, 0xE2, 0xB9, 0xA8, 0xB8}};
inline constexpr GUID EncoderQuality{
    0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
inline constexpr GUID EncoderTransformation{
    0x8D0EB2D1, 0xA58E, 0x4EA8, {0xAA, 0x14, 0x10, 0x80, 0x74, 0xB7, 0xB6, 0xF9}};
inline constexpr GUID EncoderLuminanceTable{
    0xEDB33BCE, 0x0266, 0x4A77, {0xB9, 0x04, 0x27, 0x21, 0x60, 0x99, 0xE7, 0x17}};
inline constexpr GUID EncoderChrominanceTable{
    0xF2E455DC, 0x09B3, 0x4316, {0x82, 0x60, 0x67, 0x6A, 0xDA, 0x32, 0x48, 0x1C}};
inline constexpr GUID EncoderSaveFlag{
    0x292266FC, 0xAC40, 0x47BF, {0x8C, 0xFC, 0xA8, 0x5B, 0x89, 0xA6, 0x55, 0xDE}};
inline constexpr GUID EncoderColorSpace{
    0xAE7A62A0, 0xEE2C, 0x49D8, {0x9D, 0x07, 0x1B, 0xA8, 0xA9, 0x27, 0x59, 0x6E}};
inline constexpr GUID EncoderImageItems{
    0x63875E13, 0x1F1D, 0x45AB, {0x91, 0x95, 0xA2, 0x9B, 0x60, 0x66, 0xA6, 0x50}};
inline constexpr GUID EncoderSaveAsCMYK{
    0xA219BBC9, 0x0A9D, 0x4005, {0xA3, 0xEE, 0x3A, 0x42, 0x1B, 0x8B, 0xB0, 0x6C}};

// ---- Frame dimensions ---------------------------------------------------------
inline constexpr GUID FrameDimensionTime{
    0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
inline constexpr GUID FrameDimensionResolution{
    0x84236F7B, 0x3BD3, 0x428F, {0x8D, 0xAB, 0x4E, 0xA1, 0x43, 0x9C, 0xA3, 0x15}};
inline constexpr GUID FrameDimensionPage{
    0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};

extern "C" {

// num = number of built-in encoders (BMP, JPEG, GIF, TIFF, PNG, in this order);
// size = bytes GdipGetImageEncoders needs for the records plus their strings.
GDIPLUS_API Status WINGDIPAPI GdipGetImageEncodersSize(UINT* numEncoders, UINT* size);
// numEncoders and size must be exactly what GdipGetImageEncodersSize answered,
// else InvalidParameter. Every pointer in the records points into encoders.
GDIPLUS_API Status WINGDIPAPI GdipGetImageEncoders(UINT numEncoders, UINT size,
                                                   ImageCodecInfo* encoders);

// Encodes the image at the stream's current position (that position is offset
// 0 of the file). encoderParams may be NULL; parameters an encoder does not
// list are ignored. An unknown class id → UnknownImageFormat; a failing stream
// → Win32Error. With EncoderSaveFlag = EncoderValueMultiFrame (TIFF only) the
// call opens a multi-frame session on image and writes frame 1; the session
// holds a reference on the stream until it is flushed or the image disposed.
GDIPLUS_API Status WINGDIPAPI GdipSaveImageToStream(GpImage* image, IStream* stream,
                                                    GDIPCONST CLSID* clsidEncoder,
                                                    GDIPCONST EncoderParameters* encoderParams);
// Appends newImage as the next frame of the session opened on image
// (EncoderSaveFlag absent or EncoderValueFrameDimensionPage; other parameters
// as for the first frame). No session on image → WrongState.
GDIPLUS_API Status WINGDIPAPI GdipSaveAddImage(GpImage* image, GpImage* newImage,
                                               GDIPCONST EncoderParameters* encoderParams);
// EncoderSaveFlag = EncoderValueFlush closes the session's file and releases
// its stream. No session on image → WrongState.
GDIPLUS_API Status WINGDIPAPI GdipSaveAdd(GpImage* image,
                                          GDIPCONST EncoderParameters* encoderParams);

} // extern "C"

// The SDK's free helpers over the two listing calls.
inline Status GetImageEncodersSize(UINT* numEncoders, UINT* size) {
    return GdipGetImageEncodersSize(numEncoders, size);
}
inline Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
    return GdipGetImageEncoders(numEncoders, size, encoders);
}

} // namespace Gdiplus
