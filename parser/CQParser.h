// parser/CQParser.h: the formula parser and its expression tree.
//
// The parser works top-down on the text itself: BuildTree splits at the loosest
// operator outside parentheses and builds both halves the same way. A text that
// yields nothing leaves its slot empty; Evaluate raises FormulaError there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "complex/QMath.h"

namespace orbitula {

enum TNodeKind : std::int32_t { nkValue = 0, nkUnary = 1, nkBinary = 2 };

class TCNode {
public:
    static std::unique_ptr<TCNode> CreateValue(const TComplex* value, std::unique_ptr<TComplex> owned = nullptr);
    static std::unique_ptr<TCNode> CreateUnary(TUnaryFunc operation);
    static std::unique_ptr<TCNode> CreateBinary(TBinaryFunc operation);
    ~TCNode();  // releases the subtree without recursion

    /// Computes this node's value; right operand before left. Throws FormulaError
    /// at an empty child and lets ArithmeticError pass.
    void Evaluate(TComplex& result) const;

    const TComplex* Value = nullptr;
    std::int32_t Kind = nkValue;
    TUnaryFunc UnaryFunc = nullptr;
    TBinaryFunc BinaryFunc = nullptr;
    std::unique_ptr<TCNode> Left;
    std::unique_ptr<TCNode> Right;
    std::unique_ptr<TComplex> OwnedValue;  // number leaves own their value
};

/// Releases a tree of any depth: left subtree, right subtree, then the node.
void FreeTree(std::unique_ptr<TCNode>& node);

class TCQParser {
public:
    TCQParser() = default;
    virtual ~TCQParser();
    TCQParser(const TCQParser&) = delete;
    TCQParser& operator=(const TCQParser&) = delete;

    /// Replaces the tree by the one for text. Never fails.
    void Compile(std::u16string_view text);
    /// Value of the tree for the current variables. Throws FormulaError for an
    /// empty tree or slot; ArithmeticError of the operations passes.
    void Evaluate(TComplex& result) const;

    std::unique_ptr<TCNode> Root;
    TComplex A{};
    TComplex C{};
    TComplex Z{};

private:
    void BuildTree(std::u16string_view text, std::unique_ptr<TCNode>& slot, int depth);
};

/// 1-based position of the last op outside parentheses, 0 when none.
std::size_t FindTopLevel(char16_t op, std::u16string_view text);
std::u16string_view LeftPart(std::u16string_view text, char16_t op);
std::u16string_view RightPart(std::u16string_view text, char16_t op);
/// Characters from 1-based position i to the end; empty beyond the end.
std::u16string_view TailFrom(std::u16string_view text, std::size_t i);

}  // namespace orbitula
