/*
 * Reads a session's JSON in one streaming pass and turns it into a TSession. Parse feeds text from
 * a TSessionSource to nlohmann's SAX parser, with TSessionReader as the handler. Everything
 * outside lists.members is built into the Root JSON value, while each member array is gathered
 * into a TMemberRead and handed to a TListReader when it closes. ReadSessionFrom then walks Root,
 * converting fields, view, flags, workbench values and the optional cycle and picture states.
 * Finally it checks the member store against lists.separators and CycleWatch. Faults found here
 * are raised as German TSessionError messages, while cancellation passes through as
 * TSessionCancelled.
 */
#include "session/SessionReader.h"

#include <array>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/NumText.h"
#include "session/CycleChainJson.h"
#include "session/PictureJson.h"
#include "session/SessionBatches.h"
#include "session/SessionCancel.h"
#include "session/SessionJson.h"

namespace orbitula {

namespace {

using nlohmann::json;

// Exchanges the two characters in both directions, so the file's separator and the current one
// trade places: from '.' to ',' turns "1.5;2,0" into "1,5;2.0".
std::u16string Swapped(std::u16string text, char16_t from, char16_t to)
{
    if (from == to) return text;
    for (char16_t& ch : text) {
        if (ch == from) ch = to;
        else if (ch == to) ch = from;
    }
    return text;
}

// The parser's events. Everything but the members becomes a JSON value (a
// few kilobytes); each member is checked and stored as soon as it is read, so
// a list of a million members never stands in memory as JSON values. Nesting
// deeper than any session has is refused before it is built.
class TSessionReader : public nlohmann::json_sax<json> {
public:
    // Everything outside lists.members, with that member array left empty.
    json Root;
    // Created by BeginMembers when lists.members opens; null when the text has no such list.
    std::unique_ptr<TListReader> Lists;
    // The parser's position, counted in characters it was given rather than file bytes; FileByte
    // maps it back.
    std::size_t ErrorByte = 0;
    bool Failed = false;

    bool null() override { return Scalar(json(nullptr)); }
    bool boolean(bool value) override { return Scalar(json(value)); }
    bool number_integer(number_integer_t value) override { return Scalar(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Scalar(json(value)); }
    bool string(string_t& value) override
    {
        // Inside a member, a text becomes the next part and is never built into Root; only the
        // first four parts are kept.
        if (m_inMember) {
            if (value.size() > kMaxEntry) Lists->Refuse(" (ein Text ist l\u00E4nger als jeder Eintrag).");
            if (m_parts < 4) {
                m_member.Texts[m_parts] = value;
                m_member.Kinds[m_parts] = TMemberRead::Text;
            }
            NextPart();
            return true;
        }
        Count(value.size());
        return Scalar(json(value));
    }
    // Binary values are placed as null.
    bool binary(binary_t&) override { return Scalar(json()); }

    bool start_object(std::size_t) override
    {
        Enter();
        // An object anywhere in the members list is refused. It is still opened, so end_object's
        // pop stays paired with a push.
        if (m_inMembers) Lists->Refuse();  // a member is a list
        return Open(json::object());
    }
    bool key(string_t& name) override
    {
        Count(name.size());
        // m_keys[d] holds the latest key of the object at m_stack[d-1]; Place uses it to name the
        // slot of the next value.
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
        // A member's own array opens no JSON value and is never pushed on m_stack; its parts go to
        // m_member.
        if (m_inMembers) {
            m_inMember = true;
            m_parts = 0;
            return true;
        }
        // Only the array under "members" of the object under "lists" of the root object is the
        // members list; at this moment m_keys[1] and m_keys[2] hold those two keys.
        const bool members = m_stack.size() == 2 && m_stack[1]->is_object() && m_keys[1] == "lists" &&
                             m_keys[2] == "members" && m_stack[0]->is_object();
        if (!Open(json::array())) return false;
        if (members) BeginMembers();
        return true;
    }
    bool end_array() override
    {
        // Closing a member hands its parts to the list reader, and nothing is popped because the
        // member was never pushed.
        if (m_inMember) {
            m_inMember = false;
            m_member.Count = m_parts;
            Lists->Push(m_member);
            return true;
        }
        // Closing the members list finishes the list reader. That array was opened, so the pop
        // below still applies.
        if (m_inMembers) {
            m_inMembers = false;
            Lists->Finish();
        }
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        Failed = true;
        ErrorByte = position;
        // Returning false stops the parse; Parse turns Failed and ErrorByte into a message.
        return false;
    }

private:
    void Enter()
    {
        // Counts the containers on m_stack plus one for each member flag. A new container that
        // would pass SessionMaxDepth is refused, which also keeps Open's index stack.size()+1
        // inside m_keys.
        const std::size_t depth = m_stack.size() + (m_inMembers ? 1 : 0) + (m_inMember ? 1 : 0);
        if (depth + 1 > static_cast<std::size_t>(SessionMaxDepth)) {
            FailSession("Die Datei ist tiefer verschachtelt, als eine Sitzung je ist.");
        }
    }

    bool Scalar(json value)
    {
        if (m_inMember) {
            // Nulls and other scalars in a member only record their kind; the value itself is not
            // kept.
            if (m_parts < 4) m_member.Kinds[m_parts] = value.is_null() ? TMemberRead::Null : TMemberRead::Other;
            NextPart();
            return true;
        }
        // A bare scalar standing in the members list is refused.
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
        // Each value costs 16 bytes besides its text, since Place calls Count(0): the key "view"
        // counts 4+16, and the object opened under it another 16. With 8 MiB, no more than 524288
        // text-less values fit.
        m_outside += bytes + 16;
        if (m_outside > kMaxOutside) {
            FailSession("Au\u00DFerhalb der Listen steht in der Datei mehr, als eine Sitzung je enth\u00E4lt.");
        }
    }

    // Returns the stored value's address. These stay valid on m_stack because only the innermost
    // open container gains children, and every stacked pointer is to it or to one of its
    // ancestors.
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
        json& slot = top[m_keys[m_stack.size()]];
        slot = std::move(value);
        return &slot;
    }

    bool Open(json container)
    {
        // Clears the key slot of the new level, so a key left by an earlier sibling at that depth
        // is never read as this container's key.
        m_keys[m_stack.size() + 1].clear();
        m_stack.push_back(Place(std::move(container)));
        return true;
    }

    void BeginMembers()
    {
        // Lists is set only here, so a set one means a second lists.members has been met.
        if (Lists) FailSession("\u201Elists.members\u201C steht zweimal in der Datei.");
        const json& root = *m_stack[0];
        const json& lists = *m_stack[1];
        // Members are checked as they stream in, so these three values must already stand earlier
        // in the text than lists.members.
        if (!root.contains("separator") || !lists.contains("first") || !lists.contains("separators")) {
            FailSession("\u201Eseparator\u201C, \u201Elists.first\u201C und \u201Elists.separators\u201C "
                        "m\u00FCssen vor \u201Elists.members\u201C stehen.");
        }
        const auto separator = SeparatorValue(root.at("separator"));
        if (!separator) FailSession("\u201Eseparator\u201C ist kein einzelnes Trennzeichen.");
        const auto first = FirstOf(lists.at("first"));
        if (!first) FailSession("\u201Elists.first\u201C nennt keine bekannte Art des ersten Glieds.");
        Lists = std::make_unique<TListReader>(*separator, *first, RunsOf(lists.at("separators")));
        m_inMembers = true;
    }

    // Longest entry or hexadecimal text of a member, and what may stand outside the lists.
    static constexpr std::size_t kMaxEntry = 256;
    // 8 << 20 bytes is 8 MiB.
    static constexpr std::size_t kMaxOutside = 8u << 20;

    std::vector<json*> m_stack;
    // Indexed by depth up to SessionMaxDepth + 1, since Open writes one past the current stack
    // size.
    std::array<std::string, SessionMaxDepth + 2> m_keys;
    std::size_t m_outside = 0;
    bool m_inMembers = false;
    bool m_inMember = false;
    TMemberRead m_member;
    // Parts seen in the open member, including any beyond four.
    std::size_t m_parts = 0;
};

std::string PositionText(std::size_t byte) { return " (bei Byte " + std::to_string(byte) + ")"; }

// Blank space is all a file of spaces holds: said at once, without the
// parser's "cut off".
TSessionReader Parse(TSessionSource& source, std::uint64_t size)
{
    // An empty file is caught before parsing, whereas a file of blanks only is recognised after
    // the parser fails.
    if (size == 0) FailSession("Die Datei ist leer.");
    TSessionReader reader;
    bool ok = false;
    // Whatever stops the parser, a fault of a member read before it comes first.
    const auto finishMembers = [&reader] {
        if (reader.Lists) reader.Lists->Finish();
    };
    try {
        ok = json::sax_parse(source.begin(), source.end(), &reader);
    } catch (const TSessionCancelled&) {
        // Cancellation passes through without finishing the members.
        throw;
    } catch (const TSessionError&) {
        finishMembers();
        throw;
    } catch (const json::exception&) {
        finishMembers();
        // Exceptions the parser itself throws all become one message about the file's form.
        FailSession("Die Datei hat nicht die Form einer Orbitula-Sitzung.");
    }
    if (!ok || reader.Failed) {
        finishMembers();
        if (source.OnlyBlank()) FailSession("Die Datei enth\u00E4lt nur Leerzeichen und keine Sitzung.");
        // Blanks skipped by the source never reach the parser, so its position is mapped back to a
        // file byte.
        const std::uint64_t byte = source.FileByte(reader.ErrorByte);
        // A position past the last byte means the text ended before the JSON did.
        if (byte > size) FailSession("Die Datei endet mitten in der Sitzung (abgeschnitten?).");
        FailSession("Die Datei ist kein g\u00FCltiges JSON" + PositionText(static_cast<std::size_t>(byte)) + ".");
    }
    return reader;
}

}  // namespace

TSession ReadSessionFrom(TSessionSource& source, std::uint64_t fileSize)
{
    TSessionReader reader = Parse(source, fileSize);
    const json& root = reader.Root;
    CheckSessionFormat(root);

    // fileSeparator is the separator the file's texts were written with, and current is the one
    // this program shows them with.
    const char16_t fileSeparator = *SeparatorValue(JsonMember(root, "separator", "Sitzung"));
    const char16_t current = DecimalSeparator();
    TSession session;
    TSessionState& s = session.State;
    TViewFields& v = s.View;

    const json& fields = JsonMember(root, "fields", "Sitzung");
    std::u16string* targets[] = {&v.Edit1, &v.Edit2, &v.Edit3, &v.Edit4, &v.Edit5, &v.Edit6, &v.Edit7};
    // Edit1 to Edit7 are read in turn, each converted to the current separator by swapping.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "Edit" + std::to_string(i + 1);
        std::u16string text = TextOf(JsonMember(fields, name.c_str(), "fields"), "fields." + name);
        *targets[i] = Swapped(std::move(text), fileSeparator, current);
    }

    const json& view = JsonMember(root, "view", "Sitzung");
    const json& width = JsonMember(view, "WindowWidth", "view");
    // Accepted widths are whole numbers from 0 to 100000.
    if (!width.is_number_integer() || width.get<std::int64_t>() < 0 || width.get<std::int64_t>() > 100000) {
        FailSession("\u201Eview.WindowWidth\u201C ist keine Fensterbreite.");
    }
    v.WindowWidth = static_cast<int>(width.get<std::int64_t>());
    v.Edit7Color = ColourOf(JsonMember(view, "Edit7Color", "view"), "view.Edit7Color");
    v.Panel3 = TextOf(JsonMember(view, "Panel3", "view"), "view.Panel3");
    v.Panel3Color = ColourOf(JsonMember(view, "Panel3Color", "view"), "view.Panel3Color");
    v.Panel3FontColor = ColourOf(JsonMember(view, "Panel3FontColor", "view"), "view.Panel3FontColor");
    const json& visible = JsonMember(view, "visible", "view");
    const std::pair<const char*, bool*> flags[] = {
        {"ListBox1", &v.ListBox1Visible}, {"ListBox2", &v.ListBox2Visible}, {"Panel1", &v.Panel1Visible},
        {"Panel2", &v.Panel2Visible},     {"Panel3", &v.Panel3Visible},     {"Shape1", &v.Shape1Visible},
        {"Shape3", &v.Shape3Visible},     {"Shape4", &v.Shape4Visible},     {"Shape7", &v.Shape7Visible},
        {"Image2", &v.Image2Visible},     {"Image3", &v.Image3Visible},     {"Image4", &v.Image4Visible},
        {"Image5", &v.Image5Visible}};
    // Each flag is read by BoolOf under the name view.visible.<control>, which its message uses.
    for (const auto& [name, flag] : flags) {
        *flag = BoolOf(JsonMember(visible, name, "view.visible"), std::string("view.visible.") + name);
    }

    const json& workbench = JsonMember(root, "workbench", "Sitzung");
    s.SuppressReset = BoolOf(JsonMember(workbench, "FSuppressReset", "workbench"), "workbench.FSuppressReset");
    const json& last = JsonMember(workbench, "FLastResult", "workbench");
    s.LastResult.Re = DoubleOf(JsonMember(last, "re", "workbench.FLastResult"), "workbench.FLastResult.re");
    s.LastResult.Im = DoubleOf(JsonMember(last, "im", "workbench.FLastResult"), "workbench.FLastResult.im");
    const json& start = JsonMember(workbench, "OrbitStart", "workbench");
    // Exactly two elements, each read by TextOf.
    if (!start.is_array() || start.size() != 2) {
        FailSession("\u201Eworkbench.OrbitStart\u201C ist kein Paar von Texten.");
    }
    s.OrbitStart.Re = Swapped(TextOf(start[0], "workbench.OrbitStart"), fileSeparator, current);
    s.OrbitStart.Im = Swapped(TextOf(start[1], "workbench.OrbitStart"), fileSeparator, current);
    // Absent in older files: the workbench works it out from the members.
    s.CycleChainKnown = workbench.contains("CycleWatch");
    if (s.CycleChainKnown) s.CycleChain = CycleChainOf(workbench.at("CycleWatch"), fileSeparator);

    // pictures is optional and is read with the file's separator.
    if (root.contains("pictures")) session.Pictures = PictureStateOf(root["pictures"], fileSeparator);

    const json& lists = JsonMember(root, "lists", "Sitzung");
    const json& members = JsonMember(lists, "members", "lists");
    // The members went to the list reader, not to Root, so a proper list leaves an empty array
    // here. Anything placed in that array, or no reader at all, means lists.members was not a
    // plain list of members.
    if (!members.is_array() || !members.empty() || !reader.Lists) {
        FailSession("\u201Elists.members\u201C ist keine Liste.");
    }
    const std::size_t size = reader.Lists->Size();
    for (const TSeparatorRun& run : RunsOf(JsonMember(lists, "separators", "lists"))) {
        // Every run must start at a stored member: with 5 members, From values 0 to 4 pass.
        if (run.From >= size) FailSession("\u201Elists.separators\u201C nennt ein Glied, das es nicht gibt.");
    }
    v.Lists = reader.Lists->Take();
    // A cycle chain needs its start among the members and a store for which HasTransfer holds.
    if (s.CycleChain && (s.CycleChain->From >= size || !v.Lists.HasTransfer())) {
        FailSession("\u201Eworkbench.CycleWatch\u201C passt nicht zu den Listen.");
    }
    return session;
}

TSession ReadSession(std::string_view text, const TSessionProgress& progress)
{
    TSessionSource source(text, progress);
    TSession session = ReadSessionFrom(source, text.size());
    // Called after ReadSessionFrom, with the whole text's length.
    StopIfCancelled(progress, text.size());
    return session;
}

}  // namespace orbitula
