#pragma once
// kyLogWriter: where the channel messages of kyLog end up. The foundation
// only declares the interface and a plain console writer; the platform layer
// may install a writer of its own (one that opens a console window first,
// say) without the foundation knowing about it.
//
// Formats follow the program's rule: %s and %c take narrow arguments, %S and
// %C UTF-16 ones, in narrow and wide formats alike.

#include <cstdarg>

class kyLogWriter {
public:
    virtual ~kyLogWriter();
    // One message on the named channel.
    virtual void write(const char* channel, const char* format, va_list args) = 0;
    virtual void writeWide(const char* channel, const char16_t* format, va_list args) = 0;
};

// Prints each message as one line on the standard output:
// "<channel> - <message>\n". A message whose format cannot be used is
// printed empty, so the line still shows that the channel spoke.
class kyConsoleLogWriter : public kyLogWriter {
public:
    void write(const char* channel, const char* format, va_list args) override;
    void writeWide(const char* channel, const char16_t* format, va_list args) override;
};
