/*
 * Makes kyWinZIPFile the class behind the factory, so callers need only the interface.
 */
#include "fileformats/zip/zip_file.h"

#include "fileformats/zip/win_zip_file.h"

kyZIPFile* kyZIPFile::create(const kyString::IString& path) { return new kyWinZIPFile(path); }

kyZIPFile::~kyZIPFile() = default;
