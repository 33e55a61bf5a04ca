// Form XObjects and transparency groups.
//
// A form that recurs with the same look (same matrix up to an integer pixel
// translation, same inherited colors and opacities) is drawn once into a
// document fragment at device resolution and painted again from it; the
// fragment's content is then skipped. Fragments with equal pixels (by the
// fragment's hash key) are kept once.
//
// Transparency groups have no counterpart in the interface. A group with an
// opacity of its own, the content of a soft mask, a knockout group and a
// group that blends are drawn into an offscreen raster and composited
// (ReplayTransparency.cpp, ReplayBlending.cpp); other groups are painted
// directly.
#include "ReplayOutputDev.h"

#include "Core/Exception.h"
#include "Drawing/DrawingProperty.h"

#include "GfxState.h"
#include "Object.h"
#include "PDFDoc.h"
#include "XRef.h"

#include <cmath>
#include <cstdio>

namespace PdfRender {

namespace {

// Largest fragment, and all fragments of a page together, in pixels.
constexpr double kMaxFragmentPixels = 4096.0 * 4096.0;
constexpr std::int64_t kMaxFragmentPixelsTotal = std::int64_t{64} << 20;

std::optional<Box> formBox(PDFDoc* doc, Ref id, Affine& formMatrix) {
    Object form = doc->getXRef()->fetch(id);
    if (!form.isStream()) {
        return std::nullopt;
    }
    Dict* dict = form.streamGetDict();
    Object bboxObj = dict->lookup("BBox");
    if (!bboxObj.isArray() || bboxObj.arrayGetLength() != 4) {
        return std::nullopt;
    }
    double v[4];
    for (int i = 0; i < 4; ++i) {
        Object n = bboxObj.arrayGet(i);
        if (!n.isNum()) {
            return std::nullopt;
        }
        v[i] = n.getNum();
    }
    formMatrix = Affine();
    Object matrixObj = dict->lookup("Matrix");
    if (matrixObj.isArray() && matrixObj.arrayGetLength() == 6) {
        double m[6];
        for (int i = 0; i < 6; ++i) {
            Object n = matrixObj.arrayGet(i);
            if (!n.isNum()) {
                return std::nullopt;
            }
            m[i] = n.getNum();
        }
        formMatrix = Affine::fromArray(m);
    }
    return Box{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
               std::max(v[1], v[3])};
}

} // namespace

void ReplayOutputDev::forgetFragments() {
    formUses.clear();
    fragments.clear();
    fragmentsByPixels.clear();
    fragmentPixels = 0;
}

std::string ReplayOutputDev::formKey(GfxState* state, Ref id, int& pixelX, int& pixelY) {
    const Affine m = userToDevice(state);
    if (!m.isFinite() || std::fabs(m.e) > 1e9 || std::fabs(m.f) > 1e9) {
        return {}; // far off any page: not cached
    }
    const double fx = std::floor(m.e);
    const double fy = std::floor(m.f);
    pixelX = static_cast<int>(fx);
    pixelY = static_cast<int>(fy);
    const GfxRGB fillRgb = fillColor(state);
    const GfxRGB strokeRgb = strokeColor(state);
    char key[512];
    std::snprintf(key, sizeof key,
                  "%d/%d|%.6g,%.6g,%.6g,%.6g|%d,%d|%d,%d,%d|%d,%d,%d|%.4g,%.4g,%.4g|%.6g|%zu",
                  id.num, id.gen, m.a, m.b, m.c, m.d, static_cast<int>((m.e - fx) * 8.0),
                  static_cast<int>((m.f - fy) * 8.0), fillRgb.r, fillRgb.g, fillRgb.b, strokeRgb.r,
                  strokeRgb.g, strokeRgb.b, state->getFillOpacity(), state->getStrokeOpacity(),
                  groupOpacity(), state->getLineWidth(), targets.size());
    return key;
}

bool ReplayOutputDev::startFragment(GfxState* state, Ref id, FormFrame& frame) {
    Affine formMatrix;
    const std::optional<Box> bbox = formBox(doc, id, formMatrix);
    if (!bbox || bbox->isEmpty()) {
        return false;
    }
    const Affine formToDevice = Affine::then(formMatrix, userToDevice(state));
    const Box device = Box::transformed(*bbox, formToDevice);
    if (!std::isfinite(device.x0) || !std::isfinite(device.y0) || !std::isfinite(device.x1) ||
        !std::isfinite(device.y1)) {
        return false;
    }
    if (std::fabs(device.x0) > 1e8 || std::fabs(device.y0) > 1e8) {
        return false;
    }
    const double x0 = std::floor(device.x0) - 1.0;
    const double y0 = std::floor(device.y0) - 1.0;
    const double w = std::ceil(device.x1) + 1.0 - x0;
    const double h = std::ceil(device.y1) + 1.0 - y0;
    if (w * h > kMaxFragmentPixels ||
        fragmentPixels + static_cast<std::int64_t>(w * h) > kMaxFragmentPixelsTotal) {
        return false;
    }
    Core::SmartPtr<Drawing::IOutputContext> fragment =
        target().context->createDocumentFragment(static_cast<float>(w), static_cast<float>(h));
    fragment->setProperty(Drawing::DrawingProperty{Drawing::DrawingProperty::AntiAliasing,
                                                   Drawing::DrawingProperty::AntiAliasingOn});
    fragmentPixels += static_cast<std::int64_t>(w * h);
    frame.recording = true;
    frame.pixelX = static_cast<int>(x0);
    frame.pixelY = static_cast<int>(y0);
    const Affine base =
        Affine::then(Affine::then(target().base, surfaceToDevice()), Affine::translate(-x0, -y0));
    // Poppler's state is mirrored per target: the fragment starts with the
    // levels of its parent so that groups inside find their outer opacity.
    const std::vector<SavedLevel> levels = target().levels;
    pushTarget(fragment, base, 1.0, 1.0, w, h);
    target().levels = levels;
    return true;
}

void ReplayOutputDev::beginForm(Ref id) {
    settleElement(currentState);
    FormFrame frame;
    // A page that blends is drawn without fragments: what is blended in a
    // form must find the pixels under it, which a fragment cannot show.
    if (targets.empty() || muted > 0 || maskedPatternFill || blendPage || id == Ref::INVALID()) {
        forms.push_back(frame);
        return;
    }
    // Poppler hands beginForm no state: the key uses the state it last
    // reported through saveState, which is the state the form starts from.
    GfxState* state = currentState;
    if (state == nullptr) {
        forms.push_back(frame);
        return;
    }
    int pixelX = 0;
    int pixelY = 0;
    frame.key = formKey(state, id, pixelX, pixelY);
    if (frame.key.empty()) {
        forms.push_back(frame);
        return;
    }
    const int uses = ++formUses[frame.key];
    auto cached = fragments.find(frame.key);
    if (cached != fragments.end()) {
        frame.muting = true;
        frame.pixelX = pixelX + cached->second.offsetX;
        frame.pixelY = pixelY + cached->second.offsetY;
        paintFragment(cached->second.context, frame.pixelX, frame.pixelY);
        ++stats.fragmentsDrawn;
        ++muted;
    } else if (uses == 2) {
        if (startFragment(state, id, frame)) {
            fragments[frame.key] = Fragment{nullptr, frame.pixelX - pixelX, frame.pixelY - pixelY};
        }
    }
    forms.push_back(frame);
}

void ReplayOutputDev::endForm(Ref) {
    settleElement(currentState);
    if (forms.empty()) {
        return;
    }
    const FormFrame frame = forms.back();
    forms.pop_back();
    if (frame.muting) {
        --muted;
        return;
    }
    if (!frame.recording) {
        return;
    }
    Core::SmartPtr<Drawing::IOutputContext> fragment = target().context;
    popTarget();
    // Equal pixels share one fragment.
    try {
        const std::string hash = fragment->getHashKey().toUtf8();
        auto same = fragmentsByPixels.find(hash);
        if (same != fragmentsByPixels.end()) {
            fragment = same->second;
        } else {
            fragmentsByPixels.emplace(hash, fragment);
        }
    } catch (const Core::Exception&) {
    }
    fragments[frame.key].context = fragment;
    paintFragment(fragment, frame.pixelX, frame.pixelY);
}

void ReplayOutputDev::paintFragment(Core::SmartPtr<Drawing::IOutputContext> fragment, int pixelX,
                                    int pixelY) {
    if (fragment.isNull() || !syncClip()) {
        return;
    }
    Target& t = target();
    const Affine fragmentToSurface = Affine::then(Affine::translate(pixelX, pixelY),
                                                  Affine::scale(1.0 / t.pixelsX, 1.0 / t.pixelsY));
    t.context->setTransform(fragmentToSurface.toModel());
    t.context->drawDocumentFragment(fragment);
}

void ReplayOutputDev::beginTransparencyGroup(GfxState* state, const double* bbox,
                                             GfxColorSpace* blendingColorSpace, bool isolated,
                                             bool knockout, bool forSoftMask) {
    settleElement(state);
    Group group{forSoftMask, opacityFactor, nullptr, blendingColorSpace};
    const bool painting = muted == 0 && !targets.empty() && !maskedPatternFill;
    // Poppler has already reset the opacity for the group's content; the
    // group's own opacity is that of the state it was painted from.
    const SavedLevel* outer =
        painting && !target().levels.empty() ? &target().levels.back() : nullptr;
    // A soft mask's content, a group with an opacity of its own, a knockout
    // group, a group that is one element of a knockout group, a group
    // blended as a whole onto pixels that can be read and, on a page that
    // blends, an isolated group (what is blended inside it is blended with
    // the group's own content only) are drawn offscreen and composited;
    // anything else is painted directly.
    const bool blended = outer != nullptr && outer->blendMode != gfxBlendNormal && painting &&
                         target().raster != nullptr;
    const bool element = painting && target().knockout;
    if (painting && (forSoftMask || knockout || blended || element || (isolated && blendPage) ||
                     (outer != nullptr && outer->fillOpacity < 1.0))) {
        group.raster = pushRasterTarget(state, bbox);
    }
    if (group.raster) {
        target().knockout = knockout;
    } else if (forSoftMask) {
        ++muted;
    } else if (outer != nullptr) {
        if (outer->fillOpacity < 1.0) {
            opacityFactor *= outer->fillOpacity;
            stats.count(Approximation::GroupOpacity);
        }
        if (outer->blendMode != gfxBlendNormal) {
            stats.count(Approximation::BlendMode);
        }
        if (knockout) {
            stats.count(Approximation::KnockoutGroup);
        }
    }
    groups.push_back(group);
}

void ReplayOutputDev::endTransparencyGroup(GfxState* state) {
    settleElement(state);
    if (groups.empty()) {
        return;
    }
    const Group group = groups.back();
    groups.pop_back();
    if (group.raster) {
        // A soft mask set inside the group and never restored ends with it.
        while (!softMasks.empty() && softMasks.back().targetDepth == targets.size()) {
            finishSoftMask();
        }
        popTarget();
    } else if (group.forSoftMask) {
        --muted;
    }
    opacityFactor = group.previousOpacity;
    lastGroup = group;
}

void ReplayOutputDev::setSoftMask(GfxState* state, const double* bbox, bool alpha,
                                  Function* transferFunc, GfxColor* backdropColor) {
    settleElement(state);
    const Group group = lastGroup;
    lastGroup = Group{};
    if (!group.raster || !group.forSoftMask || targets.empty()) {
        if (muted == 0) {
            stats.count(Approximation::SoftMask);
        }
        return;
    }
    maskContent(state, bbox, *group.raster, alpha, transferFunc, backdropColor,
                group.blendingColorSpace);
}

} // namespace PdfRender
