/*
 * Turns Unicode text into code page 437, falling back on iconv for what the code page lacks.
 * FromUtf8 decodes one character at a time and looks it up directly; the others go through
 * Nearest, which opens the converter on first use. The converter and its locale then stay with the
 * object, and a failed opening is remembered, not tried again.
 */
#include "platform/transliteration.h"

#include <iconv.h>
#include <locale.h>

#include "platform/codepage.h"

namespace platform {
namespace {

// What iconv writes for a character that has no transliteration.
constexpr std::string_view kNoForm = "?";
constexpr char kPlaceholder = '?';

iconv_t Descriptor(void* converter) { return static_cast<iconv_t>(converter); }

}  // namespace

// The two are released separately, as Open can leave a locale behind without a converter.
Cp437Transliterator::~Cp437Transliterator() {
    if (converter_) iconv_close(Descriptor(converter_));
    if (locale_) freelocale(static_cast<locale_t>(locale_));
}

bool Cp437Transliterator::Open() {
    if (converter_ || failed_) return converter_ != nullptr;
    // Without C.UTF-8 the program's own locale lends its tables.
    locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const iconv_t cd = iconv_open("IBM437//TRANSLIT", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        failed_ = true;
        return false;
    }
    converter_ = cd;
    return true;
}

std::string Cp437Transliterator::Nearest(char32_t cp) {
    if (const auto code = UnicodeToCp437(cp)) return std::string(1, static_cast<char>(*code));
    if (!Open()) return {};
    // iconv transliterates with the tables of the calling thread's locale.
    const locale_t previous = locale_ ? uselocale(static_cast<locale_t>(locale_)) : nullptr;
    // Lowest byte first, as the converter's "UTF-32LE" demands on any machine: U+20AC goes in as
    // AC 20 00 00.
    const unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                                 static_cast<unsigned char>(cp >> 16), static_cast<unsigned char>(cp >> 24)};
    char* inPtr = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
    std::size_t inLeft = sizeof in;
    char out[32];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const std::size_t rc = iconv(Descriptor(converter_), &inPtr, &inLeft, &outPtr, &outLeft);
    iconv(Descriptor(converter_), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (previous) uselocale(previous);
    const std::string_view form(out, static_cast<std::size_t>(outPtr - out));
    // A positive rc only counts inexact conversions, which are what is wanted here, so just -1 is
    // a failure.
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0 || form == kNoForm) return {};
    return std::string(form);
}

Cp437Transliterator::Converted Cp437Transliterator::FromUtf8(std::string_view utf8) {
    Converted converted;
    converted.text.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
        if (!cp) {  // a sequence cut off by the end of the text
            cp = 0xFFFD;
            // Ends the loop: the cut-off rest becomes one replacement character, however many
            // bytes it has.
            pos = utf8.size();
        }
        // Nearest would find this code too, but the lookup here keeps CP437's own characters out
        // of the replaced count.
        if (const auto code = UnicodeToCp437(*cp)) {
            converted.text += static_cast<char>(*code);
            continue;
        }
        const std::string form = Nearest(*cp);
        converted.text += form.empty() ? std::string(1, kPlaceholder) : form;
        ++converted.replaced;
    }
    return converted;
}

}  // namespace platform
