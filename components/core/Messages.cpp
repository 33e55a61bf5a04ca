// The runtime's message table: one English text per message number, with
// "{0}", "{1}" ... where the message's arguments go.
#include "Core/Messages.h"
#include "Core/String.h"
#include "Core/VariantArray.h"

#include "PatternFormat.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Core {
namespace {

// One row of the table. The text points at a string literal, which lives as long as the program,
// so findMessage can hand out the pointer without copying and nothing ever frees it.
struct MessageText {
    int number;
    const char* text;
};

// Sorted by number.
constexpr MessageText kMessageTable[] = {
    {Messages::FileOpenFailed, "Cannot open the file '{0}': {1}"},
    {Messages::FileAccessFailed, "Reading or writing the file '{0}' failed: {1}"},
    {Messages::StreamClosed, "The stream is closed"},
    {Messages::SeekOutOfRange, "Cannot move the stream position to {0}"},
    {Messages::BufferRangeInvalid,
     "The range starting at {0} with {1} bytes does not lie within a buffer of {2} bytes"},
    {Messages::ThreadStartFailed, "A thread could not be started: {0}"},
    {Messages::ConfigFileUnreadable, "Cannot read the configuration file '{0}': {1}"},
    {Messages::SeekOriginInvalid, "Unknown stream seek origin {0}"},
    {Messages::ImageBitmapNotCreated, "The image could not be made into a bitmap; it is not drawn"},
    {Messages::PrinterDeviceContextMissing, "The printer device context has no handle"},
    {Messages::PrinterDeviceContextNotCreated,
     "The printer device context could not be created: {0}"},
    {Messages::EncoderNotFound, "No image encoder for the MIME type '{0}'"},
    {Messages::ImageSaveFailed, "The image could not be encoded and written"},
    {Messages::TiffCompressionInvalid, "The TIFF compression setting {0} is not supported"},
    {Messages::ColorReductionInvalid, "The color reduction mode {0} is not supported"},
    {Messages::PrintDocumentStartFailed,
     "Printing on '{0}' could not start a document (error {1})"},
    {Messages::PrintPageStartFailed, "Printing on '{0}' could not start a page (error {1})"},
    {Messages::PrintPageEndFailed, "Printing on '{0}' could not end a page (error {1})"},
    {Messages::PaperBinNotFound,
     "The printer has no paper bin named '{0}'; the paper source of the form is used"},
    {Messages::PrinterSettingReported, "The printer setting '{0}' is not applied"},
    {Messages::PaperBinsQueryFailed, "The paper bins of the printer could not be queried"},
    {Messages::JpegTransparencyIgnored,
     "JPEG images cannot be transparent; the page background is painted white"},
    {Messages::PagePaletteUnavailable, "The palette of the page bitmap could not be read or set"},
};

// A row added out of order stops the build here, because the binary search in findMessage could
// then miss numbers that are present. Two rows with the same number would still pass, and the
// search would find the first of them.
static_assert(std::is_sorted(std::begin(kMessageTable), std::end(kMessageTable),
                             [](const MessageText& a, const MessageText& b) {
                                 return a.number < b.number;
                             }));

// Binary search by number; nullptr tells both callers that there is no text, and they fall back to
// unknownMessage.
const char* findMessage(int number) noexcept {
    const auto* it = std::lower_bound(
        std::begin(kMessageTable), std::end(kMessageTable), number,
        [](const MessageText& entry, int wanted) { return entry.number < wanted; });
    // For a missing number the search stops at the next larger entry, or at the end if there is
    // none, so the number is compared again. The end test has to come first, since the end must
    // not be dereferenced.
    if (it == std::end(kMessageTable) || it->number != number) {
        return nullptr;
    }
    return it->text;
}

String unknownMessage(int number) {
    if (number == 0) {
        return String("Unspecified error");
    }
    return String(("Message " + std::to_string(number)).c_str());
}

} // namespace

// Gives the raw text, with its placeholders still in it.
String String::loadString(int messageNumber) {
    const char* text = findMessage(messageNumber);
    return text != nullptr ? String(text) : unknownMessage(messageNumber);
}

// With no arguments the placeholders stay as written, but the text still passes through
// formatPattern, which turns "{{" into one brace; loadString leaves both.
String String::formatS(int messageNumber) {
    return formatS(messageNumber, VariantArray());
}

String String::formatS(int messageNumber, const VariantArray& args) {
    if (const char* text = findMessage(messageNumber)) {
        return detail::formatPattern(String(text), args);
    }
    // No text to place the arguments in: list them after the number, so that
    // nothing the caller reported is lost.
    String out = unknownMessage(messageNumber);
    // If 9999 has no text, the arguments "a" and 5 give "Message 9999: a, 5"; an empty array adds
    // nothing.
    for (int i = 0; i < args.size(); ++i) {
        out += String(i == 0 ? ": " : ", ");
        out += args.toString(i);
    }
    return out;
}

} // namespace Core
