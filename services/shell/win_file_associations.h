#pragma once
// kyWinFileAssociations: for each file extension, the ProgID that makes the
// program its handler and the handler to give it back to; the association
// itself is the default value of the extension's key in the classes root.
#include "foundation/strings/istring.h"

#include <map>
#include <vector>

class kyWinFileAssociations {
public:
    enum Result { Done = 0, NoProgId = 2, UnknownExtension = 3, RegistryFailed = 5 };

    // A known extension only gets the new ProgID; its previous handler stays.
    int addExtension(const kyString::IString& extension, const kyString::IString& progId,
                     const kyString::IString& previousHandler);
    void clear();
    int progIdFor(const kyString::IString& extension, kyString::IString& progId) const;
    bool isAssociated(const kyString::IString& extension) const;
    bool canChangeAssociation(const kyString::IString& extension) const;
    int setAssociated(const kyString::IString& extension, bool on);
    // In the map's order; stops at the first failure, earlier rows stay.
    int applyAll(const std::map<kyString::IString, bool>& associations);

private:
    int rowOf(const kyString::IString& extension) const;

    std::vector<kyString::IString> m_progIds;
    std::vector<kyString::IString> m_previousHandlers;
    std::vector<kyString::IString> m_extensions;
};
