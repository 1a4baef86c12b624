// session/SessionSource.h: a session's bytes as the JSON parser reads them,
// from a file in blocks or from a text in memory, for the session reader only.
//
// The parser keeps every character of a token until the token ends, blank
// space before it included: a file of 250 MB of spaces cost it a gigabyte.
// So every run of blank space outside texts reaches it as one blank, and a
// text or a word longer than any session holds is refused as it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <string_view>
#include <vector>

#include "session/Session.h"

namespace orbitula {

class TSessionSource {
public:
    /// Longest text (between quotes, escapes counted as written) and longest
    /// word or number a session holds, in bytes.
    static constexpr std::size_t MaxText = 1u << 20;
    static constexpr std::size_t MaxWord = 1024;

    /// Reads `in` in blocks; `size` is its length as the file system tells it.
    TSessionSource(std::istream& in, std::uint64_t size, const TSessionProgress& progress);
    /// Reads a text in memory (told in blocks as well).
    TSessionSource(std::string_view text, const TSessionProgress& progress);

    /// The parser's view: an input iterator over the bytes it is to see.
    /// Throws TSessionError for a text or word too long or a read failure,
    /// TSessionCancelled when the progress callback says stop.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = char;

        Iterator() = default;
        explicit Iterator(TSessionSource* source) : m_source(source) {}
        char operator*() const { return *m_source->m_pos; }
        Iterator& operator++()
        {
            m_source->Advance();
            return *this;
        }
        bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd(); }

    private:
        bool AtEnd() const { return !m_source || m_source->m_pos == m_source->m_end; }
        TSessionSource* m_source = nullptr;
    };
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

    /// The file's byte, counted from 1, of the parser's character at
    /// `position` (as the parser counts them, from 1; past the end: beyond
    /// the file's size).
    std::uint64_t FileByte(std::uint64_t position) const;
    /// Whether everything read so far was blank space.
    bool OnlyBlank() const { return m_onlyBlank; }

private:
    void Advance();
    void SkipBlanks();
    void Refill();

    std::istream* m_in = nullptr;
    std::string_view m_text;
    std::uint64_t m_total = 0;
    const TSessionProgress& m_progress;
    std::vector<char> m_buffer;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    std::uint64_t m_consumed = 0;  // bytes of the file before m_end's block
    std::uint64_t m_delivered = 0;
    std::uint64_t m_skipped = 0;
    // The last few runs of blank space: after the parser's character `At`,
    // the file is `Skipped` bytes ahead. The parser looks back one character at most.
    struct TSkip {
        std::uint64_t At;
        std::uint64_t Skipped;
    };
    TSkip m_skips[4] = {};
    std::size_t m_skipCount = 0;
    std::uint64_t m_dropped = 0;  // the file's lead before the oldest run kept
    std::size_t m_length = 0;  // of the text or word being read
    bool m_inText = false;
    bool m_escape = false;
    bool m_onlyBlank = true;
};

}  // namespace orbitula
