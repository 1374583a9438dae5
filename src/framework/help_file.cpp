/*
 * Turns a set of help topics into one byte string and back, and finds a topic by its context
 * number. Serialize and Load walk the same nesting of topics, blocks and references in the same
 * field order, so a change to one needs the matching change in the other. Open reads the file and
 * hands its bytes to Load, which returns the object it builds only after the last check has
 * passed.
 */
#include "framework/help_file.h"

#include <set>

#include "framework/byte_stream.h"
#include "platform/file.h"

namespace {

constexpr std::string_view kMagic = "OHLP";
constexpr std::uint16_t kVersion = 1;

}  // namespace

// Scans the topics in order, and the first one that lists the context wins. The pointer leads into
// the topics vector, so adding or removing topics can invalidate it.
const THelpTopic* THelpFile::Topic(std::uint16_t context) const {
    for (const THelpTopic& t : topics) {
        for (std::uint16_t c : t.contexts) {
            if (c == context) return &t;
        }
    }
    return nullptr;
}

std::string THelpFile::Serialize() const {
    std::string out(kMagic);
    PutU16(out, kVersion);
    PutU16(out, static_cast<std::uint16_t>(topics.size()));
    for (const THelpTopic& t : topics) {
        PutU16(out, static_cast<std::uint16_t>(t.contexts.size()));
        for (std::uint16_t c : t.contexts) PutU16(out, c);
        out += static_cast<char>(t.title.size());
        out += t.title;
        PutU16(out, static_cast<std::uint16_t>(t.blocks.size()));
        for (const THelpBlock& b : t.blocks) {
            out += static_cast<char>(b.kind);
            PutU16(out, static_cast<std::uint16_t>(b.text.size()));
            out += b.text;
            PutU16(out, static_cast<std::uint16_t>(b.refs.size()));
            for (const THelpRef& r : b.refs) {
                PutU16(out, r.offset);
                PutU16(out, r.length);
                PutU16(out, r.target);
            }
        }
    }
    return out;
}

std::unique_ptr<THelpFile> THelpFile::Load(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = std::string("damaged help file: ") + why;
        return nullptr;
    };
    ByteReader in(bytes);
    if (in.Bytes(kMagic.size()) != kMagic) return fail("not a help file");
    if (in.U16() != kVersion) return fail("unknown version");
    auto file = std::make_unique<THelpFile>();
    const std::uint16_t topicCount = in.U16();
    // Gathers the contexts of the whole file, both to refuse a number used twice and to look up
    // reference targets at the end.
    std::set<std::uint16_t> contexts;
    for (std::uint16_t t = 0; t < topicCount && in.ok(); ++t) {
        THelpTopic topic;
        const std::uint16_t n = in.U16();
        if (n == 0) return fail("a topic without context");
        for (std::uint16_t i = 0; i < n && in.ok(); ++i) {
            const std::uint16_t c = in.U16();
            if (!contexts.insert(c).second) return fail("a context given twice");
            topic.contexts.push_back(c);
        }
        topic.title = in.Bytes(in.U8());
        const std::uint16_t blocks = in.U16();
        for (std::uint16_t b = 0; b < blocks && in.ok(); ++b) {
            THelpBlock block;
            const std::uint8_t kind = in.U8();
            if (kind > static_cast<std::uint8_t>(THelpBlockKind::Blank)) return fail("an unknown block kind");
            block.kind = static_cast<THelpBlockKind>(kind);
            block.text = in.Bytes(in.U16());
            const std::uint16_t refs = in.U16();
            for (std::uint16_t r = 0; r < refs && in.ok(); ++r) {
                // The braces make the three reads run left to right, matching offset, length,
                // target in the file; ordinary call arguments would not promise that order.
                THelpRef ref{in.U16(), in.U16(), in.U16()};
                // A span may end exactly where the text ends: with 10 characters, offset 8 and
                // length 2 pass, while length 3 gives 11 and is refused.
                if (ref.length == 0 || ref.offset + std::size_t{ref.length} > block.text.size()) {
                    return fail("a cross-reference outside its text");
                }
                block.refs.push_back(ref);
            }
            topic.blocks.push_back(std::move(block));
        }
        file->topics.push_back(std::move(topic));
    }
    if (!in.ok()) return fail("cut short");
    if (!in.AtEnd()) return fail("bytes after the last topic");
    // Targets can be checked only now, because a reference may point to a topic that comes later
    // in the file.
    for (const THelpTopic& t : file->topics) {
        for (const THelpBlock& b : t.blocks) {
            for (const THelpRef& r : b.refs) {
                if (!contexts.count(r.target)) return fail("a cross-reference to a missing topic");
            }
        }
    }
    return file;
}

std::unique_ptr<THelpFile> THelpFile::Open(const std::string& path, std::string* error) {
    std::string bytes;
    if (platform::ReadWholeFile(path, &bytes) != 0) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    return Load(bytes, error);
}
