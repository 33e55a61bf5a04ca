/*
 * Checks the table of message texts behind the numbers that exceptions carry. Loading a number
 * gives its raw text with placeholders, and formatting fills in the arguments. A number without a
 * text falls back to "Message" and the number, so several tests look for that fallback to find
 * entries that are absent from the table.
 */
#include "Core/Messages.h"
#include "Core/String.h"
#include "Core/VariantArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Core::String;
using Core::VariantArray;

namespace {

// argumentCount is also the number of placeholders the text must have, counted from {0} without
// gaps.
struct MessageCase {
    int number;
    int argumentCount;
};

// The numbers the output library reports with and how many arguments each
// carries.
constexpr MessageCase kLibraryMessages[] = {
    {36000, 0}, {36001, 0}, {36004, 1}, {36008, 1}, {36009, 0}, {36010, 1}, {36011, 1}, {36012, 2},
    {36013, 2}, {36014, 2}, {36015, 1}, {36016, 1}, {36017, 0}, {36018, 0}, {36019, 0},
};

TEST(MessagesTest, EveryLibraryNumberHasItsOwnTextWithItsPlaceholders) {
    std::vector<std::string> seen;
    for (const auto& m : kLibraryMessages) {
        const String text = String::loadString(m.number);
        EXPECT_FALSE(text.empty()) << m.number;
        // A text that contains its own number is most likely the fallback, such as "Message
        // 36002", so the number must not occur in it.
        EXPECT_EQ(text.find(String(std::to_string(m.number).c_str())), -1)
            << m.number << ": " << text.toUtf8();
        for (int i = 0; i < 3; ++i) {
            const String placeholder(("{" + std::to_string(i) + "}").c_str());
            // For 36012 with two arguments, {0} and {1} must occur and {2} must not.
            EXPECT_EQ(text.find(placeholder) >= 0, i < m.argumentCount)
                << m.number << " placeholder " << i << ": " << text.toUtf8();
        }
        seen.push_back(text.toUtf8());
    }
    // Sorting puts equal texts next to each other, so comparing neighbours is enough to find a
    // duplicate.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end())
        << "two numbers share a text";
}

TEST(MessagesTest, FormatSFillsTheArguments) {
    EXPECT_EQ(
        String::formatS(Core::Messages::EncoderNotFound, VariantArray() << "image/x-foo").toUtf8(),
        "No image encoder for the MIME type 'image/x-foo'");
    EXPECT_EQ(String::formatS(Core::Messages::PrintDocumentStartFailed,
                              VariantArray() << String("Office Laser") << 1804)
                  .toUtf8(),
              "Printing on 'Office Laser' could not start a document (error 1804)");
    // No arguments: the text itself.
    EXPECT_EQ(String::formatS(36000), String::loadString(36000));
    // Arguments missing: the placeholder stays, nothing breaks.
    EXPECT_NE(String::formatS(36008).find(String("{0}")), -1);
}

TEST(MessagesTest, UnknownNumbersNameTheNumberAndKeepTheArguments) {
    EXPECT_EQ(String::loadString(36002).toUtf8(), "Message 36002");
    EXPECT_EQ(String::loadString(-5).toUtf8(), "Message -5");
    EXPECT_EQ(String::formatS(4711).toUtf8(), "Message 4711");
    // With no text to fill, the arguments are appended in order, so their values are not lost.
    EXPECT_EQ(String::formatS(4711, VariantArray() << "a" << 2 << 0.5f).toUtf8(),
              "Message 4711: a, 2, 0.5");
    // Two names share one number, so one text has to serve both.
    EXPECT_EQ(Core::Messages::PaperBinsQueryFailed, Core::Messages::PaperSizeNotFound);
}

TEST(MessagesTest, RuntimeOwnMessagesHaveTexts) {
    for (int n : {Core::Messages::FileOpenFailed, Core::Messages::FileAccessFailed,
                  Core::Messages::StreamClosed, Core::Messages::SeekOutOfRange,
                  Core::Messages::BufferRangeInvalid, Core::Messages::ThreadStartFailed,
                  Core::Messages::ConfigFileUnreadable, Core::Messages::SeekOriginInvalid}) {
        // Searching backwards from position 0 can match only at the start, so this rejects texts
        // that begin like the fallback.
        EXPECT_NE(String::loadString(n).toUtf8().rfind("Message ", 0), 0u) << n;
    }
}

} // namespace
