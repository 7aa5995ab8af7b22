#pragma once

// Where the one layer of an interactive transform may show in the view
// image: every compose into the view adds what it drew of the layer, and a
// compose over all of it starts the box again. A step that moves or turns
// the layer then needs to compose only that box and where the layer goes,
// however the layer was moved in between (a move alone damages nothing).

#include "paintcore/memory/image/il_tile.h"

namespace paintcore {

class Layer;

// The layer's box on the canvas: its content box at its offset.
ilTile ShownOnCanvas(Layer* layer);

class ProxyShownBox {
public:
    // Nothing known: the next step damages the whole canvas.
    void Forget() { layer = nullptr; }
    // `damage` of the canvas was composed into the view with `current` the
    // current layer; `canvas` is the whole canvas.
    void Composed(Layer* current, const ilTile& damage, const ilTile& canvas);
    // Where `layer`'s pixels may show in the view; false when not known.
    bool Where(const Layer* layer, ilTile* out) const;

private:
    Layer* layer = nullptr;
    ilTile box;
};

}  // namespace paintcore
