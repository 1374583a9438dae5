// TScriptFile: the demo script, read line by line. A line ends with CR LF (a lone LF or
// CR also ends it); the file ends at its physical end or at a Ctrl-Z. Characters past
// the 255th of a line are skipped. A read error while playing counts as the end of the
// file, so playback stops and rewinds as at a normal end.
#pragma once

#include <string>

#include "platform/file.h"

namespace demo {

class TScriptFile {
public:
    // Expands name against the current directory (a case-blind match is taken) and
    // opens it for reading; false when it cannot be opened.
    bool Init(const std::string& name);
    void Done();
    bool IsOpen() const { return file_.IsOpen(); }

    bool AtEnd();
    std::string ReadLine();
    void Rewind();

private:
    // The next byte without taking it; -1 at the end of the file or on a read error.
    int Peek();
    platform::File file_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool exhausted_ = false;
};

}  // namespace demo
