/*
 * Bytes from the terminal gather in buffer_, and ParseOne decodes one item at a time from pos_,
 * appending the resulting events to the caller's vector. Feed stops at an item that is still
 * incomplete and keeps its bytes for the next call, while Flush forces a decision on whatever is
 * left. Bytes that start with Esc go through ParseEscape, which picks the terminfo, paste, CSI,
 * SS3 or Alt branch. Between calls the object also remembers whether a paste is open, which mouse
 * buttons are held and where and when the last press was, so input must be fed in the order it
 * arrived.
 */
#include "framework/drivers/input_parser.h"

#include <array>

#include "framework/keys.h"
#include "platform/codepage.h"
#include "platform/transliteration.h"

namespace {

// The key codes of one key by modifier. Cursor keys repeat the normal code under shift, so there a
// Shift shows just in the event's shift state, while Insert and Delete have a shifted code of
// their own.
struct ModifiedKey {
    std::uint16_t normal, shift, ctrl, alt;
};

constexpr ModifiedKey kUp{kbUp, kbUp, kbCtrlUp, kbAltUp};
constexpr ModifiedKey kDown{kbDown, kbDown, kbCtrlDown, kbAltDown};
constexpr ModifiedKey kRight{kbRight, kbRight, kbCtrlRight, kbAltRight};
constexpr ModifiedKey kLeft{kbLeft, kbLeft, kbCtrlLeft, kbAltLeft};
constexpr ModifiedKey kHome{kbHome, kbHome, kbCtrlHome, kbAltHome};
constexpr ModifiedKey kEnd{kbEnd, kbEnd, kbCtrlEnd, kbAltEnd};
constexpr ModifiedKey kPgUp{kbPgUp, kbPgUp, kbCtrlPgUp, kbAltPgUp};
constexpr ModifiedKey kPgDn{kbPgDn, kbPgDn, kbCtrlPgDn, kbAltPgDn};
constexpr ModifiedKey kIns{kbIns, kbShiftIns, kbCtrlIns, kbAltIns};
constexpr ModifiedKey kDel{kbDel, kbShiftDel, kbCtrlDel, kbAltDel};

// Relies on consecutive function keys being 0x100 apart in each of the four code groups: FKey(3)
// adds 0x200 to the four F1 codes.
constexpr ModifiedKey FKey(int n) {  // n = 1..10
    const auto i = static_cast<std::uint16_t>((n - 1) * 0x100);
    return {static_cast<std::uint16_t>(kbF1 + i), static_cast<std::uint16_t>(kbShiftF1 + i),
            static_cast<std::uint16_t>(kbCtrlF1 + i), static_cast<std::uint16_t>(kbAltF1 + i)};
}

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
TEvent Modified(const ModifiedKey& k, int mod) {
    // A missing or zero parameter counts as no modifier. For example 6 gives bits 5, Shift and
    // Ctrl: both go into the shift state, and the code is the Ctrl one.
    const int bits = mod > 1 ? mod - 1 : 0;
    std::uint8_t shift = 0;
    if (bits & 1) shift |= kbShift;
    if (bits & 2) shift |= kbAltShift;
    if (bits & 4) shift |= kbCtrlShift;
    std::uint16_t code = k.normal;
    // A key has one code per modifier and none for combinations, so Ctrl wins over Alt and Alt
    // over Shift.
    if (bits & 4) {
        code = k.ctrl;
    } else if (bits & 2) {
        code = k.alt;
    } else if (bits & 1) {
        code = k.shift;
    }
    return TEvent::Key(code, shift);
}

// The key of "CSI n ~": xterm, tmux and the Linux console (25.. are the console's Shift-F-keys).
const ModifiedKey* TildeKey(int n, int& shiftedConsoleF) {
    // Static, because the function returns pointers into this table.
    static const std::array<ModifiedKey, 10> f = {FKey(1), FKey(2), FKey(3), FKey(4), FKey(5),
                                                  FKey(6), FKey(7), FKey(8), FKey(9), FKey(10)};
    shiftedConsoleF = 0;
    switch (n) {
        case 1: case 7: return &kHome;
        case 2: return &kIns;
        case 3: return &kDel;
        case 4: case 8: return &kEnd;
        case 5: return &kPgUp;
        case 6: return &kPgDn;
        // The numbering has gaps (16, 22, 27 and 30), so each run subtracts its own offset: 15 is
        // f[4], F5, and 17 is f[5], F6. Likewise 26 is f[1], F2, and 28 is f[2], F3, both shifted.
        case 11: case 12: case 13: case 14: case 15: return &f[static_cast<std::size_t>(n - 11)];
        case 17: case 18: case 19: case 20: case 21: return &f[static_cast<std::size_t>(n - 12)];
        case 25: case 26: shiftedConsoleF = 1; return &f[static_cast<std::size_t>(n - 25)];
        case 28: case 29: shiftedConsoleF = 1; return &f[static_cast<std::size_t>(n - 26)];
        case 31: case 32: case 33: case 34: shiftedConsoleF = 1; return &f[static_cast<std::size_t>(n - 27)];
        default: return nullptr;
    }
}

// Shared by CSI and SS3 sequences, which end in the same letters for these keys; null means the
// letter names no key here.
const ModifiedKey* LetterKey(char c) {
    static const std::array<ModifiedKey, 4> f = {FKey(1), FKey(2), FKey(3), FKey(4)};
    switch (c) {
        case 'A': return &kUp;
        case 'B': return &kDown;
        case 'C': return &kRight;
        case 'D': return &kLeft;
        case 'H': return &kHome;
        case 'F': return &kEnd;
        case 'P': return &f[0];
        case 'Q': return &f[1];
        case 'R': return &f[2];
        case 'S': return &f[3];
        default: return nullptr;
    }
}

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

// The limit is tested after each digit, so ms is at most 10000 before the next multiplication and
// a long run of digits cannot overflow. A sign, blank or unit makes the whole setting fall back to
// the default.
int TInputParser::EscDelayFor(const char* setting) {
    if (!setting || !*setting) return kDefaultEscDelayMs;
    int ms = 0;
    for (const char* c = setting; *c; ++c) {
        if (*c < '0' || *c > '9') return kDefaultEscDelayMs;
        ms = ms * 10 + (*c - '0');
        if (ms > 10000) return kDefaultEscDelayMs;
    }
    return ms;
}

// A sequence of Esc alone is refused: ParseTerminfoKey runs before the other Esc handling and
// would match at the start of every escape sequence.
void TInputParser::AddKey(std::string sequence, std::uint16_t keyCode) {
    if (sequence.size() >= 2 && sequence[0] == '\x1b') extraKeys_.emplace_back(std::move(sequence), keyCode);
}

// All bytes of one call share nowMs, which Mouse uses to time double clicks.
void TInputParser::Feed(std::string_view bytes, std::uint32_t nowMs, std::vector<TEvent>& out) {
    now_ = nowMs;
    buffer_.append(bytes);
    pos_ = 0;
    while (pos_ < buffer_.size()) {
        if (ParseOne(out, false) == Result::NeedMore) break;
    }
    // Used bytes are removed after the loop, since pos_ and the parsers' string views refer to an
    // unchanged buffer_. An incomplete item stays at the front and is parsed again from its first
    // byte next time.
    buffer_.erase(0, pos_);
    pos_ = 0;
}

// The loop ends because a final ParseOne consumes something instead of asking for more. inPaste_
// is kept, so a paste that pauses longer than the Esc delay goes on as a paste.
void TInputParser::Flush(std::vector<TEvent>& out) {
    pos_ = 0;
    while (pos_ < buffer_.size()) ParseOne(out, true);
    buffer_.clear();
    pos_ = 0;
}

// The key code holds the scan code in the high byte and the character in the low byte.
void TInputParser::Char(std::uint8_t c, std::vector<TEvent>& out) {
    out.push_back(TEvent::Key(static_cast<std::uint16_t>(ScanCodeOfChar(c) << 8 | c)));
}

// Needs at least one unread byte at pos_. Done means that bytes were used up, not that an event
// was added: unknown sequences and dropped characters give none.
TInputParser::Result TInputParser::ParseOne(std::vector<TEvent>& out, bool final) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (inPaste_) {
        if (rest.starts_with(kPasteEnd)) {
            inPaste_ = false;
            pos_ += kPasteEnd.size();
            return Result::Done;
        }
        // The end marker may be split between two reads: after "ESC [ 2 0" the parser waits
        // instead of taking the bytes as pasted text.
        if (!final && kPasteEnd.starts_with(rest)) return Result::NeedMore;
    }
    const auto c = static_cast<std::uint8_t>(rest[0]);
    // Inside a paste an Esc falls through to the code below and is dropped, so a pasted "ESC [ A"
    // gives the characters [ and A, not the Up key.
    if (c == 0x1B && !inPaste_) return ParseEscape(out, final);
    if (c >= 0x80) {
        // Decoding advances a copy, so that pos_ stays put if the character is incomplete.
        std::size_t p = pos_;
        const auto cp = platform::DecodeUtf8(buffer_, p);
        if (!cp) {
            if (!final) return Result::NeedMore;
            pos_ = buffer_.size();  // a cut-off character at the end is dropped
            return Result::Done;
        }
        pos_ = p;
        if (const auto code = platform::UnicodeToCp437(*cp)) {
            // Codes below 0x20 are graphic characters in CP437 but would look like control keys in
            // an event, so they give none.
            if (*code >= 0x20) out.push_back(TEvent::Key(*code));
        } else {
            // Typed or pasted alike: the nearest form, as if its characters had been typed.
            for (const char c : platform::Cp437Transliterator().Nearest(*cp)) Char(static_cast<std::uint8_t>(c), out);
        }
        return Result::Done;
    }
    ++pos_;
    if (inPaste_) {
        // Each byte is replaced on its own, so a pasted CR LF becomes two blanks.
        if (c == '\r' || c == '\n' || c == '\t') {
            Char(' ', out);
        } else if (c >= 0x20 && c != 0x7F) {
            Char(c, out);
        }
        return Result::Done;
    }
    switch (c) {
        case '\r': out.push_back(TEvent::Key(kbEnter)); break;
        // Enter arrives as CR, which leaves LF to stand for Ctrl-Enter.
        case '\n': out.push_back(TEvent::Key(kbCtrlEnter, kbCtrlShift)); break;
        case '\t': out.push_back(TEvent::Key(kbTab)); break;
        case 0x7F:
        case 0x08: out.push_back(TEvent::Key(kbBack)); break;  // terminals send Backspace as either
        case 0x00: break;
        default:
            // The remaining control bytes are Ctrl with a letter, such as 0x01 for Ctrl-A. Esc
            // does not get here, as it went to ParseEscape.
            if (c < 0x20) {
                out.push_back(TEvent::Key(static_cast<std::uint16_t>(ScanCodeOfChar(c) << 8 | c), kbCtrlShift));
            } else {
                Char(c, out);
            }
            break;
    }
    return Result::Done;
}

TInputParser::Result TInputParser::ParseEscape(std::vector<TEvent>& out, bool final) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    // Comes first, so the terminal's own description overrides the built-in decoding.
    if (ParseTerminfoKey(rest, out)) return Result::Done;
    // Must precede ParseCsi, which would swallow the marker as an unknown "~" key. A marker cut
    // short does reach ParseCsi, which waits for its final byte.
    if (rest.starts_with(kPasteStart)) {
        pos_ += kPasteStart.size();
        inPaste_ = true;
        return Result::Done;
    }
    if (rest.size() == 1) {
        if (!final) return Result::NeedMore;
        ++pos_;
        out.push_back(TEvent::Key(kbEsc));
        return Result::Done;
    }
    if (rest[1] == '[') return ParseCsi(out, final);
    if (rest[1] == 'O') return ParseSs3(out, final);
    ParseAlt(out);
    return Result::Done;
}

// The first sequence in AddKey order that begins the input wins, so a short one added earlier
// hides a longer one that starts with it.
bool TInputParser::ParseTerminfoKey(std::string_view rest, std::vector<TEvent>& out) {
    for (const auto& [seq, code] : extraKeys_) {
        if (rest.starts_with(seq)) {
            pos_ += seq.size();
            out.push_back(TEvent::Key(code));
            return true;
        }
    }
    return false;
}

TInputParser::Result TInputParser::ParseSs3(std::vector<TEvent>& out, bool final) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (rest.size() < 3) {
        if (!final) return Result::NeedMore;
        pos_ += 2;
        out.push_back(TEvent::Key(kbAltO, kbAltShift));
        return Result::Done;
    }
    // The three bytes are used up even when the letter is unknown, so that it does not turn up as
    // typing.
    pos_ += 3;
    const char k = rest[2];
    if (const ModifiedKey* key = LetterKey(k)) {
        out.push_back(Modified(*key, 1));
    } else if (k == 'M') {
        out.push_back(TEvent::Key(kbEnter));
    } else if (k == 'k') {
        out.push_back(TEvent::Key(kbGrayPlus));
    } else if (k == 'm') {
        out.push_back(TEvent::Key(kbGrayMinus));
    }
    return Result::Done;
}

// Needs two unread bytes. ParseEscape has already taken [ and O as the second one.
void TInputParser::ParseAlt(std::vector<TEvent>& out) {
    const char second = buffer_[pos_ + 1];
    const auto c = static_cast<std::uint8_t>(second);
    if (c == 0x7F) {  // Esc before the Backspace key's DEL: Alt-Backspace
        pos_ += 2;
        out.push_back(TEvent::Key(kbAltBack, kbAltShift));
        return;
    }
    // Bytes from 0x80 up are included, so Esc before a UTF-8 character leaves that character whole
    // for the next ParseOne. ESC ESC [ A gives Esc, then Up.
    if (c == 0x1B || c < 0x20 || c >= 0x7F) {
        // Esc before a control or another Esc: a plain Esc; the next byte stands alone.
        ++pos_;
        out.push_back(TEvent::Key(kbEsc));
        return;
    }
    pos_ += 2;
    std::uint16_t code = AltCodeOfChar(second);
    if (second == '-') code = kbAltMinus;
    if (second == '=') code = kbAltEqual;
    if (second == ' ') code = kbAltSpace;
    // A character without an Alt code arrives as if typed alone, and the Esc is lost.
    if (code != 0) {
        out.push_back(TEvent::Key(code, kbAltShift));
    } else {
        Char(c, out);
    }
}

// At the delay just the Esc is consumed, and ParseOne then reads the rest as characters: "ESC [ 1"
// gives Esc, [ and 1.
TInputParser::Result TInputParser::ParseCsi(std::vector<TEvent>& out, bool final) {
    if (ParseCsiSequence(out) == Result::NeedMore) {
        if (!final) return Result::NeedMore;
        // An unfinished sequence at the delay: Esc, then the rest as typed.
        ++pos_;
        out.push_back(TEvent::Key(kbEsc));
    }
    return Result::Done;
}

TInputParser::Result TInputParser::ParseCsiSequence(std::vector<TEvent>& out) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    // Linux console F1-F5: ESC [ [ A..E
    if (rest.size() >= 3 && rest[2] == '[') {
        if (rest.size() < 4) return Result::NeedMore;
        pos_ += 4;
        if (rest[3] >= 'A' && rest[3] <= 'E') out.push_back(Modified(FKey(rest[3] - 'A' + 1), 1));
        return Result::Done;
    }
    // Must come before the parameter scan, where M would count as the final byte and the three
    // mouse bytes after it would be read as typing.
    if (rest.size() >= 3 && rest[2] == 'M') return X10Mouse(out);
    std::size_t i = 2;
    const bool sgrMouse = rest.size() > 2 && rest[2] == '<';
    if (sgrMouse) ++i;
    // Starts with one zero, so params[0] exists even without parameters: "ESC [ A" gives {0} and
    // "ESC [ 1 ; 5 C" gives {1, 5}, Ctrl-Right.
    std::vector<int> params{0};
    for (; i < rest.size(); ++i) {
        const char ch = rest[i];
        if (ch >= '0' && ch <= '9') {
            // The cap keeps a long run of digits from overflowing int.
            params.back() = std::min(params.back() * 10 + (ch - '0'), 100000);
        } else if (ch == ';') {
            params.push_back(0);
        } else if (ch >= 0x40 && ch <= 0x7E) {
            break;
        } else if (ch < 0x20 || ch > 0x3F) {
            // Not a sequence: drop the Esc and the bracket.
            pos_ += 2;
            // The parameters read so far and the offending byte stay in the buffer: "ESC [ 1"
            // followed by CR gives 1 and Enter.
            return Result::Done;
        }
    }
    if (i >= rest.size()) return Result::NeedMore;
    const char final = rest[i];
    pos_ += i + 1;
    if (sgrMouse) {
        SgrMouse(params, final, out);
    } else {
        CsiKey(params, final, out);
    }
    return Result::Done;
}

void TInputParser::SgrMouse(const std::vector<int>& params, char final, std::vector<TEvent>& out) {
    // Reports count cells from 1 and events from 0: "ESC [ < 0 ; 10 ; 5 M" is a left press at x 9,
    // y 4.
    if ((final == 'M' || final == 'm') && params.size() == 3) {
        Mouse(params[0], params[1] - 1, params[2] - 1, final == 'm', out);
    }
}

TInputParser::Result TInputParser::X10Mouse(std::vector<TEvent>& out) {
    const std::string_view rest = std::string_view(buffer_).substr(pos_);
    if (rest.size() < 6) return Result::NeedMore;
    pos_ += 6;
    // The cast keeps bytes above 0x7F positive where char is signed.
    const auto value = [&](std::size_t i) { return static_cast<std::uint8_t>(rest[i]) - 32; };
    // A button byte of 35 gives 3, a release. 67 gives 35, where bit 32 marks motion without a
    // button, so it must not count as one.
    const int b = value(3);
    // Button number 3 is a release, of whichever button was held.
    Mouse(b, value(4) - 1, value(5) - 1, (b & 3) == 3 && !(b & (32 | 64)), out);
    return Result::Done;
}

void TInputParser::CsiKey(const std::vector<int>& params, char final, std::vector<TEvent>& out) {
    const int mod = params.size() >= 2 ? params[1] : 1;
    if (final == '~') {
        int consoleShift = 0;
        if (const ModifiedKey* key = TildeKey(params[0], consoleShift)) {
            // Parameter 2 is Shift in the xterm numbering; the console puts Shift in the key
            // number instead of a parameter.
            out.push_back(Modified(*key, consoleShift ? 2 : mod));
        }
    } else if (final == 'Z') {
        out.push_back(TEvent::Key(kbShiftTab, kbShift));
    } else if (const ModifiedKey* key = LetterKey(final)) {
        out.push_back(Modified(*key, mod));
    }
}

// Bits 0 and 1 of b name the button, 32 marks motion and 64 the wheel. Other bits, such as those
// for keyboard modifiers, are ignored, so 16 is still a left press.
void TInputParser::Mouse(int b, int x, int y, bool release, std::vector<TEvent>& out) {
    const TPoint where{std::max(0, x), std::max(0, y)};
    const int button = b & 3;
    const std::uint8_t mask = button == 0 ? mbLeftButton : button == 1 ? mbMiddleButton : button == 2 ? mbRightButton : 0;
    if (b & 64) {
        TEvent e = TEvent::Mouse(evMouseWheel, where, held_);
        // 64 gives -1 and 65 gives 1. The wheel leaves held_ alone, as it has no release.
        e.mouse.wheel = button == 0 ? -1 : 1;
        out.push_back(e);
    } else if (release) {
        const std::uint8_t released = mask != 0 ? mask : held_;  // an X10 release names no button
        held_ &= static_cast<std::uint8_t>(~released);
        out.push_back(TEvent::Mouse(evMouseUp, where, released));
    } else if (b & 32) {
        out.push_back(TEvent::Mouse(evMouseMove, where, held_));
    } else if (mask != 0) {
        // The unsigned difference stays right when the millisecond clock wraps. Presses at 1000,
        // 1300 and 1500 on one cell give single, double, single: the double click sets
        // lastPressButton_ to 0, which matches no mask.
        const bool dbl = mask == lastPressButton_ && where == lastPressAt_ && now_ - lastPressMs_ <= kDoubleClickMs;
        held_ |= mask;
        out.push_back(TEvent::Mouse(evMouseDown, where, mask, dbl));
        // A double click ends the pair: a third press starts a new one.
        lastPressButton_ = dbl ? 0 : mask;
        lastPressAt_ = where;
        lastPressMs_ = now_;
    }
}
