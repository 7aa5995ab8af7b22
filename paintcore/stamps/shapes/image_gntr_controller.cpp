/*
 * Holds one generator and the last image it made, and asks for a new image when none is cached or
 * the dirty flag is set. AdoptGenerator is what installs or replaces a generator; SetGenerator
 * leaves it alone, so CopyFrom and Release keep the one already held.
 */
#include "paintcore/stamps/shapes/image_gntr_controller.h"

#include "paintcore/host/paint_core_host.h"
#include "paintcore/memory/smart/smart_image.h"
#include "paintcore/stamps/shapes/image_generator.h"

#include <cstring>

namespace paintcore {
namespace {

using GeneratorFactory = ImageGenerator* (*)(const char* name, ImageGntrController* owner);

// The registry the generators are handed to; nothing keeps them.
void RegisterGenerator(const char*, GeneratorFactory) {}

// Shared by all controllers. The first one constructed runs the registration, and the host's hook
// receives it while its constructor is still running.
bool registrationPending = true;

void RegisterGeneratorsOnce(ImageGntrController* controller)
{
    if (!registrationPending)
        return;
    RegisterGenerator(ImageGeneratorSolid::kClassName, MakeSolidImageGenerator);
    PaintCoreHostCallbacks::current().generatorHook(controller);
    registrationPending = false;
}

}  // namespace

ImageGntrController::ImageGntrController() { SetGenerator(ImageGeneratorSolid::kClassName); }

ImageGntrController::~ImageGntrController()
{
    // Release drops the image but not the generator, which therefore has to be deleted here.
    Release();
    delete generator;
}

bool ImageGntrController::SetGenerator(const char*)
{
    RegisterGeneratorsOnce(this);
    return false;
}

const char* ImageGntrController::GetGeneratorName() const { return generator ? generator->GetName() : nullptr; }

int ImageGntrController::GetGeneratorSize() const { return generator ? generator->GetMemorySize() : 0; }

void ImageGntrController::SetImage(ilImage* replacement)
{
    // Passing null also clears the dirty flag, yet GetImage still makes a new image because none
    // is cached.
    image = replacement;
    dirty = 0;
}

ilImage* ImageGntrController::GetImage(int width, int height)
{
    // The size plays no part in this test: a cached image is returned for any size, which suits
    // the solid generator, whose image ignores it.
    if (generator && (!image || dirty))
        SetImage(generator->CreateImage(width, height).get());
    return image.get();
}

ilImageRef ImageGntrController::GetSmartImage(int width, int height)
{
    ilImage* source = GetImage(width, height);
    return source ? ilImageRef(new ilSmartImage(source)) : ilImageRef();
}

void ImageGntrController::CopyFrom(const ImageGntrController& other)
{
    SetGenerator(other.GetGeneratorName());
    if (generator && other.generator) {
        generator->CopyFrom(*other.generator);
        // Must follow the generator's CopyFrom, which brought in the other controller as owner;
        // later colour changes would otherwise mark that one dirty.
        generator->SetOwner(this);
    }
    SetImage(nullptr);
    // Has to come after SetImage, which resets the flag.
    dirty = 1;
}

bool ImageGntrController::Differs(const ImageGntrController* other) const
{
    if (!other)
        return true;
    const char* mine = GetGeneratorName();
    const char* theirs = other->GetGeneratorName();
    if ((mine == nullptr) != (theirs == nullptr) || (mine && std::strcmp(mine, theirs) != 0))
        return true;
    return generator && generator->Differs(other->generator);
}

void ImageGntrController::Release()
{
    SetGenerator("");
    SetImage(nullptr);
}

void ImageGntrController::AdoptGenerator(ImageGenerator* adopted)
{
    // The old generator goes first, so `adopted` must not be the one already held.
    delete generator;
    generator = adopted;
    if (generator)
        generator->SetOwner(this);
    dirty = 1;
}

}  // namespace paintcore
