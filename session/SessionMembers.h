// session/SessionMembers.h: the lists' members as read from a session file,
// checked against the exact values beside them and stored, for the session
// reader only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/SessionJson.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

/// One member line as read: up to four parts, each a text, null or anything else.
struct TMemberRead {
    enum TKind : std::uint8_t { Text, Null, Other };
    std::array<std::string, 4> Texts;
    std::array<TKind, 4> Kinds{};
    std::size_t Count = 0;
};

/// The same, its texts held elsewhere.
struct TMemberSlice {
    std::array<std::string_view, 4> Texts;
    std::array<TMemberRead::TKind, 4> Kinds{};
    std::size_t Count = 0;
};

/// Builds the store one member after the other, in their order.
class TMemberCheck {
public:
    /// `runs` as "lists.separators" gives them.
    TMemberCheck(char16_t fileSeparator, TSequenceStore::TFirst first, std::vector<TSeparatorRun> runs);

    /// "Das Listenglied zN ist beschädigt", for the reason to follow.
    static std::string Damaged(std::size_t n);

    /// Stores the next member; throws TSessionError when its entries are not
    /// the texts its values are listed with.
    void Add(const TMemberSlice& member);

    std::size_t Size() const { return m_store.Size(); }
    TSequenceStore Take() { return std::move(m_store); }

private:
    char16_t ListedSeparator(std::size_t n) const;

    char16_t m_fileSeparator;
    char16_t m_current;
    TSequenceStore::TFirst m_first;
    std::vector<TSeparatorRun> m_runs;
    TSequenceStore m_store;
};

}  // namespace orbitula
