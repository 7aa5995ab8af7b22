/*
 * Holds the settings of one brush stamp and tells its observers which of them changed. A typical
 * setter limits and rounds the value, leaves early if nothing differs, stores it and calls
 * NotifyChange with a code. The stamp keeps a reference on its profile and sources and observes
 * the sources, so a change inside one comes back through Update and is passed on under that
 * source's code. Between BeginChanges and EndChanges single notices are held back, and one for
 * everything follows at the end.
 */
#include "paintcore/stamps/stamp.h"

#include "paintcore/memory/image/il_const_img.h"
#include "paintcore/memory/image/il_data_type.h"
#include "paintcore/ops/round_half_away.h"
#include "paintcore/stamps/poly1d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paintcore {

namespace {

// A paint source of one constant 4-channel 8-bit pixel.
ImagePaintObj* ConstantSource(const uint8_t (&bytes)[4])
{
    return new ImagePaintObj(new ilConstImg(ilPixel(ilUInt8, 4, bytes)));
}

// Quantising keeps the number of distinct dab images small, so that cached
// dab images serve strokes of slowly varying size and opacity.
float RoundToStep(float value, float steps) { return RoundedHalfAway(value * steps) / steps; }

// Radii are rounded to sixteenths and opacities to 1/256: a radius of 3.3 becomes 53 / 16 =
// 3.3125.
constexpr float kRadiusSteps = 16.0f;
constexpr float kOpacitySteps = 256.0f;
constexpr float kSmallestRadius = 0.01f;

GenericFunction* DefaultProfile() { return new Poly1D(1, 0, 1.42525f, -7.01f, 4.587f); }

}  // namespace

Stamp::Stamp() : profile(DefaultProfile())
{
    profile->Ref();
    const uint8_t black[4] = {0, 0, 0, 0xFF};
    ReplaceSource(paintSource, ConstantSource(black));
    SettleOpacityRange();
}

Stamp::Stamp(float radius, ImagePaintObj* paintSource, int32_t paintMode, GenericFunction* profile,
             ImagePaintObj* texture, float opacity, int32_t mode, float aspect, float rotation, bool option1,
             bool option2)
    : radius(radius),
      profile(profile),
      texture(texture),
      mode(mode),
      paintSource(paintSource),
      paintMode(paintMode),
      option1(option1),
      option2(option2),
      aspect(aspect),
      rotation(rotation),
      opacity(opacity),
      pendingOpacity(0)
{
    SettleOpacityRange();
    // The raw arguments are already stored at this point; this step takes the references and
    // brings the values into range. The notices it causes reach nobody, as no observer can be
    // attached yet.
    AttachSources();
}

// The copy takes its own references and observes the sources itself, but starts without the other
// stamp's observers. An opacity range still open in the original is settled in the copy, which
// then has the pending opacity as its own.
Stamp::Stamp(const Stamp& other)
    : StampView(),
      Observable(),
      Observer(),
      radius(other.radius),
      profile(other.profile),
      texture(other.texture),
      mode(other.mode),
      paintSource(other.paintSource),
      paintSource2(other.paintSource2),
      paintMode(other.paintMode),
      option1(other.option1),
      option2(other.option2),
      aspect(other.aspect),
      rotation(other.rotation),
      maxRadius(other.maxRadius),
      matrix(other.matrix),
      offsetX(other.offsetX),
      offsetY(other.offsetY),
      opacity(other.opacity),
      pendingOpacity(other.pendingOpacity),
      rangeActive(other.rangeActive),
      quantised(other.quantised)
{
    SettleOpacityRange();
    ObserveSources();
}

// Takes references for pointers already stored in the members, so it must run once per
// construction; the destructor releases the same set. Later changes of a source go through
// ReplaceSource instead.
void Stamp::ObserveSources()
{
    RefResource(profile);
    for (ImagePaintObj* source : {paintSource, paintSource2, texture})
        if (source) {
            source->Ref();
            source->AddObserver(this);
        }
}

void Stamp::AttachSources()
{
    ObserveSources();
    radius = std::clamp(radius, 0.0f, kLargestRadius);
    // Limits are applied before rounding, so that the rounding works on values already in range.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    aspect = std::clamp(aspect, -1.0f, 1.0f);
    QuantiseSize();
    QuantiseOpacity();
    ResetMatrix();
}

Stamp::~Stamp()
{
    UnrefResource(profile);
    for (ImagePaintObj* source : {paintSource, paintSource2, texture})
        if (source) {
            // The stamp stops observing before it gives up its reference, because the source may
            // be destroyed by the Unref.
            source->RemoveObserver(this);
            source->Unref();
        }
}

void Stamp::BeginChanges() { ++batchDepth; }

void Stamp::EndChanges()
{
    // Only the outermost end, going from 1 to 0, sends a notice, and it does so even if nothing
    // changed in between. After two begins the first end is silent and the second notifies. An end
    // without a begin sends nothing, and the depth is held at 0.
    const int32_t depth = batchDepth--;
    if (batchDepth < 0)
        batchDepth = 0;
    if (depth == 1) {
        changeCode = kStampEverythingChanged;
        NotifyObservers();
    }
}

void Stamp::NotifyChange(int32_t code)
{
    if (batchDepth > 0) {
        // Within a batch the code itself is dropped and just counted, which is why the closing
        // notice has to report everything as changed.
        ++suppressed;
        return;
    }
    // The code is stored first so that it is in place while the observers run.
    changeCode = code;
    NotifyObservers();
}

void Stamp::CopyFrom(const Stamp& other)
{
    radius = other.radius;
    mode = other.mode;
    paintMode = other.paintMode;
    opacity = other.opacity;
    aspect = other.aspect;
    rotation = other.rotation;
    maxRadius = other.maxRadius;
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    option2 = other.option2;
    matrix = other.matrix;
    pendingOpacity = other.pendingOpacity;
    rangeActive = other.rangeActive;
    quantised = other.quantised;
    option1 = other.option1;

    // The new profile is referenced before the old one is released: if both stamps share it, or a
    // stamp is copied onto itself, its count cannot drop to 0 in between.
    RefResource(other.profile);
    UnrefResource(profile);
    profile = other.profile;
    ReplaceSource(paintSource, other.paintSource);
    ReplaceSource(paintSource2, other.paintSource2);
    ReplaceSource(texture, other.texture);

    QuantiseSize();
    QuantiseOpacity();
    // If the copied range was open, this sends an opacity notice of its own ahead of the general
    // one.
    SettleOpacityRange();
    NotifyChange(kStampEverythingChanged);
}

void Stamp::QuantiseSize()
{
    if (quantised)
        radius = RoundToStep(radius, kRadiusSteps);
}

float Stamp::QuantisedOpacity(float value) const { return quantised ? RoundToStep(value, kOpacitySteps) : value; }

void Stamp::QuantiseOpacity()
{
    opacity = QuantisedOpacity(opacity);
    pendingOpacity = QuantisedOpacity(pendingOpacity);
}

void Stamp::SetSize(float r)
{
    if (r <= 0)
        r = kSmallestRadius;
    // Rounding comes before the comparison, so a change within one step is no change: at radius
    // 10, a request for 10.02 rounds back to 10 and nobody is notified.
    if (quantised)
        r = RoundToStep(std::min(r, kLargestRadius), kRadiusSteps);
    if (r != radius) {
        radius = r;
        QuantiseSize();
        NotifyChange(kStampSizeChanged);
    }
    // Setting a size ends an open opacity range, even when the radius stays the same.
    SettleOpacityRange();
}

void Stamp::SetProfile(GenericFunction* newProfile)
{
    if (!newProfile || newProfile == profile)
        return;
    UnrefResource(profile);
    profile = newProfile;
    profile->Ref();
    NotifyChange(kStampProfileChanged);
}

// Moves the reference and the observation from the old source to the new one, either of which may
// be null. It sends no notice; that is left to the callers, which each know the code for their
// slot.
void Stamp::ReplaceSource(ImagePaintObj*& slot, ImagePaintObj* source)
{
    if (source == slot)
        return;
    if (slot) {
        slot->RemoveObserver(this);
        slot->Unref();
    }
    slot = source;
    if (slot) {
        slot->Ref();
        slot->AddObserver(this);
    }
}

void Stamp::SetPaintSource(ImagePaintObj* source)
{
    // Giving the same source again changes nothing here, but the notice is sent all the same,
    // unlike in the setters that compare first.
    ReplaceSource(paintSource, source);
    NotifyChange(kStampPaintSourceChanged);
}

void Stamp::SetPaintSource2(ImagePaintObj* source)
{
    ReplaceSource(paintSource2, source);
    NotifyChange(kStampPaintSource2Changed);
}

void Stamp::SetTexture(ImagePaintObj* source)
{
    ReplaceSource(texture, source);
    NotifyChange(kStampTextureChanged);
}

void Stamp::SetColor(float r, float g, float b, float a)
{
    const float rgba[4] = {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f),
                           std::clamp(a, 0.0f, 1.0f)};
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        // The float copy is kept in reverse order, alpha first and red last, while the bytes run
        // from red to alpha.
        color[3 - i] = rgba[i];
        // The conversion cuts off instead of rounding: 0.5 gives 127, and 255 takes a full 1.0.
        bytes[i] = static_cast<uint8_t>(rgba[i] * 255.0f);
    }
    ReplaceSource(paintSource, ConstantSource(bytes));
    NotifyChange(kStampPaintSourceChanged);
}

void Stamp::SetColor2(float r, float g, float b, float a)
{
    uint8_t bytes[4];
    const float rgba[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f);
    ReplaceSource(paintSource2, ConstantSource(bytes));
    NotifyChange(kStampPaintSource2Changed);
}

void Stamp::SetMode(int32_t m)
{
    if (m == mode)
        return;
    mode = m;
    NotifyChange(kStampModeChanged);
}

// The value given is kept in paintMode, separate from the mode that SetMode changes.
void Stamp::SetFlags(int32_t m)
{
    if (m == paintMode)
        return;
    paintMode = m;
    NotifyChange(kStampFlagsChanged);
}

void Stamp::SetOpacity(float o)
{
    // Compared after rounding: with quantising on, 0.501 becomes 128 / 256 and equals a stored
    // 0.5, so no notice goes out.
    o = QuantisedOpacity(std::clamp(o, 0.0f, 1.0f));
    if (o == opacity)
        return;
    opacity = o;
    QuantiseOpacity();
    NotifyChange(kStampOpacityChanged);
}

void Stamp::SetOpacityRange(float o, float pending, bool active)
{
    o = QuantisedOpacity(std::clamp(o, 0.0f, 1.0f));
    pending = QuantisedOpacity(std::clamp(pending, 0.0f, 1.0f));
    // A change in any one of the three counts, so switching the range on or off notifies even with
    // equal opacities.
    if (o == opacity && pending == pendingOpacity && active == rangeActive)
        return;
    opacity = o;
    pendingOpacity = pending;
    rangeActive = active;
    QuantiseOpacity();
    NotifyChange(kStampOpacityChanged);
}

// Closes a range by making the pending opacity the current one: 0.25 with 0.75 pending becomes
// 0.75. Without an active range the opacity is left alone and the pending value is just cleared.
void Stamp::SettleOpacityRange()
{
    if (rangeActive && pendingOpacity != opacity) {
        opacity = pendingOpacity;
        NotifyChange(kStampOpacityChanged);
    }
    pendingOpacity = 0;
    rangeActive = false;
}

void Stamp::SetAspect(float v)
{
    v = std::clamp(v, -1.0f, 1.0f);
    if (v == aspect)
        return;
    aspect = v;
    NotifyChange(kStampAspectChanged);
}

void Stamp::SetRotation(float degrees)
{
    // Angles are compared as given, not reduced to one turn, so going from 0 to 360 counts as a
    // change.
    if (degrees == rotation)
        return;
    rotation = degrees;
    NotifyChange(kStampRotationChanged);
}

void Stamp::SetMatrix(const StampMatrix& m)
{
    // Matrices are not compared, so setting an equal one still notifies.
    matrix = m;
    NotifyChange(kStampMatrixChanged);
}

void Stamp::ResetMatrix()
{
    matrix = StampMatrix();
    NotifyChange(kStampMatrixChanged);
}

void Stamp::SetOffset(int32_t x, int32_t y)
{
    if (x == offsetX && y == offsetY)
        return;
    offsetX = x;
    offsetY = y;
    NotifyChange(kStampOffsetChanged);
}

ilImage* Stamp::GetPaintImage() { return paintSource ? paintSource->GetImage(0, 0) : nullptr; }

ilImage* Stamp::GetTextureImage() { return texture ? texture->GetImage(0, 0) : nullptr; }

void Stamp::Update(Observable* observable)
{
    // The slots are tried in order and the first match decides, so a source used in two slots is
    // reported once, under the earlier slot's code.
    if (observable == static_cast<Observable*>(paintSource))
        NotifyChange(kStampPaintSourceChanged);
    else if (observable == static_cast<Observable*>(paintSource2))
        NotifyChange(kStampPaintSource2Changed);
    else if (observable == static_cast<Observable*>(texture))
        NotifyChange(kStampTextureChanged);
}

// The stamp holds a reference on everything it observes, so nothing it
// observes is destroyed under it.
void Stamp::Detach(Observable*) {}

}  // namespace paintcore
