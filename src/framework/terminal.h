// TTerminal: a scrolling text log. Text written to it is kept in a buffer of bufSize
// characters; when new text does not fit, the oldest whole lines are dropped (a single
// text longer than the buffer keeps only its end). CR LF (or LF alone) ends a line; a
// CR alone is ignored. After every write the view shows the end of the text. Both
// scroll bars scroll back over what the buffer still holds.
// TTerminalDevice binds a std::ostream to a terminal (the text device): every character
// written to the stream reaches the terminal at once.
//   TTerminalDevice device(*terminal);
//   std::ostream output(&device);
//   output << "line\r\n";
#pragma once

#include <streambuf>
#include <string>
#include <vector>

#include "framework/scroller.h"

class TTerminal : public TScroller {
public:
    TTerminal(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, std::size_t bufSize);

    void Draw() override;
    void Write(std::string_view text);
    void Clear();

    const std::string& Buffer() const { return buffer_; }
    std::vector<std::string> Lines() const;  // the lines held, without line ends

private:
    void Relimit();
    std::size_t bufSize_;
    std::string buffer_;
};

class TTerminalDevice : public std::streambuf {
public:
    explicit TTerminalDevice(TTerminal& terminal) : terminal_(terminal) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    TTerminal& terminal_;
};
