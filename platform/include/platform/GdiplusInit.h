#pragma once
// Process start-up of GDI+. Every Gdip* call made before GdiplusStartup (or
// after the matching GdiplusShutdown) answers GdiplusNotInitialized.

#include "platform/GdiplusEnums.h"
#include "platform/GdiplusExport.h"
#include "platform/WinTypes.h"

namespace Gdiplus {

enum DebugEventLevel { DebugEventLevelFatal = 0, DebugEventLevelWarning = 1 };
using DebugEventProc = void (*)(DebugEventLevel level, char* message);
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);

struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr,
                        BOOL suppressBackgroundThread = FALSE, BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
};

// Filled only when the input asked to suppress the background thread; the layer
// has no background thread, so the hooks are no-ops that answer Ok.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

extern "C" {
// Nested start-ups are counted; each successful one needs its own shutdown.
// Versions 1 and 2 are accepted; input NULL → InvalidParameter.
GDIPLUS_API Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                         GdiplusStartupOutput* output);
GDIPLUS_API void WINAPI GdiplusShutdown(ULONG_PTR token);

// Memory for objects that GDI+ callers hand to GDI+ (the wrapper classes
// allocate themselves with these).
GDIPLUS_API void* WINGDIPAPI GdipAlloc(size_t size);
GDIPLUS_API void WINGDIPAPI GdipFree(void* ptr);
}

} // namespace Gdiplus
