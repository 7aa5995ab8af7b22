#pragma once
// GldInflater: a GLD file's zlib stream inflated from the file as the reader
// asks for it, in order: the header, each record, the flat image. Memory
// holds what the reader keeps (a layer's pixels inflate straight into its
// image) and a small window, never the whole inflated file, and no more
// than kyDataStream::uncompressLimit() bytes are ever inflated. Numbers are
// big-endian. A read the stream cannot satisfy throws kyUtil::Error (code
// 0) with the read's message, as kyDataStream's reads do.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class GldInflater {
public:
    explicit GldInflater(const std::string& path);
    ~GldInflater();
    GldInflater(const GldInflater&) = delete;
    GldInflater& operator=(const GldInflater&) = delete;

    // The file opened as a regular file and its stream could be started.
    bool isOpen() const { return m_open; }
    // Bytes inflated so far.
    std::uint64_t position() const { return m_position; }

    void read(void* destination, std::size_t n, const char* message);
    void skip(std::uint64_t n, const char* message);

    std::uint8_t readByte();
    bool readBool() { return readByte() != 0; }
    std::uint16_t readUShort();
    std::int16_t readShort() { return std::int16_t(readUShort()); }
    std::uint32_t readUInt32();
    std::int32_t readInt32() { return std::int32_t(readUInt32()); }
    // A 16-bit unsigned byte count, then that many bytes.
    std::string readUTF();
    // n big-endian words into machine order.
    void readColors(std::uint32_t* destination, std::size_t n);

private:
    // Inflates up to n bytes into destination; returns how many came (0 at
    // the stream's end or on damage).
    std::size_t inflateSome(std::uint8_t* destination, std::size_t n);

    std::FILE* m_file = nullptr;
    z_stream m_z{};
    bool m_open = false;
    bool m_ended = false;
    std::uint64_t m_position = 0;
    unsigned char m_input[65536];
};
