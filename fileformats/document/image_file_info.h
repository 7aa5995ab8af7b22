#pragma once
// kyImageFileInfo: the document information that travels between the
// document, the image file manager and the readers and writers: eight texts
// (C strings owned by the record), position, resolution, page numbers, size
// and layer count.
#include <cstdint>

class kyImageFileInfo {
public:
    kyImageFileInfo() { setDefaults(); }
    ~kyImageFileInfo() { freeTexts(); }
    kyImageFileInfo(const kyImageFileInfo&) = delete;
    kyImageFileInfo& operator=(const kyImageFileInfo&) = delete;

    // Frees nothing: texts become null, every other field its default.
    void setDefaults();
    void freeTexts();

    enum Text { Artist, Description, DateTime, Copyright, Make, Model, DocumentName, PageName, TextCount };
    const char* text(Text which) const { return texts[which]; }
    // Frees the old text and keeps a copy of the new one; null clears it.
    void setText(Text which, const char* value);
    // Every field and a copy of every text of the other record.
    void copyFrom(const kyImageFileInfo& other);

    const char* artist() const { return texts[Artist]; }
    const char* description() const { return texts[Description]; }
    const char* dateTime() const { return texts[DateTime]; }
    const char* copyright() const { return texts[Copyright]; }
    const char* make() const { return texts[Make]; }
    const char* model() const { return texts[Model]; }
    const char* documentName() const { return texts[DocumentName]; }
    const char* pageName() const { return texts[PageName]; }

    double positionX = 0;
    double positionY = 0;
    double resolutionX = 100;
    double resolutionY = 100;
    std::uint16_t pageNumber[2] = {0, 0};
    // 2 per inch, 3 per centimetre.
    std::int32_t resolutionUnit = 2;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t layerCount = 0;

    void setSize(std::int32_t w, std::int32_t h)
    {
        width = w;
        height = h;
    }

private:
    char* texts[TextCount] = {};
};
