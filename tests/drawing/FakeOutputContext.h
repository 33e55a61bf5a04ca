/*
 * Supplies a concrete IOutputContext for tests that need an object of that type but no output. The
 * page, state and drawing calls have empty bodies, so they can come in any order and leave nothing
 * behind. Methods that return a value give fixed answers, so two instances can be told apart by
 * address but not by what these methods return.
 */
#pragma once

#include "Drawing/IOutputContext.h"

namespace DrawingTests {

// An output context that draws nothing: pattern brushes need some context to
// point at, and only its identity matters to them.
class FakeOutputContext final : public Drawing::IOutputContext {
public:
    int getType() override { return 0; }
    void startDocument() override {}
    void endDocument() override {}
    void startPage(const Drawing::SizeF&) override {}
    void endPage() override {}
    void setStroke(Core::SmartPtr<Drawing::Stroke>) override {}
    void setFill(Core::SmartPtr<Drawing::Brush>) override {}
    void setClip(const Core::Vector<Core::SmartPtr<Drawing::Path>>&) override {}
    void setTransform(const Drawing::Matrix&) override {}
    void drawLine(float, float, float, float) override {}
    void drawRectangle(float, float, float, float, float, float) override {}
    void drawEllipse(float, float, float, float) override {}
    void drawPath(Core::SmartPtr<Drawing::Path>) override {}
    void setFont(Core::SmartPtr<Drawing::Font>) override {}
    void drawText(const Core::String&, int, float, float, float, bool) override {}
    void drawImage(Core::SmartPtr<Drawing::Image>, float, float, float, float, int) override {}
    void draw3DObject(Core::SmartPtr<Drawing::Object3D>, float, float, float, float) override {}
    void drawMediaObject(Core::SmartPtr<Drawing::MediaObject>, float, float, float,
                         float) override {}
    // Null means that no pattern context exists, so code that would draw into the result has to
    // test it first.
    Core::SmartPtr<IOutputContext> createPatternOutputContext(float, float) override {
        return nullptr;
    }
    void drawDocumentFragment(Core::SmartPtr<IOutputContext>) override {}
    // False even when the context passed in is this one.
    bool isFragmentOf(Core::SmartPtr<IOutputContext>) override { return false; }
    // The key is the same for each instance, so it cannot serve to distinguish contexts.
    Core::String getHashKey() override { return Core::String(); }
    Core::SmartPtr<IOutputContext> createDocumentFragment(float, float) override { return nullptr; }
    Core::SmartPtr<Drawing::ResourceManager> getResourceManager() override { return nullptr; }
    void setProperty(const Drawing::DrawingProperty&) override {}
    void addMetadata(Core::SmartPtr<Drawing::Metadata>) override {}
};

} // namespace DrawingTests
