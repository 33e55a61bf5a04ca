#pragma once
// Umbrella header of the GDI+ emulation: types, enumerations, the flat API and
// the wrapper classes, all in namespace Gdiplus.

#include "platform/ObjIdl.h"
#include "platform/WinTypes.h"

#include "platform/GdiplusBase.h"
#include "platform/GdiplusBitmap.h"
#include "platform/GdiplusBrush.h"
#include "platform/GdiplusColor.h"
#include "platform/GdiplusEnums.h"
#include "platform/GdiplusFlat.h"
#include "platform/GdiplusFont.h"
#include "platform/GdiplusGpTypes.h"
#include "platform/GdiplusGradientBrush.h"
#include "platform/GdiplusGraphics.h"
#include "platform/GdiplusImage.h"
#include "platform/GdiplusImaging.h"
#include "platform/GdiplusInit.h"
#include "platform/GdiplusMatrix.h"
#include "platform/GdiplusPath.h"
#include "platform/GdiplusPen.h"
#include "platform/GdiplusPixelFormats.h"
#include "platform/GdiplusRegion.h"
#include "platform/GdiplusTextureBrush.h"
#include "platform/GdiplusTypes.h"
