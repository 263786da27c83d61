#pragma once
// Text rearranged for the left-to-right text renderer: runs of Hebrew
// (U+0590..U+05FF, U+FB1D..U+FB40) come out reversed and the order of the
// runs is reversed; a blank keeps the direction of the run it is in. Text
// without Hebrew comes back unchanged.

#include <string>

std::u16string ToVisualOrder(const std::u16string& text);
