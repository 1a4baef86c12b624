#include "session/Session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/ExtParts.h"
#include "runtime/NumText.h"
#include "runtime/TemporaryFile.h"
#include "session/CycleChainJson.h"
#include "session/HexBits.h"
#include "session/PictureJson.h"
#include "session/SessionPng.h"
#include "session/SessionSource.h"

namespace orbitula {

namespace {

using nlohmann::json;
using TOrdered = nlohmann::ordered_json;

// Every reading and writing fault leaves through here as a TSessionError carrying its German
// message; LoadSessionFile re-raises these with a prefix naming the file.
[[noreturn]] void Fail(const std::string& reason) { throw TSessionError(reason); }

constexpr char kHexDigits[] = "0123456789abcdef";

std::string ColourText(TColor colour)
{
    std::string s = "#";
    // Only the low 24 bits of the colour are written, as six hex digits after '#'; ColourOf reads
    // back exactly this shape and rejects anything else.
    AppendHex(s, colour & 0xFFFFFF, 6);
    return s;
}

// A cancel asked for while the last part ran still counts: once more
// before the result is handed over (or a written file takes the target's place).
void Stop(const TSessionProgress& progress, std::uint64_t total)
{
    // A callback that answers false to the final (total, total) report turns an otherwise finished
    // read or save into a cancel; an empty callback never cancels.
    if (progress && !progress(total, total)) throw TSessionCancelled();
}

// ---- writing --------------------------------------------------------------------

// Entries are the program's own texts; the escape is for safety only.
void AppendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    for (const char ch : utf8) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHexDigits[u >> 4];
            out += kHexDigits[u & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
}

const char* FirstName(TSequenceStore::TFirst first)
{
    switch (first) {
    case TSequenceStore::TFirst::Initial: return "initial";
    case TSequenceStore::TFirst::Start: return "start";
    case TSequenceStore::TFirst::StartWithoutModulus: return "start-without-modulus";
    case TSequenceStore::TFirst::Transfer: return "transfer";
    }
    // Reached only for a value outside the four named ones; such a store is then written as if its
    // first member were initial.
    return "initial";
}

// The separator as a one-character UTF-8 text, the form SeparatorValue reads back.
std::string SeparatorText(char16_t separator) { return ToUtf8(std::u16string_view(&separator, 1)); }

// Writes one member line in the shape TListReader::Add expects: the entry, then the modulus entry
// or null, then for all but an initial member 0 two hexadecimal number texts.
void AppendMember(std::string& out, const TSequenceStore& store, std::size_t n)
{
    out += "      [";
    AppendJsonString(out, ToUtf8(store.Entry(n)));
    out += ", ";
    if (store.HasModulusEntry(n)) AppendJsonString(out, ToUtf8(store.ModulusEntry(n)));
    else out += "null";
    const auto first = store.First();
    // An initial member 0 has no number: its line has just two parts, which Add demands of it.
    if (n == 0 && first == TSequenceStore::TFirst::Initial) {
        out += ']';
        return;
    }
    out += ", \"";
    // Member 0 of a start list keeps its start point at extended precision, written with ExtHex
    // and read back with HexExt; transfer members and all later members hold double results,
    // written with DoubleHex and read with HexDouble.
    if (n == 0 && first != TSequenceStore::TFirst::Transfer) {
        const TPoint z = store.Points()[0];
        out += ExtHex(z.Re);
        out += "\", \"";
        out += ExtHex(z.Im);
    } else {
        const TComplex& r = store.Result(n);
        out += DoubleHex(r.Re);
        out += "\", \"";
        out += DoubleHex(r.Im);
    }
    out += "\"]";
}

// What a session file holds, whether read off a workbench or a copy of one.
struct TSessionView {
    // View and OrbitStart are reference members, so the workbench or session a view is made from
    // must outlive the view.
    const TViewFields& View;
    bool SuppressReset;
    TComplex LastResult;
    const TOrbitStart& OrbitStart;
    bool CycleChainKnown;  // false for a read older file: it is worked out when opened, so none is written
    std::optional<TCycleChain> CycleChain;
    // Null when no picture window state goes with the session; Header then writes no "pictures"
    // member.
    const TPictureState* Pictures;
};

// Builds everything before "lists" as an ordered JSON object, so keys come out in the order given
// here; WriteView appends the lists by hand and SessionHead dumps the header alone.
TOrdered Header(const TSessionView& wb)
{
    const TViewFields& v = wb.View;
    TOrdered root;
    root["format"] = SessionFormat;
    root["version"] = SessionVersion;
    // The decimal separator in use while writing; a reader with another separator swaps the number
    // texts back with it.
    root["separator"] = SeparatorText(DecimalSeparator());
    root["fields"] = {{"Edit1", ToUtf8(v.Edit1)}, {"Edit2", ToUtf8(v.Edit2)}, {"Edit3", ToUtf8(v.Edit3)},
                      {"Edit4", ToUtf8(v.Edit4)}, {"Edit5", ToUtf8(v.Edit5)}, {"Edit6", ToUtf8(v.Edit6)},
                      {"Edit7", ToUtf8(v.Edit7)}};
    root["view"] = {
        {"WindowWidth", v.WindowWidth},
        {"Edit7Color", ColourText(v.Edit7Color)},
        {"Panel3", ToUtf8(v.Panel3)},
        {"Panel3Color", ColourText(v.Panel3Color)},
        {"Panel3FontColor", ColourText(v.Panel3FontColor)},
        {"visible",
         {{"ListBox1", v.ListBox1Visible}, {"ListBox2", v.ListBox2Visible}, {"Panel1", v.Panel1Visible},
          {"Panel2", v.Panel2Visible}, {"Panel3", v.Panel3Visible}, {"Shape1", v.Shape1Visible},
          {"Shape3", v.Shape3Visible}, {"Shape4", v.Shape4Visible}, {"Shape7", v.Shape7Visible},
          {"Image2", v.Image2Visible}, {"Image3", v.Image3Visible}, {"Image4", v.Image4Visible},
          {"Image5", v.Image5Visible}}}};
    // FLastResult's "text" is only for a human reader: ReadFrom takes the value from "re" and "im"
    // and never reads it.
    root["workbench"] = {
        {"FSuppressReset", wb.SuppressReset},
        {"FLastResult", {{"re", DoubleHex(wb.LastResult.Re)}, {"im", DoubleHex(wb.LastResult.Im)},
                         {"text", ToUtf8(FormatReal(wb.LastResult.Re) + u" + i* " + FormatReal(wb.LastResult.Im))}}},
        {"OrbitStart", {ToUtf8(wb.OrbitStart.Re), ToUtf8(wb.OrbitStart.Im)}}};
    // Left out when not known; ReadFrom takes its absence as not known, so the state survives a
    // read and a rewrite.
    if (wb.CycleChainKnown) root["workbench"]["CycleWatch"] = CycleChainJson(wb.CycleChain);
    if (wb.Pictures) root["pictures"] = PictureJson(*wb.Pictures);
    return root;
}

// ---- reading --------------------------------------------------------------------

std::u16string Swapped(std::u16string text, char16_t from, char16_t to)
{
    // Exchanges the two characters both ways in one pass: with from ',' and to '.', "1,5.2"
    // becomes "1.5,2". Equal characters leave the text as it is.
    if (from == to) return text;
    for (char16_t& ch : text) {
        if (ch == from) ch = to;
        else if (ch == to) ch = from;
    }
    return text;
}

// One way only: each from becomes to and a to already present stays, so ',' to '.' turns "1,5.2"
// into "1.5.2".
std::u16string Replaced(std::u16string text, char16_t from, char16_t to)
{
    if (from == to) return text;
    for (char16_t& ch : text) {
        if (ch == from) ch = to;
    }
    return text;
}

bool IsSeparatorChar(char16_t ch)
{
    // Control characters, DEL and lone UTF-16 surrogate halves are refused, as are ASCII letters
    // and digits and the space and operator characters listed below; '.' and ',' pass.
    if (ch < 0x20 || ch == 0x7F || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) return false;
    return std::u16string_view(u" +-*/^()|=").find(ch) == std::u16string_view::npos;
}

// Accepts only a string of exactly one UTF-16 unit that IsSeparatorChar allows; a character
// outside the basic plane takes two units and is refused.
std::optional<char16_t> SeparatorValue(const json& value)
{
    if (!value.is_string()) return std::nullopt;
    const std::u16string s = FromUtf8(value.get_ref<const std::string&>());
    if (s.size() != 1 || !IsSeparatorChar(s[0])) return std::nullopt;
    return s[0];
}

// Looks a key up with a message naming its dotted path: a container that is not an object and a
// missing key each fail, so callers need no checks of their own.
const json& Member(const json& object, const char* key, const std::string& where)
{
    if (!object.is_object()) Fail("\u201E" + where + "\u201C ist kein Objekt.");
    const auto it = object.find(key);
    if (it == object.end()) Fail("\u201E" + where + "." + key + "\u201C fehlt.");
    return *it;
}

constexpr std::size_t kMaxFieldLength = 32767;

std::u16string TextOf(const json& value, const std::string& where)
{
    if (!value.is_string()) Fail("\u201E" + where + "\u201C ist kein Text.");
    // The limit counts UTF-16 units after conversion, not the file's UTF-8 bytes.
    std::u16string s = FromUtf8(value.get_ref<const std::string&>());
    if (s.size() > kMaxFieldLength) Fail("\u201E" + where + "\u201C ist l\u00E4nger als 32767 Zeichen.");
    return s;
}

bool BoolOf(const json& value, const std::string& where)
{
    if (!value.is_boolean()) Fail("\u201E" + where + "\u201C ist weder true noch false.");
    return value.get<bool>();
}

TColor ColourOf(const json& value, const std::string& where)
{
    const std::string bad = "\u201E" + where + "\u201C ist keine Farbe (#rrggbb).";
    if (!value.is_string()) Fail(bad);
    const std::string& s = value.get_ref<const std::string&>();
    // Exactly '#' and six more characters; whether those six are hex digits is left to ParseHex.
    if (s.size() != 7 || s[0] != '#') Fail(bad);
    const auto bits = ParseHex(std::string_view(s).substr(1));
    if (!bits) Fail(bad);
    return static_cast<TColor>(*bits);
}

double DoubleOf(const json& value, const std::string& where)
{
    // Only a string is tried: a JSON number, even a finite one, is refused, since the value must
    // be the hexadecimal text DoubleHex writes.
    const auto d = value.is_string() ? HexDouble(value.get_ref<const std::string&>()) : std::nullopt;
    if (!d) Fail("\u201E" + where + "\u201C ist keine Zahl (16 Hexadezimalziffern eines endlichen Werts).");
    return *d;
}

// From member index From on, the list was written with Separator; RunsOf keeps the runs strictly
// rising in From.
struct TSeparatorRun {
    std::size_t From;
    char16_t Separator;
};

// One member line as read: up to four parts, each a text, null or anything else.
struct TMember {
    // Kinds tells a text from null from any other JSON value, which Add needs because only part 1
    // may be null.
    enum TKind : std::uint8_t { Text, Null, Other };
    std::array<std::string, 4> Texts;
    std::array<TKind, 4> Kinds{};
    // The number of parts the member had; Texts and Kinds hold at most the first four.
    std::size_t Count = 0;
};

// The same, its texts in a batch's one buffer.
struct TMemberView {
    std::array<std::string_view, 4> Texts;
    std::array<TMember::TKind, 4> Kinds{};
    std::size_t Count = 0;
};

// Members one after the other: their texts in one buffer, written and read in order.
struct TBatch {
    // Where each text part lies in Text; parts that are not texts keep offset and length 0 and
    // read back as empty views.
    struct TPlace {
        std::array<std::uint32_t, 4> Offset{};
        std::array<std::uint32_t, 4> Length{};
        std::array<TMember::TKind, 4> Kinds{};
        std::uint8_t Count = 0;
    };
    std::string Text;
    std::vector<TPlace> Members;

    void Append(const TMember& member)
    {
        TPlace& place = Members.emplace_back();
        // The count is clamped before it is narrowed to 8 bits, so a large count cannot wrap to a
        // valid length; 5 still fails Add's length check.
        place.Count = static_cast<std::uint8_t>(std::min<std::size_t>(member.Count, 5));
        place.Kinds = member.Kinds;
        for (std::size_t i = 0; i < 4 && i < member.Count; ++i) {
            if (member.Kinds[i] != TMember::Text) continue;
            // A full batch of 2048 members of at most four 256-byte texts is about 2 MiB, well
            // within 32-bit offsets.
            place.Offset[i] = static_cast<std::uint32_t>(Text.size());
            place.Length[i] = static_cast<std::uint32_t>(member.Texts[i].size());
            Text += member.Texts[i];
        }
    }
    // The views point into Text, so they stay valid only until the batch is appended to, cleared
    // or destroyed.
    TMemberView operator[](std::size_t n) const
    {
        const TPlace& place = Members[n];
        TMemberView view;
        view.Count = place.Count;
        view.Kinds = place.Kinds;
        for (std::size_t i = 0; i < 4; ++i) view.Texts[i] = std::string_view(Text).substr(place.Offset[i], place.Length[i]);
        return view;
    }
    // clear() keeps the buffers' capacity, so a batch returned through m_spare is refilled without
    // new allocations.
    void Clear()
    {
        Text.clear();
        Members.clear();
    }
};

// Builds the store member by member while the parser runs, so that a list of
// a million members never stands in memory as JSON values.
class TListReader {
public:
    // m_current is the decimal separator at the moment the reader is made; the file's separator
    // and the runs come from the file's header.
    TListReader(char16_t fileSeparator, TSequenceStore::TFirst first, std::vector<TSeparatorRun> runs)
        : m_fileSeparator(fileSeparator), m_current(DecimalSeparator()), m_first(first), m_runs(std::move(runs))
    {
    }

    // Members are named z0, z1, ... by their index in the list.
    static std::string Damaged(std::size_t n)
    {
        return "Das Listenglied z" + std::to_string(n) + " ist besch\u00E4digt";
    }

    // The file's text against the one the store writes, with the separator it was listed with.
    static bool SameText(std::string_view file, std::u16string made, char16_t shown, char16_t listed)
    {
        // made is written with shown; turning each shown into listed gives the text as the file
        // should hold it, e.g. shown '.' and listed ',' turn "0.5" into "0,5".
        made = Replaced(std::move(made), shown, listed);
        // The entries are ASCII but for " (sehr groß)": compared in place, converted only then.
        if (made.size() == file.size()) {
            std::size_t i = 0;
            while (i < made.size() && made[i] < 0x80 && made[i] == static_cast<unsigned char>(file[i])) ++i;
            if (i == made.size()) return true;
            // A mismatch at an ASCII character is final; one at a non-ASCII character, or any
            // difference in length, falls through to the full UTF-8 comparison.
            if (made[i] < 0x80) return false;
        }
        return ToUtf8(made) == file;
    }

    // The worker sees m_stop at its next wait, so a batch it is checking is finished while queued
    // ones are dropped; a reader with no worker has nothing to stop.
    ~TListReader()
    {
        if (!m_worker.joinable()) return;
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_worker.join();
    }

    // The member being read is refused before it ends (a member inside it,
    // or more than a member holds): an earlier member's fault comes first.
    void Refuse(const char* reason = " (keine Liste von Texten).")
    {
        // m_pushed is the index of the member being read, since a member is counted only when it
        // ends.
        Finish();
        Fail(Damaged(m_pushed) + reason);
    }

    // The parser's thread reads the members while a second one checks and
    // stores them, a batch at a time, in their order.
    void Push(const TMember& member)
    {
        // The member's texts are copied into the filling batch, so the parser may reuse m_member
        // at once.
        m_filling.Append(member);
        ++m_pushed;
        // A full batch of kBatch (2048) members goes to the worker; a smaller remainder waits for
        // Finish.
        if (m_filling.Members.size() == kBatch) HandOver();
    }

    // Every member read so far stored, or the first one's fault thrown.
    void Finish()
    {
        // Finish is reached from Refuse, from end_array and from Parse's error paths; m_finished
        // makes every call after the first do nothing.
        if (m_finished) return;
        m_finished = true;
        WaitForWorker();
        // The last, partial batch is checked on this thread only after the worker has drained the
        // queue, so members are still added in order and never by two threads at once.
        for (std::size_t i = 0; i < m_filling.Members.size(); ++i) Add(m_filling[i]);
        m_filling.Clear();
    }

    // Runs on the worker or, with no worker, on the parser's thread, never on both at once;
    // members arrive strictly in order, so the store's size n is the member's index.
    void Add(const TMemberView& member)
    {
        const std::size_t n = m_store.Size();
        const bool initial = n == 0 && m_first == TSequenceStore::TFirst::Initial;
        // Member 0 of an initial list must have 2 parts and every other member 4; a member of 3
        // parts fails here.
        if (member.Count != (initial ? 2u : 4u)) Fail(Damaged(n) + " (falsche L\u00E4nge).");
        for (std::size_t i = 0; i < member.Count; ++i) {
            // Part 1, the modulus entry, may be null; every other part must be a text.
            if (member.Kinds[i] != TMember::Text && !(i == 1 && member.Kinds[i] == TMember::Null)) {
                Fail(Damaged(n) + " (kein Text).");
            }
        }
        const char16_t listed = ListedSeparator(n);
        // When the file's separator is the current one, each member is rebuilt with the separator
        // it was listed with; otherwise all are rebuilt with the current one. Example: file ','
        // and current '.' give shown '.', and SameText maps '.' back to the listed ',' before
        // comparing.
        const char16_t shown = m_fileSeparator == m_current ? listed : m_current;
        if (initial) {
            m_store.AppendInitial();
        } else if (n == 0 && m_first != TSequenceStore::TFirst::Transfer) {
            const auto re = HexExt(member.Texts[2]);
            const auto im = HexExt(member.Texts[3]);
            if (!re || !im) Fail(Damaged(n) + " (keine Zahl).");
            m_store.AppendStart(*re, *im, shown);
            // The kind of start the store records after AppendStart must equal the one lists.first
            // named.
            if (m_store.First() != m_first) Fail(Damaged(n) + " (Betrag passt nicht zur Art des Startwerts).");
        } else {
            const auto re = HexDouble(member.Texts[2]);
            const auto im = HexDouble(member.Texts[3]);
            if (!re || !im) Fail(Damaged(n) + " (keine Zahl).");
            // The texts the entry is written with; read back, they are the
            // member as the z fields held it.
            const std::u16string reText = FormatReal(*re, shown);
            const std::u16string imText = FormatReal(*im, shown);
            const TPoint value{ReadBackFormatted(*re), ReadBackFormatted(*im)};
            m_store.AppendTransfer({*re, *im}, value, shown);
            if (!SameText(member.Texts[0], SequenceEntry(n, reText, imText, *im < 0), shown, listed)) {
                Fail(Damaged(n) + " (der Eintrag passt nicht zu seinem Wert).");
            }
        }
        // Member 0 of a start list is compared with the entry the store made for it; transfer
        // members were already compared above with SequenceEntry.
        if (n == 0 && m_first != TSequenceStore::TFirst::Transfer &&
            !SameText(member.Texts[0], m_store.Entry(n), shown, listed)) {
            Fail(Damaged(n) + " (der Eintrag passt nicht zu seinem Wert).");
        }
        const bool hasModulus = member.Kinds[1] == TMember::Text;
        // Checked both ways: a modulus in the file the store lacks, or one the store has but the
        // file gives as null, is refused, and a present one must match as text.
        if (hasModulus != m_store.HasModulusEntry(n) ||
            (hasModulus && !SameText(member.Texts[1], m_store.ModulusEntry(n), shown, listed))) {
            Fail(Damaged(n) + " (der Betrag passt nicht zum Wert).");
        }
    }

    // Moves the store out; the worker also adds to m_store, so this belongs after Finish, when no
    // batch is left.
    TSequenceStore Take() { return std::move(m_store); }
    std::size_t Size() const { return m_store.Size(); }

private:
    // Batches in flight: enough that the parser seldom waits for a worker
    // the machine's other work holds up, few enough to stay at a few megabytes.
    static constexpr std::size_t kBatch = 2048;
    // At most kQueued full batches wait; HandOver blocks the parser until the worker has taken
    // one.
    static constexpr std::size_t kQueued = 6;


    // Waits until the queue is empty and the worker idle, or until the worker has failed; the
    // worker's first fault is rethrown here once and then cleared.
    void WaitForWorker()
    {
        if (!m_worker.joinable()) return;
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_error; });
        if (m_error) {
            m_finished = true;  // what follows the fault is never stored
            std::rethrow_exception(std::exchange(m_error, nullptr));
        }
    }

    void HandOver()
    {
        // The worker starts at the first full batch, so a list of fewer than 2048 members is
        // checked by Finish on the parser's thread alone.
        if (!m_worker.joinable() && !m_alone) {
            try {
                m_worker = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                m_alone = true;  // no threads here (the WebAssembly module): checked in turn
            }
        }
        if (m_alone) {
            try {
                for (std::size_t i = 0; i < m_filling.Members.size(); ++i) Add(m_filling[i]);
            } catch (...) {
                // After a fault nothing more is stored: Finish will not add the remainder.
                m_finished = true;
                throw;
            }
            m_filling.Clear();
            return;
        }
        {
            std::unique_lock lock(m_mutex);
            // Waits for room in the queue or for a worker fault; with a fault the filled batch is
            // dropped and the fault rethrown.
            m_done.wait(lock, [this] { return m_queue.size() < kQueued || m_error; });
            if (m_error) {
                m_finished = true;
                std::rethrow_exception(std::exchange(m_error, nullptr));
            }
            // The full batch goes to the worker whole; its place is taken by a recycled spare when
            // there is one.
            m_queue.push_back(std::move(m_filling));
            if (m_spare.empty()) {
                m_filling = TBatch();
            } else {
                m_filling = std::move(m_spare.back());
                m_spare.pop_back();
            }
        }
        // Notified after the lock is released.
        m_wake.notify_one();
    }

    // The worker holds the mutex only to take a batch and to return it; the members are checked
    // unlocked, while the parser's thread adds to the store only after WaitForWorker has seen the
    // queue empty and the worker idle.
    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stop; });
            if (m_stop) return;  // the reader is given up
            TBatch batch = std::move(m_queue.front());
            m_queue.pop_front();
            // m_busy covers the time a batch is out of the queue, so an empty queue alone does not
            // tell WaitForWorker that everything is stored.
            m_busy = true;
            lock.unlock();
            std::exception_ptr error;
            try {
                for (std::size_t i = 0; i < batch.Members.size(); ++i) Add(batch[i]);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            m_busy = false;
            batch.Clear();
            m_spare.push_back(std::move(batch));
            // The first fault ends the worker: queued batches are discarded, and the parser meets
            // the fault at its next HandOver or Finish.
            if (error) {
                m_error = error;
                m_queue.clear();
            }
            // Each finished batch wakes the parser, which may be waiting for room in HandOver or
            // for the end in WaitForWorker.
            m_done.notify_one();
            if (error) return;
        }
    }

    // The last run with From <= n wins; before the first run the header's separator holds.
    // Example: runs from 0 with '.' and from 10 with ',' give '.' for members 0 to 9 and ',' for
    // member 12.
    char16_t ListedSeparator(std::size_t n) const
    {
        char16_t separator = m_fileSeparator;
        for (const TSeparatorRun& run : m_runs) {
            if (run.From > n) break;
            separator = run.Separator;
        }
        return separator;
    }

    // The header's "separator".
    char16_t m_fileSeparator;
    // The separator in use now; when it differs from the file's, every member is rebuilt with it.
    char16_t m_current;
    TSequenceStore::TFirst m_first;
    std::vector<TSeparatorRun> m_runs;
    TSequenceStore m_store;

    // The batch the parser is filling; handed over whole when full.
    TBatch m_filling;
    std::deque<TBatch> m_queue;
    // Batches the worker has emptied, reused by HandOver.
    std::vector<TBatch> m_spare;
    // Members pushed so far, counted on the parser's thread; it names the member Refuse reports.
    std::size_t m_pushed = 0;
    bool m_finished = false;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    bool m_busy = false;
    bool m_stop = false;
    // Set when no thread can be started; every batch is then checked on the parser's thread.
    bool m_alone = false;
    // The worker's first fault, rethrown on the parser's thread and then cleared.
    std::exception_ptr m_error;
};

// The inverse of FirstName; any other text, or a value that is not a text, gives nullopt, which
// BeginMembers reports.
std::optional<TSequenceStore::TFirst> FirstOf(const json& value)
{
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    if (s == "initial") return TSequenceStore::TFirst::Initial;
    if (s == "start") return TSequenceStore::TFirst::Start;
    if (s == "start-without-modulus") return TSequenceStore::TFirst::StartWithoutModulus;
    if (s == "transfer") return TSequenceStore::TFirst::Transfer;
    return std::nullopt;
}

// Each run must be an object with exactly "from" and "separator", from an unsigned integer above
// the previous one: from 0, 5, 5 fails at the second 5.
std::vector<TSeparatorRun> RunsOf(const json& value)
{
    const std::string bad = "\u201Elists.separators\u201C ist keine Liste von {\"from\", \"separator\"} in steigender Folge.";
    if (!value.is_array()) Fail(bad);
    std::vector<TSeparatorRun> runs;
    for (const json& run : value) {
        if (!run.is_object() || run.size() != 2 || !run.contains("from") || !run.contains("separator")) Fail(bad);
        const json& from = run["from"];
        const auto separator = SeparatorValue(run["separator"]);
        if (!from.is_number_unsigned() || !separator) Fail(bad);
        const auto at = from.get<std::uint64_t>();
        if (!runs.empty() && at <= runs.back().From) Fail(bad);
        runs.push_back({static_cast<std::size_t>(at), *separator});
    }
    return runs;
}

// The parser's events. Everything but the members becomes a JSON value (a
// few kilobytes); each member is checked and stored as soon as it is read, so
// a list of a million members never stands in memory as JSON values. Nesting
// deeper than any session has is refused before it is built.
class TSessionReader : public nlohmann::json_sax<json> {
public:
    // Everything outside lists.members, built event by event; the members array itself stays empty
    // here.
    json Root;
    // Made when lists.members opens; it holds the members read.
    std::unique_ptr<TListReader> Lists;
    // The parser's position when it reported a syntax error; Parse turns it into a file byte.
    std::size_t ErrorByte = 0;
    bool Failed = false;

    // Every scalar event goes through Scalar, which either fills a member part or places the value
    // in the tree.
    bool null() override { return Scalar(json(nullptr)); }
    bool boolean(bool value) override { return Scalar(json(value)); }
    bool number_integer(number_integer_t value) override { return Scalar(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Scalar(json(value)); }
    bool string(string_t& value) override
    {
        // Inside a member a text becomes a part, not a JSON value.
        if (m_inMember) {
            // Each entry or hex text is at most kMaxEntry (256) bytes; a longer one is refused at
            // once, before its member ends.
            if (value.size() > kMaxEntry) Lists->Refuse(" (ein Text ist l\u00E4nger als jeder Eintrag).");
            if (m_parts < 4) {
                m_member.Texts[m_parts] = value;
                m_member.Kinds[m_parts] = TMember::Text;
            }
            NextPart();
            return true;
        }
        // Texts outside the lists count toward the 8 MiB bound.
        Count(value.size());
        return Scalar(json(value));
    }
    // JSON text has no binary values; should one come, it is placed as null.
    bool binary(binary_t&) override { return Scalar(json()); }

    bool start_object(std::size_t) override
    {
        Enter();
        if (m_inMembers) Lists->Refuse();  // a member is a list
        return Open(json::object());
    }
    bool key(string_t& name) override
    {
        Count(name.size());
        // The key is stored at the depth of the object it belongs to, so Place puts the next value
        // under it and start_array can tell "lists" from "members".
        m_keys[m_stack.size()] = name;
        return true;
    }
    bool end_object() override
    {
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        Enter();
        if (m_inMember) Lists->Refuse();  // a list inside a member
        if (m_inMembers) {
            m_inMember = true;
            m_parts = 0;
            return true;
        }
        // Only an array under root.lists.members, with root and lists both objects, is streamed;
        // an array of that name anywhere else is built as ordinary JSON.
        const bool members = m_stack.size() == 2 && m_stack[1]->is_object() && m_keys[1] == "lists" &&
                             m_keys[2] == "members" && m_stack[0]->is_object();
        // The members array itself is placed in the tree, empty, so ReadFrom can see that it was
        // there.
        if (!Open(json::array())) return false;
        if (members) BeginMembers();
        return true;
    }
    bool end_array() override
    {
        // End of one member: its parts go to the list reader, and m_member is reused for the next.
        if (m_inMember) {
            m_inMember = false;
            m_member.Count = m_parts;
            Lists->Push(m_member);
            return true;
        }
        // End of the members array: every member is stored here, or the first member's fault is
        // thrown.
        if (m_inMembers) {
            m_inMembers = false;
            Lists->Finish();
        }
        m_stack.pop_back();
        return true;
    }
    // Returning false stops the parser; Parse then reports the position.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        Failed = true;
        ErrorByte = position;
        return false;
    }

private:
    // depth counts every open container, the members array and the current member included, since
    // those have no stack entry; a new one that would exceed SessionMaxDepth is refused before it
    // is built.
    void Enter()
    {
        const std::size_t depth = m_stack.size() + (m_inMembers ? 1 : 0) + (m_inMember ? 1 : 0);
        if (depth + 1 > static_cast<std::size_t>(SessionMaxDepth)) {
            Fail("Die Datei ist tiefer verschachtelt, als eine Sitzung je ist.");
        }
    }

    bool Scalar(json value)
    {
        if (m_inMember) {
            // At most four kinds are recorded; beyond that NextPart refuses.
            if (m_parts < 4) m_member.Kinds[m_parts] = value.is_null() ? TMember::Null : TMember::Other;
            NextPart();
            return true;
        }
        // A bare scalar directly in the members array is not a member list.
        if (m_inMembers) Lists->Refuse();
        Place(std::move(value));
        return true;
    }

    // The parser keeps the characters between two texts: a member of more
    // parts than any has is refused as soon as it has one too many.
    void NextPart()
    {
        if (++m_parts > 4) Lists->Refuse(" (falsche L\u00E4nge).");
    }

    // What stands outside the lists is a few kilobytes in any session; a
    // file of nothing else must not grow it without bound.
    void Count(std::size_t bytes)
    {
        // Each text costs its length plus 16 and each placed value another 16, so tiny values are
        // bounded too: 8 MiB allows about 524 thousand nulls.
        m_outside += bytes + 16;
        if (m_outside > kMaxOutside) Fail("Au\u00DFerhalb der Listen steht in der Datei mehr, als eine Sitzung je enth\u00E4lt.");
    }

    // Puts a value into the open container on top: appended to an array, or stored under the key
    // last given at this depth; with nothing open it becomes Root. The returned pointer lets Open
    // push a new container.
    json* Place(json value)
    {
        Count(0);
        if (m_stack.empty()) {
            Root = std::move(value);
            return &Root;
        }
        json& top = *m_stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        // Object slots are found by key, so a repeated key keeps only its last value.
        json& slot = top[m_keys[m_stack.size()]];
        slot = std::move(value);
        return &slot;
    }

    bool Open(json container)
    {
        // Clears the key of the level being opened, so it never carries a name from an earlier
        // container at the same depth.
        m_keys[m_stack.size() + 1].clear();
        m_stack.push_back(Place(std::move(container)));
        return true;
    }

    // Runs when lists.members opens: the header separator, lists.first and lists.separators must
    // already be in the tree, since the members are checked against them as they stream past.
    void BeginMembers()
    {
        // A second members array would replace the first list reader; it is refused.
        if (Lists) Fail("\u201Elists.members\u201C steht zweimal in der Datei.");
        const json& root = *m_stack[0];
        const json& lists = *m_stack[1];
        if (!root.contains("separator") || !lists.contains("first") || !lists.contains("separators")) {
            Fail("\u201Eseparator\u201C, \u201Elists.first\u201C und \u201Elists.separators\u201C m\u00FCssen vor "
                 "\u201Elists.members\u201C stehen.");
        }
        const auto separator = SeparatorValue(root.at("separator"));
        if (!separator) Fail("\u201Eseparator\u201C ist kein einzelnes Trennzeichen.");
        const auto first = FirstOf(lists.at("first"));
        if (!first) Fail("\u201Elists.first\u201C nennt keine bekannte Art des ersten Glieds.");
        Lists = std::make_unique<TListReader>(*separator, *first, RunsOf(lists.at("separators")));
        m_inMembers = true;
    }

    // Longest entry or hexadecimal text of a member, and what may stand outside the lists.
    static constexpr std::size_t kMaxEntry = 256;
    // 8 MiB.
    static constexpr std::size_t kMaxOutside = 8u << 20;

    std::vector<json*> m_stack;
    std::array<std::string, SessionMaxDepth + 2> m_keys;
    std::size_t m_outside = 0;
    bool m_inMembers = false;
    bool m_inMember = false;
    TMember m_member;
    std::size_t m_parts = 0;
};

// Reads at most eight bytes; a shorter file passes only what it has to IsPngStart.
bool IsPngFile(const std::string& path)
{
    char start[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(start, sizeof start);
    return IsPngStart(std::string_view(start, static_cast<std::size_t>(in.gcount())));
}

std::string PositionText(std::size_t byte) { return " (bei Byte " + std::to_string(byte) + ")"; }

// A file that is not a session at all is named as such before its version is looked at; a version
// above SessionVersion is reported with both numbers.
void CheckFormat(const json& root)
{
    if (!root.is_object() || !root.contains("format") || root.at("format") != SessionFormat) {
        Fail("Die Datei ist keine Orbitula-Sitzung.");
    }
    const json& version = Member(root, "version", "Sitzung");
    // is_number_integer also accepts unsigned JSON numbers; the version must be at least 1.
    if (!version.is_number_integer() || version.get<std::int64_t>() < 1) {
        Fail("Die Datei nennt keine g\u00FCltige Formatversion.");
    }
    if (version.get<std::int64_t>() > SessionVersion) {
        Fail("Die Datei stammt aus einer neueren Version von Orbitula (Format " +
             std::to_string(version.get<std::int64_t>()) + ", gelesen wird bis " + std::to_string(SessionVersion) +
             ").");
    }
}

// Blank space is all a file of spaces holds: said at once, without the
// parser's "cut off".
TSessionReader Parse(TSessionSource& source, std::uint64_t size)
{
    // An empty file is refused before the parser, which would otherwise report it as cut off.
    if (size == 0) Fail("Die Datei ist leer.");
    TSessionReader reader;
    bool ok = false;
    // Whatever stops the parser, a fault of a member read before it comes first.
    const auto finishMembers = [&reader] {
        if (reader.Lists) reader.Lists->Finish();
    };
    try {
        ok = json::sax_parse(source.begin(), source.end(), &reader);
    } catch (const TSessionCancelled&) {
        throw;
    } catch (const TSessionError&) {
        finishMembers();
        throw;
    } catch (const json::exception&) {
        finishMembers();
        // Any other exception from the JSON library becomes one general message.
        Fail("Die Datei hat nicht die Form einer Orbitula-Sitzung.");
    }
    if (!ok || reader.Failed) {
        finishMembers();
        if (source.OnlyBlank()) Fail("Die Datei enth\u00E4lt nur Leerzeichen und keine Sitzung.");
        // FileByte maps the parser's position into the file; a position past the file's size means
        // the text ended too soon.
        const std::uint64_t byte = source.FileByte(reader.ErrorByte);
        if (byte > size) Fail("Die Datei endet mitten in der Sitzung (abgeschnitten?).");
        Fail("Die Datei ist kein g\u00FCltiges JSON" + PositionText(static_cast<std::size_t>(byte)) + ".");
    }
    return reader;
}

}  // namespace

// From this many members on a session is written on two threads.
constexpr std::size_t kParallelMembers = 8192;
// Members between two calls of the progress callback.
constexpr std::size_t kProgressMembers = 4096;

namespace {

// Writes the header through the JSON library, then the lists by hand, so a million members never
// become JSON values; the output has the shape TSessionReader streams back.
void WriteView(std::ostream& out, const TSessionView& wb, const TSessionProgress& progress)
{
    // dump(2) indents by two spaces, which the hand-written lists text matches.
    std::string head = Header(wb).dump(2);
    head.erase(head.size() - 2);  // the closing "\n}", for "lists" to follow
    const TSequenceStore& store = wb.View.Lists;
    out << head << ",\n  \"lists\": {\n    \"first\": \"" << FirstName(store.First()) << "\",\n    \"separators\": [";
    // An initial member 0 has no separator of its own: the runs start at member 1.
    const bool initial = store.Size() != 0 && store.First() == TSequenceStore::TFirst::Initial;
    std::string chunk;
    char16_t last = 0;
    bool any = false;
    for (std::size_t n = initial ? 1 : 0; n < store.Size(); ++n) {
        const char16_t separator = store.SeparatorOf(n);
        // A run starts only where the separator changes: separators '.', '.', ',' for members 0 to
        // 2 give runs from 0 and from 2.
        if (any && separator == last) continue;
        if (any) chunk += ", ";
        chunk += "{\"from\": " + std::to_string(n) + ", \"separator\": ";
        AppendJsonString(chunk, SeparatorText(separator));
        chunk += '}';
        any = true;
        last = separator;
    }
    out << chunk << "],\n    \"members\": [";
    chunk.clear();
    // Both halves count what they have written; the writing thread asks the
    // callback and tells the helper to stop.
    std::atomic<std::size_t> written{0};
    std::atomic<bool> stop{false};
    const std::size_t size = store.Size();
    // Writes members from to to into text; with flushTo it flushes every 64 KiB and asks the
    // callback, without it (the helper) it only watches stop.
    auto members = [&](std::size_t from, std::size_t to, std::string& text, std::ostream* flushTo) {
        for (std::size_t n = from; n < to; ++n) {
            // Member 0 follows the "[" after a bare newline; every other member is preceded by a
            // comma.
            text += n ? ",\n" : "\n";
            AppendMember(text, store, n);
            if (flushTo && text.size() > (1u << 16)) {
                *flushTo << text;
                text.clear();
            }
            // Every 4096 members written by either half add 4096 to the shared count, so the
            // callback sees both halves' progress; a remainder under 4096 is never counted.
            if ((n - from + 1) % kProgressMembers == 0) {
                written += kProgressMembers;
                if (stop) return;
                // Only the writing thread calls the callback; a false answer sets stop, which the
                // helper sees at its next 4096-member mark.
                if (flushTo && progress && !progress(written, size)) {
                    stop = true;
                    return;
                }
            }
        }
    };
    // Long lists: the second half's texts are written on a second thread
    // while the first half goes out, which halves the time of a million
    // members; where no thread starts, in turn.
    const std::size_t half = size >= kParallelMembers ? size / 2 : size;
    std::string second;
    std::thread helper;
    // With 10000 members, 0 to 4999 go out here while the helper builds 5000 to 9999 in memory;
    // below 8192 members half equals size and no helper runs.
    if (half < size) {
        try {
            // If no thread starts, helper stays unjoinable and the second half is written
            // afterwards on this thread.
            helper = std::thread(members, half, size, std::ref(second), nullptr);
        } catch (const std::system_error&) {
        }
    }
    members(0, half, chunk, &out);
    // After a cancel nothing more goes out; the cancel is thrown once the helper is joined.
    if (!stop) out << chunk;
    if (helper.joinable()) {
        helper.join();
    } else if (!stop) {
        members(half, size, second, &out);
    }
    if (stop) throw TSessionCancelled();
    // An empty list closes as "[]" on one line; otherwise the closing bracket gets a line of its
    // own.
    out << second << (size ? "\n    ]\n  }\n}\n" : "]\n  }\n}\n");
}

// Views of a live workbench always mark the cycle chain known, so CycleWatch is always written for
// them.
TSessionView ViewOf(const TWorkbench& wb, const TPictureState* pictures)
{
    return {wb.View(), wb.SuppressReset(), wb.LastResult(), wb.OrbitStart(), true, wb.CycleChain(), pictures};
}

// A session read from an older file keeps CycleChainKnown false and is written again without
// CycleWatch.
TSessionView ViewOf(const TSession& session)
{
    const TSessionState& s = session.State;
    return {s.View, s.SuppressReset, s.LastResult, s.OrbitStart, s.CycleChainKnown, s.CycleChain,
            session.Pictures ? &*session.Pictures : nullptr};
}

}  // namespace

// The header alone, compact, with no lists member.
std::string SessionHead(const TWorkbench& wb, const TPictureState* pictures)
{
    return Header(ViewOf(wb, pictures)).dump();
}

// A copy of the workbench's state; like ViewOf it marks the cycle chain known.
TSession SessionOf(const TWorkbench& wb, const TPictureState* pictures)
{
    TSession session;
    session.State.View = wb.View();
    session.State.SuppressReset = wb.SuppressReset();
    session.State.LastResult = wb.LastResult();
    session.State.OrbitStart = wb.OrbitStart();
    session.State.CycleChainKnown = true;
    session.State.CycleChain = wb.CycleChain();
    if (pictures) session.Pictures = *pictures;
    return session;
}

void WriteSession(std::ostream& out, const TWorkbench& wb, const TPictureState* pictures,
                  const TSessionProgress& progress)
{
    WriteView(out, ViewOf(wb, pictures), progress);
}

void WriteSession(std::ostream& out, const TSession& session, const TSessionProgress& progress)
{
    WriteView(out, ViewOf(session), progress);
}

namespace {

// Parses first, so all members are checked and stored before any header field is read; then every
// required member is checked in the order fields, view, workbench, pictures, lists, and the first
// fault ends the read.
TSession ReadFrom(TSessionSource& source, std::uint64_t fileSize)
{
    TSessionReader reader = Parse(source, fileSize);
    const json& root = reader.Root;
    CheckFormat(root);

    const char16_t fileSeparator = *SeparatorValue(Member(root, "separator", "Sitzung"));
    const char16_t current = DecimalSeparator();
    TSession session;
    TSessionState& s = session.State;
    TViewFields& v = s.View;

    const json& fields = Member(root, "fields", "Sitzung");
    std::u16string* targets[] = {&v.Edit1, &v.Edit2, &v.Edit3, &v.Edit4, &v.Edit5, &v.Edit6, &v.Edit7};
    for (int i = 0; i < 7; ++i) {
        // Edit1 to Edit7 get their separators swapped from the file's to the current one: read
        // where '.' is current, a file written with ',' turns "0,25" into "0.25".
        const std::string name = "Edit" + std::to_string(i + 1);
        *targets[i] = Swapped(TextOf(Member(fields, name.c_str(), "fields"), "fields." + name), fileSeparator, current);
    }

    const json& view = Member(root, "view", "Sitzung");
    const json& width = Member(view, "WindowWidth", "view");
    // The width must be a whole number from 0 to 100000.
    if (!width.is_number_integer() || width.get<std::int64_t>() < 0 || width.get<std::int64_t>() > 100000) {
        Fail("\u201Eview.WindowWidth\u201C ist keine Fensterbreite.");
    }
    v.WindowWidth = static_cast<int>(width.get<std::int64_t>());
    v.Edit7Color = ColourOf(Member(view, "Edit7Color", "view"), "view.Edit7Color");
    // Panel3 is taken as it stands, without swapping.
    v.Panel3 = TextOf(Member(view, "Panel3", "view"), "view.Panel3");
    v.Panel3Color = ColourOf(Member(view, "Panel3Color", "view"), "view.Panel3Color");
    v.Panel3FontColor = ColourOf(Member(view, "Panel3FontColor", "view"), "view.Panel3FontColor");
    const json& visible = Member(view, "visible", "view");
    const std::pair<const char*, bool*> flags[] = {
        {"ListBox1", &v.ListBox1Visible}, {"ListBox2", &v.ListBox2Visible}, {"Panel1", &v.Panel1Visible},
        {"Panel2", &v.Panel2Visible},     {"Panel3", &v.Panel3Visible},     {"Shape1", &v.Shape1Visible},
        {"Shape3", &v.Shape3Visible},     {"Shape4", &v.Shape4Visible},     {"Shape7", &v.Shape7Visible},
        {"Image2", &v.Image2Visible},     {"Image3", &v.Image3Visible},     {"Image4", &v.Image4Visible},
        {"Image5", &v.Image5Visible}};
    for (const auto& [name, flag] : flags) {
        *flag = BoolOf(Member(visible, name, "view.visible"), std::string("view.visible.") + name);
    }

    const json& workbench = Member(root, "workbench", "Sitzung");
    s.SuppressReset = BoolOf(Member(workbench, "FSuppressReset", "workbench"), "workbench.FSuppressReset");
    const json& last = Member(workbench, "FLastResult", "workbench");
    s.LastResult.Re = DoubleOf(Member(last, "re", "workbench.FLastResult"), "workbench.FLastResult.re");
    s.LastResult.Im = DoubleOf(Member(last, "im", "workbench.FLastResult"), "workbench.FLastResult.im");
    const json& start = Member(workbench, "OrbitStart", "workbench");
    // Exactly two texts, swapped like the fields.
    if (!start.is_array() || start.size() != 2) Fail("\u201Eworkbench.OrbitStart\u201C ist kein Paar von Texten.");
    s.OrbitStart.Re = Swapped(TextOf(start[0], "workbench.OrbitStart"), fileSeparator, current);
    s.OrbitStart.Im = Swapped(TextOf(start[1], "workbench.OrbitStart"), fileSeparator, current);
    // Absent in older files: the workbench works it out from the members.
    s.CycleChainKnown = workbench.contains("CycleWatch");
    if (s.CycleChainKnown) s.CycleChain = CycleChainOf(workbench.at("CycleWatch"), fileSeparator);

    // Pictures are optional; when present, their number texts are read with the file's separator.
    if (root.contains("pictures")) session.Pictures = PictureStateOf(root["pictures"], fileSeparator);

    const json& lists = Member(root, "lists", "Sitzung");
    const json& members = Member(lists, "members", "lists");
    // The streaming reader left lists.members empty in the tree; a non-empty array there was never
    // streamed, and a missing reader means no members were read.
    if (!members.is_array() || !members.empty() || !reader.Lists) Fail("\u201Elists.members\u201C ist keine Liste.");
    const std::size_t size = reader.Lists->Size();
    // The runs are read again from the tree to check each against the members actually stored:
    // with 10 members, a run from 10 fails.
    for (const TSeparatorRun& run : RunsOf(Member(lists, "separators", "lists"))) {
        if (run.From >= size) Fail("\u201Elists.separators\u201C nennt ein Glied, das es nicht gibt.");
    }
    v.Lists = reader.Lists->Take();
    // A cycle chain must begin at an existing member and needs transfer members in the lists.
    if (s.CycleChain && (s.CycleChain->From >= size || !v.Lists.HasTransfer())) {
        Fail("\u201Eworkbench.CycleWatch\u201C passt nicht zu den Listen.");
    }
    return session;
}

}  // namespace

// Reads a session from text held in memory, as LoadSessionFile does with the text found in a PNG.
TSession ReadSession(std::string_view text, const TSessionProgress& progress)
{
    TSessionSource source(text, progress);
    TSession session = ReadFrom(source, text.size());
    Stop(progress, text.size());
    return session;
}

namespace {

// Writes to a temporary file beside the target and renames it over the target only when everything
// succeeded, so a failed or cancelled save leaves the target as it was.
void SaveView(const std::string& path, const TSessionView& view, const TSessionProgress& progress)
{
    const std::string prefix = "Die Sitzung \u201E" + path + "\u201C kann nicht gespeichert werden: ";
    const std::string temp = CreateTemporaryBeside(path);
    // An empty name means the temporary file could not be made; errno gives the reason.
    if (temp.empty()) Fail(prefix + std::strerror(errno));
    bool ok = false;
    std::string reason;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        WriteView(out, view, progress);
        out.flush();
        ok = static_cast<bool>(out);
        out.close();
        // Both the stream's state after flushing and after closing must be good.
        ok = ok && !out.fail();
        if (!ok) reason = "Schreiben fehlgeschlagen (Datentr\u00E4ger voll?)";
    } catch (const TSessionCancelled&) {
        std::remove(temp.c_str());
        throw;
    } catch (const std::exception& e) {
        // Any other exception becomes the message; the temporary file is removed below.
        reason = e.what();
    }
    if (ok) {
        try {
            // The final cancel check comes after the file is complete but before the rename, so a
            // late cancel still leaves the target untouched.
            Stop(progress, view.View.Lists.Size());
        } catch (const TSessionCancelled&) {
            std::remove(temp.c_str());
            throw;
        }
    }
    // Until this rename succeeds the target is unchanged; a failure reports errno's reason and
    // removes the temporary file.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok) {
        std::remove(temp.c_str());
        Fail(prefix + reason);
    }
}

}  // namespace

void SaveSessionFile(const std::string& path, const TWorkbench& workbench, const TPictureState* pictures,
                     const TSessionProgress& progress)
{
    SaveView(path, ViewOf(workbench, pictures), progress);
}

void SaveSessionFile(const std::string& path, const TSession& session, const TSessionProgress& progress)
{
    SaveView(path, ViewOf(session), progress);
}

// Existence and file type are checked first, each with its own message; a PNG is recognised by its
// first bytes before the size limit is applied, so SessionSizeLimit bounds only plain session
// files.
TSession LoadSessionFile(const std::string& path, const TSessionProgress& progress)
{
    const std::string prefix = "Die Sitzung \u201E" + path + "\u201C kann nicht ge\u00F6ffnet werden: ";
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) Fail(prefix + "Die Datei gibt es nicht.");
    if (!std::filesystem::is_regular_file(status)) Fail(prefix + "Das ist keine gew\u00F6hnliche Datei.");
    const auto size = std::filesystem::file_size(path, error);
    if (error) Fail(prefix + "Die Datei kann nicht gelesen werden.");
    try {
        if (IsPngFile(path)) {
            // A picture saved with its session: the text chunk is the file.
            std::ifstream png(path, std::ios::binary);
            return ReadSession(SessionTextOfPng(png), progress);
        }
        // SessionSizeLimit >> 20 gives the limit in whole MiB for the message.
        if (size > SessionSizeLimit) {
            Fail("Die Datei ist gr\u00F6\u00DFer als " + std::to_string(SessionSizeLimit >> 20) +
                 " MB; so gro\u00DF ist keine Sitzung.");
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) Fail("Die Datei kann nicht gelesen werden.");
        TSessionSource source(in, size, progress);
        TSession session = ReadFrom(source, size);
        Stop(progress, size);
        return session;
    } catch (const TSessionCancelled&) {
        throw;
    } catch (const TSessionError& e) {
        // Faults from reading get the prefix naming the file; a cancel passes through without it.
        Fail(prefix + e.what());
    } catch (const std::bad_alloc&) {
        // Running out of memory, as a huge list may, is reported as a session fault with the
        // file's prefix.
        Fail(prefix + "Der Speicher reicht nicht.");
    }
}

}  // namespace orbitula
