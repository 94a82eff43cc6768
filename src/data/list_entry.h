#pragma once
// Reading one entry of a rules list by an index the battle computed: an index the list does not reach
// (a stage or experience level beyond what a record lists) reads as the type's zero instead of
// reading past the end.

#include <cstddef>
#include <vector>

template <typename T>
T entryOrZero(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return T();
    return list[static_cast<std::size_t>(index)];
}
