/*
 * Decodes single packets from the byte reader into their fields. Apart from the file descriptor,
 * which reads its own tag, each packet starts at the length byte and first has processLength
 * compare it with the packet's fixed length. Bytes past the end read as 0, so the caller has to
 * rule out short packets beforehand.
 */
#include "penfiles/wpi_packets.h"

#include "penfiles/epos_log.h"

#include <cstdint>

namespace Epos {

// Low six bits of 0 give 0 whatever the factor, as with 0x40, so callers must be ready for 0.
int decodePacketLength(unsigned char byte)
{
    static const int powers[] = {1, 6, 36, 216};
    return powers[byte >> 6] * (byte & 0x3F);
}

// Consumes the length byte even when it does not match; a mismatch returns false without a log
// message.
bool BasePacket::processLength(ByteReader& stream)
{
    if (stream.atEnd()) {
        Log("BasePacket", "processLength", "bad input stream", SEVERE);
        return false;
    }
    return decodePacketLength(stream.read()) == length.get();
}

namespace {

int16_t bigEndian16(ByteReader& stream)
{
    // The high byte is read in its own statement because C++ does not fix which operand of | is
    // evaluated first.
    unsigned high = stream.read();
    return static_cast<int16_t>((high << 8) | stream.read());
}

}  // namespace

bool FileDescriptor::readFromStream(ByteReader& stream)
{
    if (stream.atEnd())
        return false;
    if (stream.read() != TagFileDescriptor) {
        Log("FileDescriptor", "readFromStream", "bad packet tag: 1 expected for file descriptor", SEVERE);
        return false;
    }
    if (!processLength(stream))
        return false;
    unsigned char payload[4];
    for (unsigned char& byte : payload)
        byte = stream.read();
    bytes[0] = payload[0];
    bytes[1] = payload[1];
    // On this failure bytes[0] and bytes[1] are already stored, while bytes[2] and bytes[3] keep
    // their old values.
    if (payload[1] != 2) {
        Log("FileDescriptor", "readFromStream", "Invalid coordinate format - currently only cooridnates are supported",
            SEVERE);
        return false;
    }
    bytes[2] = payload[2];
    bytes[3] = payload[3];
    return true;
}

bool PhysicalParams::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    first = stream.read();
    second[0] = stream.read();
    second[1] = stream.read();
    third[0] = stream.read();
    third[1] = stream.read();
    fourth = stream.read();
    fifth = stream.read();
    return true;
}

bool FileDateTime::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    for (unsigned char& byte : bytes)
        byte = stream.read();
    return true;
}

bool CoordinatePoint::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    int16_t rawX = bigEndian16(stream);
    int16_t rawY = bigEndian16(stream);
    // Raw values 100 and 200 give x = 10.5 and y = 40.5.
    x = (rawX + 5.0) / 10.0;
    y = (rawY + 2.5) / 5.0;
    return true;
}

bool PressureData::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    unsigned char type = stream.read();
    stream.read();
    // Back to unsigned, so that types 1 and 5 yield 0 to 16383; only type 6 takes the sign,
    // turning 0xFFFE into -2.
    uint16_t raw = static_cast<uint16_t>(bigEndian16(stream));
    if (type == 1 || type == 5) {
        value = raw / 4;
    } else if (type == 6) {
        value = static_cast<int16_t>(raw);
    } else {
        Log("PressureData", "readFromStream", "invalid pressure algorithm type", WARNING);
        return false;
    }
    return true;
}

bool TiltData::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    x = static_cast<signed char>(stream.read());
    y = static_cast<signed char>(stream.read());
    // The last two payload bytes are unused but must be passed to reach the next tag.
    stream.skip(2);
    return true;
}

bool TimestampData::readFromStream(ByteReader& stream)
{
    // Cleared first, so a failed read or a type other than 17 leaves 0 instead of the previous
    // time. Another type still returns true.
    value = 0;
    if (!processLength(stream))
        return false;
    unsigned char type = stream.read();
    unsigned char b1 = stream.read();
    unsigned char b2 = stream.read();
    unsigned char b3 = stream.read();
    if (type == 17)
        value = (unsigned(b1) << 16) | (unsigned(b2) << 8) | b3;
    return true;
}

bool Status::readFromStream(ByteReader& stream)
{
    if (!processLength(stream))
        return false;
    status = stream.read();
    return true;
}

}  // namespace Epos
