#pragma once

// A name and the ordered type ids an object answers to. Names and ids keep
// at most 127 characters; ids may repeat.

#include <string>
#include <vector>

namespace paintcore {

class IdList {
public:
    static constexpr size_t kMaxLength = 127;

    explicit IdList(const char* name);

    void AddId(const char* id);
    void AddIds(const IdList& other);
    bool HasId(const char* id) const;
    bool NameEquals(const char* text) const;
    const char* GetName() const { return name.c_str(); }
    const std::vector<std::string>& GetIds() const { return ids; }

private:
    std::vector<std::string> ids;
    std::string name;
};

}  // namespace paintcore
