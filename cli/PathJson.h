// cli/PathJson.h: the computation path of `eval --steps` as JSON.
#pragma once

#include <string>

namespace orbitula {
struct TComputationPath;
}

namespace orbitula::cli {

/// "steps":[...] (no braces): one object a step, in the order of evaluation:
/// {"n","op","operands":[{"from","re","im","re_hex","im_hex"}],"result":{...} or
/// null,"guard":text or null}, and "failed":message on the step that raised.
std::string StepsJson(const TComputationPath& path);

/// The complex value as "re","im","re_hex","im_hex" members (no braces).
std::string ValueMembers(double re, double im);

}  // namespace orbitula::cli
