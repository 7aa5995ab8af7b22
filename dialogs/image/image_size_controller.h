#pragma once
// ZnImageSizeController: the model of the Image Size dialog, which scales
// the picture (resampling) or changes only its resolution. Three linked
// groups: the pixel size (pixels or percent), the document size (percent,
// pixels, inches, cm, mm) and the resolution (unit 5 pixels/inch, 6
// pixels/cm, 7 pixels/mm), with "Keep proportions" and "Resample image".
// With resampling the pixel size follows the document size and the
// resolution; without it the pixel size stays and a new document size
// means a new resolution. The view is reached only through the pure show
// and read operations.
#include "foundation/strings/istring.h"

class ZnSketchWindowController;

class ZnImageSizeController {
public:
    ZnImageSizeController();
    virtual ~ZnImageSizeController() = default;
    ZnImageSizeController(const ZnImageSizeController&) = delete;
    ZnImageSizeController& operator=(const ZnImageSizeController&) = delete;

    virtual bool run(ZnSketchWindowController* owner) = 0;
    virtual void initialise();
    // True when none of the five fields needed a substitute.
    virtual bool onOK();
    virtual void onCancel() { cancelled = true; }
    virtual void onHelp();
    // The commits answer whether an error was shown.
    virtual bool commitPixelWidth(float value);
    virtual void pixelWidthTextChanged(float value);
    virtual void setPixelWidthUnit(int unit);
    virtual bool commitPixelHeight(float value);
    virtual void pixelHeightTextChanged(float value);
    virtual void setPixelHeightUnit(int unit);
    virtual bool commitDocumentWidth(float value);
    virtual void documentWidthTextChanged(float value);
    virtual void setDocumentWidthUnit(int unit);
    virtual bool commitDocumentHeight(float value);
    virtual void documentHeightTextChanged(float value);
    virtual void setDocumentHeightUnit(int unit);
    virtual bool commitResolution(float value);
    virtual void resolutionTextChanged(float value);
    // Units 5..7; another is refused.
    virtual void setResolutionUnit(int unit);
    virtual void setKeepProportions(bool on);
    virtual void setResample(bool on);

    // The view.
    virtual void showPixelWidth(float value, int unit) = 0;
    virtual void showPixelHeight(float value, int unit) = 0;
    virtual void readPixelSize(float& width, int& widthUnit, float& height, int& heightUnit) = 0;
    virtual void showPixelDimensionsLabel(const kyString::IString& text) = 0;
    virtual void showDocumentWidth(float value, int unit) = 0;
    virtual void showDocumentHeight(float value, int unit) = 0;
    virtual void readDocumentSize(float& width, int& widthUnit, float& height, int& heightUnit) = 0;
    virtual void showResolution(float value, int unit) = 0;
    virtual void readResolution(float& value, int& unit) = 0;
    virtual void showKeepProportions(bool on) = 0;
    virtual void showResample(bool on) = 0;
    // Warning boxes here; the dialog shows them on the field.
    virtual void showPixelWidthError(const kyString::IString& title, const kyString::IString& message);
    virtual void showPixelHeightError(const kyString::IString& title, const kyString::IString& message);
    virtual void showDocumentWidthError(const kyString::IString& title, const kyString::IString& message);
    virtual void showDocumentHeightError(const kyString::IString& title, const kyString::IString& message);
    virtual void showResolutionError(const kyString::IString& title, const kyString::IString& message);

    // The caller's values before the run: the picture's size, and the
    // document's resolution in its unit (0..2) and in pixels per inch. A
    // resolution that is not positive or an unknown unit is refused and the
    // constructed 100 pixels/inch kept.
    void setCurrent(int width, int height, float resolutionValue, int resolutionUnitIndex);

    int maxWidth() const;
    int maxHeight() const;
    // Keep the new size within the limits (with the proportions when
    // kept); false when they had to change it. The limits used go out.
    bool constrainWidth(float* outMin = nullptr, float* outMax = nullptr);
    bool constrainHeight(float* outMin = nullptr, float* outMax = nullptr);
    // Keeps the resolution within the range the document size allows.
    bool constrainResolution(float* outMin = nullptr, float* outMax = nullptr);

    float pixelsToUnit(float pixels, float side, int unit) const;
    float unitToPixels(float value, int unit, float side) const;

    int currentWidth = 0;
    int currentHeight = 0;
    float currentPixelsPerInch = 100.0f;
    float resolution = 100.0f;
    int resolutionUnit = 5;
    float newWidth = 0.0f;
    float newHeight = 0.0f;
    int widthUnit = 0;
    int heightUnit = 0;
    float documentWidth = 0.0f;
    float documentHeight = 0.0f;
    int documentWidthUnit = 4;
    int documentHeightUnit = 4;
    double aspectRatio = 1.0;
    bool keepProportions = true;
    bool cancelled = false;
    bool resample = true;

protected:
    void refreshPixelFields();
    // The label with the memory of the new size, or "--" for 0 bytes.
    void updatePixelDimensions(double bytes);
    void updatePixelDimensions();
    void updateDocumentWidth(bool show);
    void updateDocumentHeight(bool show);
    void refreshDocumentFields();
    kyString::IString rangeMessage(float min, float max, float currentSide, int unit) const;

private:
    bool constrainSide(bool width, float* outMin, float* outMax);
    bool commitPixelSide(bool width, float value);
    void pixelSideTextChanged(bool width, float value);
    bool commitDocumentSide(bool width, float value);
    void documentSideTextChanged(bool width, float value);
    // The resolution in resolutionUnit that makes the typed document side
    // match the pixel side.
    float resolutionForDocumentSide(bool width, float value) const;
    void recomputeDocumentFields(bool show);
    void rememberAspectRatio();

    kyString::IString m_invalidWidth, m_invalidHeight, m_invalidResolution, m_pixelDimensions;
};
