// workbench/ChainOfMembers.h: where the cycle search of saved lists may start,
// worked out from the members alone, for a session that does not say.
#pragma once

#include <optional>
#include <string_view>

#include "workbench/CycleWatch.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

/// The chain of the store's lists under the formula and the c texts: from the
/// earliest member from which every later one is, to the bit, the formula's
/// value for the member before it as the z fields read it. Never earlier than
/// a watch that saw the transfers would start (a rule changed to one that
/// gives the same values aside); none without a transferred member or a c.
std::optional<TCycleChain> ChainOfMembers(const TSequenceStore& store, std::u16string_view formula,
                                          std::u16string_view cRe, std::u16string_view cIm);

}  // namespace orbitula
