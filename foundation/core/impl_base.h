#pragma once
// ky::ImplBase: the base of private implementation records, so that an
// owner can delete one through a base pointer.

namespace ky {

class ImplBase {
public:
    virtual ~ImplBase() = default;
};

}  // namespace ky
