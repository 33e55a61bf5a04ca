/*
 * Builds two repeatable sets of random page figures, closed cubic outlines and short strokes. Each
 * function fills its vector once, on the first call, and then hands out a reference to that same
 * data. All values of a scene come from one seeded generator, so adding, removing or reordering a
 * draw changes what follows it.
 */
#include "PageScene.h"

#include <random>

namespace Bench {

const std::vector<ScenePath>& pageScene() {
    static const std::vector<ScenePath> scene = [] {
        std::mt19937 random(20261222u);
        std::uniform_real_distribution<float> x(0.0f, kPageWidth);
        std::uniform_real_distribution<float> y(0.0f, kPageHeight);
        std::uniform_real_distribution<float> offset(-60.0f, 60.0f);
        std::uniform_int_distribution<int> channel(0, 255);
        std::uniform_int_distribution<int> segments(2, 6);
        std::vector<ScenePath> paths(400);
        for (ScenePath& path : paths) {
            // Braces evaluate left to right, so x is drawn before y; function call arguments would
            // leave that order open.
            path.start = {x(random), y(random)};
            const int n = segments(random);
            ScenePoint at = path.start;
            // Each point is offset from the one before, control points included: 2 to 6 segments
            // give 6 to 18 points, and nothing clamps them to the page.
            for (int i = 0; i < n * 3; ++i) {
                at = {at.x + offset(random), at.y + offset(random)};
                path.curves.push_back(at);
            }
            for (int c = 0; c < 3; ++c) {
                path.fill[c] = static_cast<std::uint8_t>(channel(random));
                path.stroke[c] = static_cast<std::uint8_t>(channel(random));
            }
            path.fillOpacity = channel(random) < 128 ? 1.0f : 0.6f;
            // Draws of 0 to 255 give widths from 0.5 to about 4.48.
            path.strokeWidth = 0.5f + static_cast<float>(channel(random)) / 64.0f;
        }
        return paths;
    }();
    return scene;
}

const std::vector<SceneStroke>& strokeScene() {
    static const std::vector<SceneStroke> scene = [] {
        std::mt19937 random(20261226u);
        std::uniform_real_distribution<float> x(0.0f, kPageWidth);
        std::uniform_real_distribution<float> y(0.0f, kPageHeight);
        std::uniform_real_distribution<float> offset(-30.0f, 30.0f);
        std::uniform_int_distribution<int> channel(0, 255);
        std::vector<SceneStroke> strokes(5000);
        for (SceneStroke& s : strokes) {
            s.from = {x(random), y(random)};
            s.to = {s.from.x + offset(random), s.from.y + offset(random)};
            for (int c = 0; c < 3; ++c) {
                s.color[c] = static_cast<std::uint8_t>(channel(random));
            }
            s.opacity = channel(random) < 192 ? 0.5f : 1.0f;
            s.width = 0.5f + static_cast<float>(channel(random)) / 128.0f;
            s.dashed = channel(random) < 128;
            // Only dashed strokes make this extra draw; 26 of 256 values pass, about one in ten.
            s.tiny = s.dashed && channel(random) < 26;
        }
        return strokes;
    }();
    return scene;
}

} // namespace Bench
