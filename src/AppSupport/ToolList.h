#pragma once

#include <array>
#include <cstddef>

// What the tables made from the tools' list (AppSupport/Tools.def) share: the list is in the
// settings tiles' order, and each enum's rows are placed by the number its entry gives.
namespace ToolList {

// Whether this program has the tool built only for tests (the list's TOLVANE_TEST_TOOL): yes
// only in a test program that links that tool's parts, which answer so themselves; every other
// program, the shipped app among them, links the answer of ToolList.cpp, no. The lists made
// from the list of tools leave the tool out wherever this says no.
bool hasTestTool();

namespace detail {
// Not constexpr: reached while a table is made at compile time, it fails the build.
inline void numberTakenTwiceOrOutOfRange() {}
} // namespace detail

// `listed` placed by `number(row)`: every number from 0 to N - 1 once. A number taken twice or
// out of range stops the compile where the table is made.
template <class Row, std::size_t N, class Number>
constexpr std::array<Row, N> byNumber(const std::array<Row, N>& listed, Number number)
{
    std::array<Row, N> placed{};
    std::array<bool, N> taken{};
    for (const Row& row : listed) {
        const auto i = static_cast<std::size_t>(number(row));
        if (i >= N || taken[i]) {
            detail::numberTakenTwiceOrOutOfRange();
            continue;
        }
        taken[i] = true;
        placed[i] = row;
    }
    return placed;
}

// The tools' rows followed by the rows of the cases that come after them.
template <class Row, std::size_t N, std::size_t M>
constexpr std::array<Row, N + M> followedBy(const std::array<Row, N>& tools, const Row (&rest)[M])
{
    std::array<Row, N + M> all{};
    std::size_t i = 0;
    for (const Row& row : tools)
        all[i++] = row;
    for (const Row& row : rest)
        all[i++] = row;
    return all;
}

} // namespace ToolList
