// parser/CQParser.h: the formula parser and its expression tree.
//
// The parser works top-down on the text itself: BuildTree splits at the loosest
// operator outside parentheses and builds both halves the same way. A text that
// yields nothing leaves its slot empty; Evaluate raises FormulaError there.
//
// Any text compiles, of any length and shape: building, evaluating and releasing
// a tree use work stacks on the heap, never the call stack, and each level of the
// tree costs constant time to find, so a long formula costs linear time and memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "complex/QMath.h"

namespace orbitula {

enum TNodeKind : std::int32_t { nkValue = 0, nkUnary = 1, nkBinary = 2 };

/// Beyond this many levels of nesting a slot stays empty, so that Evaluate
/// raises FormulaError. A level is a layer of parentheses, a function argument
/// or a right operand; left operands do not count, so chains such as
/// z+z+...+z of any length still evaluate. No typed formula comes near it.
inline constexpr int MaxNesting = 1000;

class TEvalObserver;

/// Why a slot of the tree stayed empty; the tree itself is built as ever.
enum class TSyntaxFault : std::int32_t {
    None,        // no slot stayed empty
    Missing,     // nothing where an operand belongs: "z+", "+2", "()", the empty formula
    NotANumber,  // neither number, variable, group nor function: "zz", "Sin(z)"
    TooLarge,    // a number beyond the doubles: "1E999"
    Unclosed,    // a "(" never closed, where the group came out empty or no number
    Unopened,    // a ")" that closes nothing, in a text that is no number
    TooDeep,     // nested deeper than MaxNesting
};

/// Where a formula went wrong: the empty slot that lies furthest left.
struct TSyntaxError {
    TSyntaxFault Fault = TSyntaxFault::None;
    std::size_t Position = 0;  // 1-based, in UTF-16 units of the text given to Compile
    std::size_t Length = 0;    // of the text at fault; 0 where something is missing
};

class TCNode {
public:
    /// A value leaf referring to *value; `owned`, when given, is the value it owns.
    static std::unique_ptr<TCNode> CreateValue(const TComplex* value, std::unique_ptr<TComplex> owned = nullptr);
    static std::unique_ptr<TCNode> CreateUnary(TUnaryFunc operation);
    static std::unique_ptr<TCNode> CreateBinary(TBinaryFunc operation);
    /// Releases the tree in node, of any depth, and empties node.
    static void FreeTree(std::unique_ptr<TCNode>& node) noexcept;

    TCNode() = default;
    TCNode(const TCNode&) = delete;
    TCNode& operator=(const TCNode&) = delete;
    ~TCNode();  // releases the subtree without recursion

    /// Computes this node's value; right operand before left. Throws FormulaError
    /// at the moment an empty child is reached and lets ArithmeticError pass.
    /// An observer hears of every leaf and operation as it happens.
    void Evaluate(TComplex& result, TEvalObserver* observer = nullptr) const;

    const TComplex* Value = nullptr;
    std::int32_t Kind = nkValue;
    TUnaryFunc UnaryFunc = nullptr;
    TBinaryFunc BinaryFunc = nullptr;
    std::unique_ptr<TCNode> Left;
    std::unique_ptr<TCNode> Right;
    std::unique_ptr<TComplex> OwnedValue;  // number leaves own their value
};

class TCQParser {
public:
    TCQParser() = default;
    ~TCQParser();
    TCQParser(const TCQParser&) = delete;
    TCQParser& operator=(const TCQParser&) = delete;

    /// Replaces the tree by the one for text. Never fails on any text.
    void Compile(std::u16string_view text);
    /// Where the text of the last Compile left a slot empty, if it did.
    const TSyntaxError& SyntaxError() const noexcept { return m_syntax; }
    /// Value of the tree for the current variables. Throws FormulaError for an
    /// empty tree or slot; ArithmeticError of the operations passes.
    void Evaluate(TComplex& result, TEvalObserver* observer = nullptr) const;

    std::unique_ptr<TCNode> Root;
    TComplex A{};
    TComplex C{};
    TComplex Z{};

private:
    void BuildTree(std::u16string_view text, std::unique_ptr<TCNode>& slot);

    TSyntaxError m_syntax;
};

/// 1-based position of the last op outside parentheses, 0 when none. The
/// counter runs from the end: "(" adds 1, ")" subtracts 1, outside is 0.
std::size_t FindTopLevel(char16_t op, std::u16string_view text) noexcept;
/// The characters before / after the position FindTopLevel gives; only for a
/// text in which it finds op.
std::u16string_view LeftPart(std::u16string_view text, char16_t op) noexcept;
std::u16string_view RightPart(std::u16string_view text, char16_t op) noexcept;
/// Characters from 1-based position i to the end; empty beyond the end.
std::u16string_view TailFrom(std::u16string_view text, std::size_t i) noexcept;

}  // namespace orbitula
