// The resource file: named menus, status lines and string lists in our binary format
// (resources/FORMAT.md; built by tools/rescomp from UTF-8 text). Open reads and checks
// the whole file; a damaged file is refused with a message, never half-loaded.
// The Load... calls give nothing for a missing name or a name of another kind.
//
// Binary layout (little-endian; str = u8 length + CP437 bytes):
//   "ORVARES1"  u16 count  then count entries: str name, u8 kind, u32 size, payload
//   kind 1 menu:        u16 n, n items: u8 type (0 command, 1 separator, 2 submenu)
//                       command: str name, u16 command, u16 key, u16 helpCtx, str param, u8 flags
//                       submenu: str name, u16 helpCtx, u8 flags, menu
//                       flags bit 0: disabled; submenus nest at most 8 deep
//   kind 2 status line: u16 n defs: u16 min, u16 max, u16 m items: str text, u16 key, u16 command
//   kind 3 string list: u16 n entries: u16 key, str text
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/menu.h"
#include "framework/status_line.h"
#include "framework/string_list.h"

enum class TResourceKind : std::uint8_t { Menu = 1, StatusLine = 2, StringList = 3 };

inline constexpr std::string_view kResourceMagic = "ORVARES1";
inline constexpr int kMaxMenuDepth = 8;

class TResourceFile {
public:
    // nullopt with *error set when the file cannot be read or is damaged.
    static std::optional<TResourceFile> Open(const std::string& path, std::string* error = nullptr);
    static std::optional<TResourceFile> FromBytes(std::string_view bytes, std::string* error = nullptr);

    std::vector<std::string> Names() const;
    std::unique_ptr<TMenu> LoadMenu(std::string_view name) const;
    std::optional<std::vector<TStatusDef>> LoadStatusLine(std::string_view name) const;
    std::optional<TStringList> LoadStringList(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        TResourceKind kind;
        std::string payload;
    };
    const Entry* Find(std::string_view name, TResourceKind kind) const;
    std::vector<Entry> entries_;
};
