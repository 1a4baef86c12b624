// cli/Args.h: the command line as orbitula-cli's commands read it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/NumText.h"

namespace orbitula::cli {

/// Wrong usage: main prints the reason with a pointer to --help and exits 2.
struct UsageError {
    std::string what;
};

/// The words after the program's name, taken in order.
struct Args {
    std::vector<std::string_view> words;
    std::size_t next = 0;

    bool AtEnd() const { return next >= words.size(); }
    std::string_view Take(std::string_view missing)
    {
        if (AtEnd()) throw UsageError{std::string(missing)};
        return words[next++];
    }
};

/// Decimal digits only, from low to high; else a UsageError naming the range.
inline long WholeNumber(std::string_view text, long low, long high, const std::string& what)
{
    const UsageError range{what + " needs a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high)};
    if (text.empty()) throw range;
    long n = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') throw range;
        n = n * 10 + (ch - '0');
        if (n > high) throw range;
    }
    if (n < low) throw range;
    return n;
}

/// The texts given with --z RE IM and --c RE IM; unset where not given.
struct StartTexts {
    std::optional<std::u16string> zRe, zIm, cRe, cIm;

    /// Takes the two values after --z or --c; false for any other option.
    bool Take(std::string_view option, Args& args)
    {
        if (option == "--z") {
            zRe = FromUtf8(args.Take("--z needs RE and IM"));
            zIm = FromUtf8(args.Take("--z needs RE and IM"));
        } else if (option == "--c") {
            cRe = FromUtf8(args.Take("--c needs RE and IM"));
            cIm = FromUtf8(args.Take("--c needs RE and IM"));
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace orbitula::cli
