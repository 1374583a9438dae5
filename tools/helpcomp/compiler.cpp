/*
 * Turns help source text into topics in a single pass over the files, line by line. A line opens a
 * topic, ends a paragraph, becomes a block of its own or joins the paragraph being gathered;
 * inline references are cut out when a block is finished. Contexts and references pile up across
 * all files, so references can be checked only after the last file. A failing step stores its
 * message and returns false, which ends the run.
 */
#include "helpcomp/compiler.h"

#include <charconv>
#include <map>

#include "platform/codepage.h"

namespace helpcomp {

namespace {

struct PendingRef {
    std::uint16_t target;
    std::string where;
};

class Compiler {
public:
    Compiler(THelpFile* out, std::string* error) : out_(out), error_(error) {}

    bool Run(const std::vector<Source>& sources) {
        for (const Source& s : sources) {
            if (!File(s)) return false;
        }
        // Waiting until every file is read lets a reference point forward or into a later file.
        for (const PendingRef& r : refs_) {
            if (!contexts_.count(r.target)) return Fail(r.where, "cross-reference to context " + std::to_string(r.target) + ", which no topic has");
        }
        return true;
    }

private:
    // Null until the file's first valid .topic line. The pointer goes into a vector that may move
    // its elements when a topic is added, so it must not be held across Topic().
    THelpTopic* Current() { return inTopic_ ? &out_->topics.back() : nullptr; }

    bool Fail(const std::string& where, const std::string& why) {
        *error_ = where + ": " + why;
        return false;
    }

    bool File(const Source& s) {
        std::size_t pos = 0;
        int lineNo = 0;
        // A topic does not carry over into the next file, which needs a .topic line of its own.
        inTopic_ = false;
        // With <=, text ending in a newline yields one more, empty line: "a\n" is read as "a" and
        // "". That line merely ends the paragraph.
        while (pos <= s.text.size()) {
            std::size_t end = s.text.find('\n', pos);
            if (end == std::string::npos) end = s.text.size();
            std::string line = s.text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            const std::string where = s.name + ":" + std::to_string(lineNo);
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
            if (!Line(line, where)) return false;
        }
        return EndParagraph() && TrimBlanks();
    }

    bool Line(const std::string& utf8, const std::string& where) {
        // Tested before decoding, so a comment may hold bytes that would fail below. It does not
        // split the paragraph around it, and an indented "#" is ordinary text.
        if (!utf8.empty() && utf8[0] == '#') return true;
        std::string line;
        std::size_t at = 0;
        while (at < utf8.size()) {
            // The call moves at past the character it read. U+FFFD counts as a decoding failure,
            // even when the source spells it out.
            const auto cp = platform::DecodeUtf8(utf8, at);
            const auto c = cp && *cp != U'\uFFFD' ? platform::UnicodeToCp437(*cp) : std::nullopt;
            if (!c) return Fail(where, "bad UTF-8 or a character that code page 437 does not have");
            line += static_cast<char>(*c);
        }
        if (line.rfind(".topic", 0) == 0) return Topic(line, where);
        if (line.empty()) {
            if (!EndParagraph()) return false;
            // Runs of empty lines collapse into one Blank block, and none is added before a
            // topic's first block.
            if (Current() && !Current()->blocks.empty() && Current()->blocks.back().kind != THelpBlockKind::Blank) {
                Current()->blocks.push_back({THelpBlockKind::Blank, {}, {}});
            }
            return true;
        }
        if (!Current()) return Fail(where, "text before the first .topic line");
        // Each indented line is its own block, so a reference in it must close on the same line.
        if (line[0] == ' ' || line[0] == '\t') {
            if (!EndParagraph()) return false;
            THelpBlock block{THelpBlockKind::Verbatim, {}, {}};
            if (!Parse(line, where, &block)) return false;
            Current()->blocks.push_back(std::move(block));
            return true;
        }
        // An error in a joined paragraph is reported at its first line, whichever line holds the
        // mistake.
        if (paragraph_.empty()) {
            paragraphWhere_ = where;
        } else {
            paragraph_ += ' ';
        }
        paragraph_ += line;
        return true;
    }

    bool Topic(const std::string& line, const std::string& where) {
        // This must come before the new topic is added, because Current() would then hand the old
        // topic's last paragraph to the new one.
        if (!EndParagraph() || !TrimBlanks()) return false;
        std::size_t p = 6;
        // Index 6 is just past ".topic", so ".topics 5" fails here instead of passing as text.
        if (p >= line.size() || line[p] != ' ') return Fail(where, ".topic needs its context numbers");
        while (p < line.size() && line[p] == ' ') ++p;
        std::size_t numbersEnd = line.find(' ', p);
        if (numbersEnd == std::string::npos) numbersEnd = line.size();
        THelpTopic topic;
        std::string_view numbers(line.data() + p, numbersEnd - p);
        while (true) {
            const std::size_t comma = numbers.find(',');
            const std::string_view one = numbers.substr(0, comma);
            unsigned value = 0;
            const auto [ptr, ec] = std::from_chars(one.data(), one.data() + one.size(), value);
            // The whole piece must be digits up to 65535. "1075,,1076" and "1075, 1076 Title" both
            // fail on an empty piece, since the list ends at the first space.
            if (one.empty() || ec != std::errc() || ptr != one.data() + one.size() || value > 0xFFFF) {
                return Fail(where, "bad help context \"" + std::string(one) + "\"");
            }
            const auto ctx = static_cast<std::uint16_t>(value);
            // emplace keeps the earlier entry, whose place goes into the message; a number
            // repeated within one line is caught too.
            const auto [it, fresh] = contexts_.emplace(ctx, where);
            if (!fresh) return Fail(where, "help context " + std::to_string(ctx) + " already has a topic at " + it->second);
            topic.contexts.push_back(ctx);
            if (comma == std::string_view::npos) break;
            numbers.remove_prefix(comma + 1);
        }
        std::size_t t = numbersEnd;
        while (t < line.size() && line[t] == ' ') ++t;
        topic.title = line.substr(t);
        if (topic.title.size() > 255) return Fail(where, "a title longer than 255 characters");
        out_->topics.push_back(std::move(topic));
        inTopic_ = true;
        return true;
    }

    // Turns "{shown:123}" into the shown text and a reference.
    bool Parse(const std::string& text, const std::string& where, THelpBlock* block) {
        std::string shown;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '}') return Fail(where, "a \"}\" without \"{\"");
            if (text[i] != '{') {
                shown += text[i++];
                continue;
            }
            const std::size_t close = text.find('}', i);
            if (close == std::string::npos) return Fail(where, "a cross-reference without \"}\"");
            const std::string inner = text.substr(i + 1, close - i - 1);
            // The last colon splits, so the shown text may itself contain colons.
            const std::size_t colon = inner.rfind(':');
            unsigned value = 0;
            const char* first = inner.data() + (colon == std::string::npos ? 0 : colon + 1);
            const char* last = inner.data() + inner.size();
            const auto [ptr, ec] = std::from_chars(first, last, value);
            if (colon == std::string::npos || colon == 0 || first == last || ec != std::errc() || ptr != last ||
                value > 0xFFFF || inner.find('{') != std::string::npos) {
                return Fail(where, "a malformed cross-reference \"{" + inner + "}\"");
            }
            // Offset and length are stored in 16 bits, so this has to precede the casts. "See
            // {Roses:1076} now" gives offset 4, length 5, context 1076 and the text "See Roses
            // now".
            if (shown.size() + colon > 0xFFFF) return Fail(where, "a paragraph too long");
            block->refs.push_back({static_cast<std::uint16_t>(shown.size()), static_cast<std::uint16_t>(colon),
                                   static_cast<std::uint16_t>(value)});
            refs_.push_back({static_cast<std::uint16_t>(value), where});
            shown += inner.substr(0, colon);
            i = close + 1;
        }
        if (shown.size() > 0xFFFF) return Fail(where, "a paragraph too long");
        block->text = std::move(shown);
        return true;
    }

    // Paragraph text is gathered only while a topic is open, so Current() is not null once
    // paragraph_ is non-empty.
    bool EndParagraph() {
        if (paragraph_.empty()) return true;
        THelpBlock block{THelpBlockKind::Paragraph, {}, {}};
        const bool ok = Parse(paragraph_, paragraphWhere_, &block);
        paragraph_.clear();
        if (!ok) return false;
        Current()->blocks.push_back(std::move(block));
        return true;
    }

    // A topic neither begins nor ends with blank lines.
    bool TrimBlanks() {
        if (Current()) {
            auto& b = Current()->blocks;
            while (!b.empty() && b.back().kind == THelpBlockKind::Blank) b.pop_back();
        }
        // The constant result lets callers chain this with EndParagraph().
        return true;
    }

    THelpFile* out_;
    std::string* error_;
    bool inTopic_ = false;
    std::string paragraph_;
    std::string paragraphWhere_;
    // Context number to the "file:line" of its .topic line, shared by all files of the run.
    std::map<std::uint16_t, std::string> contexts_;
    std::vector<PendingRef> refs_;
};

}  // namespace

// On failure, topics finished before the error remain in out, so callers should use it only when
// the result is true.
bool Compile(const std::vector<Source>& sources, THelpFile* out, std::string* error) {
    out->topics.clear();
    Compiler c(out, error);
    return c.Run(sources);
}

}  // namespace helpcomp
