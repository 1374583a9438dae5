/*
 * Translates a line-based source of menus, status lines and string lists into resource bytes: a
 * magic, a count, then for each resource its name, kind byte, payload size and payload. Run takes
 * one statement at a time and hands a block to the body method of its kind, which reads up to the
 * matching "end". They all share tokens_, which holds just the current line, so whatever is needed
 * later must be copied before the next line is read. An error anywhere is thrown as a Failure and
 * becomes the result's message in Compile.
 */
#include "rescomp/compiler.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "framework/byte_stream.h"
#include "framework/commands.h"
#include "framework/keys.h"
#include "framework/resource.h"
#include "platform/codepage.h"
#include "session/commands.h"

namespace rescomp {
namespace {

// A word or a quoted text. The flag keeps a quoted "end" from closing a block, and the text stays
// UTF-8 until Cp437() converts it.
struct Token {
    std::string text;
    bool quoted = false;
};

// Carries a finished message out of nested body methods in one step, so they need no error
// returns.
class Failure {
public:
    std::string message;
};


// Good for one Run: line_ only moves forward, and "command" statements add to commands_.
class Compiler {
public:
    explicit Compiler(std::string_view source) {
        std::size_t start = 0;
        // With "<=" the piece after the last newline counts as a line too, even if empty: "a\n"
        // gives "a" and "".
        while (start <= source.size()) {
            std::size_t end = source.find('\n', start);
            if (end == std::string_view::npos) end = source.size();
            lines_.push_back(source.substr(start, end - start));
            start = end + 1;
        }
        commands_ = {{"cmQuit", cmQuit},       {"cmMenu", cmMenu},   {"cmClose", cmClose},
                     {"cmZoom", cmZoom},       {"cmResize", cmResize}, {"cmNext", cmNext},
                     {"cmPrev", cmPrev},       {"cmHelp", cmHelp},   {"cmOK", cmOK},
                     {"cmCancel", cmCancel},   {"cmYes", cmYes},     {"cmNo", cmNo},
                     {"cmDefault", cmDefault}, {"cmDosShell", cmDosShell}};
        // Entered after the framework's commands, so a program command of the same name would
        // replace the earlier number.
        for (const session::ProgramCommand& command : session::kProgramCommands) {
            commands_[std::string(command.name)] = command.number;
        }
    }

    Result Run() {
        Result r;
        std::string entries;
        unsigned count = 0;
        std::map<std::string, bool> names;
        while (Next()) {
            // This refers into tokens_, which the body methods overwrite, so the kind is settled
            // and the name copied before a body is read.
            const std::string& word = Word(0);
            if (word == "command") {
                Expect(3);
                // Takes effect from here on: items above this line cannot use the name, and a
                // repeated name gets the new number.
                commands_[Word(1)] = Number(tokens_[2]);
                continue;
            }
            std::optional<TResourceKind> kind;
            std::string payload;
            if (word == "menubar") {
                kind = TResourceKind::Menu;
            } else if (word == "statusline") {
                kind = TResourceKind::StatusLine;
            } else if (word == "strings") {
                kind = TResourceKind::StringList;
            } else {
                Fail("unknown statement \"" + word + "\"");
            }
            Expect(2);
            const std::string name = Word(1);
            // One set of names serves all kinds, so a menu and a status line cannot share one. The
            // lookup itself adds the name as false.
            if (names[name]) Fail("resource " + name + " is defined twice");
            names[name] = true;
            if (*kind == TResourceKind::Menu) payload = MenuBody(0);
            if (*kind == TResourceKind::StatusLine) payload = StatusBody();
            if (*kind == TResourceKind::StringList) payload = StringsBody();
            entries += Str(Cp437(name));
            entries += static_cast<char>(*kind);
            // The size stands before the payload, so the next entry can be found without decoding
            // this one.
            PutU32(entries, static_cast<std::uint32_t>(payload.size()));
            entries += payload;
            ++count;
        }
        r.bytes = std::string(kResourceMagic);
        PutU16(r.bytes, count);
        r.bytes += entries;
        r.ok = true;
        return r;
    }

    int LineNumber() const { return static_cast<int>(line_); }

private:
    // Next() has already moved line_ past the line it read, so the index serves as a line number
    // from 1: while the first line is handled, line_ is 1.
    [[noreturn]] void Fail(const std::string& message) const {
        throw Failure{"line " + std::to_string(line_) + ": " + message};
    }

    // Reads the next statement line into tokens_; false at the end of the text.
    bool Next() {
        while (line_ < lines_.size()) {
            std::string_view l = lines_[line_++];
            tokens_ = Tokenize(l);
            // Blank lines and comment lines yield no tokens and are skipped, inside blocks as
            // well; callers can rely on tokens_[0].
            if (!tokens_.empty()) return true;
        }
        return false;
    }

    // Reads the next line of a block; false when it is the block's closing "end".
    bool NextInBlock() {
        // At the end of the text line_ equals the number of lines, so this message names the last
        // line, not the one that opened the block.
        if (!Next()) Fail("missing \"end\"");
        if (tokens_[0].quoted || tokens_[0].text != "end") return true;
        Expect(1);
        return false;
    }

    // Splits a line into words and quoted texts. A word runs to the next blank, so a quote inside
    // it is an ordinary character, while a closing quote ends its token even without a blank: "a"b
    // gives two tokens.
    std::vector<Token> Tokenize(std::string_view l) const {
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < l.size()) {
            const char c = l[i];
            // Counting the carriage return as a blank lets sources with CRLF line ends through.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#' && tokens.empty()) {
                break;
            } else if (c == '"') {
                Token t{"", true};
                ++i;
                bool closed = false;
                while (i < l.size()) {
                    char d = l[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\' && i < l.size()) {
                        d = l[i++];
                        // Exactly two hex digits are needed. With fewer than two characters left
                        // on the line, the x falls through to the unknown escape error below.
                        if (d == 'x' && i + 2 <= l.size()) {
                            unsigned v = 0;
                            const auto res = std::from_chars(l.data() + i, l.data() + i + 2, v, 16);
                            if (res.ec != std::errc() || res.ptr != l.data() + i + 2) Fail("bad \\x escape");
                            i += 2;
                            // The byte must bypass the UTF-8 decoding: \xB3 is stored as 01 B3,
                            // and Cp437() drops the 01 and copies B3 as it is.
                            t.text += '\x01';  // marks a raw byte for Cp437()
                            t.text += static_cast<char>(v);
                            continue;
                        }
                        if (d != '"' && d != '\\') Fail(std::string("unknown escape \\") + d);
                    }
                    t.text += d;
                }
                if (!closed) Fail("text without its closing quote");
                tokens.push_back(std::move(t));
            } else {
                Token t;
                while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r') t.text += l[i++];
                tokens.push_back(std::move(t));
            }
        }
        return tokens;
    }

    // The reference is good only until the next line is read.
    const std::string& Word(std::size_t i) const {
        if (i >= tokens_.size() || tokens_[i].quoted) Fail("a word was expected");
        return tokens_[i].text;
    }
    std::string Text(std::size_t i) const {
        if (i >= tokens_.size() || !tokens_[i].quoted) Fail("a quoted text was expected");
        return Cp437(tokens_[i].text);
    }
    void Expect(std::size_t n) const {
        if (tokens_.size() != n) Fail("wrong number of words");
    }

    // Converts UTF-8 to code page 437 and copies marked raw bytes unchanged. DecodeUtf8 moves pos
    // on by the character it read.
    std::string Cp437(std::string_view utf8) const {
        std::string out;
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            if (utf8[pos] == '\x01' && pos + 1 < utf8.size()) {
                out += utf8[pos + 1];
                pos += 2;
                continue;
            }
            const auto cp = platform::DecodeUtf8(utf8, pos);
            const auto code = cp ? platform::UnicodeToCp437(*cp) : std::nullopt;
            if (!code) Fail("a character with no code page 437 form");
            out += static_cast<char>(*code);
        }
        // Str() stores the length in one byte. The limit is on converted bytes, so an é counts
        // once although it takes two bytes in UTF-8.
        if (out.size() > 255) Fail("text longer than 255 characters");
        return out;
    }

    // Length byte, then the characters; an empty text is a single zero byte. The argument must
    // have passed through Cp437(), which keeps it within 255.
    static std::string Str(const std::string& s) { return static_cast<char>(s.size()) + s; }

    // Takes decimal or 0x hexadecimal, so "0x1F" gives 31. The whole word must be used up: "12a",
    // "-1" and a bare "0x" fail. The upper limit is what PutU16 can store.
    unsigned Number(const Token& t) const {
        std::string_view s = t.text;
        int base = 10;
        if (s.starts_with("0x") || s.starts_with("0X")) {
            s.remove_prefix(2);
            base = 16;
        }
        unsigned v = 0;
        const auto res = std::from_chars(s.data(), s.data() + s.size(), v, base);
        if (t.quoted || s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size() || v > 0xFFFF) {
            Fail("\"" + t.text + "\" is no number from 0 to 65535");
        }
        return v;
    }

    // A word that starts with a digit is read as a number and never looked up as a name.
    unsigned Command(const Token& t) const {
        if (!t.quoted && !t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0]))) return Number(t);
        const auto it = commands_.find(t.text);
        if (t.quoted || it == commands_.end()) Fail("unknown command \"" + t.text + "\"");
        return it->second;
    }

    // Dashes and case do not matter in key names: "Alt-X" is looked up as "ALTX". An unquoted word
    // starting with a digit is a raw key code instead.
    unsigned Key(const Token& t) const {
        if (!t.quoted && !t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0]))) return Number(t);
        std::string name;
        for (char c : t.text) {
            if (c != '-') name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (const auto code = KeyCodeByName(name)) return *code;
        Fail("unknown key \"" + t.text + "\"");
    }

    // Options after the fixed words of an item: key, help, text, disabled, or a command.
    struct ItemOptions {
        std::optional<unsigned> command;
        unsigned key = 0, help = 0;
        std::string keyText;
        // Kept optional so that text "" can be told from no text at all; MenuBody falls back to
        // the key's name only in the latter case.
        std::optional<std::string> text;
        bool disabled = false;
    };
    // Reads the options in any order, from token number from to the end of the line; if one is
    // repeated, the last counts.
    ItemOptions Options(std::size_t from, bool allowCommand) const {
        ItemOptions o;
        for (std::size_t i = from; i < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            // Moves i on to the value, so the loop goes on behind it; t still refers to the option
            // word.
            auto arg = [&]() -> const Token& {
                if (i + 1 >= tokens_.size()) Fail("\"" + t.text + "\" needs a value");
                return tokens_[++i];
            };
            if (t.quoted) Fail("unexpected text");
            if (t.text == "key") {
                const Token& k = arg();
                o.key = Key(k);
                o.keyText = k.text;
            } else if (t.text == "help") {
                o.help = Number(arg());
            } else if (t.text == "text") {
                const Token& x = arg();
                if (!x.quoted) Fail("\"text\" needs a quoted text");
                o.text = Cp437(x.text);
            } else if (t.text == "disabled") {
                // The option words are tested first, so a command named like one of them cannot be
                // given by name here. A second command falls through to the error.
                o.disabled = true;
            } else if (allowCommand && !o.command) {
                o.command = Command(t);
            } else {
                Fail("unexpected \"" + t.text + "\"");
            }
        }
        return o;
    }

    // Reads entries up to this menu's "end" and returns their count followed by their bytes. A
    // submenu counts as one entry here, and its own count and entries follow directly after its
    // header. The menu bar is depth 0.
    std::string MenuBody(int depth) {
        if (depth > kMaxMenuDepth) Fail("submenus nested too deep");
        std::string items;
        unsigned n = 0;
        while (NextInBlock()) {
            const std::string& w = Word(0);
            ++n;
            if (w == "separator") {
                Expect(1);
                items += '\x01';
            } else if (w == "item") {
                const std::string name = Text(1);
                const ItemOptions o = Options(2, true);
                if (!o.command) Fail("an item needs a command");
                // Added as a char, since a string literal holding just a zero would add nothing.
                // The type byte is 0 for an item, 1 for a separator, 2 for a submenu.
                items += '\x00';
                items += Str(name);
                PutU16(items, *o.command);
                PutU16(items, o.key);
                PutU16(items, o.help);
                // Without an explicit text the key is shown as the source spells it, so "Alt-X"
                // keeps its dash and case; with neither, the text is empty.
                items += Str(o.text ? *o.text : Cp437(o.keyText));
                items += static_cast<char>(o.disabled ? 1 : 0);
            } else if (w == "submenu") {
                const std::string name = Text(1);
                const ItemOptions o = Options(2, false);
                items += '\x02';
                items += Str(name);
                PutU16(items, o.help);
                items += static_cast<char>(o.disabled ? 1 : 0);
                // The nested call consumes lines up to the submenu's "end" and replaces tokens_,
                // so everything from the submenu's own line is written before it.
                items += MenuBody(depth + 1);
            } else {
                Fail("\"" + w + "\" in a menu: item, separator, submenu or end expected");
            }
        }
        // The count goes first but is known only now, hence the separate buffer for the entries.
        std::string out;
        PutU16(out, n);
        return out + items;
    }

    // Two block levels: the outer loop reads ranges, the inner one the items of a range, each up
    // to its own "end".
    std::string StatusBody() {
        std::string defs;
        unsigned n = 0;
        while (NextInBlock()) {
            const std::string& w = Word(0);
            if (w != "range") Fail("\"range\" or \"end\" expected");
            Expect(3);
            // Both bounds are read before the inner loop replaces tokens_. Equal bounds are
            // allowed and cover a single context.
            const unsigned lo = Number(tokens_[1]);
            const unsigned hi = Number(tokens_[2]);
            if (lo > hi) Fail("a range from a higher to a lower context");
            std::string items;
            unsigned m = 0;
            while (NextInBlock()) {
                const std::string& iw = Word(0);
                std::string text;
                ItemOptions o;
                if (iw == "item") {
                    text = Text(1);
                    o = Options(2, true);
                } else if (iw == "key") {
                    // This form leaves the text empty, so the entry binds a key to a command
                    // without a label.
                    if (tokens_.size() != 3) Fail("key KEY COMMAND expected");
                    o.key = Key(tokens_[1]);
                    o.command = Command(tokens_[2]);
                } else {
                    Fail("\"item\", \"key\" or \"end\" expected");
                }
                items += Str(text);
                PutU16(items, o.key);
                // Unlike a menu item, a status item may lack a command; it is written as 0.
                PutU16(items, o.command.value_or(0));
                ++m;
            }
            PutU16(defs, lo);
            PutU16(defs, hi);
            PutU16(defs, m);
            defs += items;
            ++n;
        }
        std::string out;
        PutU16(out, n);
        return out + defs;
    }

    std::string StringsBody() {
        std::string entries;
        unsigned n = 0;
        std::map<unsigned, bool> seen;
        while (NextInBlock()) {
            Expect(2);
            const unsigned key = Number(tokens_[0]);
            // Keys are compared as numbers, so 16 and 0x10 count as the same key.
            if (seen[key]) Fail("key " + std::to_string(key) + " appears twice");
            seen[key] = true;
            PutU16(entries, key);
            entries += Str(Text(1));
            ++n;
        }
        std::string out;
        PutU16(out, n);
        return out + entries;
    }

    // Views into the caller's source, which must outlive this object.
    std::vector<std::string_view> lines_;
    std::size_t line_ = 0;
    std::vector<Token> tokens_;
    std::map<std::string, unsigned> commands_;
};

}  // namespace

// On failure the bytes gathered so far are lost with Run's own Result, and the caller gets a fresh
// one with just the message. Exceptions other than Failure pass through.
Result Compile(std::string_view utf8Source) {
    Compiler c(utf8Source);
    try {
        return c.Run();
    } catch (const Failure& f) {
        Result r;
        r.error = f.message;
        return r;
    }
}

}  // namespace rescomp
