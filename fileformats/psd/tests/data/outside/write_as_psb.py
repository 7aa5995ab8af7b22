"""Rewrites a PSD as a large document (PSB, version 2) with psd-tools, its
channels compressed anew for the longer row counts, and saves psd-tools'
own composite of the layers beside it as PNG.

    write_as_psb.py IN.psd OUT.psb OUT.png
"""
import sys
from psd_tools import PSDImage
from psd_tools.constants import Compression
p = PSDImage.open(sys.argv[1])
rec = p._record
header = rec.header
info = rec.layer_and_mask_information.layer_info
for layer, channels in zip(info.layer_records, info.channel_image_data):
    for ci, cd in zip(layer.channel_info, channels):
        if ci.id == -2 and layer.mask_data is not None:
            w, h = layer.mask_data.right - layer.mask_data.left, layer.mask_data.bottom - layer.mask_data.top
        else:
            w, h = layer.right - layer.left, layer.bottom - layer.top
        data = cd.get_data(w, h, header.depth, 1)
        cd.compression = Compression.RLE
        cd.set_data(data, w, h, header.depth, 2)
merged = rec.image_data.get_data(header, split=True)
header.version = 2
rec.image_data.compression = Compression.RLE
rec.image_data.set_data(merged, header)
p.save(sys.argv[2])
PSDImage.open(sys.argv[2]).composite(force=True).save(sys.argv[3])
