#pragma once
// The packets of a WPI pen file: a tag byte, an encoded total length, and a
// payload of fixed size per kind.
#include "penfiles/epos_property.h"
#include "penfiles/wpi_byte_reader.h"

namespace Epos {

// 6^(bits 7-6) * (bits 5-0).
int decodePacketLength(unsigned char byte);

enum WpiTag : unsigned char {
    TagFileDescriptor = 0x01,
    TagPhysicalParams = 0x11,
    TagFileDateTime = 0x31,
    TagCoordinate = 0x61,
    TagPressure = 0x64,
    TagTilt = 0x65,
    TagTimestamp = 0xC2,
    TagStatus = 0xF1,
};

class BasePacket {
public:
    BasePacket(unsigned char length, unsigned char tag) : length(length), tag(tag) {}
    virtual ~BasePacket() = default;
    // Reads the packet from its length byte on (the tag is already read).
    virtual bool readFromStream(ByteReader& stream) = 0;
    // Reads the length byte; true when it gives the packet's fixed length.
    bool processLength(ByteReader& stream);

    Property<unsigned char> length;
    Property<unsigned char> tag;
};

class FileDescriptor : public BasePacket {
public:
    FileDescriptor() : BasePacket(6, TagFileDescriptor) {}
    // Reads its own tag byte first.
    bool readFromStream(ByteReader& stream) override;
    unsigned char bytes[4] = {};
};

class PhysicalParams : public BasePacket {
public:
    PhysicalParams() : BasePacket(9, TagPhysicalParams) {}
    bool readFromStream(ByteReader& stream) override;
    unsigned char first = 0;
    unsigned char second[2] = {};
    unsigned char third[2] = {};
    unsigned char fourth = 0;
    unsigned char fifth = 0;
};

class FileDateTime : public BasePacket {
public:
    FileDateTime() : BasePacket(9, TagFileDateTime) {}
    bool readFromStream(ByteReader& stream) override;
    unsigned char bytes[7] = {};
};

class CoordinatePoint : public BasePacket {
public:
    CoordinatePoint() : BasePacket(6, TagCoordinate) {}
    bool readFromStream(ByteReader& stream) override;
    double x = 0.0;
    double y = 0.0;
};

class PressureData : public BasePacket {
public:
    PressureData() : BasePacket(6, TagPressure) {}
    bool readFromStream(ByteReader& stream) override;
    int value = 0;
};

class TiltData : public BasePacket {
public:
    TiltData() : BasePacket(6, TagTilt) {}
    bool readFromStream(ByteReader& stream) override;
    int x = 0;
    int y = 0;
};

class TimestampData : public BasePacket {
public:
    TimestampData() : BasePacket(6, TagTimestamp) {}
    bool readFromStream(ByteReader& stream) override;
    unsigned int value = 0;
};

class Status : public BasePacket {
public:
    Status() : BasePacket(3, TagStatus) {}
    bool readFromStream(ByteReader& stream) override;
    unsigned char status = 0;
};

}  // namespace Epos
