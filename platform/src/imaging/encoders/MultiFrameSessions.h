#pragma once
// Open multi-frame saves, keyed by the image the first frame was saved from.
// Images are not thread-safe, but different images may be saved on different
// threads, so the registry itself is locked.

#include "imaging/encoders/Codec.h"

#include <memory>

namespace Gdiplus::Encoders {

// Installs session for image. A session already open on image is finished
// first (its file is completed as far as it was written).
void openSession(GpImage* image, std::unique_ptr<FrameSession> session);
// The session open on image, or empty.
std::shared_ptr<FrameSession> findSession(GpImage* image);
// Removes the session open on image and finishes it; returns finish()'s status
// (WrongState when there was none).
Status closeSession(GpImage* image);

// Ends the session open on image, if any: the file is completed as far as it
// was written and the stream reference is released. GdipDisposeImage must call
// this before the image goes away (the registry is keyed by its address).
void forgetImage(GpImage* image) noexcept;
// Ends every open session; meant for the last GdiplusShutdown.
void forgetAllSessions() noexcept;

} // namespace Gdiplus::Encoders
