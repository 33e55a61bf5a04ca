/*
 * Checks Core::Vector as an ordered list that copies its elements, first with floats through a
 * chain of edits, then with strings.
 */
#include "Core/Vector.h"
#include "Core/String.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace {

TEST(VectorTest, OrderedEditsWithValueSemantics) {
    Core::Vector<float> v{1.0f, 2.0f, 3.0f};
    v.insert(0, 0.5f);
    v.add(4.0f);
    v.push_back(5.0f);
    // The index refers to the list after the insertion at the front: 0.5, 1, 2, 3, 4, 5.
    v.removeAt(2); // 2.0
    ASSERT_EQ(v.size(), 5);
    const float expected[] = {0.5f, 1.0f, 3.0f, 4.0f, 5.0f};
    for (int i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i], expected[i]);
        EXPECT_EQ(v.get(i), expected[i]);
    }
    EXPECT_THROW(v.get(5), std::out_of_range);
    EXPECT_THROW(v.get(-1), std::out_of_range);

    Core::Vector<float> copy = v;
    copy[0] = 9.0f;
    EXPECT_EQ(v[0], 0.5f) << "a copy copies the elements";
    EXPECT_FALSE(copy == v);
    copy[0] = 0.5f;
    EXPECT_TRUE(copy == v);

    // The sum is 0.5 + 1 + 3 + 4 + 5; these values are exact in binary, so comparing floats with
    // == is reliable.
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0.0f), 13.5f);
    v.resize(2);
    EXPECT_EQ(v.size(), 2);
    v.clear();
    EXPECT_TRUE(v.empty());
}

TEST(VectorTest, HoldsStrings) {
    Core::Vector<Core::String> names;
    names.reserve(3);
    names.add(Core::String("a"));
    names.add(Core::String(u"\u00E9"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names.data()[1].toUtf8(), "\xC3\xA9");
}

} // namespace
