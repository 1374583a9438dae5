/*
 * Reads a text file through a 4096-byte buffer and hands it out as lines. Peek alone refills the
 * buffer and decides where the text ends; ReadLine consumes what Peek shows by advancing the
 * position. Init must succeed before there is anything to read.
 */
#include "demo/script_file.h"

#include "demo/script_syntax.h"
#include "platform/paths.h"

namespace demo {
namespace {
constexpr std::size_t kChunk = 4096;
constexpr int kCtrlZ = 0x1A;
}  // namespace

bool TScriptFile::Init(const std::string& name) {
    Done();
    const std::string full = platform::ExpandPath(name);
    const std::string path = platform::ResolveExisting(full).value_or(full);
    return file_.Open(path, platform::OpenMode::Read) == platform::kDosOk;
}

void TScriptFile::Done() {
    (void)file_.Close();  // the script is only read: nothing is lost when closing fails
    Rewind();
}

int TScriptFile::Peek() {
    if (pos_ == buffer_.size()) {
        if (exhausted_ || !file_.IsOpen()) return -1;
        buffer_.resize(kChunk);
        std::size_t got = 0;
        if (file_.Read(buffer_.data(), kChunk, &got) != platform::kDosOk) got = 0;
        buffer_.resize(got);
        pos_ = 0;
        if (got == 0) {
            exhausted_ = true;
            return -1;
        }
    }
    const int c = static_cast<unsigned char>(buffer_[pos_]);
    // Ctrl-Z is reported but not stepped over, so each later Peek meets it again until Rewind.
    return c == kCtrlZ ? -1 : c;
}

bool TScriptFile::AtEnd() { return Peek() < 0; }

std::string TScriptFile::ReadLine() {
    std::string line;
    for (int c = Peek(); c >= 0; c = Peek()) {
        ++pos_;
        if (c == '\n') break;
        if (c == '\r') {
            // Peek may refill the buffer here, so a CR LF pair split between two chunks still ends
            // one line.
            if (Peek() == '\n') ++pos_;
            break;
        }
        // The excess is consumed though not kept, so the next call starts on the next line.
        if (line.size() < kMaxLineLength) line += static_cast<char>(c);
    }
    return line;
}

void TScriptFile::Rewind() {
    buffer_.clear();
    pos_ = 0;
    // A script that cannot be rewound plays no further rather than from the wrong place.
    exhausted_ = file_.IsOpen() && file_.Seek(0) != platform::kDosOk;
}

}  // namespace demo
