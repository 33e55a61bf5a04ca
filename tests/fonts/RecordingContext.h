/*
 * Takes the place of a real output device and draws nothing: state and drawing calls append an
 * entry to one public list, in the order they arrive. Most entries hold just the method's name,
 * while setFill and drawPath also keep their argument so that a test can inspect it. A test hands
 * the context to a renderer, then reads calls for the sequence or paths for the geometry.
 */
#pragma once

#include "Drawing/IOutputContext.h"

#include <string>
#include <vector>

namespace FontsTests {

// An output context that records the state and drawing calls made on it, in
// order: what a renderer drawing through the drawing interface asked for.
class RecordingContext final : public Drawing::IOutputContext {
public:
    // fill is set by setFill alone and path by drawPath alone. A null pointer passed to either
    // looks like an entry without one, so tell entries apart by name.
    struct Call {
        std::string name;
        Core::SmartPtr<Drawing::Brush> fill;
        Core::SmartPtr<Drawing::Path> path;
    };

    std::vector<Call> calls;

    // One element for each drawPath call in drawing order, so a path drawn twice is listed twice.
    std::vector<Core::SmartPtr<Drawing::Path>> paths() const {
        std::vector<Core::SmartPtr<Drawing::Path>> result;
        for (const Call& c : calls) {
            // Must match the name that drawPath records, letter for letter, or the result is
            // empty.
            if (c.name == "drawPath") {
                result.push_back(c.path);
            }
        }
        return result;
    }

    // Queries such as this one answer with a fixed value and leave no entry, so they don't disturb
    // an expected sequence of calls.
    int getType() override { return 0; }
    void startDocument() override { record("startDocument"); }
    void endDocument() override { record("endDocument"); }
    void startPage(const Drawing::SizeF&) override { record("startPage"); }
    void endPage() override { record("endPage"); }
    void setStroke(Core::SmartPtr<Drawing::Stroke>) override { record("setStroke"); }
    void setFill(Core::SmartPtr<Drawing::Brush> fill) override {
        calls.push_back({"setFill", fill, nullptr});
    }
    void setClip(const Core::Vector<Core::SmartPtr<Drawing::Path>>&) override { record("setClip"); }
    void setTransform(const Drawing::Matrix&) override { record("setTransform"); }
    void drawLine(float, float, float, float) override { record("drawLine"); }
    void drawRectangle(float, float, float, float, float, float) override {
        record("drawRectangle");
    }
    void drawEllipse(float, float, float, float) override { record("drawEllipse"); }
    void drawPath(Core::SmartPtr<Drawing::Path> path) override {
        calls.push_back({"drawPath", nullptr, path});
    }
    void setFont(Core::SmartPtr<Drawing::Font>) override { record("setFont"); }
    void drawText(const Core::String&, int, float, float, float, bool) override {
        record("drawText");
    }
    void drawImage(Core::SmartPtr<Drawing::Image>, float, float, float, float, int) override {
        record("drawImage");
    }
    void draw3DObject(Core::SmartPtr<Drawing::Object3D>, float, float, float, float) override {
        record("draw3DObject");
    }
    void drawMediaObject(Core::SmartPtr<Drawing::MediaObject>, float, float, float,
                         float) override {
        record("drawMediaObject");
    }
    // The request is recorded but yields no context, so a renderer under test has to cope with
    // null here and in createDocumentFragment.
    Core::SmartPtr<IOutputContext> createPatternOutputContext(float, float) override {
        record("createPatternOutputContext");
        return nullptr;
    }
    void drawDocumentFragment(Core::SmartPtr<IOutputContext>) override {
        record("drawDocumentFragment");
    }
    bool isFragmentOf(Core::SmartPtr<IOutputContext>) override { return false; }
    Core::String getHashKey() override { return Core::String(); }
    Core::SmartPtr<IOutputContext> createDocumentFragment(float, float) override {
        record("createDocumentFragment");
        return nullptr;
    }
    Core::SmartPtr<Drawing::ResourceManager> getResourceManager() override { return nullptr; }
    void setProperty(const Drawing::DrawingProperty&) override { record("setProperty"); }
    void addMetadata(Core::SmartPtr<Drawing::Metadata>) override { record("addMetadata"); }

private:
    void record(const char* name) { calls.push_back({name, nullptr, nullptr}); }
};

} // namespace FontsTests
