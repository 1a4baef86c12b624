// session/SessionBatches.h: the members of a session's lists checked on a
// second thread while the parser reads on, a batch at a time, for the
// session reader only.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "session/SessionMembers.h"

namespace orbitula {

/// Members one after the other: their texts in one buffer, written and read in order.
struct TMemberBatch {
    struct TPlace {
        std::array<std::uint32_t, 4> Offset{};
        std::array<std::uint32_t, 4> Length{};
        std::array<TMemberRead::TKind, 4> Kinds{};
        std::uint8_t Count = 0;
    };
    std::string Text;
    std::vector<TPlace> Members;

    void Append(const TMemberRead& member);
    TMemberSlice operator[](std::size_t n) const
    {
        const TPlace& place = Members[n];
        TMemberSlice slice;
        slice.Count = place.Count;
        slice.Kinds = place.Kinds;
        for (std::size_t i = 0; i < 4; ++i) {
            slice.Texts[i] = std::string_view(Text).substr(place.Offset[i], place.Length[i]);
        }
        return slice;
    }
    void Clear()
    {
        Text.clear();
        Members.clear();
    }
};

/// Builds the store member by member while the parser runs, so that a list
/// of a million members never stands in memory as JSON values. Where no
/// thread starts (the WebAssembly module) the members are checked in turn.
class TListReader {
public:
    TListReader(char16_t fileSeparator, TSequenceStore::TFirst first, std::vector<TSeparatorRun> runs);
    ~TListReader();
    TListReader(const TListReader&) = delete;
    TListReader& operator=(const TListReader&) = delete;

    /// The next member as the parser read it; throws the fault of an earlier
    /// one once the checks have come to it.
    void Push(const TMemberRead& member);

    /// Every member read so far stored, or the first one's fault thrown.
    void Finish();

    /// Refuses the member being read before it ends (a member inside it, or
    /// more than a member holds): an earlier member's fault comes first.
    [[noreturn]] void Refuse(const char* reason = " (keine Liste von Texten).");

    std::size_t Size() const { return m_check.Size(); }
    TSequenceStore Take() { return m_check.Take(); }

private:
    void WaitForWorker();
    void HandOver();
    void Work();

    TMemberCheck m_check;
    TMemberBatch m_filling;
    std::deque<TMemberBatch> m_queue;
    std::vector<TMemberBatch> m_spare;
    std::size_t m_pushed = 0;
    bool m_finished = false;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_busy = false;
    bool m_stop = false;
    bool m_alone = false;
    std::exception_ptr m_error;
};

}  // namespace orbitula
