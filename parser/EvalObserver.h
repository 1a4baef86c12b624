// parser/EvalObserver.h: what a traced evaluation reports, in the order the
// evaluation runs: every leaf as its value is read, every operation as it is
// applied or fails. Without an observer the evaluation does exactly the same.
#pragma once

#include <vector>

#include "complex/GuardNote.h"
#include "complex/QMath.h"

namespace orbitula {

class TCNode;

class TEvalObserver {
public:
    virtual ~TEvalObserver() = default;
    /// A value leaf (variable or number) was read.
    virtual void Leaf(const TCNode& node) = 0;
    /// node was applied. left: the operand of a function, else the left
    /// operand; right: null for a function. guards: what answered inside.
    virtual void Applied(const TCNode& node, const TComplex& left, const TComplex* right, const TComplex& result,
                         std::vector<TGuardAnswer>& guards) = 0;
    /// node raised kind; the evaluation ends with that error right after.
    virtual void Failed(const TCNode& node, const TComplex& left, const TComplex* right, Fault kind,
                        std::vector<TGuardAnswer>& guards) = 0;
};

}  // namespace orbitula
