#!/usr/bin/python3
"""Writes data/two_layers.psd with psd-tools: a 16 x 12 RGB document of two
layers, an opaque red bottom layer over the whole canvas and an opaque blue
top layer over its left half (x 0..7). Its stored composite is plain green,
so a reader that shows red and blue merged the layers itself."""
import os
import sys

from PIL import Image
from psd_tools import PSDImage
import psd_tools.psd.layer_and_mask as lm
from psd_tools.constants import ChannelID, Compression

WIDTH, HEIGHT = 16, 12


def layer(name, left, right, rgb):
    width = right - left
    planes = [bytes([value]) * (width * HEIGHT) for value in rgb] + [b"\xff" * (width * HEIGHT)]
    ids = [ChannelID.CHANNEL_0, ChannelID.CHANNEL_1, ChannelID.CHANNEL_2, ChannelID.TRANSPARENCY_MASK]
    data = lm.ChannelDataList([lm.ChannelData(Compression.RAW, plane) for plane in planes])
    info = [lm.ChannelInfo(id=i, length=len(plane) + 2) for i, plane in zip(ids, planes)]
    record = lm.LayerRecord(top=0, left=left, bottom=HEIGHT, right=right, channel_info=info, name=name)
    return record, data


def main(target):
    composite = Image.new("RGB", (WIDTH, HEIGHT), (0, 255, 0))
    psd = PSDImage.frompil(composite)
    bottom = layer("Red", 0, WIDTH, (255, 0, 0))
    top = layer("Blue", 0, WIDTH // 2, (0, 0, 255))
    records = lm.LayerRecords([bottom[0], top[0]])
    channels = lm.ChannelImageData([bottom[1], top[1]])
    psd._record.layer_and_mask_information.layer_info = lm.LayerInfo(
        layer_count=2, layer_records=records, channel_image_data=channels)
    psd.save(target)
    check = PSDImage.open(target)
    assert [l.name for l in check] == ["Red", "Blue"], [l.name for l in check]


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "data", "two_layers.psd"))
