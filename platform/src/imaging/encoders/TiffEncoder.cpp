// TIFF through libtiff: single images and multi-frame sessions, one IFD per
// frame (layouts and compression in TiffFrame.h). A session keeps the first
// frame's settings as the defaults of later frames, which may pass their own.

#include "imaging/encoders/FormatEncoders.h"
#include "imaging/encoders/TiffFile.h"
#include "imaging/encoders/TiffFrame.h"

namespace Gdiplus::Encoders {
namespace {

// A stream failure explains a libtiff failure better than libtiff can.
Status frameStatus(const TiffFile& file, Status s) {
    return s == GenericError && file.ioStatus() != Ok ? file.ioStatus() : s;
}

class TiffSession final : public FrameSession {
public:
    TiffSession(std::unique_ptr<TiffFile> file, const TiffSettings& defaults)
        : file_(std::move(file)), defaults_(defaults) {}
    ~TiffSession() override { file_->close(); }

    Status addFrame(const SourceImage& image, const EncoderParameters* params) override {
        if (file_->handle() == nullptr || broken_) {
            return WrongState;
        }
        TiffSettings settings;
        if (Status s = readTiffSettings(params, defaults_, settings); s != Ok) {
            return s;
        }
        bool started = false;
        const Status s = writeTiffFrame(file_->handle(), image, settings, started);
        broken_ = s != Ok && started;
        return frameStatus(*file_, s);
    }
    bool broken() const override { return broken_; }
    Status finish() override { return file_->close(); }

private:
    std::unique_ptr<TiffFile> file_;
    TiffSettings defaults_;
    bool broken_ = false;
};

// Opens the file at the stream's position and writes the first frame.
Status writeFirstFrame(const SourceImage& image, IStream* stream, const EncoderParameters* params,
                       std::unique_ptr<TiffFile>& file, TiffSettings& settings) {
    if (Status s = readTiffSettings(params, TiffSettings{}, settings); s != Ok) {
        return s;
    }
    if (Status s = TiffFile::open(stream, file); s != Ok) {
        return s;
    }
    bool started = false;
    return frameStatus(*file, writeTiffFrame(file->handle(), image, settings, started));
}

} // namespace

Status encodeTiff(const SourceImage& image, IStream* stream, const EncoderParameters* params) {
    std::unique_ptr<TiffFile> file;
    TiffSettings settings;
    const Status s = writeFirstFrame(image, stream, params, file, settings);
    if (!file) {
        return s;
    }
    const Status closed = file->close();
    return s != Ok ? s : closed;
}

Status beginTiffSession(const SourceImage& first, IStream* stream, const EncoderParameters* params,
                        std::unique_ptr<FrameSession>& session) {
    std::unique_ptr<TiffFile> file;
    TiffSettings settings;
    if (Status s = writeFirstFrame(first, stream, params, file, settings); s != Ok) {
        return s;
    }
    session = std::make_unique<TiffSession>(std::move(file), settings);
    return Ok;
}

} // namespace Gdiplus::Encoders
