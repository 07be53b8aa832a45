#!/usr/bin/env bash
# Runs skins_forms.mms headless and looks at its two pictures: the car in the middle of the first must
# be the blue of robot 1's car skin (the authored skin is red), the animal in the middle of the second
# the orange of its animal skin (the authored one is white and black). Usage: skins_forms.sh MECHMORPH SCRIPT
set -euo pipefail
bin="$(realpath "$1")" script="$(realpath "$2")"
work="$(mktemp -d -t mm-skins-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin" --headless --script "$script" --data-dir "$work/data" 2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
for picture in skins-car.png skins-animal.png; do
  [ -s "$picture" ] || { grep -i screenshot "$work/stderr" >&2; echo "skins_forms.sh: $picture was not taken" >&2; exit 1; }
done
python3 - "$work/skins-car.png" "$work/skins-animal.png" <<'PY'
import struct, sys, zlib

def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA expected"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if kind == 1: line[x] = (line[x] + a) & 255
            elif kind == 2: line[x] = (line[x] + b) & 255
            elif kind == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * channels:x * channels + 3])

def share(picture, box, test):
    x0, y0, x1, y1 = box
    pixels = [picture(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    return sum(1 for p in pixels if test(*p)) / len(pixels)

car, animal = read_png(sys.argv[1]), read_png(sys.argv[2])
blue = share(car, (580, 260, 700, 390), lambda r, g, b: b > r + 60)
red = share(car, (580, 260, 700, 390), lambda r, g, b: r > b + 60)
orange = share(animal, (605, 240, 675, 320), lambda r, g, b: r > 150 and r > b + 90)
print("car: %.0f%% blue, %.0f%% red; animal: %.0f%% orange" % (100 * blue, 100 * red, 100 * orange))
if blue < 0.3 or red > 0.05:
    sys.exit("skins_forms.sh: the car does not wear robot 1's skin")
if orange < 0.2:
    sys.exit("skins_forms.sh: the animal does not wear robot 1's skin")
PY
echo "skins on the car and the animal OK"
