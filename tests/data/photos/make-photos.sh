#!/usr/bin/env bash
# Makes the photo fixtures of this folder once (see README.md); not run by the tests.
# Needs ImageMagick, libjpeg-turbo-progs, exiftool (libimage-exiftool-perl), dcmtk,
# icc-profiles-free and Ghostscript's profiles (libgs-common).
set -euo pipefail
cd "$(dirname "$0")"
icc=/usr/share/color/icc
wide=$icc/compatibleWithAdobeRGB1998.icc
srgb=$icc/sRGB.icc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A photo-like picture: a fractal landscape of colours, no two corners alike.
convert -size 64x48 -seed 29 plasma:fractal -depth 8 -strip "$work/photo.ppm"
# Upright, 4:4:4 so that every turn below is exact.
cjpeg -quality 92 -sample 1x1 "$work/photo.ppm" > "$work/upright.jpg"
# Orientation N holds the upright picture turned back as N undoes, tagged N.
undo=([1]="" [2]="-flip horizontal" [3]="-rotate 180" [4]="-flip vertical" [5]="-transpose"
      [6]="-rotate 270" [7]="-transverse" [8]="-rotate 90")
for n in 1 2 3 4 5 6 7 8; do
    # shellcheck disable=SC2086
    jpegtran -perfect -copy none ${undo[$n]} "$work/upright.jpg" > "orientation-$n.jpg"
    exiftool -q -overwrite_original -n -Orientation=$n "orientation-$n.jpg"
done

# The upright picture as ImageMagick decodes it: what every orientation must show.
convert orientation-1.jpg -strip -type TrueColor -depth 8 reference-upright.png

# The same picture in a wide-gamut RGB space with its profile embedded, from four writers;
# a CMYK JPEG and a grey one with theirs; a JPEG with an sRGB profile.
convert "$work/photo.ppm" -profile "$srgb" -profile "$wide" -sampling-factor 1x1 -quality 95 wide.jpg
convert "$work/photo.ppm" -profile "$srgb" -profile "$wide" -depth 8 wide.png
convert "$work/photo.ppm" -profile "$srgb" -profile "$wide" -depth 8 -compress lzw wide.tif
convert "$work/photo.ppm" -profile "$srgb" -profile "$wide" -define webp:lossless=true wide.webp
convert "$work/photo.ppm" -profile "$srgb" -profile $icc/ghostscript/ps_cmyk.icc -quality 95 cmyk.jpg
convert "$work/photo.ppm" -profile "$srgb" -colorspace gray -profile $icc/Gray-CIE_L.icc -quality 95 grey.jpg
convert "$work/photo.ppm" -profile "$srgb" -sampling-factor 1x1 -quality 95 srgb.jpg
# A PNG whose gamma says 1.0, without a profile.
convert orientation-1.jpg -set gamma 1.0 -depth 8 \
    -define png:exclude-chunks=date,time,tEXt,zTXt,iTXt,exif,bKGD,cHRM,vpAg gamma-1.png
# ImageMagick's colour-managed conversion of each to sRGB: the references.
for f in wide.jpg wide.png wide.tif wide.webp cmyk.jpg grey.jpg; do
    convert "$f" -profile "$srgb" -type TrueColor -depth 8 -strip "reference-${f%.*}-${f##*.}.png"
done

# 12-bit and lossless JPEGs as medical pictures hold them, written by dcmtk and taken out of
# their DICOM files.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
w, h = 64, 48
pixels = bytearray()
for y in range(h):
    for x in range(w):
        pixels += struct.pack('<H', (x * 64 + y * 40) % 4096)
open(f'{work}/pixels.raw', 'wb').write(pixels)
open(f'{work}/grey12.dump', 'w').write(f'''
(0002,0010) UI =LittleEndianExplicit
(0008,0016) UI =SecondaryCaptureImageStorage
(0008,0018) UI [1.2.3.4.5.6.7]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {h}
(0028,0011) US {w}
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(7fe0,0010) OW ={work}/pixels.raw
''')
PY
dump2dcm --write-xfer-little "$work/grey12.dump" "$work/grey12.dcm"
dcmcjpeg --encode-extended "$work/grey12.dcm" "$work/extended.dcm"
dcmcjpeg --encode-lossless-sv1 "$work/grey12.dcm" "$work/lossless.dcm"
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
for name, out in (('extended', '12-bit.jpg'), ('lossless', 'lossless.jpg')):
    data = open(f'{work}/{name}.dcm', 'rb').read()
    start = data.index(b'\xff\xd8\xff')
    end = data.rindex(b'\xff\xd9') + 2
    open(out, 'wb').write(data[start:end])
PY
