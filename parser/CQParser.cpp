#include "parser/CQParser.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "complex/QMath.h"
#include "parser/EvalObserver.h"
#include "parser/Keywords.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

constexpr int kOperatorCount = 5;
// Tried in this order: the earlier an operator, the more loosely it binds.
constexpr char16_t kOperators[kOperatorCount] = {u'+', u'-', u'*', u'/', u'^'};
constexpr TBinaryFunc kOperations[kOperatorCount] = {&CAdd, &CSub, &CMul, &CDiv, &CPower};

int OperatorIndex(char16_t c) noexcept
{
    for (int k = 0; k < kOperatorCount; ++k) {
        if (kOperators[k] == c) return k;
    }
    return -1;
}

/// A stack that lives in the caller's frame until it outgrows N entries and
/// moves to the heap then; keeps the small trees of everyday formulas free of
/// allocations while deep ones still have room.
template <class T, std::size_t N>
class WorkStack {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    WorkStack() {}
    WorkStack(const WorkStack&) = delete;
    WorkStack& operator=(const WorkStack&) = delete;

    bool empty() const noexcept { return m_size == 0; }
    T pop() noexcept { return m_data[--m_size]; }
    T& operator[](std::size_t i) noexcept { return m_data[i]; }
    /// Makes room for n entries, to be reached by index.
    void reserve(std::size_t n)
    {
        while (m_capacity < n) [[unlikely]] grow();
    }
    void push(const T& v)
    {
        if (m_size == m_capacity) [[unlikely]] grow();
        m_data[m_size++] = v;
    }

private:
    [[gnu::noinline]] void grow()
    {
        // Copied as bytes: places above the highest one written hold no value yet.
        std::vector<T> bigger(m_capacity * 2);
        std::memcpy(static_cast<void*>(bigger.data()), m_data, m_capacity * sizeof(T));
        m_heap = std::move(bigger);
        m_data = m_heap.data();
        m_capacity = m_heap.size();
    }

    union Inline {
        Inline() {}  // left uninitialised: entries are written before they are read
        T items[N];
    } m_inline;
    std::vector<T> m_heap;
    T* m_data = m_inline.items;
    std::size_t m_size = 0;
    std::size_t m_capacity = N;
};

/// For every end position e of the text and every operator, the last position
/// before e where that operator lies outside parentheses as seen from e.
///
/// Walking back from e, the counter at position i is the balance of "(" over
/// ")" in [i, e); it is 0 exactly when the running balance from the start is
/// the same at i as at e. So one forward pass that remembers, per balance and
/// operator, the latest position answers the question for every piece of the
/// text in constant time: a piece [b, e) has the operator outside parentheses
/// iff that latest position is at least b. This keeps a long chain linear where
/// a scan per piece would be quadratic.
class TopLevelIndex {
public:
    explicit TopLevelIndex(std::u16string_view text)
    {
        int level = 0;
        int lowest = 0;
        int highest = 0;
        for (char16_t c : text) {
            if (c == u'(') highest = std::max(highest, ++level);
            else if (c == u')') lowest = std::min(lowest, --level);
        }
        std::vector<std::int32_t> latest(static_cast<std::size_t>(highest - lowest + 1) * kOperatorCount, -1);
        m_last.resize((text.size() + 1) * kOperatorCount);
        level = 0;
        for (std::size_t e = 0;; ++e) {
            std::int32_t* atLevel = &latest[static_cast<std::size_t>(level - lowest) * kOperatorCount];
            std::copy(atLevel, atLevel + kOperatorCount, &m_last[e * kOperatorCount]);
            if (e == text.size()) break;
            const char16_t c = text[e];
            if (c == u'(') ++level;
            else if (c == u')') --level;
            else if (const int k = OperatorIndex(c); k >= 0) atLevel[k] = static_cast<std::int32_t>(e);
        }
    }

    /// 0-based position of the last operator k outside parentheses in [b, e), or -1.
    std::int32_t Find(int k, std::size_t b, std::size_t e) const noexcept
    {
        const std::int32_t i = m_last[e * kOperatorCount + static_cast<std::size_t>(k)];
        return i >= static_cast<std::int32_t>(b) ? i : -1;
    }

private:
    std::vector<std::int32_t> m_last;
};

/// A text still to be built: the characters [b, e) of the normalised formula,
/// with a "0" in front when `zero` is set (the leading-minus rule), at a given
/// level of nesting, meant for `slot`. `open`: the "(" of the innermost group
/// around it that ended in another character than ")", or -1.
struct Piece {
    std::uint32_t b;
    std::uint32_t e;
    std::int32_t nesting;
    std::int32_t open;
    bool zero;
    std::unique_ptr<TCNode>* slot;
};

/// Why a number text left its slot empty, None where it did not.
TSyntaxFault PutNumber(std::u16string_view text, std::unique_ptr<TCNode>& slot)
{
    // Every failure is absorbed: a text that is no number, and a number too
    // large for the double it is stored in, both leave the slot empty.
    try {
        auto value = std::make_unique<TComplex>();
        value->Re = Store(ParseReal(text));
        const TComplex* ref = value.get();
        slot = TCNode::CreateValue(ref, std::move(value));
        return TSyntaxFault::None;
    } catch (const ArithmeticError&) {
        return TSyntaxFault::TooLarge;
    } catch (...) {
        return TSyntaxFault::NotANumber;
    }
}

/// In a text that is no number: the first ")" in [b, e) that closes nothing
/// there, else the first "(" that is never closed; None where they balance.
std::pair<TSyntaxFault, std::size_t> Unbalanced(std::u16string_view buf, std::size_t b, std::size_t e)
{
    std::vector<std::size_t> open;
    for (std::size_t i = b; i < e; ++i) {
        if (buf[i] == u'(') {
            open.push_back(i);
        } else if (buf[i] == u')') {
            if (open.empty()) return {TSyntaxFault::Unopened, i};
            open.pop_back();
        }
    }
    if (!open.empty()) return {TSyntaxFault::Unclosed, open.front()};
    return {TSyntaxFault::None, 0};
}

/// The 0-based place in the trimmed text of a place in its normalised form
/// (a "*" that normalising inserted counts as the character after it).
std::size_t SourceIndex(std::u16string_view trimmed, std::size_t index) noexcept
{
    std::size_t k = 0;
    for (std::size_t j = 0; j < trimmed.size(); ++j) {
        if (k >= index) return j;
        ++k;
        if (j + 1 < trimmed.size() && EndsProduct(trimmed[j]) && StartsProduct(trimmed[j + 1])) {
            if (k >= index) return j + 1;
            ++k;
        }
    }
    return trimmed.size();
}

// The operation of node, with the observer told what happened; kept apart so
// the untraced walk stays as it was.
[[gnu::noinline]] void ApplyObserved(const TCNode& node, const TComplex& left, const TComplex* right, TComplex& result,
                                     TEvalObserver& observer)
{
    TGuardWatch watch;
    try {
        if (right) node.BinaryFunc(left, *right, result);
        else node.UnaryFunc(left, result);
    } catch (const ArithmeticError& e) {
        observer.Failed(node, left, right, e.kind(), watch.Answers);
        throw;
    }
    observer.Applied(node, left, right, result, watch.Answers);
}

}  // namespace

std::unique_ptr<TCNode> TCNode::CreateValue(const TComplex* value, std::unique_ptr<TComplex> owned)
{
    auto node = std::make_unique<TCNode>();
    node->Value = value;
    node->Kind = nkValue;
    node->OwnedValue = std::move(owned);
    return node;
}

std::unique_ptr<TCNode> TCNode::CreateUnary(TUnaryFunc operation)
{
    auto node = std::make_unique<TCNode>();
    node->Kind = nkUnary;
    node->UnaryFunc = operation;
    return node;
}

std::unique_ptr<TCNode> TCNode::CreateBinary(TBinaryFunc operation)
{
    auto node = std::make_unique<TCNode>();
    node->Kind = nkBinary;
    node->BinaryFunc = operation;
    return node;
}

void TCNode::FreeTree(std::unique_ptr<TCNode>& node) noexcept
{
    // Rotates each left child up until a node has none, then releases it and
    // goes on with its right child: no recursion and no memory of its own.
    std::unique_ptr<TCNode> n = std::move(node);
    while (n) {
        if (n->Left) {
            std::unique_ptr<TCNode> left = std::move(n->Left);
            n->Left = std::move(left->Right);
            left->Right = std::move(n);
            n = std::move(left);
        } else {
            std::unique_ptr<TCNode> right = std::move(n->Right);
            n.reset();
            n = std::move(right);
        }
    }
}

TCNode::~TCNode()
{
    FreeTree(Left);
    FreeTree(Right);
}

void TCNode::Evaluate(TComplex& result, TEvalObserver* observer) const
{
    // The call stack of a recursive evaluation, kept as data. Every node gets
    // a place for its value: a node whose value goes to place o computes its
    // right operand into o + 1 and its left operand into o + 2 (a unary node its
    // operand into o + 1), and the operation reads both in place and writes o.
    // The places of a finished subtree are free again for its left sibling.
    // Place 0 is the caller's record: only the root writes it, as in recursion.
    //
    // Pending is a binary node whose left operand is still to come, or (low bit
    // set) a node whose operands are ready. A null child is an empty slot; it
    // raises when the walk reaches it, in the same order as recursion would:
    // right operand first, then left, then the operation.
    constexpr std::uintptr_t kApply = 1;  // nodes are aligned, the low bit is free
    WorkStack<std::uintptr_t, 64> pending;
    WorkStack<std::size_t, 64> pendingPlace;
    WorkStack<TComplex, 64> places;
    auto place = [&](std::size_t i) -> TComplex& { return i == 0 ? result : places[i]; };
    const TCNode* n = this;
    std::size_t o = 0;
    for (;;) {
        for (;;) {  // down to the next leaf, rightmost first
            if (!n) throw FormulaError("Formel mit leerer Stelle");
            places.reserve(o + 3);
            if (n->Kind == nkValue && n->Value) {
                place(o) = *n->Value;
                if (observer) [[unlikely]] observer->Leaf(*n);
                break;
            }
            if (n->Kind == nkUnary && n->UnaryFunc) {
                pending.push(reinterpret_cast<std::uintptr_t>(n) | kApply);
                pendingPlace.push(o);
                n = n->Left.get();
                o += 1;
            } else if (n->Kind == nkBinary && n->BinaryFunc) {
                pending.push(reinterpret_cast<std::uintptr_t>(n) | kApply);
                pending.push(reinterpret_cast<std::uintptr_t>(n));
                pendingPlace.push(o);
                pendingPlace.push(o);
                n = n->Right.get();
                o += 1;
            } else {
                throw FormulaError("Formelknoten ohne Inhalt");
            }
        }
        for (;;) {  // back up, applying every node whose operands are ready
            if (pending.empty()) return;
            const std::uintptr_t entry = pending.pop();
            o = pendingPlace.pop();
            const TCNode* node = reinterpret_cast<const TCNode*>(entry & ~kApply);
            if (!(entry & kApply)) {
                n = node->Left.get();
                o += 2;
                break;
            }
            if (observer) [[unlikely]] {
                const bool unary = node->Kind == nkUnary;
                ApplyObserved(*node, unary ? places[o + 1] : places[o + 2], unary ? nullptr : &places[o + 1], place(o),
                              *observer);
            } else if (node->Kind == nkUnary) {
                node->UnaryFunc(places[o + 1], place(o));
            } else {
                node->BinaryFunc(places[o + 2], places[o + 1], place(o));
            }
        }
    }
}

TCQParser::~TCQParser() = default;  // Root's node releases its tree without recursion

void TCQParser::Compile(std::u16string_view text)
{
    TCNode::FreeTree(Root);
    m_syntax = {};
    BuildTree(text, Root);
}

void TCQParser::Evaluate(TComplex& result, TEvalObserver* observer) const
{
    if (!Root) throw FormulaError("Formel ohne Baum");
    Root->Evaluate(result, observer);
}

void TCQParser::BuildTree(std::u16string_view text, std::unique_ptr<TCNode>& slot)
{
    // Products are written out once, on the whole trimmed text. Every piece
    // built later is a part of that text (cut at an operator, behind a keyword,
    // or inside the outer characters of a group), and "*" neither ends nor
    // starts a product, so normalising a piece again would insert nothing; the
    // "0" of the leading-minus rule only ever stands before "-". So each piece
    // is a range of one buffer plus that one flag, and nothing is copied per level.
    const std::u16string_view trimmed = TrimText(text);
    if (trimmed.empty()) {
        m_syntax = {TSyntaxFault::Missing, 1, 0};
        return;
    }
    const std::u16string buffer = InsertProducts(trimmed);
    if (buffer.size() >= static_cast<std::size_t>(INT32_MAX)) return;  // beyond any memory in practice
    const std::u16string_view buf = buffer;
    const TopLevelIndex index(buf);

    // The leftmost empty slot, in places of buf; mapped to the text at the end,
    // so a formula without a fault pays nothing for it.
    TSyntaxFault fault = TSyntaxFault::None;
    std::size_t faultBegin = 0;
    std::size_t faultEnd = 0;
    const auto stayedEmpty = [&](TSyntaxFault why, std::size_t b, std::size_t e) {
        if (fault != TSyntaxFault::None && faultBegin <= b) return;
        fault = why;
        faultBegin = b;
        faultEnd = e;
    };

    WorkStack<Piece, 32> work;
    work.push({0, static_cast<std::uint32_t>(buf.size()), 0, -1, false, &slot});
    while (!work.empty()) {
        Piece p = work.pop();
        for (;;) {  // a group goes round again into the same slot
            if (p.nesting > MaxNesting) {
                stayedEmpty(TSyntaxFault::TooDeep, p.b, p.b);
                break;
            }
            if (!p.zero) {
                while (p.b < p.e && IsTrimmedCode(buf[p.b])) ++p.b;
            }
            while (p.e > p.b && IsTrimmedCode(buf[p.e - 1])) --p.e;
            if (!p.zero && p.b == p.e) {
                if (p.open >= 0) stayedEmpty(TSyntaxFault::Unclosed, static_cast<std::size_t>(p.open), p.open + 1u);
                else stayedEmpty(TSyntaxFault::Missing, p.b, p.b);
                break;
            }
            if (!p.zero && buf[p.b] == u'-') p.zero = true;

            bool split = false;
            for (int k = 0; k < kOperatorCount && !split; ++k) {
                const std::int32_t at = index.Find(k, p.b, p.e);
                if (at < 0) continue;
                *p.slot = TCNode::CreateBinary(kOperations[k]);
                TCNode& node = **p.slot;
                const auto i = static_cast<std::uint32_t>(at);
                // Pushed last, the right part is built first, so a left-deep
                // chain keeps this stack short.
                work.push({p.b, i, p.nesting, p.open, p.zero, &node.Left});
                work.push({i + 1, p.e, p.nesting + 1, p.open, false, &node.Right});
                split = true;
            }
            if (split) break;

            if (p.zero) {  // "0-...": no keyword, group or variable begins with "0"
                std::u16string number = u"0";
                number += buf.substr(p.b, p.e - p.b);
                if (const TSyntaxFault why = PutNumber(number, *p.slot); why != TSyntaxFault::None) {
                    stayedEmpty(why, p.b, p.e);
                }
                break;
            }
            const std::u16string_view piece = buf.substr(p.b, p.e - p.b);
            if (const TKeyword* keyword = MatchKeyword(piece)) {
                *p.slot = TCNode::CreateUnary(keyword->Operation);
                const auto argument = p.b + static_cast<std::uint32_t>(keyword->Name.size());
                work.push({argument, p.e, p.nesting + 1, p.open, false, &(*p.slot)->Left});
                break;
            }
            if (piece.front() == u'(') {
                if (piece.size() == 1 || piece.back() != u')') p.open = static_cast<std::int32_t>(p.b);
                // The last character goes whatever it is; "(" alone leaves nothing.
                ++p.b;
                p.e = std::max(p.b, p.e - 1);
                ++p.nesting;
                continue;
            }
            if (piece.size() == 1) {
                const TComplex* variable = nullptr;
                switch (piece.front()) {
                case u'A': case u'a': variable = &A; break;
                case u'C': case u'c': variable = &C; break;
                case u'Z': case u'z': variable = &Z; break;
                default: break;
                }
                if (variable) {
                    *p.slot = TCNode::CreateValue(variable);
                    break;
                }
            }
            if (const TSyntaxFault why = PutNumber(piece, *p.slot); why != TSyntaxFault::None) {
                const auto [unbalanced, at] = Unbalanced(buf, p.b, p.e);
                if (unbalanced != TSyntaxFault::None) stayedEmpty(unbalanced, at, at + 1);
                else stayedEmpty(why, p.b, p.e);
            }
            break;
        }
    }
    if (fault == TSyntaxFault::None) return;
    const std::size_t lead = static_cast<std::size_t>(trimmed.data() - text.data());
    const std::size_t begin = SourceIndex(trimmed, faultBegin);
    m_syntax = {fault, lead + begin + 1, SourceIndex(trimmed, faultEnd) - begin};
}

std::size_t FindTopLevel(char16_t op, std::u16string_view text) noexcept
{
    long depth = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        const char16_t c = text[i - 1];
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        if (depth == 0 && c == op) return i;
    }
    return 0;
}

std::u16string_view LeftPart(std::u16string_view text, char16_t op) noexcept
{
    const std::size_t at = FindTopLevel(op, text);
    return at == 0 ? std::u16string_view() : text.substr(0, at - 1);
}

std::u16string_view RightPart(std::u16string_view text, char16_t op) noexcept
{
    const std::size_t at = FindTopLevel(op, text);
    return at == 0 ? std::u16string_view() : text.substr(at);
}

std::u16string_view TailFrom(std::u16string_view text, std::size_t i) noexcept
{
    if (i == 0) i = 1;
    return i > text.size() ? std::u16string_view() : text.substr(i - 1);
}

}  // namespace orbitula
