#include "runtime/NumText.h"

#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <string>

namespace orbitula {

namespace {

// Set once at start (and where the locale changes), read by the picture
// engine's threads through every text they write: atomic, so those reads
// never race with a write.
std::atomic<char16_t> g_separator{u'.'};

}  // namespace

char16_t DecimalSeparator() noexcept { return g_separator.load(std::memory_order_relaxed); }

void SetDecimalSeparator(char16_t separator) noexcept { g_separator.store(separator, std::memory_order_relaxed); }

char16_t SystemDecimalSeparator()
{
#ifndef __GLIBC__
    // Without glibc's locales (the WebAssembly module) the host passes the
    // separator of its language on.
    return u'.';
#else
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return u'.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const std::string text = radix ? radix : "";
    // The radix is encoded in the numeric locale's own character set, which
    // may differ from that of LC_CTYPE: decode it under a locale of that name.
    const char* name = nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), numeric);
    const locale_t ctype = newlocale(LC_CTYPE_MASK, name ? name : "", static_cast<locale_t>(nullptr));
    freelocale(numeric);

    char16_t result = u'.';
    if (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x80) {
        result = static_cast<char16_t>(text[0]);
    } else if (!text.empty() && ctype != static_cast<locale_t>(nullptr)) {
        const locale_t previous = uselocale(ctype);
        std::mbstate_t state{};
        wchar_t wc = 0;
        const std::size_t used = std::mbrtowc(&wc, text.data(), text.size(), &state);
        uselocale(previous);
        const auto cp = static_cast<std::uint32_t>(wc);
        if (used == text.size() && cp != 0 && cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) {
            result = static_cast<char16_t>(cp);
        }
    }
    if (ctype != static_cast<locale_t>(nullptr)) freelocale(ctype);
    return result;
#endif
}

}  // namespace orbitula
