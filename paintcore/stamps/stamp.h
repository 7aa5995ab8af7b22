#pragma once

// One brush dab's description: radius, profile, shape, opacity and what it
// paints. Every dab of a stroke is drawn from the same stamp; the stroke code
// changes it between dabs, and its observers (renderers, dab images) read the
// change code to rebuild only what depends on the changed value. The stamp in
// turn observes its paint sources and texture.

#include "paintcore/ops/stamp_services.h"
#include "paintcore/stamps/generic_function.h"
#include "paintcore/stamps/image_paint_obj.h"
#include "paintcore/stamps/observable.h"
#include "paintcore/stamps/stamp_matrix.h"

#include <cstdint>

namespace paintcore {

// What changed, stored before the observers are told.
enum StampChangeCode : int32_t {
    kStampNoChange = 0,
    kStampSizeChanged = 1,
    kStampProfileChanged = 2,
    kStampPaintSourceChanged = 3,
    kStampPaintSource2Changed = 4,
    kStampTextureChanged = 5,
    kStampModeChanged = 6,
    kStampFlagsChanged = 7,
    kStampOpacityChanged = 8,
    kStampAspectChanged = 9,
    kStampRotationChanged = 10,
    kStampMatrixChanged = 11,
    kStampOffsetChanged = 12,
    kStampEverythingChanged = 13,
};

class Stamp : public StampView, public Observable, public Observer {
public:
    static constexpr float kLargestRadius = 255.0f;

    // A round dab of radius 5 with the default profile, painting opaque black.
    Stamp();
    Stamp(float radius, ImagePaintObj* paintSource, int32_t paintMode, GenericFunction* profile, ImagePaintObj* texture,
          float opacity, int32_t mode, float aspect, float rotation, bool option1, bool option2);
    // Every setting but the colour; does not notify.
    Stamp(const Stamp& other);
    Stamp& operator=(const Stamp&) = delete;
    ~Stamp() override;

    // Changes between the outermost begin and end make one notification.
    virtual void BeginChanges();
    virtual void EndChanges();
    void CopyFrom(const Stamp& other);

    void SetSize(float radius);
    // None keeps the current profile: a stamp always has one.
    void SetProfile(GenericFunction* profile);
    void SetPaintSource(ImagePaintObj* source);
    void SetPaintSource2(ImagePaintObj* source);
    void SetTexture(ImagePaintObj* texture);
    // Premultiplied values; the paint source becomes that constant colour.
    void SetColor(float r, float g, float b, float a);
    void SetColor2(float r, float g, float b, float a);
    void SetMode(int32_t mode);
    void SetFlags(int32_t paintMode);
    void SetOpacity(float opacity);
    void SetOpacityRange(float opacity, float pending, bool active);
    // A range lasts until the next size change: the pending opacity then
    // becomes the opacity.
    void SettleOpacityRange();
    void SetAspect(float aspect);
    void SetRotation(float degrees);
    void SetMatrix(const StampMatrix& matrix);
    void ResetMatrix() override;
    void SetOffset(int32_t x, int32_t y);
    void SetMaxRadius(float r) { maxRadius = r; }
    void SetOption1(bool on) { option1 = on; }
    void SetOption2(bool on) { option2 = on; }

    float GetRadius() override { return radius; }
    float GetRadius() const { return radius; }
    GenericFunction* GetProfile() const { return profile; }
    ImagePaintObj* GetTexture() const { return texture; }
    int GetMode() override { return mode; }
    int GetFlags() override { return paintMode; }
    int GetFlags() const { return paintMode; }
    // The last SetColor's values as alpha, blue, green, red.
    const float* GetColor() const { return color; }
    ImagePaintObj* GetPaintSource() const { return paintSource; }
    ImagePaintObj* GetPaintSource2() const { return paintSource2; }
    bool GetOption1() const { return option1; }
    bool GetOption2() const { return option2; }
    float GetAspect() const { return aspect; }
    float GetRotation() const { return rotation; }
    float GetMaxRadius() const { return maxRadius; }
    const StampMatrix& GetMatrix() const { return matrix; }
    void GetOffset(int32_t& x, int32_t& y) const
    {
        x = offsetX;
        y = offsetY;
    }
    int32_t GetBatchDepth() const { return batchDepth; }
    int32_t GetSuppressedChanges() const { return suppressed; }
    float GetOpacity() const { return opacity; }
    float GetPendingOpacity() const { return pendingOpacity; }
    bool GetRangeActive() const { return rangeActive; }
    bool GetQuantised() const { return quantised; }
    void SetQuantised(bool on) { quantised = on; }
    int32_t GetChangeCode() const { return changeCode; }

    // The full images of the first paint source and of the texture.
    ilImage* GetPaintImage();
    ilImage* GetPaintSourceImage() override { return GetPaintImage(); }
    ilImage* GetTextureImage() override;
    bool GetOpacityUseRange() override { return rangeActive; }
    float GetMaxOpacity() override { return pendingOpacity; }

    // A paint source or the texture changed its image.
    void Update(Observable* observable) override;
    void Detach(Observable* observable) override;

private:
    void NotifyChange(int32_t code);
    void QuantiseSize();
    void QuantiseOpacity();
    float QuantisedOpacity(float value) const;
    // Moves this stamp's reference and registration from `slot` to `source`.
    void ReplaceSource(ImagePaintObj*& slot, ImagePaintObj* source);
    // References the profile, references and observes the paint sources and
    // texture.
    void ObserveSources();
    // References and observes profile, paint sources and texture, then brings
    // the values into range.
    void AttachSources();

    float radius = 5.0f;
    GenericFunction* profile = nullptr;
    ImagePaintObj* texture = nullptr;
    int32_t mode = 40;
    float color[4] = {};
    ImagePaintObj* paintSource = nullptr;
    ImagePaintObj* paintSource2 = nullptr;
    int32_t paintMode = 0;
    bool option1 = true;
    bool option2 = false;
    float aspect = 1.0f;
    float rotation = 0.0f;
    float maxRadius = 255.0f;
    StampMatrix matrix;
    int32_t offsetX = 0, offsetY = 0;
    int32_t batchDepth = 0;
    int32_t suppressed = 0;
    float opacity = 1.0f;
    float pendingOpacity = 1.0f;
    bool rangeActive = false;
    bool quantised = true;
    int32_t changeCode = kStampNoChange;
};

}  // namespace paintcore
