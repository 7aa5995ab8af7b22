/*
 * Connects the presets registry to its file: loading and saving each build a short-lived
 * reader/writer, place it in the application folder and hand it the registry. Only a failed save
 * reaches the reporter.
 */
#include "colour/marlo/marlo_presets_file.h"

#include "colour/marlo/marlo_preset.h"
#include "colour/marlo/marlo_preset_io.h"

#include <cstdio>

ZnMarloPresetsFile::ZnMarloPresetsFile(const kyOS::Filename& applicationFolder) : m_folder(applicationFolder)
{
    m_reporter = [](const kyOS::Filename& file) {
        std::fprintf(stderr, "The Marlo presets could not be saved to %s\n", file.path().asUTF8());
    };
}

bool ZnMarloPresetsFile::load()
{
    kyMarloPresetIO io;
    return io.setApplicationFolder(m_folder) && io.read(kyMarloPreset::registry());
}

bool ZnMarloPresetsFile::save()
{
    kyMarloPresetIO io;
    const bool placed = io.setApplicationFolder(m_folder);
    if (placed && io.write(kyMarloPreset::registry()))
        return true;
    // Without a placed folder the file name alone would say little, so the folder is put in front
    // of it. An empty reporter is skipped.
    if (m_reporter)
        m_reporter(placed ? io.filename() : kyOS::Filename(m_folder.path(), io.filename().path()));
    return false;
}
