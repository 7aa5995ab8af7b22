#!/usr/bin/python3
"""psd_layers_check.py PSD: psd-tools decodes every channel row of every
layer of PSD at its full length, and its own composite of the layers over
white paper equals the merged image the file stores (within 2). Prints "ok",
or what differs."""
import sys
import warnings

import numpy
from psd_tools import PSDImage

warnings.simplefilter("ignore")


def main(path):
    psd = PSDImage.open(path)
    errors = []
    for i, layer in enumerate(psd):
        try:
            pixels = layer.numpy()
        except ValueError as e:
            errors.append("layer %d: %s" % (i, e))
            continue
        if pixels is None or pixels.shape[:2] != (layer.height, layer.width):
            errors.append("layer %d: no pixels of its size" % i)
    if not errors:
        # The merged image is the layers over the white paper.
        merged = numpy.asarray(psd.topil().convert("RGB"), dtype=float)
        layers = numpy.asarray(psd.composite(force=True).convert("RGBA"), dtype=float)
        alpha = layers[..., 3:] / 255
        composed = layers[..., :3] * alpha + 255 * (1 - alpha)
        worst = int(numpy.abs(merged - composed).max() + 0.5)
        if worst > 2:
            errors.append("the layers over white differ from the merged image by %d" % worst)
    print("\n".join(errors) if errors else "ok")


main(sys.argv[1])
