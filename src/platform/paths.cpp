#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/codepage.h"
#include "platform/system.h"

namespace platform {
namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A Latin-1 capital's small letter (CP437 lacks some capitals, such as Í, but has their
// small letters); any other character as it is.
char32_t Latin1Small(char32_t c) { return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? c + 0x20 : c; }

// True when the whole name decodes as UTF-8 (a one-byte U+FFFD marks a byte that does not).
bool IsValidUtf8(std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t start = pos;
        const std::optional<char32_t> cp = DecodeUtf8(name, pos);
        if (!cp || (*cp == 0xFFFD && pos == start + 1)) return false;
    }
    return true;
}

// The characters of a name: UTF-8 when it is valid UTF-8, else CP437 bytes.
std::u32string NameCharacters(std::string_view name) {
    std::u32string chars;
    if (!IsValidUtf8(name)) {
        for (char c : name) chars += Cp437ToUnicode(static_cast<std::uint8_t>(c));
        return chars;
    }
    std::size_t pos = 0;
    while (pos < name.size()) chars += *DecodeUtf8(name, pos);
    return chars;
}

// The disk's form of one component of a path inside dir (see DiskSpelling).
std::string DiskComponent(const std::string& dir, const std::string& name) {
    struct stat st {};
    if (IsValidUtf8(name) || ::lstat((dir + name).c_str(), &st) == 0) return name;
    return Cp437ToUtf8(name);
}

// A character in the form in which names compare case-blind: one whose small letter has
// a CP437 form is upper-cased from it as the program upper-cases text; any other as it is.
char32_t FoldedCharacter(char32_t c) {
    if (c < 0x80) return static_cast<char32_t>(FoldCase(static_cast<char>(c)));
    if (const auto code = UnicodeToCp437(Latin1Small(c))) return Cp437ToUnicode(UpCaseChar(*code));
    return c;
}

// True when the name `wanted` names the entry case-blind; the stand-in for a character
// without a CP437 form matches any such character.
bool NamesEntry(std::string_view wanted, std::string_view entry) {
    const std::u32string a = NameCharacters(wanted);
    const std::u32string b = NameCharacters(entry);
    if (a.size() != b.size()) return false;
    const char32_t standIn = Cp437ToUnicode(static_cast<std::uint8_t>(kNoCp437Form));
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == standIn && !UnicodeToCp437(b[i])) continue;
        if (FoldedCharacter(a[i]) != FoldedCharacter(b[i])) return false;
    }
    return true;
}

// The entry of dir that is spelled `name` exactly, else the first case-blind match.
std::optional<std::string> FindInDirectory(const std::string& dir, const std::string& name) {
    const std::string probe = dir.empty() ? name : dir + name;
    struct stat st {};
    if (::lstat(probe.c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d.get())) {
        std::string entry = e->d_name;
        if (NamesEntry(name, entry) && (!best || entry < *best)) best = entry;
    }
    return best;
}

}  // namespace

PathParts SplitPath(std::string_view path) {
    PathParts parts;
    const auto slash = path.rfind('/');
    std::string_view file = path;
    if (slash != std::string_view::npos) {
        parts.dir = std::string(path.substr(0, slash + 1));
        file = path.substr(slash + 1);
    }
    const auto dot = file.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        parts.name = std::string(file.substr(0, dot));
        parts.ext = std::string(file.substr(dot));
    } else {
        parts.name = std::string(file);
    }
    return parts;
}

std::string ExpandPath(std::string_view path) {
    std::string full = (!path.empty() && path[0] == '/') ? std::string(path)
                                                         : CurrentDirectory() + std::string(path);
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= full.size()) {
        auto next = full.find('/', pos);
        if (next == std::string::npos) next = full.size();
        std::string part = full.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    if (out.empty()) out = "/";
    if (full.back() == '/' && out.back() != '/') out += '/';
    return out;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of("?*") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with one backtrack point for the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) {
        // "NAME.*" and "*.*" also match a name without extension
        if (pattern[p] == '.' && p + 1 < pattern.size() && pattern[p + 1] != '*') return false;
        ++p;
    }
    return p == pattern.size();
}

std::string DiskNameToText(std::string_view diskName) {
    std::string text;
    for (char32_t c : NameCharacters(diskName)) {
        text += static_cast<char>(UnicodeToCp437(c).value_or(static_cast<std::uint8_t>(kNoCp437Form)));
    }
    return text;
}

bool SameNameCaseBlind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

std::optional<std::string> ResolveExisting(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::string resolved = path[0] == '/' ? "/" : "";
    std::size_t pos = path[0] == '/' ? 1 : 0;
    while (pos < path.size()) {
        auto next = path.find('/', pos);
        const bool last = next == std::string_view::npos;
        if (last) next = path.size();
        std::string part(path.substr(pos, next - pos));
        if (!part.empty()) {
            if (part == "." || part == "..") {
                resolved += part;
            } else {
                auto found = FindInDirectory(resolved, part);
                if (!found) return std::nullopt;
                resolved += *found;
            }
            if (!last) resolved += '/';
        }
        pos = next + 1;
    }
    return resolved;
}

std::string DiskSpelling(std::string_view path) {
    std::string disk;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string_view::npos) next = path.size();
        disk += DiskComponent(disk, std::string(path.substr(pos, next - pos)));
        if (next < path.size()) disk += '/';
        pos = next + 1;
    }
    return disk;
}

std::string DerivedName(std::string_view baseWithoutExt, std::string_view ext) {
    std::string wanted = std::string(baseWithoutExt) + std::string(ext);
    if (auto existing = ResolveExisting(wanted)) return *existing;
    // Keep the directory's real spelling when only the directory exists in another case.
    const PathParts parts = SplitPath(wanted);
    if (!parts.dir.empty()) {
        if (auto dir = ResolveExisting(parts.dir)) return *dir + parts.name + parts.ext;
    }
    return wanted;
}

bool EntryExists(std::string_view path, EntryKind kind) {
    auto real = ResolveExisting(path);
    if (!real) return false;
    struct stat st {};
    if (::stat(real->c_str(), &st) != 0) return false;
    return kind == EntryKind::Any || S_ISREG(st.st_mode);
}

}  // namespace platform
