// THelpFile: the help file, topics keyed by help context. A topic has a title and a
// list of blocks: a paragraph (wrapped to the window's width), a verbatim line (shown
// as written) or a blank line. Cross-references are spans of a block's text that lead
// to another context. Text is CP437.
// File layout (little-endian): "OHLP", u16 version 1, u16 topic count; per topic:
// u16 context count, the contexts (u16 each), u8 title length, the title, u16 block
// count; per block: u8 kind (0 paragraph, 1 verbatim, 2 blank), u16 text length, the
// text, u16 reference count, per reference u16 offset, u16 length, u16 target context.
// Load checks every count, length, offset and target and refuses duplicate contexts
// and trailing bytes: a damaged file gives null and a message, never a wrong topic.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct THelpRef {
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
    std::uint16_t target = 0;
};

enum class THelpBlockKind : std::uint8_t { Paragraph = 0, Verbatim = 1, Blank = 2 };

struct THelpBlock {
    THelpBlockKind kind = THelpBlockKind::Paragraph;
    std::string text;
    std::vector<THelpRef> refs;
};

struct THelpTopic {
    std::vector<std::uint16_t> contexts;
    std::string title;
    std::vector<THelpBlock> blocks;
};

class THelpFile {
public:
    std::vector<THelpTopic> topics;

    // The topic of a context, or null.
    const THelpTopic* Topic(std::uint16_t context) const;
    std::string Serialize() const;
    static std::unique_ptr<THelpFile> Load(std::string_view bytes, std::string* error);
    static std::unique_ptr<THelpFile> Open(const std::string& path, std::string* error);
};
