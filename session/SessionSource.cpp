/*
 * Feeds a session's bytes, from a stream or from text in memory, to the JSON parser in blocks of
 * 256 KiB while limiting size and shape. Refill moves to the next block and asks the progress
 * callback each time, throwing TSessionCancelled when it declines. Advance steps past one
 * character, limits each text and each bare word, and skips runs of blanks in bulk through
 * SkipBlanks. Skipped blanks never reach the parser, so SkipBlanks records where they were left
 * out. FileByte then uses those records to turn a parser position back into a file byte.
 */
#include "session/SessionSource.h"

#include <algorithm>
#include <istream>
#include <string>

namespace orbitula {

namespace {

// Blocks as read from the file, and as a text in memory is told in.
constexpr std::size_t kBlock = 1u << 18;

bool IsBlank(char ch) { return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t'; }

bool EndsWord(char ch)
{
    return ch == '{' || ch == '}' || ch == '[' || ch == ']' || ch == ',' || ch == ':';
}

}  // namespace

TSessionSource::TSessionSource(std::istream& in, std::uint64_t size, const TSessionProgress& progress)
    : m_in(&in), m_total(size), m_progress(progress), m_buffer(kBlock)
{
    Refill();
}

TSessionSource::TSessionSource(std::string_view text, const TSessionProgress& progress)
    : m_text(text), m_total(text.size()), m_progress(progress)
{
    m_pos = m_end = text.data();
    Refill();
}

void TSessionSource::Refill()
{
    if (m_progress && !m_progress(m_consumed, m_total)) throw TSessionCancelled();
    if (m_in) {
        m_in->read(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        if (m_in->bad()) throw TSessionError("Die Datei kann nicht gelesen werden.");
        const auto got = static_cast<std::size_t>(m_in->gcount());
        m_pos = m_buffer.data();
        m_end = m_pos + got;
        m_consumed += got;
        // The limit is checked against what was actually read, so a longer file fails at the block
        // that crosses it, whatever size the caller gave.
        if (m_consumed > SessionSizeLimit) {
            throw TSessionError("Die Datei ist gr\u00F6\u00DFer als " + std::to_string(SessionSizeLimit >> 20) +
                                " MB; so gro\u00DF ist keine Sitzung.");
        }
        return;
    }
    const std::size_t done = static_cast<std::size_t>(m_end - m_text.data());
    // A text source only moves its window; at the end, got is 0 and m_pos equals m_end.
    const std::size_t got = std::min(kBlock, m_text.size() - done);
    m_pos = m_end;
    m_end += got;
    m_consumed += got;
}

void TSessionSource::Advance()
{
    // ch is copied before Refill, which may overwrite the buffer it came from.
    const char ch = *m_pos++;
    ++m_delivered;
    if (m_pos == m_end) Refill();
    if (m_inText) {
        if (m_escape) {
            m_escape = false;
        } else if (ch == '\\') {
            m_escape = true;
        } else if (ch == '"') {
            m_inText = false;
            return;
        }
        if (++m_length > MaxText) {
            throw TSessionError("Die Datei enth\u00E4lt einen Text von mehr als " + std::to_string(MaxText >> 20) +
                                " MB; so lang ist keiner in einer Sitzung.");
        }
        return;
    }
    // The first blank is delivered and the rest of the run is skipped; a blank also ends a word.
    if (IsBlank(ch)) {
        m_length = 0;
        SkipBlanks();
        return;
    }
    m_onlyBlank = false;
    if (ch == '"') {
        m_inText = true;
        m_length = 0;
    } else if (EndsWord(ch)) {
        m_length = 0;
    } else if (++m_length > MaxWord) {
        throw TSessionError("Die Datei enth\u00E4lt ein Wort oder eine Zahl von mehr als " + std::to_string(MaxWord) +
                            " Zeichen; so lang ist keines in einer Sitzung.");
    }
}

void TSessionSource::SkipBlanks()
{
    const std::uint64_t before = m_skipped;
    while (m_pos != m_end) {
        const char* blank = m_pos;
        while (blank != m_end && IsBlank(*blank)) ++blank;
        m_skipped += static_cast<std::uint64_t>(blank - m_pos);
        m_pos = blank;
        if (m_pos != m_end) break;
        Refill();
    }
    if (m_skipped == before) return;
    // When all records are taken, the oldest is dropped and its count kept as the base for
    // positions before the remaining ones.
    if (m_skipCount == std::size(m_skips)) {
        m_dropped = m_skips[0].Skipped;
        std::copy(std::begin(m_skips) + 1, std::end(m_skips), std::begin(m_skips));
        --m_skipCount;
    }
    m_skips[m_skipCount++] = {m_delivered, m_skipped};
}

std::uint64_t TSessionSource::FileByte(std::uint64_t position) const
{
    std::uint64_t skipped = m_dropped;
    for (std::size_t i = 0; i < m_skipCount; ++i) {
        // For '{', four blanks, then '"': the first blank is delivered second and three are
        // skipped, recorded as {2, 3}. The quote is delivered third, so position 3 maps to byte 6.
        if (m_skips[i].At < position) skipped = m_skips[i].Skipped;
    }
    return position + skipped;
}

}  // namespace orbitula
