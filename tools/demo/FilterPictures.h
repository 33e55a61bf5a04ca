#pragma once

#include "Core/SmartPtr.h"
#include "Drawing/Image.h"
#include "Drawing/ImageEncodingProperties.h"

#include <string>
#include <vector>

namespace Demo {

// A 200 x 140 picture with soft-edged colored shapes on a transparent ground.
Core::SmartPtr<Drawing::Image> filterSampleImage();

// Writes folder/filter-mode-M-radius-R.png for every filter mode (0, 1, 2)
// and radius: the sample image drawn on a transparent page with the filter
// on. Returns the paths written.
std::vector<std::string> writeFilterPictures(const std::string& folder,
                                             const std::vector<float>& radii,
                                             const Drawing::ImageEncodingProperties& properties);

// Writes folder/reduced-M.png for every color reduction mode (24, 1, -24, 8,
// -8): one page of the demo document reduced by that mode. Returns the paths
// written.
std::vector<std::string> writeReducedPages(const std::string& folder, int page,
                                           const Drawing::ImageEncodingProperties& properties);

} // namespace Demo
