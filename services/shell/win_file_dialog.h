#pragma once
// kyWinFileDialog: the Open and Save dialogs with the program's filter text
// ("Description|*.a;*.b|...||"). One object serves one question; it can be
// run again with the values it holds.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"

class kyWinFileDialog {
public:
    explicit kyWinFileDialog(w32::HWND owner) : m_owner(owner) {}

    void setInitialFolder(const kyString::IString& folder) { m_initialFolder = folder; }
    // The starting name; after a confirmed dialog, the chosen path.
    void setFileName(const kyString::IString& name) { m_fileName = name; }
    const kyString::IString& fileName() const { return m_fileName; }
    // Empty means "All Files (*.*)|*.*||".
    void setFilter(const kyString::IString& filter) { m_filter = filter; }
    // From 1; 0 chooses the filter from the file name's extension.
    void setFilterIndex(int index) { m_filterIndex = index; }
    int filterIndex() const { return m_filterIndex; }
    // Stored without leading dots.
    void setDefaultExtension(const kyString::IString& extension);
    const kyString::IString& defaultExtension() const { return m_defaultExtension; }
    void setShowReadOnly(bool show) { m_showReadOnly = show; }
    bool readOnlyChosen() const { return m_readOnlyChosen; }
    void setTitle(const kyString::IString& title) { m_title = title; }

    // True when the user confirmed; cancelling changes nothing.
    bool run(bool open);

    // The 1-based filter whose patterns match the start of the extension
    // (".tiff" matches "*.tif"), or 0.
    static int filterIndexForExtension(const std::u16string& filter, const std::u16string& extension);

private:
    w32::HWND m_owner;
    kyString::IString m_initialFolder;
    kyString::IString m_fileName;
    kyString::IString m_filter;
    int m_filterIndex = 0;
    kyString::IString m_defaultExtension;
    bool m_showReadOnly = false;
    bool m_readOnlyChosen = false;
    kyString::IString m_title;
};
