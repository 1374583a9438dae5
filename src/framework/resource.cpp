/*
 * Turns the bytes of a resource file into menus, status lines and string lists. FromBytes walks
 * the entries and parses every payload once as a test, throwing the result away and keeping the
 * raw bytes. Each Load call finds its entry and parses those bytes again with the same reader
 * function, so the caller gets a fresh object of its own. The reader functions report damage
 * through the ByteReader, whose state the checking code looks at after them.
 */
#include "framework/resource.h"

#include "framework/byte_stream.h"
#include "platform/file.h"

namespace {

std::unique_ptr<TMenu> ReadMenu(ByteReader& r, int depth) {
    // The top menu has depth 0, so submenus at depths 1 to 8 pass and a ninth level fails. This
    // also bounds the recursion on damaged input.
    if (depth > kMaxMenuDepth) {
        r.Fail();
        return nullptr;
    }
    auto menu = std::make_unique<TMenu>();
    const std::uint16_t n = r.U16();
    // Testing r.ok() ends the loop at the first failed read, however large a count the damaged
    // data claims.
    for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
        TMenuItem item;
        switch (r.U8()) {
            case 0:
                item.name = r.Str();
                item.command = r.U16();
                item.keyCode = r.U16();
                item.helpCtx = r.U16();
                item.param = r.Str();
                // Only bit 0 counts: flags of 3 disable the item, flags of 2 do not.
                item.disabled = (r.U8() & 1) != 0;
                if (item.name.empty()) r.Fail();
                break;
            // A separator is an item left at its defaults. The other two types must have a name,
            // so an empty name marks a separator.
            case 1:
                break;
            case 2:
                item.name = r.Str();
                item.helpCtx = r.U16();
                item.disabled = (r.U8() & 1) != 0;
                item.subMenu = ReadMenu(r, depth + 1);
                if (item.name.empty()) r.Fail();
                break;
            default:
                r.Fail();
                break;
        }
        menu->items.push_back(std::move(item));
    }
    // A failure in a submenu leaves the shared reader failed, so every menu above it returns null
    // too.
    return r.ok() ? std::move(menu) : nullptr;
}

// On damage this returns what was read so far, as ReadStringList does; only the reader's state
// tells, so unchecked bytes need a test of r.ok() afterwards.
std::vector<TStatusDef> ReadStatusLine(ByteReader& r) {
    std::vector<TStatusDef> defs;
    const std::uint16_t n = r.U16();
    for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
        TStatusDef def;
        def.min = r.U16();
        def.max = r.U16();
        const std::uint16_t m = r.U16();
        for (std::uint16_t j = 0; j < m && r.ok(); ++j) {
            TStatusItem item;
            item.text = r.Str();
            item.keyCode = r.U16();
            item.command = r.U16();
            def.items.push_back(std::move(item));
        }
        defs.push_back(std::move(def));
    }
    return defs;
}

TStringList ReadStringList(ByteReader& r) {
    TStringList list;
    const std::uint16_t n = r.U16();
    for (std::uint16_t i = 0; i < n && r.ok(); ++i) {
        const std::uint16_t key = r.U16();
        list.Put(key, r.Str());
    }
    return list;
}

// Parses one payload completely; false when it is damaged or has bytes left over.
bool PayloadValid(TResourceKind kind, std::string_view payload) {
    ByteReader r(payload);
    switch (kind) {
        case TResourceKind::Menu: ReadMenu(r, 0); break;
        case TResourceKind::StatusLine: ReadStatusLine(r); break;
        case TResourceKind::StringList: ReadStringList(r); break;
    }
    // The menu payload 00 00 is a valid empty menu; 00 00 00 is refused for the byte left over.
    return r.ok() && r.AtEnd();
}

bool SetError(std::string* error, std::string message) {
    // error may be null, and the message is then dropped.
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<TResourceFile> TResourceFile::Open(const std::string& path, std::string* error) {
    std::string bytes;
    if (const platform::DosCode rc = platform::ReadWholeFile(path, &bytes)) {
        SetError(error, (rc == platform::kDosReadFault ? "cannot read resource file " : "cannot open resource file ") + path);
        return std::nullopt;
    }
    return FromBytes(bytes, error);
}

std::optional<TResourceFile> TResourceFile::FromBytes(std::string_view bytes, std::string* error) {
    // Input shorter than the magic compares unequal, so it needs no length test of its own, and
    // the substr below stays in range.
    if (bytes.compare(0, kResourceMagic.size(), kResourceMagic) != 0) {
        SetError(error, "not a resource file");
        return std::nullopt;
    }
    ByteReader r(bytes.substr(kResourceMagic.size()));
    TResourceFile file;
    const std::uint16_t count = r.U16();
    for (std::uint16_t i = 0; i < count && r.ok(); ++i) {
        Entry e;
        e.name = r.Str();
        const std::uint8_t kind = r.U8();
        const std::uint32_t size = r.U32();
        e.payload = r.Bytes(size);
        // Leaves before the kind is judged, so that a cut-off entry is reported as truncation
        // below and not as an unknown kind.
        if (!r.ok()) break;
        if (kind < 1 || kind > 3) {
            SetError(error, "resource " + e.name + " has an unknown kind");
            return std::nullopt;
        }
        e.kind = static_cast<TResourceKind>(kind);
        if (!PayloadValid(e.kind, e.payload)) {
            SetError(error, "resource " + e.name + " is damaged");
            return std::nullopt;
        }
        file.entries_.push_back(std::move(e));
    }
    // Bytes after the last counted entry are refused as well, so the count must match the contents
    // exactly.
    if (!r.ok() || !r.AtEnd()) {
        SetError(error, "the resource file is truncated or damaged");
        return std::nullopt;
    }
    return file;
}

std::vector<std::string> TResourceFile::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
}

// Name and kind must both match, so a menu and a string list may share a name. Of two entries
// equal in both, the first is found. The pointer refers into entries_ and lasts only while that
// vector is unchanged.
const TResourceFile::Entry* TResourceFile::Find(std::string_view name, TResourceKind kind) const {
    for (const Entry& e : entries_) {
        if (e.name == name && e.kind == kind) return &e;
    }
    return nullptr;
}

std::unique_ptr<TMenu> TResourceFile::LoadMenu(std::string_view name) const {
    const Entry* e = Find(name, TResourceKind::Menu);
    if (!e) return nullptr;
    ByteReader r(e->payload);
    // Starts at depth 0 as PayloadValid does, so a menu that passed the check there meets the same
    // depth limit here.
    return ReadMenu(r, 0);
}

std::optional<std::vector<TStatusDef>> TResourceFile::LoadStatusLine(std::string_view name) const {
    const Entry* e = Find(name, TResourceKind::StatusLine);
    if (!e) return std::nullopt;
    ByteReader r(e->payload);
    // The reader is not tested here, because FromBytes keeps only payloads that parsed completely.
    return ReadStatusLine(r);
}

std::optional<TStringList> TResourceFile::LoadStringList(std::string_view name) const {
    const Entry* e = Find(name, TResourceKind::StringList);
    if (!e) return std::nullopt;
    ByteReader r(e->payload);
    return ReadStringList(r);
}
