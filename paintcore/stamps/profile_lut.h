#pragma once

// A profile sampled 4096 times for each of the 25 opacity levels, as coverage
// bytes. Dabs of one brush share one table: the last one built is
// remembered process-wide.

#include "paintcore/ops/resource.h"
#include "paintcore/stamps/generic_function.h"
#include "paintcore/stamps/stamp_tables.h"

#include <cstdint>

namespace paintcore {

class ProfileLut : public Resource {
public:
    // Entry 4096 of every row is 0: the distance beyond the profile's end.
    static constexpr int kRowLength = 4097;

    // Samples a clone of the profile.
    explicit ProfileLut(const GenericFunction& profile);
    ~ProfileLut() override;

    const GenericFunction& GetProfile() const { return *profile; }
    const uint16_t* Row(int level) const { return rows[level]; }
    const uint16_t (*Rows() const)[kRowLength] { return rows; }

private:
    GenericFunction* profile;
    uint16_t rows[kOpacityLevels][kRowLength];
};

// The remembered table when its profile equals this one, else a new table
// that becomes the remembered one. The caller gets one reference of its own.
ProfileLut* AttachProfileLut(const GenericFunction& profile);

}  // namespace paintcore
