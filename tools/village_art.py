#!/usr/bin/env python3
"""Draws the village's pictures into content/art/village: the ground with its
path and pond, one picture per building, and the critters. Run it after a
change of the drawing; the pictures are content and are kept in the tree."""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "art", "village")


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, colour, coverage=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or coverage <= 0:
            return
        r, g, b, a = colour
        a = a / 255.0 * min(coverage, 1.0)
        dr, dg, db, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a)) / oa
        self.px[y][x] = (int(mix(r, dr)), int(mix(g, dg)), int(mix(b, db)), int(oa * 255))

    def shape(self, inside, colour, box=None):
        """Fills where inside(x, y) > 0 with 4x4 supersampling for soft edges."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                hits = sum(1 for i in range(4) for j in range(4) if inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4))
                if hits:
                    self.blend(x, y, colour, hits / 16.0)

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        def inside(x, y):
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 + 1e-6
        self.shape(inside, colour, (int(x0) - 1, int(y0) - 1, int(x1) + 2, int(y1) + 2))

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour,
                   (int(cx - rx) - 1, int(cy - ry) - 1, int(cx + rx) + 2, int(cy + ry) + 2))

    def triangle(self, a, b, c, colour):
        def side(p, q, x, y):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        def inside(x, y):
            s1, s2, s3 = side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)
            return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
        xs, ys = [a[0], b[0], c[0]], [a[1], b[1], c[1]]
        self.shape(inside, colour, (int(min(xs)) - 1, int(min(ys)) - 1, int(max(xs)) + 2, int(max(ys)) + 2))

    def save(self, name):
        raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


def shadow(p, cx, cy, rx):
    p.ellipse(cx, cy, rx, rx * 0.28, (20, 40, 20, 90))


def ground():
    random.seed(7)
    p = Picture(360, 640)
    for y in range(p.h):
        for x in range(p.w):
            n = math.sin(x * 0.07) * math.cos(y * 0.05) * 6 + random.uniform(-5, 5)
            p.px[y][x] = (int(96 + n), int(160 + n * 1.4), int(72 + n * 0.5), 255)
    # A path winding from the gate at the bottom up through the village.
    for t in range(0, 1000):
        s = t / 1000.0
        cx = 180 + math.sin(s * 5.0) * 70
        cy = 640 - s * 560
        p.ellipse(cx, cy, 22, 22, (196, 168, 118, 60))
    p.ellipse(276, 470, 64, 40, (60, 120, 170, 255))
    p.ellipse(276, 466, 56, 32, (86, 150, 200, 255))
    for _ in range(90):
        x, y = random.uniform(0, 360), random.uniform(0, 640)
        p.ellipse(x, y, 2.2, 1.6, random.choice([(250, 240, 120, 255), (240, 150, 190, 255), (255, 255, 255, 230)]))
    for x, y in [(30, 90), (330, 150), (40, 560), (320, 600), (60, 300), (340, 330)]:
        p.ellipse(x, y + 22, 26, 8, (20, 50, 20, 80))
        p.ellipse(x, y, 24, 24, (48, 110, 56, 255))
        p.ellipse(x - 6, y - 6, 12, 12, (70, 140, 70, 255))
    p.save("ground")


def hut():
    p = Picture(128, 128)
    shadow(p, 64, 116, 52)
    p.rect(22, 58, 106, 114, (150, 100, 60, 255), 4)
    p.triangle((10, 64), (64, 14), (118, 64), (190, 70, 60, 255))
    p.rect(52, 80, 76, 114, (80, 50, 30, 255), 6)
    p.ellipse(90, 78, 8, 8, (250, 220, 130, 255))
    p.save("MonsterHut")


def portal():
    p = Picture(128, 128)
    shadow(p, 64, 116, 50)
    p.rect(20, 30, 44, 114, (130, 130, 140, 255), 6)
    p.rect(84, 30, 108, 114, (130, 130, 140, 255), 6)
    p.rect(16, 20, 112, 40, (110, 110, 124, 255), 8)
    p.ellipse(64, 76, 22, 36, (150, 80, 220, 220))
    p.ellipse(64, 76, 12, 24, (220, 180, 255, 230))
    p.save("Portal")


def coin_press():
    p = Picture(128, 128)
    shadow(p, 64, 116, 50)
    p.rect(24, 50, 104, 114, (120, 120, 130, 255), 6)
    p.rect(40, 24, 88, 56, (90, 90, 100, 255), 4)
    p.ellipse(64, 84, 20, 20, (240, 196, 60, 255))
    p.ellipse(64, 84, 13, 13, (255, 226, 120, 255))
    p.save("CoinPress")


def workshop():
    p = Picture(128, 128)
    shadow(p, 64, 116, 54)
    p.rect(16, 54, 112, 114, (170, 130, 80, 255), 4)
    p.rect(10, 40, 118, 60, (110, 80, 50, 255), 4)
    for i in range(8):
        a = i * math.pi / 4
        p.ellipse(64 + math.cos(a) * 17, 84 + math.sin(a) * 17, 6, 6, (70, 70, 80, 255))
    p.ellipse(64, 84, 16, 16, (90, 90, 100, 255))
    p.ellipse(64, 84, 6, 6, (170, 130, 80, 255))
    p.save("Workshop")


def moonwell():
    p = Picture(128, 128)
    shadow(p, 64, 112, 50)
    p.ellipse(64, 84, 46, 26, (140, 140, 150, 255))
    p.ellipse(64, 80, 36, 18, (70, 110, 200, 255))
    p.ellipse(64, 78, 26, 12, (140, 190, 250, 255))
    p.ellipse(64, 34, 16, 16, (250, 245, 210, 255))
    p.ellipse(72, 30, 13, 13, (0, 0, 0, 0))
    p.save("Moonwell")


def critters():
    p = Picture(48, 48)
    p.ellipse(24, 42, 16, 4, (20, 40, 20, 80))
    p.ellipse(24, 28, 16, 12, (250, 250, 245, 255))
    p.ellipse(36, 24, 7, 6, (60, 60, 60, 255))
    p.rect(14, 36, 18, 44, (60, 60, 60, 255))
    p.rect(30, 36, 34, 44, (60, 60, 60, 255))
    p.save("Sheep")
    f = Picture(48, 32)
    f.ellipse(22, 16, 14, 8, (250, 140, 50, 255))
    f.triangle((34, 16), (46, 6), (46, 26), (240, 110, 40, 255))
    f.ellipse(14, 14, 2, 2, (20, 20, 20, 255))
    f.save("Fish")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    ground(); hut(); portal(); coin_press(); workshop(); moonwell(); critters()
