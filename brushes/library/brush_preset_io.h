#pragma once
// ZnBrushPresetIO: writes and reads brush preset documents: the library's
// own file "brushPresets.xml", the file of one exported brush set and the
// file of a single brush. Version 1.3 is written; 1.2 and 1.3 are read.
#include "services/preferences/persistent_data_io.h"

class ZnBrushLibrary;
class kyBrushPresetParameters;

class ZnBrushPresetIO : public kyPersistentDataIO {
public:
    // importMode: every group read becomes a new group and every brush a
    // new custom brush.
    explicit ZnBrushPresetIO(bool importMode);

    // The preset file is not a settings map.
    bool write(const kyPersistentDataMap&) override { return false; }
    bool read(kyPersistentDataMap&) override { return false; }

    bool writeLibrary(const ZnBrushLibrary& library);
    bool writeLibraryFile(const ZnBrushLibrary& library, const kyString::IString& path);
    bool writeGroupFile(const ZnBrushLibrary& library, int groupIndex, const kyString::IString& path);
    bool writeBrushFile(const kyString::IString& name, const kyBrushPresetParameters& current,
                        const kyBrushPresetParameters& factory, const kyString::IString& path);

    // Reads the object's own file, never in import mode.
    bool readLibrary(ZnBrushLibrary& library);
    bool readFile(ZnBrushLibrary& library, const kyString::IString& path);

    const kyOS::Filename& fileName() const { return m_file; }

private:
    bool readWithMode(ZnBrushLibrary& library, const kyString::IString& path, bool importMode);

    bool m_importMode;
};
