// tests/LongFormulas.h: formulas as long as the formula field holds, for the
// tests and benchmarks of the worst shapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace orbitula::test {

/// The most UTF-16 code units a one-line edit field holds.
inline constexpr std::size_t kFieldLength = 32767;

/// `head`, then `unit` as often as it fits, then `tail`; blanks fill up the rest.
inline std::u16string Fill(std::u16string_view head, std::u16string_view unit, std::u16string_view tail)
{
    std::u16string text(head);
    while (text.size() + unit.size() + tail.size() <= kFieldLength) text += unit;
    text += tail;
    text.resize(kFieldLength, u' ');
    return text;
}

/// "(((z+(z+(z+ ... )))" and the like: `open` repeated, the middle, then `close` as often.
inline std::u16string Nest(std::u16string_view open, std::u16string_view middle, std::u16string_view close)
{
    const std::size_t count = (kFieldLength - middle.size()) / (open.size() + close.size());
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += open;
    text += middle;
    for (std::size_t i = 0; i < count; ++i) text += close;
    text.resize(kFieldLength, u' ');
    return text;
}

/// A field full of formula tokens (and a stray letter) drawn at random from seed.
inline std::u16string RandomTokens(std::uint32_t seed)
{
    const std::u16string_view tokens[] = {u"z", u"c", u"2", u",", u"+", u"-", u"*", u"/", u"^",
                                          u"(", u")", u" ", u"sin", u"sqrt", u"exp", u"x"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
    std::u16string text;
    while (text.size() < kFieldLength) text += tokens[pick(random)];
    text.resize(kFieldLength);
    return text;
}

}  // namespace orbitula::test
