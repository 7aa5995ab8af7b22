#pragma once
// ZnWinFileTypeAssociations: the program as the handler of five image
// types (TIFF, JPEG, PNG, GIF, BMP), each made of its extensions, for the
// file-type choices of the preferences. A reset of all preferences makes the
// program the TIFF handler and gives the other four types back.
#include "services/preferences/preference_reset_handler.h"
#include "services/shell/win_file_associations.h"

class ZnWinFileTypeAssociations : public kyPreferenceResetEventHandler {
public:
    // Bit of the reset kind that resets every preference.
    static const int kResetAll = 8;

    ZnWinFileTypeAssociations();
    ~ZnWinFileTypeAssociations() override;
    ZnWinFileTypeAssociations(const ZnWinFileTypeAssociations&) = delete;
    ZnWinFileTypeAssociations& operator=(const ZnWinFileTypeAssociations&) = delete;

    void fillTable();
    // One extension stands for its type: .tif, .png, .gif, .bmp, .jpeg.
    void readStates();

    bool isTiffAssociated() const { return m_tiff; }
    bool isPngAssociated() const { return m_png; }
    bool isGifAssociated() const { return m_gif; }
    bool isBmpAssociated() const { return m_bmp; }
    bool isJpegAssociated() const { return m_jpeg; }

    bool canChangeTiff() const;
    bool canChangeJpeg() const;
    bool canChangePng() const;
    bool canChangeGif() const;
    bool canChangeBmp() const;

    bool setAssociation(const kyString::IString& extension, bool on);
    // The flag takes the requested value whatever happens; the extensions
    // are changed in order, stopping at the first failure.
    bool setTiffAssociated(bool on);
    bool setJpegAssociated(bool on);
    bool setPngAssociated(bool on);
    bool setGifAssociated(bool on);
    bool setBmpAssociated(bool on);

    void beforeReset(int kind) override;

private:
    bool canChangeAll(std::initializer_list<const char16_t*> extensions) const;
    bool setAll(std::initializer_list<const char16_t*> extensions, bool on);

    kyWinFileAssociations m_table;
    bool m_tiff = false;
    bool m_png = false;
    bool m_gif = false;
    bool m_bmp = false;
    bool m_jpeg = false;
};
